// The black market screen: the catalogue cells, the refusals, the refill at
// midnight while the screen is open, and the advert-milestone tab. Buying
// through the confirmation pop-up is the game's (tests/flow).
#include <gtest/gtest.h>

#include <string>

#include "core/kernel/event_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/widgets/my_text.h"
#include "engine/ui/selectable.h"
#include "hub/popups/ui_get_coin_by_ads.h"
#include "support/panel_fixture.h"
#include "tests/hub/black_market/black_market_screen.h"

namespace {

using namespace Ostrel;

class BlackMarketScreenTest : public hubtest::BlackMarketScreen<testsupport::PanelFixture> {};

TEST_F(BlackMarketScreenTest, ShowsEveryGoodOfTheCatalogueWithItsStockAndPrice) {
  UIBlackMarket* panel = Open();
  ASSERT_EQ(panel->items.size(), BlackMarketManager::BlackMarketIds().size());
  const BlackMarketID coin = FirstOfType(BlackMarketManager::kPayCoin);
  const BlackMarketData& row = *GameEntry::Data()->GetBlackMarketData(coin);
  EXPECT_EQ(Cell(coin)->LimitCountText->text(),
            Loc("限购") + ": " + std::to_string(row.Limit) + "/" + std::to_string(row.Limit));
  EXPECT_EQ(Cell(coin)->CostCountText->text(), UtilExtension::int2String(Market()->Price(coin)));
  EXPECT_EQ(Cell(FirstOfType(BlackMarketManager::kPayAdvert))->CostCountText->text(), Loc("获取"));
  EXPECT_EQ(panel->TimeText->text(), Market()->NeedTime());
}

TEST_F(BlackMarketScreenTest, ShortPurseOpensTheAdvertOfferAndSoldOutToasts) {
  Open();
  const BlackMarketID coin = FirstOfType(BlackMarketManager::kPayCoin);
  GameEntry::Data()->SetCoin(0);
  Press(Cell(coin)->SelfBt);
  EXPECT_NE(Panel<UIGetCoinByAds>(), nullptr);
  EXPECT_EQ(Panel<UIBlackMarketTip>(), nullptr);
  UI()->CloseUI<UIGetCoinByAds>();
  StepFrames(1);

  Market()->SetItem(coin, 0);
  Panel<UIBlackMarket>()->ReFlushItems();
  Press(Cell(coin)->SelfBt);
  EXPECT_EQ(Toast(), Loc("该商品已购买"));
  EXPECT_FALSE(Cell(coin)->LimitCountText->gameObject()->activeSelf());
}

TEST_F(BlackMarketScreenTest, MidnightRefillsTheOpenScreenWithinASecond) {
  Open();
  const BlackMarketID diamond = FirstOfType(BlackMarketManager::kPayDiamond);
  Market()->SetItem(diamond, 0);
  Panel<UIBlackMarket>()->ReFlushItems();
  StepSeconds(1.1);
  EXPECT_EQ(Market()->Item(diamond), 0) << "still today";
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 6, 0, 0, 0, 300));
  StepSeconds(1.1);
  EXPECT_EQ(Market()->Item(diamond), GameEntry::Data()->GetBlackMarketData(diamond)->Limit);
  EXPECT_TRUE(Cell(diamond)->LimitCountText->gameObject()->activeSelf());
  EXPECT_EQ(Market()->NextReflushTime(), engine::DateTime(2024, 3, 7));
}

TEST_F(BlackMarketScreenTest, MilestoneLevelIsClaimedOnceWhenItsAdvertsAreWatched) {
  UIBlackMarket* panel = Open();
  Press(panel->GMShopTab);
  EXPECT_TRUE(panel->GMShop->activeSelf());
  EXPECT_FALSE(panel->BlackMarket->activeSelf());
  Press(panel->TlgGMLv[1]);
  ASSERT_EQ(panel->curGMLv, 2);
  const GMShopData& row = *GameEntry::Data()->GetGMShopData(GMShopID::GM2);
  EXPECT_TRUE(panel->Lock->activeSelf());
  EXPECT_FALSE(panel->btnClaimStateReward->gameObject()->activeSelf());

  // A press on a button the player cannot see still claims nothing.
  panel->OnUnlockStateGMShopClick();
  EXPECT_FALSE(BlackMarketManager::HasUnlock(row));
  panel->OnGMItemClick(panel->GMShopItems.at(0));
  EXPECT_EQ(Toast(), Loc("未解锁"));

  GameEntry::SDK()->SetTotalRewardAdsCount(row.Exp);
  EventManager::Send(EventID::AddAdsTimes);
  EXPECT_TRUE(panel->btnClaimStateReward->gameObject()->activeSelf());
  Press(panel->btnClaimStateReward);
  EXPECT_TRUE(BlackMarketManager::HasUnlock(row));
  EXPECT_FALSE(panel->Lock->activeSelf());
  CloseRewards();

  GameEntry::Data()->SetDiamond(10);
  const int left = BlackMarketManager::GoodsLeft(row, 1);
  Press(panel->GMShopItems.at(1)->SelfBt);
  EXPECT_EQ(BlackMarketManager::GoodsLeft(row, 1), left - 1);
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Diamond(), 9);
  CloseRewards();
}

}  // namespace
