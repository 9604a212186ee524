/*
 * Tests for SkeletonFigure, which plays skeleton animations on a scene object and reports their
 * progress through callbacks. A test makes a figure from the kFighter data, sets or queues
 * animations on its state, then moves time on and looks at the callbacks, track entries and
 * transforms that result. Time moves in two ways: App steps whole frames and applies the global
 * time scale, while Advance feeds seconds straight to one figure. Both the app and the global time
 * scale are shared by the whole process, so the fixture resets the app around each test.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/skeleton_figure.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "support/test_support.h"

using namespace engine;
using namespace engine::anim;

namespace {

// The numbers expected below come from here: "attack" hits at 0.3 and ends at 0.6, "idle" lasts
// 1.0 with a step at 0.5, and "still" neither moves nor fires events. There is deliberately no
// "skill", which one test uses as a missing animation.
constexpr const char* kFighter = R"({
  "size": [200, 300],
  "bones": [{"name": "vfxbone_top", "x": 30, "y": 300}, {"name": "bone_wuqi", "x": 60, "y": 120}],
  "slots": [{"name": "sjg2"}, {"name": "sjg3", "attachment": "fist"}],
  "skins": {"default": {}, "SP_steve": {"sjg2": "steve_blade"}},
  "animations": {
    "attack": {"duration": 0.6, "motion": "attack", "events": [{"name": "hit", "time": 0.3}]},
    "idle": {"duration": 1.0, "motion": "idle", "events": [{"name": "step", "time": 0.5}]},
    "still": {"duration": 1.0, "motion": "none"},
    "attacked": {"duration": 0.3, "motion": "hit"}
  }
})";

// Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
// function that returns one.
std::shared_ptr<const SkeletonData> Fighter() {
  std::string error;
  auto data = SkeletonData::Parse(kFighter, "fighter", &error);
  EXPECT_TRUE(data) << error;
  return data;
}

class FigureTest : public ::testing::Test {
 protected:
  void SetUp() override { App::Get().Reset(); }
  void TearDown() override { App::Get().Reset(); }

  // Each call builds a separate object with freshly parsed data, so one test can run several
  // figures side by side.
  SkeletonFigure* MakeFigure() {
    GameObject* go = GameObject::Create("Figure");
    auto* fig = go->AddComponent<SkeletonFigure>();
    fig->SetSkeletonData(Fighter());
    return fig;
  }

  // Records "<event>@<real seconds>" and "complete:<anim>@<real seconds>".
  void Record(SkeletonFigure* fig) {
    // Subscribes to the whole state, so events of later and queued entries are recorded too. Times
    // are taken unscaled, which lets the timing test compare them with real seconds whatever the
    // time scale.
    fig->state().Event += [this](TrackEntry&, const EventData& e) {
      log_.push_back(e.name);
      times_.push_back(Time::unscaledTime());
    };
    fig->state().Complete += [this](TrackEntry& t) {
      log_.push_back("complete:" + t.animationName());
      times_.push_back(Time::unscaledTime());
    };
  }
  // log_ and times_ grow together: times_[i] is the moment log_[i] was recorded.
  std::vector<std::string> log_;
  std::vector<double> times_;
};

struct ScaleCase {
  float figureScale;
  float globalScale;
};

// Joins the figure fixture with a parameter. TestWithParam would bring in a second ::testing::Test
// base, so the plain parameter interface is used.
class FigureTimingTest : public FigureTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(FigureTimingTest, HitAndCompletionFollowBothTimeScales) {
  const ScaleCase c = GetParam();
  SkeletonFigure* fig = MakeFigure();
  fig->set_timeScale(c.figureScale);
  Time::set_timeScale(c.globalScale);
  Record(fig);
  fig->state().SetAnimation(0, "attack", false);
  const float dt = 0.01f;
  // Two seconds are enough for the slowest case: at a rate of 0.5 the attack ends after 0.6 / 0.5
  // = 1.2 seconds.
  App::Get().StepSeconds(2.0, dt);
  ASSERT_EQ(log_, (std::vector<std::string>{"hit", "complete:attack"}));
  // The two scales multiply. With 2.5 and 2 the rate is 5, so the hit is due at 0.06 seconds and
  // the end at 0.12.
  const double rate = c.figureScale * c.globalScale;
  // Each fires on the first frame that reaches its time, never before.
  EXPECT_GE(times_[0] + 1e-4, 0.3 / rate);
  // A frame can overshoot the exact moment by at most its own length, so the window is one dt wide
  // plus a small allowance for rounding.
  EXPECT_LT(times_[0], 0.3 / rate + dt + 1e-4);
  EXPECT_GE(times_[1] + 1e-4, 0.6 / rate);
  EXPECT_LT(times_[1], 0.6 / rate + dt + 1e-4);
  EXPECT_TRUE(fig->state().GetCurrent(0)->IsComplete());
  EXPECT_EQ(fig->CurAnimName(), "attack");  // a finished one-shot stays current
}

INSTANTIATE_TEST_SUITE_P(Scales, FigureTimingTest,
                         ::testing::Values(ScaleCase{1, 1}, ScaleCase{2, 1}, ScaleCase{1, 0.5f}, ScaleCase{0.5f, 2},
                                           ScaleCase{2.5f, 2}),
                         [](const auto& info) {
                           // gtest allows only letters, digits and underscores in test names, so a
                           // label with spaces and dots has to go through CaseName.
                           return testsupport::CaseName(
                               fmt::format("figure {:g} global {:g}", info.param.figureScale, info.param.globalScale));
                         });

TEST_F(FigureTest, ZeroTimeScaleFreezesAndUnscaledFiguresKeepGoing) {
  SkeletonFigure* frozen = MakeFigure();
  SkeletonFigure* ui = MakeFigure();
  // This figure takes unscaled time, so the global scale of 0 set below does not reach it, and one
  // second is enough to finish its attack of 0.6.
  ui->set_unscaledTime(true);
  Time::set_timeScale(0);
  frozen->state().SetAnimation(0, "attack", false);
  ui->state().SetAnimation(0, "attack", false);
  App::Get().StepSeconds(1.0, 0.01f);
  EXPECT_FALSE(frozen->state().GetCurrent(0)->IsComplete());
  EXPECT_FLOAT_EQ(frozen->state().GetCurrent(0)->trackTime(), 0);
  EXPECT_TRUE(ui->state().GetCurrent(0)->IsComplete());
}

TEST_F(FigureTest, ReplacingAnAnimationDropsTheOldCallbacks) {
  SkeletonFigure* fig = MakeFigure();
  int oldHits = 0, oldCompletes = 0, queuedStarts = 0;
  // The entry handles are kept so that the test can still ask them, after they have been replaced,
  // whether they were disposed.
  auto attack = fig->state().SetAnimation(0, "attack", false);
  attack->Event += [&](TrackEntry&, const EventData&) { ++oldHits; };
  attack->Complete += [&](TrackEntry&) { ++oldCompletes; };
  auto queued = fig->state().AddAnimation(0, "attacked", false, 0);
  queued->Start += [&](TrackEntry&) { ++queuedStarts; };
  // Stops at 0.2, before the hit at 0.3, so that a zero count below really means the callback was
  // dropped.
  App::Get().StepSeconds(0.2, 0.01f);
  auto idle = fig->state().SetAnimation(0, "still", true);
  // Long enough for the old attack to have hit and completed and for the queued animation to have
  // started, had any of them survived.
  App::Get().StepSeconds(2.0, 0.01f);
  EXPECT_EQ(oldHits, 0);
  EXPECT_EQ(oldCompletes, 0);
  EXPECT_EQ(queuedStarts, 0);
  EXPECT_TRUE(attack->IsDisposed());
  EXPECT_TRUE(queued->IsDisposed());
  EXPECT_EQ(fig->state().GetCurrent(0), idle);
}

TEST_F(FigureTest, ReplacingFromInsideACallbackStopsTheOldEntryAtOnce) {
  SkeletonFigure* fig = MakeFigure();
  Record(fig);
  auto attack = fig->state().SetAnimation(0, "attack", false);
  // The hit handler moves on; the attack must not complete afterwards even
  // though one big step covers its whole length.
  attack->Event += [fig](TrackEntry&, const EventData&) { fig->state().SetAnimation(0, "idle", true); };
  fig->Advance(1.0f);
  // The hit comes at 0.3, which leaves 0.7 of the step. That would carry the new idle past its
  // event at 0.5, so the missing "step" shows that the rest of the step is not handed to the new
  // animation.
  EXPECT_EQ(log_, (std::vector<std::string>{"hit"}));
  EXPECT_EQ(fig->CurAnimName(), "idle");
}

TEST_F(FigureTest, LoopingFiresCompletionAndEventsEveryLoop) {
  // Both ways of stepping must give the same log, so a long frame may not swallow loops or events.
  for (bool oneStep : {false, true}) {
    SCOPED_TRACE(oneStep ? "one big step" : "frame by frame");
    log_.clear();
    SkeletonFigure* fig = MakeFigure();
    Record(fig);
    fig->state().SetAnimation(0, "idle", true);
    // 3.2 seconds hold three full loops of 1.0. The steps fall at 0.5, 1.5 and 2.5, and the next
    // one at 3.5 is not reached.
    if (oneStep) fig->Advance(3.2f);
    else
      for (int i = 0; i < 320; ++i) fig->Advance(0.01f);
    EXPECT_EQ(log_,
              (std::vector<std::string>{"step", "complete:idle", "step", "complete:idle", "step", "complete:idle"}));
    EXPECT_EQ(fig->state().GetCurrent(0)->completedLoops(), 3);
  }
}

TEST_F(FigureTest, QueuedAnimationStartsAfterCompletionAndItsDelay) {
  struct Case {
    float delay;
    float startsAt;
  };
  // The delay counts from the end of the attack: 0.6 + 0.5 = 1.1.
  for (Case c : {Case{0, 0.6f}, Case{0.5f, 1.1f}}) {
    SCOPED_TRACE(c.delay);
    SkeletonFigure* fig = MakeFigure();
    fig->state().SetAnimation(0, "attack", false);
    auto next = fig->state().AddAnimation(0, "idle", true, c.delay);
    bool started = false;
    next->Start += [&](TrackEntry&) { started = true; };
    float t = 0;
    // The limit of 5 seconds ends the loop if the animation never starts, and the check on t then
    // fails.
    while (!started && t < 5) {
      fig->Advance(0.01f);
      t += 0.01f;
    }
    // The start is noticed at the end of a 0.01 step, so it can be seen up to one step late. The
    // tolerance covers that and the rounding that builds up in t.
    EXPECT_NEAR(t, c.startsAt, 0.015f);
    EXPECT_EQ(fig->CurAnimName(), "idle");
  }
}

TEST_F(FigureTest, HandlerCanRemoveItselfAndOthersStillRun) {
  SkeletonFigure* fig = MakeFigure();
  auto entry = fig->state().SetAnimation(0, "idle", true);
  int self = 0, other = 0;
  // Declared before the handler because the lambda captures it by reference. It gets its value
  // once += has returned, well before the handler first runs.
  int id = 0;
  id = entry->Complete += [&](TrackEntry& e) {
    ++self;
    // Removes the handler while the callback list is being run, which must neither skip nor repeat
    // the one after it.
    e.Complete -= id;
  };
  entry->Complete += [&](TrackEntry&) { ++other; };
  // 2.5 seconds complete the idle loop twice, at 1.0 and 2.0. The handler that removed itself sees
  // the first, the other sees both.
  fig->Advance(2.5f);
  EXPECT_EQ(self, 1);
  EXPECT_EQ(other, 2);
}

TEST_F(FigureTest, MissingAnimationUsesDefaultsAndWarnsOnce) {
  SkeletonFigure* fig = MakeFigure();
  log::Capture cap;
  Record(fig);
  // The fighter has no "skill", so the default is played: 1.0 second with a "fire". The 1.5
  // seconds below run past both the event and the end.
  fig->state().SetAnimation(0, "skill", false);
  fig->Advance(1.5f);
  // Asks for the missing animation again without advancing, only to show that the warning is not
  // repeated.
  fig->state().SetAnimation(0, "skill", false);
  EXPECT_EQ(log_, (std::vector<std::string>{"fire", "complete:skill"}));
  EXPECT_EQ(cap.Count(log::Level::Warning, "skill"), 1);
}

TEST_F(FigureTest, BoneFollowersTrackTheFigureAndItsFlip) {
  SkeletonFigure* fig = MakeFigure();
  GameObject* top = GameObject::Create("vfxbone_top", fig->gameObject());
  GameObject* holder = GameObject::Create("holder", fig->gameObject());
  GameObject* weapon = GameObject::Create("bone_wuqi", holder);  // deeper down still follows
  // Has to come after the children are created, as it looks for objects under the figure that
  // carry the name of a bone.
  fig->RefreshBoneFollowers();
  fig->transform()->set_position({100, 200, 0});
  fig->state().SetAnimation(0, "still", true);
  App::Get().StepFrames(1);
  // Figure position plus bone offset: 100 + 30 = 130 and 200 + 300 = 500 for the top bone, 100 +
  // 60 = 160 and 200 + 120 = 320 for the weapon.
  EXPECT_NEAR(top->transform()->position().x, 130, 1e-3);
  EXPECT_NEAR(top->transform()->position().y, 500, 1e-3);
  EXPECT_NEAR(weapon->transform()->position().x, 160, 1e-3);
  EXPECT_NEAR(weapon->transform()->position().y, 320, 1e-3);
  fig->set_scaleX(-1);
  App::Get().StepFrames(1);
  // A scale of -1 mirrors the offset about the figure's own x: 100 - 30 = 70 and 100 - 60 = 40.
  EXPECT_NEAR(top->transform()->position().x, 70, 1e-3);
  EXPECT_NEAR(weapon->transform()->position().x, 40, 1e-3);
}

TEST_F(FigureTest, PlaceholderVisualMovesWithTheAnimation) {
  SkeletonFigure* fig = MakeFigure();
  GameObject* visual = GameObject::Create("Visual", fig->gameObject());
  fig->set_visual(visual);
  auto offsetAfter = [&](const char* anim, float t) {
    // Setting the animation again starts it from zero, so t is the time into the animation no
    // matter what ran before.
    fig->state().SetAnimation(0, anim, true);
    fig->Advance(t);
    App::Get().StepFrames(1, 0);  // applies the pose without advancing
    return visual->transform()->localPosition();
  };
  EXPECT_GT(offsetAfter("attack", 0.3f).x, 20);                // lunge at mid-swing
  EXPECT_NEAR(offsetAfter("attack", 0.0f).x, 0, 1e-3);         // back at the start
  EXPECT_GT(std::fabs(offsetAfter("idle", 0.25f).y), 3);       // bob
  EXPECT_GT(std::fabs(offsetAfter("attacked", 0.025f).x), 1);  // shake
  EXPECT_NEAR(offsetAfter("still", 0.5f).x, 0, 1e-3);
}

TEST_F(FigureTest, PlaceholderImageTakesTintAlphaAndTheWhiteFlash) {
  SkeletonFigure* fig = MakeFigure();
  GameObject* visual = fig->CreatePlaceholderVisual();
  auto* image = visual->GetComponent<ui::Image>();
  ASSERT_TRUE(image);
  EXPECT_EQ(visual->transform()->sizeDelta(), (Vec2{200, 300}));
  fig->set_color({0, 0, 0, 1});
  fig->set_alpha(0.5f);
  fig->set_material(gfx::Material::AllWhite);
  // The setters act on the figure, and the image is compared after a frame has carried the values
  // over.
  App::Get().StepFrames(1);
  // The figure's alpha multiplies the tint's own: 1 * 0.5 = 0.5.
  EXPECT_EQ(image->color(), (Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(image->material(), gfx::Material::AllWhite);
  fig->set_material(gfx::Material::Normal);
  App::Get().StepFrames(1);
  EXPECT_EQ(image->material(), gfx::Material::Normal);
}

TEST_F(FigureTest, SkinsAttachmentsAndSetupPose) {
  SkeletonFigure* fig = MakeFigure();
  EXPECT_EQ(fig->GetAttachment("sjg3"), "fist");
  fig->SetSkin("SP_steve");
  EXPECT_EQ(fig->GetAttachment("sjg2"), "steve_blade");
  fig->SetAttachment("sjg3", "axe");
  // The data has no slot named sjg5. An attachment can still be set on it, and the setup pose
  // drops it again.
  fig->SetAttachment("sjg5", "bow");
  EXPECT_EQ(fig->GetAttachment("sjg3"), "axe");
  fig->ClearAttachment("sjg3");
  EXPECT_EQ(fig->GetAttachment("sjg3"), "");
  fig->SetToSetupPose();
  EXPECT_EQ(fig->GetAttachment("sjg3"), "fist");
  // The setup pose goes back to the data with the chosen skin on top, so sjg2 keeps the blade of
  // SP_steve.
  EXPECT_EQ(fig->GetAttachment("sjg2"), "steve_blade");
  EXPECT_EQ(fig->GetAttachment("sjg5"), "");
  log::Capture cap;
  fig->SetSkin("NoSuchSkin");
  fig->SetSkin("NoSuchSkin");
  // An unknown skin name is still recorded as the current skin, and asking for it twice warns
  // once.
  EXPECT_EQ(fig->skin(), "NoSuchSkin");
  EXPECT_EQ(cap.Count(log::Level::Warning, "NoSuchSkin"), 1);
}

TEST_F(FigureTest, SwappingSkeletonDataRestartsTheStartingAnimation) {
  SkeletonFigure* fig = MakeFigure();
  fig->SetStartingAnimation("idle", true);
  ASSERT_EQ(fig->CurAnimName(), "idle");  // a template's figure plays from creation
  auto old = fig->state().GetCurrent(0);
  int oldCompletes = 0;
  old->Complete += [&](TrackEntry&) { ++oldCompletes; };
  std::string error;
  // This idle lasts 0.5 instead of 1.0, so the duration below tells which data the restarted
  // animation came from.
  auto other = SkeletonData::Parse(R"({"animations": {"idle": {"duration": 0.5}}})", "other", &error);
  ASSERT_TRUE(other) << error;
  fig->SetSkeletonData(other);
  EXPECT_TRUE(old->IsDisposed());
  ASSERT_EQ(fig->CurAnimName(), "idle");
  EXPECT_FLOAT_EQ(fig->state().GetCurrent(0)->duration(), 0.5f);
  // Two seconds would have completed the old idle twice if it were still running.
  fig->Advance(2);
  EXPECT_EQ(oldCompletes, 0);
}

TEST_F(FigureTest, ClearTracksSilencesEverything) {
  SkeletonFigure* fig = MakeFigure();
  Record(fig);
  fig->state().SetAnimation(0, "attack", false);
  // A second track, so that clearing has to reach beyond track 0.
  fig->state().SetAnimation(1, "idle", true);
  fig->state().ClearTracks();
  // Left running, two seconds would have brought the hit, the end of the attack and several idle
  // events.
  fig->Advance(2);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(fig->CurAnimName(), "");
  EXPECT_EQ(fig->state().GetCurrent(1), nullptr);
}

}  // namespace
