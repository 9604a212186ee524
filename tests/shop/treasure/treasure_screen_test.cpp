// The treasure-chest screen as a player uses it: a batch opened with its
// points and bonus chest, and the advert that opens a whole batch.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/widgets/my_text.h"
#include "shop/treasure/ui_treasure_chests.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shoptest;

constexpr const char* kTreasure = "UIRoot/Common/UITreasureChests/";

class TreasureScreenTest : public ShopFixture {
 protected:
  UITreasureChests* OpenTreasure() { return Open<UITreasureChests>(UILevel::Common); }
};

TEST_F(TreasureScreenTest, OpeningABatchGrantsItsPointsAndTheBonusChestIsClaimed) {
  DM()->SetGoldBox(3);
  UITreasureChests* screen = OpenTreasure();
  ASSERT_TRUE(Click(Under(kTreasure, "BoxButtonList/BoxButton2")));
  EXPECT_EQ(screen->selectIndex, TreasureChestsManager::Gold);
  EXPECT_EQ(screen->GetOpenCount(), 3);
  EXPECT_FALSE(Shown(Under(kTreasure, "TopContainer/RewardButton")));
  const int daily = DailyChestTask(), gacha = GachaChestTask();

  ASSERT_TRUE(Click(Under(kTreasure, "OpenButton")));
  EXPECT_EQ(DM()->GoldBox(), 0);
  EXPECT_EQ(DailyChestTask(), std::min(daily + 3, 3));
  EXPECT_EQ(GachaChestTask(), gacha + 3) << "the batch counts once, by its size";
  EXPECT_FALSE(screen->OpenChests(1)) << "no gold chest left";
  EXPECT_EQ(GachaChestTask(), gacha + 3) << "a refused opening counts nothing";
  EXPECT_EQ(screen->LastItems().size(), 9u) << "three rolls a gold chest";
  EXPECT_EQ(Chests()->CurPointSum(), 30);
  EXPECT_FALSE(screen->ResultText->text().empty());

  ASSERT_TRUE(Click(Under(kTreasure, "TopContainer/RewardButton")));
  EXPECT_EQ(DM()->SilverBox(), 1);
  EXPECT_EQ(Chests()->CurPointSum(), 10);
  EXPECT_FALSE(Shown(Under(kTreasure, "TopContainer/RewardButton")));
}

TEST_F(TreasureScreenTest, WithNoChestLeftAnAdvertOpensItsWholeBatch) {
  UITreasureChests* screen = OpenTreasure();
  ASSERT_EQ(DM()->BronzeBox(), 0);
  EXPECT_FALSE(Shown(Under(kTreasure, "OpenButton")));
  const int gacha = GachaChestTask();
  ASSERT_TRUE(Click(Under(kTreasure, "AdButton")));
  StepFrames(3);
  EXPECT_EQ(screen->LastItems().size(), 30u);
  EXPECT_EQ(GachaChestTask(), gacha + 30);
  EXPECT_EQ(DailyChestTask(), 3);
  EXPECT_EQ(DM()->BronzeBox(), 0);
  EXPECT_EQ(Chests()->CurPointSum(), 30);
}

}  // namespace
