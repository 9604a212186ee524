// The black market screen: the catalogue cells, the refusals, the refill at
// midnight while the screen is open, and the advert-milestone tab. Buying
// through the confirmation pop-up is the game's (tests/flow).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/format/color_helper.h"
#include "core/kernel/event_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/widgets/my_text.h"
#include "engine/core/clock.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/scene/rect_transform.h"
#include "core/pool/pool_obj.h"
#include "core/kernel/game_data_manager.h"
#include "hub/popups/ui_get_coin_by_ads.h"
#include "support/panel_fixture.h"
#include "tests/hub/black_market/black_market_screen.h"

namespace {

using namespace Ostrel;

// Runs on the panel fixture without the whole game. The helpers set the simulated world, such as
// discounts and advert answers, and the tests then read the cells' texts and the market's stock.
class BlackMarketScreenTest : public hubtest::BlackMarketScreen<testsupport::PanelFixture> {
 protected:
  // Writes the stored value under the key the market reads, for example
  // "BlackMarketManager_<id>_DisCount". The open screen shows it only after ReFlushItems.
  static void SetDiscount(BlackMarketID id, int discount) {
    GameEntry::GameData()->SetInt("BlackMarketManager_" + std::string(IdName(id)) + "_DisCount", discount);
  }
  // The answer holds for the adverts that follow, so it has to be set before the press that starts
  // one.
  static void AdvertsAnswer(engine::sdk::AdOutcome outcome) {
    engine::sdk::SdkRuntime::Get().script().advertOutcome = outcome;
  }
  // Lets a simulated advert run to its answer.
  void WatchAdvert() { StepSeconds(3); }
  // Adds up the four kinds of pooled widgets in the goods list, so that its growth can be followed
  // from frame to frame.
  static int Widgets(const UIBlackMarket& p) {
    return static_cast<int>(p.nameBars.size() + p.timeBars.size() + p.containers.size() + p.items.size());
  }
};

// One cell goes through discounts of 30, 0 and 20, which shows that the badge can be hidden and
// come back on a cell that is bound again.
TEST_F(BlackMarketScreenTest, PriceAndBadgeFollowTodaysDiscountOnTheSamePooledCell) {
  UIBlackMarket* panel = Open();
  const BlackMarketID diamond = BlackMarketID::商品10;  // 120 diamonds
  const BlackMarketID advert = FirstOfType(BlackMarketManager::kPayAdvert);
  SetDiscount(diamond, 30);
  SetDiscount(advert, 30);
  panel->ReFlushItems();
  UIBlackMarket::Item* cell = Cell(diamond);
  // 30 percent off 120 leaves 120 * 70 / 100 = 84.
  EXPECT_EQ(cell->CostCountText->text(), "84");
  EXPECT_TRUE(cell->DiscountContainer->activeSelf());
  EXPECT_EQ(cell->DiscountText->text(), "30%");
  EXPECT_EQ(Cell(advert)->CostCountText->text(), Loc("获取"));
  EXPECT_FALSE(Cell(advert)->DiscountContainer->activeSelf()) << "advert goods never show a badge";

  SetDiscount(diamond, 0);
  panel->ReFlushItems();
  EXPECT_FALSE(cell->DiscountContainer->activeSelf());
  EXPECT_EQ(cell->CostCountText->text(), "120");
  SetDiscount(diamond, 20);
  panel->ReFlushItems();
  // Compares pointers: a refresh must bind the same object again and not take another from the
  // pool.
  EXPECT_EQ(Cell(diamond), cell) << "a restock binds the cells it has";
  EXPECT_TRUE(cell->DiscountContainer->activeSelf());
  EXPECT_EQ(cell->DiscountText->text(), "20%");
}

// Takes one good through four answers in turn: a failed advert, no views left, a watched advert
// and an empty stock. Only the third may change the stock.
TEST_F(BlackMarketScreenTest, AdvertGoodsGrantOnlyAWatchedAdvertAndToastWhenSoldOut) {
  Open();
  const BlackMarketID advert = FirstOfType(BlackMarketManager::kPayAdvert);
  const int stock = Market()->Item(advert);

  AdvertsAnswer(engine::sdk::AdOutcome::Failed);
  Press(Cell(advert)->SelfBt);
  WatchAdvert();
  EXPECT_EQ(Market()->Item(advert), stock);
  EXPECT_EQ(Panel<UIBlackMarketTip>(), nullptr) << "adverts ask nothing";
  EXPECT_EQ(Panel<UIReward>(), nullptr);

  // No views left today: refused at once with the market's own toast.
  const AdsID ads = ParseIdOr<AdsID>(GameEntry::Data()->GetBlackMarketData(advert)->AdsId);
  GameEntry::GameData()->SetInt(AdsManager::LimitKey(IdName(ads)), 0);
  Press(Cell(advert)->SelfBt);
  EXPECT_EQ(Market()->Item(advert), stock);
  EXPECT_EQ(Toast(), Loc("广告次数用完或未看完广告"));
  // Removing the key, instead of writing a number back, returns the advert to its normal limit, so
  // the next press can play one.
  GameEntry::GameData()->DeleteKey(AdsManager::LimitKey(IdName(ads)));

  AdvertsAnswer(engine::sdk::AdOutcome::Done);
  Press(Cell(advert)->SelfBt);
  WatchAdvert();
  EXPECT_EQ(Market()->Item(advert), stock - 1);
  EXPECT_NE(Panel<UIReward>(), nullptr);
  CloseRewards();

  // SetItem changes only the stored stock, so the screen is refreshed before its cell is read.
  Market()->SetItem(advert, 0);
  Panel<UIBlackMarket>()->ReFlushItems();
  EXPECT_FALSE(Cell(advert)->CostCountText->gameObject()->activeSelf());
  Press(Cell(advert)->SelfBt);
  // The time for an advert is allowed to pass although none is expected; one started by mistake
  // would have given its answer by then.
  WatchAdvert();
  EXPECT_EQ(Toast(), Loc("该商品已购买"));
  EXPECT_EQ(Market()->Item(advert), 0);
}

// Covers the restock button in three parts: what it refills, how the cells animate, and how it
// vanishes with the last view.
TEST_F(BlackMarketScreenTest, AdvertRestockKeepsAdvertGoodsPopsTheCellsInAndEndsWithItsViews) {
  UIBlackMarket* panel = Open();
  const BlackMarketID coin = FirstOfType(BlackMarketManager::kPayCoin);
  const BlackMarketID advert = FirstOfType(BlackMarketManager::kPayAdvert);
  // Both goods start sold out, so the restock shows its rule: the coin good returns to its limit
  // and the advert good stays at 0.
  Market()->SetItem(coin, 0);
  Market()->SetItem(advert, 0);
  panel->ReFlushItems();
  StepSeconds(1);

  Press(panel->RefreshButton);
  WatchAdvert();
  EXPECT_EQ(Market()->Item(coin), GameEntry::Data()->GetBlackMarketData(coin)->Limit);
  EXPECT_EQ(Market()->Item(advert), 0);
  EXPECT_TRUE(Cell(coin)->LimitCountText->gameObject()->activeSelf()) << "redrawn at once";
  EXPECT_FALSE(Cell(advert)->LimitCountText->gameObject()->activeSelf());

  // The cells pop in one after another, 0.016 s apart.
  panel->ReFlushItems();
  // After 0.05 s only the cells at 0, 0.016, 0.032 and 0.048 s have begun. A waiting cell keeps
  // its full scale, so the last one still reads 1.
  StepSeconds(0.05);
  EXPECT_LT(panel->items.front()->Bg->localScale().x, 1);
  EXPECT_FLOAT_EQ(panel->items.back()->Bg->localScale().x, 1) << "not started yet";
  StepSeconds(0.2);
  // At about 0.25 s the last cell must be under way but not finished. With 0.016 s between cells
  // that holds up to index 15, so a longer catalogue needs other times here.
  EXPECT_LT(panel->items.back()->Bg->localScale().x, 1);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(panel->items.back()->Bg->localScale().x, 1);

  // Stops when the button hides itself; the count of 20 only keeps the loop from running on if it
  // never does.
  for (int i = 0; i < 20 && panel->RefreshButton->gameObject()->activeSelf(); ++i) {
    Press(panel->RefreshButton);
    WatchAdvert();
  }
  EXPECT_EQ(GameEntry::Ads()->GetAdsLimit(AdsID::刷新黑市商城), 0);
  EXPECT_FALSE(panel->RefreshButton->gameObject()->activeSelf());
}

// Follows the build one frame at a time, then closes a second screen halfway through its build to
// see that all it took goes back.
TEST_F(BlackMarketScreenTest, GoodsListGrowsAWidgetAFrameAtItsFinalHeightAndGoesBackToThePools) {
  // Opened directly, because Open would step through the whole build before the first count.
  UIBlackMarket* panel = UI()->OpenUI<UIBlackMarket>(UILevel::PopUI);
  const std::size_t sets = GameEntry::Data()->GetAllBlackMarketSuitData().size();
  // A negative height means that none has been measured yet; the first frame with a goods cell
  // sets it.
  float height = -1;
  int before = Widgets(*panel);
  for (int frame = 0; frame < 200 && panel->IsBuilding(); ++frame) {
    StepFrames(1);
    const int now = Widgets(*panel);
    EXPECT_LE(now - before, 1) << "frame " << frame;
    before = now;
    if (!panel->items.empty()) {
      if (height < 0) height = panel->Content->sizeDelta().y;
      // The content has its full height from the first cell on, so the scroll area does not jump
      // while the list fills.
      EXPECT_FLOAT_EQ(panel->Content->sizeDelta().y, height) << "frame " << frame;
    }
  }
  ASSERT_EQ(panel->items.size(), BlackMarketManager::BlackMarketIds().size());
  ASSERT_EQ(panel->nameBars.size(), sets);
  ASSERT_EQ(panel->timeBars.size(), sets);
  // The laid-out list fits the height worked out beforehand.
  StepFrames(2);
  const engine::RectTransform* last = panel->containers.back()->SelfRt;
  // Finds the list's foot from its last container. With y -900, height 400 and pivot 0.5, the
  // lower edge is 900 + 200 = 1100 below the top, and the bottom padding is added to that.
  EXPECT_NEAR(-last->anchoredPosition().y + last->sizeDelta().y * last->pivot().y + panel->SvVlg->padding().bottom,
              height, 1);

  UI()->CloseUI<UIBlackMarket>();
  StepFrames(1);
  panel = UI()->OpenUI<UIBlackMarket>(UILevel::PopUI);
  // Four frames are enough for the first name bar, time bar and container, yet far from the whole
  // list; at(0) would throw if one were still missing.
  StepFrames(4);
  const std::vector<PoolObj*> taken{panel->nameBars.at(0), panel->timeBars.at(0), panel->containers.at(0)};
  StepFrames(2);
  // A copy, since the pointers are needed after the panel has closed and given up its cells.
  const std::vector<UIBlackMarket::Item*> cells = panel->items;
  ASSERT_FALSE(cells.empty());
  UI()->CloseUI<UIBlackMarket>();
  StepFrames(1);
  for (PoolObj* obj : taken) EXPECT_TRUE(obj->IsInPool()) << obj->PoolName;
  for (PoolObj* obj : cells) EXPECT_TRUE(obj->IsInPool()) << obj->PoolName;
  // A build still running would take cells out of the pool again during these frames, and the
  // first cell would no longer be there.
  StepFrames(60);
  EXPECT_TRUE(cells.front()->IsInPool()) << "the build stopped with the panel";
}

TEST_F(BlackMarketScreenTest, ShowsEveryGoodOfTheCatalogueWithItsStockAndPrice) {
  UIBlackMarket* panel = Open();
  ASSERT_EQ(panel->items.size(), BlackMarketManager::BlackMarketIds().size());
  const BlackMarketID coin = FirstOfType(BlackMarketManager::kPayCoin);
  const BlackMarketData& row = *GameEntry::Data()->GetBlackMarketData(coin);
  // An untouched good shows its limit on both sides of the stroke, such as 5/5 for a limit of 5.
  EXPECT_EQ(Cell(coin)->LimitCountText->text(),
            Loc("限购") + ": " + std::to_string(row.Limit) + "/" + std::to_string(row.Limit));
  EXPECT_EQ(Cell(coin)->CostCountText->text(), UtilExtension::int2String(Market()->Price(coin)));
  EXPECT_EQ(Cell(FirstOfType(BlackMarketManager::kPayAdvert))->CostCountText->text(), Loc("获取"));
  ASSERT_FALSE(panel->timeBars.empty());
  EXPECT_EQ(panel->timeBars[0]->TimeText->text(), Market()->NeedTime());
}

// Uses one good for two refusals: an empty purse leads to the advert offer without asking for
// confirmation, and an empty stock gives only a toast.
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

// The screen is left alone across midnight; only the clock is moved, so the refill must come from
// its own check.
TEST_F(BlackMarketScreenTest, MidnightRefillsTheOpenScreenWithinASecond) {
  Open();
  const BlackMarketID diamond = FirstOfType(BlackMarketManager::kPayDiamond);
  Market()->SetItem(diamond, 0);
  Panel<UIBlackMarket>()->ReFlushItems();
  // A little over a second, so that at least one check passes before the day changes and shows
  // that it refills nothing.
  StepSeconds(1.1);
  EXPECT_EQ(Market()->Item(diamond), 0) << "still today";
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 6, 0, 0, 0, 300));
  StepSeconds(1.1);
  EXPECT_EQ(Market()->Item(diamond), GameEntry::Data()->GetBlackMarketData(diamond)->Limit);
  EXPECT_TRUE(Cell(diamond)->LimitCountText->gameObject()->activeSelf());
  // The next refill is the midnight after the new date, not the one just passed.
  EXPECT_EQ(Market()->NextReflushTime(), engine::DateTime(2024, 3, 7));
}

