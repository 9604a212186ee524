// The black market screen in the booted game: the catalogue cells, buying
// through the confirmation pop-up and its skip toggle, the refusals, the
// refill at midnight while the screen is open, and the advert-milestone tab.
#include <gtest/gtest.h>

#include <string>

#include "core/format/util_extension.h"
#include "core/sdk/sdk_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/black_market_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/ui/selectable.h"
#include "flow_fixture.h"
#include "hub/black_market/ui_black_market.h"
#include "hub/black_market/ui_black_market_tip.h"
#include "hub/popups/ui_get_coin_by_ads.h"

namespace flowtest {
namespace {

class BlackMarketScreenTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllUI();
    StepFrames(1);
  }

  UIBlackMarket* Open() {
    UIBlackMarket* panel = UI()->OpenUI<UIBlackMarket>(UILevel::PopUI);
    StepFrames(2);
    return panel;
  }
  BlackMarketManager* Market() const { return GameEntry::BlackMarket(); }
  UIBlackMarket::Item* Cell(BlackMarketID id) const {
    for (UIBlackMarket::Item* item : Panel<UIBlackMarket>()->items)
      if (item->id == id) return item;
    ADD_FAILURE() << "no cell for " << IdName(id);
    return nullptr;
  }
  BlackMarketID FirstOfType(int type) const {
    for (BlackMarketID id : BlackMarketManager::BlackMarketIds())
      if (GameEntry::Data()->GetBlackMarketData(id)->Type == type) return id;
    return BlackMarketID::None;
  }
  void Press(MyButton* button) {
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
    StepFrames(2);
  }
  std::string Toast() const { return GameEntry::Tips()->_txtMsg->text(); }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
  void CloseRewards() {
    while (Panel<UIReward>()) {
      UI()->CloseUI<UIReward>();
      StepFrames(1);
    }
  }
};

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

TEST_F(BlackMarketScreenTest, ConfirmingBuysAndTheSkipToggleLastsUntilTheNextStart) {
  Open();
  const BlackMarketID coin = FirstOfType(BlackMarketManager::kPayCoin);
  GameEntry::Data()->SetCoin(1'000'000);
  const int stock = Market()->Item(coin);

  Press(Cell(coin)->SelfBt);
  UIBlackMarketTip* tip = Panel<UIBlackMarketTip>();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(Market()->Item(coin), stock) << "nothing is sold before the answer";
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Coin(), 1'000'000);
  tip->Toggle->set_isOn(true);
  Press(tip->CancelButton);
  EXPECT_EQ(Panel<UIBlackMarketTip>(), nullptr);
  EXPECT_EQ(Market()->Item(coin), stock) << "cancel buys nothing";
  EXPECT_TRUE(Market()->SkipTip()) << "the toggle is kept however the pop-up closes";

  Press(Cell(coin)->SelfBt);
  EXPECT_EQ(Panel<UIBlackMarketTip>(), nullptr) << "skipped";
  EXPECT_EQ(Market()->Item(coin), stock - 1);
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Coin(), 1'000'000 - Market()->Price(coin));
  EXPECT_NE(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Cell(coin)->LimitCountText->text().find(std::to_string(stock - 1) + "/"), Loc("限购").size() + 2);
  CloseRewards();

  Restart();
  EXPECT_FALSE(GameEntry::BlackMarket()->SkipTip());
}

TEST_F(BlackMarketScreenTest, ConfirmButtonSellsOnce) {
  Open();
  const BlackMarketID diamond = FirstOfType(BlackMarketManager::kPayDiamond);
  GameEntry::Data()->SetDiamond(100000);
  const int stock = Market()->Item(diamond);
  Press(Cell(diamond)->SelfBt);
  UIBlackMarketTip* tip = Panel<UIBlackMarketTip>();
  ASSERT_NE(tip, nullptr);
  Press(tip->ConfirmButton);
  EXPECT_EQ(Market()->Item(diamond), stock - 1);
  EXPECT_EQ(Panel<UIBlackMarketTip>(), nullptr);
  EXPECT_FALSE(Market()->SkipTip());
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
}  // namespace flowtest
