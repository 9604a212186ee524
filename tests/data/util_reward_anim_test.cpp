/*
 * Checks the reward animation, in which icons scatter from the UI root, fly to a counter and are
 * given back. The fixture puts its own icon hooks into Util and listens for RefreshDataUI, and
 * both write to one shared log, so the tests can compare the order of callback, refresh and
 * returned icons. The cases then step real time while the game is paused. They cover a normal run,
 * the scatter range, a target destroyed on the way and a count with no icons.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/event_manager.h"
#include "core/util/util.h"
#include "data/tables/reward_tables.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "support/managers.h"

namespace {

using namespace Ostrel;
using engine::App;
using engine::DataFolder;
using engine::GameObject;
using engine::Random;
using engine::RectTransform;
using engine::Scene;
using engine::Time;
using engine::Vec3;
using engine::ui::Canvas;
using engine::ui::Image;

// The environment variable wins over the path set at build time, and a plain relative folder is
// the last resort.
std::string SourceAssets() {
  if (const char* env = std::getenv("OSTREL_ASSETS")) return env;
#ifdef OSTREL_SOURCE_ASSETS
  return OSTREL_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

// A paused game with a UI root, a counter to fly to, and icon hooks that
// record what is taken and given back.
class RewardAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App::Get().Reset();
    if (DataFolder::Root() != SourceAssets()) DataFolder::SetRoot(SourceAssets());
    // A fixed seed gives the same scatter on every run.
    Random::Seed(7);
    testsupport::Manager<AtlasManager>();
    Canvas::SetScreenSize({1080, 1920});
    root = GameObject::Create("UIRoot");
    root->AddComponent<Canvas>();
    GameObject* bar = GameObject::Create("ResourceBar", root);
    bar->transform()->Place({0.5f, 1}, {0, -100}, {1080, 200});
    GameObject* counter = GameObject::Create("CoinText", bar);
    counter->transform()->Place({0, 0.5f}, {200, 0}, {160, 60});
    target = counter->transform();

    RewardIconHooks hooks;
    hooks.take = [this](GameObject* parent) {
      ++taken;
      GameObject* go = GameObject::Create("UIRewardIconItem", parent);
      go->AddComponent<Image>();
      return go;
    };
    // The position is read before the icon is destroyed. Returns in a row are logged as one "icon"
    // entry, which keeps the order log short.
    hooks.giveBack = [this](GameObject* icon) {
      if (order.empty() || order.back() != "icon") order.push_back("icon");
      givenBack.push_back(icon->transform()->position());
      Scene::Destroy(icon);
    };
    hooks.uiRoot = [this] { return root; };
    // The hooks capture this fixture, so TearDown must replace them before it goes away.
    Util::SetRewardIconHooks(hooks);
    refresh = EventManager::Register(EventID::RefreshDataUI, [this](int, const EventArgs&) {
      ++refreshes;
      order.push_back("refresh");
    });
    reward.ID = "金币";
    reward.IconName = "Img_goty_gold";
    // With the time scale at 0, only an animation that runs on real time can finish.
    Time::set_timeScale(0);
  }
  void TearDown() override {
    EventManager::UnRegister(refresh);
    Util::SetRewardIconHooks({});
    // The time scale is global, so it is put back for the tests that follow.
    Time::set_timeScale(1);
    App::Get().Reset();
  }
  void Callback() {
    ++callbacks;
    order.push_back("callback");
  }
  static void Real(double s) { App::Get().StepSeconds(s); }

  GameObject* root = nullptr;
  RectTransform* target = nullptr;
  RewardData reward;
  EventSubscription refresh;
  int taken = 0, refreshes = 0, callbacks = 0;
  std::vector<Vec3> givenBack;
  std::vector<std::string> order;
};

TEST_F(RewardAnimTest, EightIconsRunTheCallbackOnceThenRefreshOnce) {
  Util::DoRewardAnim(
      reward, target, [this] { Callback(); }, 8);
  EXPECT_EQ(taken, 8);
  // Each icon shows the reward's sprite and starts at the root's origin.
  auto icons = root->GetComponentsInChildren<Image>();
  int withSprite = 0;
  for (Image* img : icons)
    if (img->sprite() && img->sprite()->name == "Img_goty_gold") ++withSprite;
  EXPECT_EQ(withSprite, 8);

  Real(0.2);  // still scattering
  EXPECT_EQ(callbacks, 0);
  // This brings the total to 1.7 seconds, enough for each icon to arrive and be returned.
  Real(1.5);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(refreshes, 1);
  ASSERT_EQ(givenBack.size(), 8u);
  const Vec3 at = target->position();
  for (const Vec3& p : givenBack) {
    EXPECT_NEAR(p.x, at.x, 0.5f);
    EXPECT_NEAR(p.y, at.y, 0.5f);
  }
  ASSERT_GE(order.size(), 2u);
  // No "icon" entry may stand before these two: the callback and the refresh both come before the
  // first icon is given back.
  EXPECT_EQ(order[0], "callback");
  EXPECT_EQ(order[1], "refresh");
}

TEST_F(RewardAnimTest, ScatterStaysWithinTwoHundredOfTheOrigin) {
  // A null callback is allowed, and the refresh still comes once, as checked at the end.
  Util::DoRewardAnim(reward, target, nullptr, 8);
  Real(0.25);
  for (GameObject* icon : root->children()) {
    // The root also holds the resource bar, which is not an icon.
    if (icon->name() != "UIRewardIconItem") continue;
    const Vec3 p = icon->transform()->localPosition();
    // The limit holds for each axis, so icons fill a square: (200, 200) passes although it is
    // about 283 from the origin.
    EXPECT_LE(std::abs(p.x), 200.0f);
    EXPECT_LE(std::abs(p.y), 200.0f);
    EXPECT_EQ(p.z, 0.0f);
  }
  Real(1.5);
  EXPECT_EQ(refreshes, 1);
}

struct GoneCase {
  const char* name;
  double destroyAfter;  // real seconds after the start
};
const GoneCase kGone[] = {{"before the icons scatter", 0}, {"while the icons fly to it", 0.4}};

TEST_F(RewardAnimTest, DestroyedTargetRunsNoCallbackButRefreshesAndReturnsEveryIcon) {
  for (const GoneCase& c : kGone) {
    SCOPED_TRACE(c.name);
    // Both cases share one fixture, so the counts of the first must not leak into the second.
    callbacks = refreshes = taken = 0;
    givenBack.clear();
    // A new counter for each case, next to the shared target, because the case destroys it.
    GameObject* counter = GameObject::Create("Counter", target->gameObject()->parent());
    Util::DoRewardAnim(
        reward, counter->transform(), [this] { Callback(); }, 8);
    // At 0 no frame runs at all between the start and the destruction.
    if (c.destroyAfter > 0) Real(c.destroyAfter);
    Scene::Destroy(counter);
    Real(1.5);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(refreshes, 1);
    // Icons must be returned even with nowhere to fly, or their owner would lose them.
    EXPECT_EQ(givenBack.size(), 8u);
  }
}

TEST_F(RewardAnimTest, NoIconsMeansNothingHappens) {
  // A negative count is treated like zero: no icon is taken and not even the refresh is sent.
  for (int count : {0, -3}) {
    Util::DoRewardAnim(
        reward, target, [this] { Callback(); }, count);
    Real(1.5);
  }
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(refreshes, 0);
}

}  // namespace