// Walks level 2 from locked to claimed: one advert short, just enough, claimed, and then claimed
// again in vain.
TEST_F(BlackMarketScreenTest, MilestoneLevelIsClaimedOnceWhenItsAdvertsAreWatched) {
  UIBlackMarket* panel = Open();
  Press(panel->GMShopTab);
  EXPECT_TRUE(panel->GMShop->activeSelf());
  EXPECT_FALSE(panel->BlackMarket->activeSelf());
  // The tabs count from 0 and the levels from 1, so index 1 opens level 2.
  Press(panel->TlgGMLv[1]);
  StepSeconds(0.6);
  ASSERT_EQ(panel->curGMLv, 2);
  const GMShopData& row = *GameEntry::Data()->GetGMShopData(GMShopID::GM2);
  EXPECT_TRUE(panel->Lock->activeSelf());
  EXPECT_FALSE(panel->btnClaimStateReward->gameObject()->activeSelf());

  // A press on a button the player cannot see still claims nothing.
  panel->OnUnlockStateGMShopClick();
  EXPECT_FALSE(BlackMarketManager::HasUnlock(row));
  panel->OnGMItemClick(panel->GMShopItems.at(0));
  EXPECT_EQ(Toast(), Loc("未解锁"));

  GameEntry::SDK()->SetTotalRewardAdsCount(row.Exp - 1);
  // The count was set behind the screen's back; the event is what makes it redraw the text and the
  // claim button.
  EventManager::Send(EventID::AddAdsTimes);
  // The number stands between markup tags, so the search includes their brackets; a bare 1 could
  // also match a digit elsewhere in the text.
  EXPECT_NE(panel->txtAdsTimes->text().find(">1<"), std::string::npos) << panel->txtAdsTimes->text();
  EXPECT_FALSE(panel->btnClaimStateReward->gameObject()->activeSelf());
  GameEntry::SDK()->SetTotalRewardAdsCount(row.Exp);
  EventManager::Send(EventID::AddAdsTimes);
  EXPECT_NE(panel->txtAdsTimes->text().find(">0<"), std::string::npos) << panel->txtAdsTimes->text();
  EXPECT_TRUE(panel->btnClaimStateReward->gameObject()->activeSelf());
  Press(panel->btnClaimStateReward);
  EXPECT_TRUE(BlackMarketManager::HasUnlock(row));
  EXPECT_FALSE(panel->Lock->activeSelf());
  CloseRewards();
  const double afterClaim = GameEntry::Data()->Diamond();
  // Calls the handler itself, as the hidden button cannot be pressed by a player; neither a reward
  // nor a diamond may come of it.
  panel->OnUnlockStateGMShopClick();
  StepFrames(2);
  EXPECT_EQ(Panel<UIReward>(), nullptr) << "the stage claims once";
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Diamond(), afterClaim);

  GameEntry::Data()->SetDiamond(10);
  const int left = BlackMarketManager::GoodsLeft(row, 1);
  Press(panel->GMShopItems.at(1)->SelfBt);
  EXPECT_EQ(BlackMarketManager::GoodsLeft(row, 1), left - 1);
  // The good costs one diamond, so 10 becomes 9 while its stock falls by one.
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Diamond(), 9);
  CloseRewards();
}

