// The black market in the booted game, reached the way a player does: the
// coin shortcut of the resource bar or the home screen's button, then buying
// with coins, diamonds and an advert, the advert restock and a good of an
// unlocked milestone level.
#include <gtest/gtest.h>

#include <string>

#include "core/sdk/sdk_manager.h"
#include "data/game_system_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "hub/home/ui_home.h"
#include "flow_fixture.h"
#include "tests/hub/black_market/black_market_screen.h"

namespace flowtest {
namespace {

constexpr const char* kCoinShortcut = "UIRoot/CanvasPanel/UIResourceBar/Topbar/Coin/ResourceIcon";

class BlackMarketFlowTest : public hubtest::BlackMarketScreen<FlowFixture> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    GameEntry::Data()->GetGameSystemData(GameSystemID::黑市)->SetIsUnlock(true);
  }
  UIBlackMarket* OpenByShortcut() {
    EXPECT_TRUE(Click(kCoinShortcut));
    UIBlackMarket* panel = Panel<UIBlackMarket>();
    if (panel) Built(panel);
    return panel;
  }
  // Answers the confirmation, or finds none asked.
  void Confirm() {
    UIBlackMarketTip* tip = Panel<UIBlackMarketTip>();
    ASSERT_NE(tip, nullptr);
    Press(tip->ConfirmButton);
  }
};

TEST_F(BlackMarketFlowTest, PlayerBuysEachKindRestocksAndBuysOnAnUnlockedLevel) {
  UIBlackMarket* panel = OpenByShortcut();
  ASSERT_NE(panel, nullptr);
  GameEntry::Data()->SetCoin(1'000'000);
  GameEntry::Data()->SetDiamond(100'000);

  struct Buy {
    const char* name;
    int type;
    bool asks;
  };
  for (const Buy& buy :
       {Buy{"coins", BlackMarketManager::kPayCoin, true}, Buy{"diamonds", BlackMarketManager::kPayDiamond, true},
        Buy{"advert", BlackMarketManager::kPayAdvert, false}}) {
    SCOPED_TRACE(buy.name);
    const BlackMarketID id = FirstOfType(buy.type);
    const int stock = Market()->Item(id);
    Press(Cell(id)->SelfBt);
    if (buy.asks) Confirm();
    else StepSeconds(3);  // the advert plays
    EXPECT_EQ(Market()->Item(id), stock - 1);
    EXPECT_NE(Panel<UIReward>(), nullptr);
    CloseRewards();
  }

  const BlackMarketID coin = FirstOfType(BlackMarketManager::kPayCoin);
  ASSERT_TRUE(panel->RefreshButton->gameObject()->activeInHierarchy());
  Press(panel->RefreshButton);
  StepSeconds(3);
  EXPECT_EQ(Market()->Item(coin), GameEntry::Data()->GetBlackMarketData(coin)->Limit);

  // The first milestone level needs no advert: claim it, then buy there.
  Press(panel->GMShopTab);
  ASSERT_EQ(panel->curGMLv, 1);
  const GMShopData& row = *GameEntry::Data()->GetGMShopData(GMShopID::GM1);
  GameEntry::SDK()->SetTotalRewardAdsCount(row.Exp);
  Press(panel->btnClaimStateReward);
  CloseRewards();
  ASSERT_TRUE(BlackMarketManager::HasUnlock(row));
  const int left = BlackMarketManager::GoodsLeft(row, 1);
  Press(panel->GMShopItems.at(1)->SelfBt);
  EXPECT_EQ(BlackMarketManager::GoodsLeft(row, 1), left - 1);
  CloseRewards();

  Press(panel->BackButton);
  EXPECT_EQ(Panel<UIBlackMarket>(), nullptr);
}

TEST_F(BlackMarketFlowTest, HomeButtonOpensTheMarket) {
  // Home shown again with the market unlocked.
  UI()->CloseAllPopUI();
  UI()->HideUI<UIHome>();
  StepFrames(1);
  UI()->OpenUI<UIHome>(UILevel::Common);
  StepFrames(2);
  UIHome* home = Panel<UIHome>();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->btnBlackMarket, nullptr);
  ASSERT_TRUE(home->btnBlackMarket->gameObject()->activeInHierarchy());
  engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(home->btnBlackMarket->transform()));
  StepFrames(1);
  ASSERT_NE(Panel<UIBlackMarket>(), nullptr);
  Built(Panel<UIBlackMarket>());
  EXPECT_EQ(Panel<UIBlackMarket>()->items.size(), BlackMarketManager::BlackMarketIds().size());
}

// The purse is checked before the question and spent only when the answer
// comes: a purse emptied in between buys nothing and keeps the stock.
TEST_F(BlackMarketFlowTest, PurseEmptiedBeforeTheConfirmationBuysNothing) {
  ASSERT_NE(OpenByShortcut(), nullptr);
  const BlackMarketID diamond = FirstOfType(BlackMarketManager::kPayDiamond);
  GameEntry::Data()->SetDiamond(Market()->Price(diamond));
  const int stock = Market()->Item(diamond);
  Press(Cell(diamond)->SelfBt);
  GameEntry::Data()->SetDiamond(0);
  Confirm();
  EXPECT_EQ(Market()->Item(diamond), stock);
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Diamond(), 0);
  EXPECT_EQ(Panel<UIReward>(), nullptr);
}

}  // namespace
}  // namespace flowtest
