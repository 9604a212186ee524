/*
 * Runs delayed actions, cached tweens and paused particles against stepped engine time, so no test
 * waits for a real clock. The delay tests put their BehaviourExtend calls behind one start
 * signature in a table and run the same checks over each row. The tween tests look at what the
 * caches do with the tweens they hold: kill them, or hand them over alive. App state and the time
 * scale are shared by the whole program, so the fixture puts them back after each test. A scale of
 * 0 is what separates real time from game time here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/util/behaviour_extend.h"
#include "core/util/ps_helper.h"
#include "core/util/tween_cache_helper.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "support/test_support.h"

using namespace Ostrel;
using namespace engine;

namespace {

class Host : public Component {};

class UtilBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override { App::Get().Reset(); }
  // The scale is put back here and not in the test bodies, because TearDown also runs when a fatal
  // assertion ends a test early.
  void TearDown() override {
    Time::set_timeScale(1);
    App::Get().Reset();
  }
  // Counts unscaled seconds: at a time scale of 0 the real-time delays still run out under it,
  // while the game-time ones stand still.
  static void Real(double s) { App::Get().StepSeconds(s); }
};

// ---- BehaviourExtend

enum class Fate { Kept, Destroyed, Deactivated, ComponentDisabled };

// One way to delay an action; the routine flag alone decides what the test expects once the owner
// is gone or switched off.
struct Form {
  const char* name;
  bool routine;  // tied to the component
  std::function<void(Component*, BehaviourExtend::Action)> start;
};
// The task form takes whole milliseconds and the others seconds, so 100 and 0.1f are the same
// delay. The waits are all far shorter than the 0.5 s the test steps.
const Form kForms[] = {
    {"WaitToPlayByTask", false, [](Component* c, auto a) { BehaviourExtend::WaitToPlayByTask(c, a, 100); }},
    {"WaitToPlayByRoutine", true, [](Component* c, auto a) { BehaviourExtend::WaitToPlayByRoutine(c, a, 0.1f); }},
    {"WaitToPlayByRoutineNoScale", true,
     [](Component* c, auto a) { BehaviourExtend::WaitToPlayByRoutineNoScale(c, a, 0.1f); }},
    {"WaitToPlayByRoutineNextFrame", true,
     [](Component* c, auto a) { BehaviourExtend::WaitToPlayByRoutineNextFrame(c, a); }},
    {"WaitToPlayByAsyncTask", false, [](Component* c, auto a) { BehaviourExtend::WaitToPlayByAsyncTask(c, a, 0.1f); }},
    {"WaitToPlayByAsyncTaskNextFrame", false,
     [](Component* c, auto a) { BehaviourExtend::WaitToPlayByAsyncTaskNextFrame(c, a); }},
};

// Crosses the six forms with the four fates. WaitToPlayByRoutine with Destroyed must give 0 runs,
// while WaitToPlayByTask with Destroyed must still give 1.
TEST_F(UtilBehaviourTest, RoutineFormsDieWithTheirComponentTaskFormsDoNot) {
  for (const Form& f : kForms) {
    for (Fate fate : {Fate::Kept, Fate::Destroyed, Fate::Deactivated, Fate::ComponentDisabled}) {
      SCOPED_TRACE(std::string(f.name) + " fate " + std::to_string(static_cast<int>(fate)));
      GameObject* go = GameObject::Create("Owner");
      Host* host = go->AddComponent<Host>();
      int runs = 0;
      // The action holds a reference to a variable that lives for one pass of the loop, so the
      // steps below must outlast the delay; an action still pending after them would write to a
      // dead variable.
      f.start(host, [&runs] { ++runs; });
      EXPECT_EQ(runs, 0) << "never at once";
      switch (fate) {
        case Fate::Kept: break;
        case Fate::Destroyed: Scene::Destroy(go); break;
        case Fate::Deactivated: go->SetActive(false); break;
        case Fate::ComponentDisabled: host->set_enabled(false); break;
      }
      Real(0.5);
      const bool shouldRun = fate == Fate::Kept || !f.routine;
      EXPECT_EQ(runs, shouldRun ? 1 : 0);
      // Coming back does not revive a stopped routine either.
      if (fate == Fate::Deactivated) go->SetActive(true);
      // A second stretch of time also shows that an action that has already run does not run
      // again.
      Real(0.5);
      EXPECT_EQ(runs, shouldRun ? 1 : 0);
    }
  }
}

struct Timing {
  const char* name;
  std::function<void(Component*, BehaviourExtend::Action)> start;
  bool runsWhilePaused;
};
// The same 0.2 s delay in each row, so one schedule of steps fits them all.
const Timing kTimings[] = {
    {"task ms, real time", [](Component* c, auto a) { BehaviourExtend::WaitToPlayByTask(c, a, 200); }, true},
    {"routine, game time", [](Component* c, auto a) { BehaviourExtend::WaitToPlayByRoutine(c, a, 0.2f); }, false},
    {"routine, real time", [](Component* c, auto a) { BehaviourExtend::WaitToPlayByRoutineNoScale(c, a, 0.2f); }, true},
    {"async task, game time", [](Component* c, auto a) { BehaviourExtend::WaitToPlayByAsyncTask(c, a, 0.2f); }, false},
};

// Starts each delay while paused. After 0.15 s nothing may have run; after 0.35 s the real-time
// rows have passed 0.2 s and the game-time rows still stand at 0. With the scale back at 1, 0.3 s
// more finishes the game-time rows, and the real-time ones must stay at one run.
TEST_F(UtilBehaviourTest, DelaysCountTheirOwnClock) {
  for (const Timing& t : kTimings) {
    SCOPED_TRACE(t.name);
    Host* host = GameObject::Create("Owner")->AddComponent<Host>();
    int runs = 0;
    Time::set_timeScale(0);
    t.start(host, [&runs] { ++runs; });
    Real(0.15);
    EXPECT_EQ(runs, 0) << "too early";
    Real(0.2);
    EXPECT_EQ(runs, t.runsWhilePaused ? 1 : 0);
    Time::set_timeScale(1);
    Real(0.3);
    EXPECT_EQ(runs, 1);
  }
}

TEST_F(UtilBehaviourTest, RoutineHandlesStopTheActionAndEmptyActionsAreHarmless) {
  Host* host = GameObject::Create("Owner")->AddComponent<Host>();
  int runs = 0;
  RoutineHandle h = BehaviourExtend::WaitToPlayByRoutineNoScale(
      host, [&runs] { ++runs; }, 0.1f);
  EXPECT_TRUE(h.IsRunning());
  h.Stop();
  // A null action is accepted with a live component, and the next line passes null for both;
  // neither may crash when its time comes.
  BehaviourExtend::WaitToPlayByRoutine(host, nullptr, 0.05f);
  BehaviourExtend::WaitToPlayByAsyncTaskNextFrame(nullptr, nullptr);
  Real(0.5);
  EXPECT_EQ(runs, 0);
  {
    // Opened after the calls above, in a scope of its own, so the single warning counted belongs
    // to the call with a null component.
    engine::log::Capture log;
    EXPECT_FALSE(BehaviourExtend::WaitToPlayByRoutine(
        nullptr, [&runs] { ++runs; }, 0));
    EXPECT_EQ(log.Count(engine::log::Level::Warning), 1);
  }
  Real(0.1);
  EXPECT_EQ(runs, 0);
}

// ---- TweenCacheHelper

struct PanelA {};
// Never created: the type itself is the cache key, so two empty structs are enough to have two
// separate caches.
struct PanelB {};

// Puts two tweens under PanelA and one under PanelB, clears PanelA a third of the way through, and
// lets the rest of the time pass. Only the PanelB tween may complete.
TEST_F(UtilBehaviourTest, ClearTypeCacheKillsWithoutCompletingAndOnlyThatType) {
  RectTransform* a = GameObject::Create("A")->transform();
  RectTransform* b = GameObject::Create("B")->transform();
  int completedA = 0, killedA = 0, completedB = 0;
  Tween ta1 = TweenCacheHelper::AsTypeCache<PanelA>(
      DOScale(a, 2.0f, 0.3f).OnComplete([&] { ++completedA; }).OnKill([&] { ++killedA; }));
  Tween ta2 = TweenCacheHelper::AsTypeCache<PanelA>(DOLocalMoveX(a, 50, 0.3f).OnComplete([&] { ++completedA; }));
  TweenCacheHelper::AsTypeCache<PanelB>(DOScale(b, 3.0f, 0.3f).OnComplete([&] { ++completedB; }));
  EXPECT_EQ(TweenCacheHelper::TypeCacheSize(typeid(PanelA)), 2u);
  Real(0.1);
  // Taken at 0.1 s of 0.3 s, so it differs from both the start and the end scale; a kill that
  // completed the tween would leave 2 instead.
  const float midScale = a->localScale().x;

  TweenCacheHelper::ClearTypeCache<PanelA>();
  EXPECT_FALSE(ta1.IsActive());
  EXPECT_FALSE(ta2.IsActive());
  // Only the first PanelA tween carries an OnKill, so one call is expected though two tweens are
  // killed.
  EXPECT_EQ(killedA, 1);
  EXPECT_EQ(TweenCacheHelper::TypeCacheSize(typeid(PanelA)), 0u);
  Real(0.5);
  EXPECT_EQ(completedA, 0);
  EXPECT_FLOAT_EQ(a->localScale().x, midScale) << "left where it was, not jumped to the end";
  EXPECT_EQ(completedB, 1);

  // A type with no entry, or cleared twice: nothing happens.
  TweenCacheHelper::ClearTypeCache<PanelA>();
  TweenCacheHelper::ClearTypeCache(typeid(int));
}

TEST_F(UtilBehaviourTest, ObjectCacheAndRemoveAll) {
  GameObject* owner = GameObject::Create("Owner");
  RectTransform* t = owner->transform();
  int completed = 0;
  TweenCacheHelper::AsObjectCache(DOScale(t, 2.0f, 0.2f).OnComplete([&] { ++completed; }), owner);
  TweenCacheHelper::AsTypeCache<PanelB>(DOLocalMoveY(t, 10, 0.2f).OnComplete([&] { ++completed; }));
  EXPECT_EQ(TweenCacheHelper::ObjectCacheSize(owner), 1u);

  // Empties both kinds of cache at once and returns the tweens without killing them; from here on
  // the caller holds the only list of them.
  std::vector<Tween> all = TweenCacheHelper::RemoveAllCache();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all[0].IsActive());
  EXPECT_TRUE(all[1].IsActive());
  EXPECT_EQ(TweenCacheHelper::ObjectCacheSize(owner), 0u);
  EXPECT_EQ(TweenCacheHelper::TypeCacheSize(typeid(PanelB)), 0u);
  // Handed over alive: clearing the (now empty) caches reaches none of them.
  TweenCacheHelper::ClearObjectCache(owner);
  TweenCacheHelper::ClearTypeCache<PanelB>();
  Real(0.5);
  // Both tweens reach their end, which shows the two clears above had nothing left to kill.
  EXPECT_EQ(completed, 2);

  // The owner can be cached again after the removal. This time the clear finds the tween and kills
  // it before it completes, so the count stays at 2.
  Tween again = TweenCacheHelper::AsObjectCache(DOScale(t, 1.0f, 0.2f).OnComplete([&] { ++completed; }), owner);
  TweenCacheHelper::ClearObjectCache(owner);
  Real(0.5);
  EXPECT_FALSE(again.IsActive());
  EXPECT_EQ(completed, 2);
}

// ---- PSHelper

TEST_F(UtilBehaviourTest, PSHelperAdvancesParticlesOnRealTimeOnlyWhilePaused) {
  App::Get().StepSeconds(0.5);  // time since start-up before the helper exists
  GameObject* panel = GameObject::Create("Panel");
  GameObject* fxGo = GameObject::Create("Fx", panel);
  auto* fx = fxGo->AddComponent<fx::ParticleEffect>();
  // Far longer than the time stepped here, so the effect is still playing at the last checks.
  fx->set_duration(10);
  GameObject* hidden = GameObject::Create("Hidden", panel);
  hidden->AddComponent<fx::ParticleEffect>();
  hidden->SetActive(false);
  App::Get().Tick(1.0f / 60.0f);
  const float before = fx->time();

  Time::set_timeScale(0);
  // Added only after more than half a second has passed, so its first advance is clearly larger
  // than the 0.1 s tick that triggers it.
  auto* helper = panel->AddComponent<PSHelper>();
  EXPECT_EQ(helper->particles().size(), 2u) << "inactive effects are collected too";
  App::Get().Tick(0.1f);
  // The first frame measures everything since start-up.
  EXPECT_NEAR(fx->time() - before, static_cast<float>(Time::unscaledTime()), 0.02f);
  // The catch-up is over after one frame; from this point a paused tick of 0.1 s must add just 0.1
  // s.
  const float afterFirst = fx->time();
  App::Get().Tick(0.1f);
  EXPECT_NEAR(fx->time() - afterFirst, 0.1f, 1e-4f);
  EXPECT_TRUE(fx->IsPlaying());

  Time::set_timeScale(1);
  // If the helper kept adding time while the game runs, the next tick would move the effect by 0.2
  // s instead of 0.1 s.
  const float running = fx->time();
  App::Get().Tick(0.1f);
  // Running time: the effect moves by itself, the helper adds nothing.
  EXPECT_NEAR(fx->time() - running, 0.1f, 1e-4f);
}

}  // namespace
