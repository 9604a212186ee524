// The reward fly-in with the game's hooks: its icons come from the pool
// "UIRewardIconItem" under the UI root and go back to it when they land.
#include <gtest/gtest.h>

#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/util.h"
#include "core/widgets/ui_reward_icon_item.h"
#include "data/tables/reward_tables.h"
#include "engine/ui/canvas.h"
#include "support/registry_fixture.h"
#include "support/managers.h"

using namespace Ostrel;

namespace {

class RewardIconPoolTest : public testsupport::RegistryFixture {
 protected:
  // The test creates the pool and the UI manager itself, so the full boot is switched off.
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    RegistryFixture::SetUp();
    // The screen size is set before the UI manager is created, so that the UI is built for a known
    // size.
    engine::ui::Canvas::SetScreenSize({1080, 1920});
    pool = testsupport::Manager<PoolManager>();
    popUI = testsupport::Manager<UIManager>()->GetUIRoot()->Container(UILevel::PopUI);
  }
  PoolManager* pool = nullptr;
  engine::RectTransform* popUI = nullptr;
};

TEST_F(RewardIconPoolTest, RewardFlyInTakesItsIconsFromThePoolAndGivesThemBack) {
  auto target = Build(popUI, "Counter").Size(100, 60).At(300, 800);
  RewardData coins;
  coins.ID = "金币";
  int arrived = 0;
  // Asks for four icons flying to the target, with a callback for the arrival.
  Util::DoRewardAnim(
      coins, target.rect(), [&] { ++arrived; }, 4);
  engine::RectTransform* root = GameEntry::UI()->GetUIRoot()->transform();
  int flying = 0;
  // Counted before any time passes, while the icons are still in flight as direct children of the
  // root.
  for (int i = 0; i < root->childCount(); ++i)
    if (root->GetChild(i)->gameObject()->GetComponent<UIRewardIconItem>()) ++flying;
  EXPECT_EQ(flying, 4) << "under the UI root";
  EXPECT_EQ(pool->CreatedCount(UIRewardIconItem::Name), 4u);
  // Long enough for the four icons to land. The callback comes once for the whole flight, not once
  // per icon.
  StepSeconds(1.5);
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(pool->IdleCount(UIRewardIconItem::Name), 4u);
  // An empty callback is allowed. With four idle icons in the pool the created count must stay at
  // 4 and not reach 8.
  Util::DoRewardAnim(coins, target.rect(), {}, 4);
  StepSeconds(1.5);
  EXPECT_EQ(pool->CreatedCount(UIRewardIconItem::Name), 4u) << "the second flight reuses them";
}

}  // namespace