TEST_F(BlackMarketScreenTest, MilestoneCellsArePooledAndComeOneEveryFiftiethOfASecond) {
  UIBlackMarket* panel = Open();
  Press(panel->GMShopTab);
  // Kept as a copy, to tell later whether the next level's cells are the same objects.
  const std::vector<UIBlackMarket::GMShopItem*> first = panel->GMShopItems;
  ASSERT_EQ(first.size(), GameEntry::Data()->GetGMShopData(GMShopID::GM1)->RewardID.size());
  ASSERT_GE(first.size(), 2u);

  panel->OnGMLvClick(1);
  StepSeconds(0.3);
  EXPECT_EQ(panel->GMShopItems, first) << "the level on show is not rebuilt";

  panel->OnGMLvClick(2);
  // Checked with no frame in between: the old cells must return to the pool within the click
  // itself.
  for (UIBlackMarket::GMShopItem* cell : first) EXPECT_TRUE(cell->IsInPool());
  StepFrames(2);
  EXPECT_EQ(panel->GMShopItems.size(), 1u);
  StepSeconds(0.06);
  EXPECT_EQ(panel->GMShopItems.size(), 2u);
  StepSeconds(0.5);
  ASSERT_EQ(panel->GMShopItems.size(), GameEntry::Data()->GetGMShopData(GMShopID::GM2)->RewardID.size());
  for (UIBlackMarket::GMShopItem* cell : panel->GMShopItems) {
    EXPECT_EQ(cell->ID, GMShopID::GM2);
    // Holds while level 2 has no more rewards than level 1; beyond that the pool would have to
    // supply cells that were not in the first list.
    EXPECT_NE(std::find(first.begin(), first.end(), cell), first.end()) << "taken again from the pool";
  }
}

TEST_F(BlackMarketScreenTest, MilestoneGoodSellsOutForTheDayAndItsPriceWarnsUnderOneDiamond) {
  // The clock is fixed at noon, so the daily limit cannot reset while the test is buying.
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 5, 12, 0, 0));
  const GMShopData& row = *GameEntry::Data()->GetGMShopData(GMShopID::GM1);
  GameEntry::SDK()->SetTotalRewardAdsCount(row.Exp);
  // Reaching the advert count does not unlock the level by itself, so the claim is marked as done
  // as well.
  BlackMarketManager::SetHasUnlock(row, true);
  GameEntry::Data()->SetDiamond(100);
  UIBlackMarket* panel = Open();
  Press(panel->GMShopTab);
  UIBlackMarket::GMShopItem* cell = panel->GMShopItems.at(0);
  const int times = row.BuyCount.at(0);
  // Buys exactly the day's limit, closing the reward after each purchase so that the next press
  // starts from the bare screen.
  for (int i = 0; i < times; ++i) {
    Press(cell->SelfBt);
    CloseRewards();
  }
  EXPECT_TRUE(cell->HasGet());
  EXPECT_TRUE(cell->objHasGet->activeSelf());
  EXPECT_FALSE(cell->txtDiamond->gameObject()->activeSelf());
  EXPECT_EQ(cell->txtTimes->text(), Loc("每日限购") + "(0/" + std::to_string(times) + ")");
  const double diamonds = GameEntry::Data()->Diamond();
  Press(cell->SelfBt);
  EXPECT_EQ(Toast(), Loc("该商品已购买"));
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Diamond(), diamonds);

  UIBlackMarket::GMShopItem* other = panel->GMShopItems.at(1);
  GameEntry::Data()->SetDiamond(0.5);
  EventManager::Send(EventID::RefreshDataUI);
  // Half a diamond is less than the price of 1, so the figure is wrapped in the warning colour;
  // with 3 diamonds the text is a plain 1 again.
  EXPECT_EQ(other->txtDiamond->text(), ColorHelper::ToColorText("1", ColorHelper::EColorType::DangerousText));
  Press(other->SelfBt);
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Diamond(), 0.5) << "a fraction of a diamond buys nothing";
  GameEntry::Data()->SetDiamond(3);
  EventManager::Send(EventID::RefreshDataUI);
  EXPECT_EQ(other->txtDiamond->text(), "1");
  UI()->CloseUI<UIBlackMarket>();
  StepFrames(1);

  // The next day's date is set while the screen is closed, so the full limit is read when it opens
  // and does not depend on the check at midnight.
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 6, 9, 0, 0));
  panel = Open();
  Press(panel->GMShopTab);
  EXPECT_FALSE(panel->GMShopItems.at(0)->HasGet()) << "a new day starts from the full limit";
  EXPECT_EQ(panel->GMShopItems.at(0)->txtTimes->text(),
            Loc("每日限购") + "(" + std::to_string(times) + "/" + std::to_string(times) + ")");
}

}  // namespace
