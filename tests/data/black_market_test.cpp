// The black market on the shipped catalogue: the daily refill time, the stock,
// amount and discount draws, the advert refill, prices, selling, the skip-tip
// flag and the advert-milestone levels, across restarts and clock moves.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "data/data_manager.h"
#include "data/managers/black_market_manager.h"
#include "data/managers/task_manager.h"
#include "data/open_records.h"
#include "engine/core/clock.h"
#include "engine/sdk/analytics.h"
#include "restart_fixture.h"
#include "support/stand_in_panel.h"

namespace {

using namespace Ostrel;
using engine::Clock;
using engine::DateTime;

// The clock starts at 2024-03-05 10:00, as the times worked out in the tests show; the hours
// passed to MoveClock count from there.
class BlackMarketTest : public testsupport::RestartFixture {
 protected:
  BlackMarketManager* Market() const { return GameEntry::BlackMarket(); }
  DataManager* Data() const { return GameEntry::Data(); }
  const BlackMarketData& Row(BlackMarketID id) const { return *Data()->GetBlackMarketData(id); }
  // The first good of the catalogue paid in the given way.
  BlackMarketID FirstOfType(int type) const {
    // Takes the first match in identifier order. If there is none, the failure is recorded but the
    // test runs on with None, since ADD_FAILURE does not return.
    for (BlackMarketID id : BlackMarketManager::BlackMarketIds())
      if (Row(id).Type == type) return id;
    ADD_FAILURE() << "no good of type " << type;
    return BlackMarketID::None;
  }
  // Clock::Advance takes seconds, so hours are converted; a negative number sets the clock back.
  static void MoveClock(double hours) { Clock::Advance(hours * 3600); }
  // Analytics points 29 (a level's stage claimed) sent so far.
  static int StageClaimsSent() {
    int n = 0;
    // Counts over all recent events, so a test compares the number before and after its own step.
    for (const auto& r : engine::sdk::SDKBundle::Recent()) n += r.name == "event_29" ? 1 : 0;
    return n;
  }
};

TEST_F(BlackMarketTest, FreshInstallRefillsAtTheNextMidnightWithFullStock) {
  // Starting on 5 March, the next midnight is the start of the 6th. The key ending in "Year" holds
  // this whole time as text, not just a year.
  EXPECT_EQ(Market()->NextReflushTime(), DateTime(2024, 3, 6));
  EXPECT_TRUE(GameEntry::GameData()->HasKey("BlackMarketManager_NextReflushYear"));
  EXPECT_FALSE(Market()->NeedToReflushData());
  for (BlackMarketID id : BlackMarketManager::BlackMarketIds())
    EXPECT_EQ(Market()->Item(id), Row(id).Limit) << IdName(id);
}

TEST_F(BlackMarketTest, IdsAreEveryValueButNoneInOrder) {
  const auto& ids = BlackMarketManager::BlackMarketIds();
  ASSERT_EQ(ids.size(), 13u);
  EXPECT_EQ(ids.front(), BlackMarketID::商品1);
  // The twelfth entry is 商品14, so a good's number cannot be worked out from its position in the
  // list.
  EXPECT_EQ(ids[11], BlackMarketID::商品14);
  EXPECT_EQ(ids.back(), BlackMarketID::商品15);
}

TEST_F(BlackMarketTest, DiscountsAreMultiplesOfTenFromZeroToFifty) {
  std::set<int> seen;
  // With even odds, the chance that one of the six values is missing after 300 draws is
  // practically nil, so the exact set can be expected.
  for (int i = 0; i < 300; ++i) {
    // This makes the new draw; GetDisCount then only returns the drawn value, as the restart test
    // relies on.
    Market()->UpdateDisCount(BlackMarketID::商品7);
    seen.insert(Market()->GetDisCount(BlackMarketID::商品7));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 10, 20, 30, 40, 50}));
}

TEST_F(BlackMarketTest, FirstReadsDrawAndStoreAmountAndDiscount) {
  for (BlackMarketID id : BlackMarketManager::BlackMarketIds()) {
    const std::string name(IdName(id));
    // The first read draws a discount and stores it, so that every later read, and the price,
    // agree with what was shown.
    const int discount = Market()->GetDisCount(id);
    EXPECT_EQ(discount % 10, 0) << name;
    EXPECT_TRUE(discount >= 0 && discount <= 50) << name;
    const int amount = Market()->GetTodayRewardCount(id);
    const auto& candidates = Row(id).RewardCount;
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), amount), candidates.end()) << name;
    // -1 can be no valid discount, so it tells a missing key from a stored discount of 0.
    EXPECT_EQ(GameEntry::GameData()->GetInt("BlackMarketManager_" + name + "_DisCount", -1), discount);
    EXPECT_EQ(GameEntry::GameData()->GetInt("BlackMarketManager_" + name + "_RewardCount", -1), amount);
  }
}

TEST_F(BlackMarketTest, AdvertRefillKeepsAdvertGoodsAndTheRefillTime) {
  const BlackMarketID advert = FirstOfType(BlackMarketManager::kPayAdvert);
  const BlackMarketID coin = FirstOfType(BlackMarketManager::kPayCoin);
  const DateTime next = Market()->NextReflushTime();
  Market()->SetItem(advert, 0);
  Market()->SetItem(coin, 0);
  // This refill passes over goods paid by advert, so adverts cannot restock what adverts buy. It
  // also leaves the refill time alone, so the one at midnight is still to come.
  Market()->ReflushItems();
  EXPECT_EQ(Market()->Item(advert), 0);
  EXPECT_EQ(Market()->Item(coin), Row(coin).Limit);
  EXPECT_EQ(Market()->NextReflushTime(), next);
}

TEST_F(BlackMarketTest, DailyRefillRefillsEveryGoodAfterMidnightOnly) {
  const BlackMarketID advert = FirstOfType(BlackMarketManager::kPayAdvert);
  const BlackMarketID diamond = FirstOfType(BlackMarketManager::kPayDiamond);
  // Called for its effect: the refill time is settled while the clock still stands on the first
  // day. Left until after the clock moves, it would be worked out from the later time.
  Market()->NextReflushTime();
  Market()->SetItem(advert, 0);
  // One left and not zero: a refill sets the stock to the limit, it does not add the limit to what
  // remains.
  Market()->SetItem(diamond, 1);

  MoveClock(13.9);  // 23:54, still today
  Market()->TryToReflushData();
  EXPECT_EQ(Market()->Item(advert), 0);

  MoveClock(0.1);  // midnight
  // 10:00 plus 13.9 and 0.1 hours is midnight itself, so the refill is due at that very moment and
  // not only after it.
  ASSERT_TRUE(Market()->NeedToReflushData());
  Market()->TryToReflushData();
  EXPECT_EQ(Market()->Item(advert), Row(advert).Limit);
  EXPECT_EQ(Market()->Item(diamond), Row(diamond).Limit);
  // The refill also moves the time on by a day; otherwise every later call would refill again.
  EXPECT_EQ(Market()->NextReflushTime(), DateTime(2024, 3, 7));
}

TEST_F(BlackMarketTest, StockAmountAndDiscountSurviveARestart) {
  const BlackMarketID id = BlackMarketID::商品8;
  // The draws have to be made before the restart, or there would be nothing stored to compare
  // with.
  const int discount = Market()->GetDisCount(id);
  const int amount = Market()->GetTodayRewardCount(id);
  const DateTime next = Market()->NextReflushTime();
  Market()->SetItem(id, 1);
  Restart();
  EXPECT_EQ(Market()->Item(id), 1);
  EXPECT_EQ(Market()->GetDisCount(id), discount);
  EXPECT_EQ(Market()->GetTodayRewardCount(id), amount);
  EXPECT_EQ(Market()->NextReflushTime(), next);
}

// Days already seen were refilled already: a clock set back waits for the
// first day the game has not seen yet, and for no later one.
TEST_F(BlackMarketTest, ClockSetBackRefillsNoDayTwiceAndWaitsForTheFirstNewDay) {
  const BlackMarketID id = FirstOfType(BlackMarketManager::kPayDiamond);
  Market()->NextReflushTime();
  Market()->SetItem(id, 0);
  // Now 2 March, 10:00. The stored refill time of 6 March stays as it is, so nothing is due.
  MoveClock(-24 * 3);  // three days back
  EXPECT_FALSE(Market()->NeedToReflushData());
  Market()->TryToReflushData();
  EXPECT_EQ(Market()->Item(id), 0) << "setting the clock back refills nothing";
  EXPECT_EQ(Market()->NextReflushTime(), DateTime(2024, 3, 6));
  // Midnight at the start of 3 March: a new day by the clock, but still before the stored time.
  MoveClock(14);  // the midnight of a day gone by
  Market()->TryToReflushData();
  EXPECT_EQ(Market()->Item(id), 0);
  // 3 March plus three days is 6 March 00:00, exactly the stored time, so the good is refilled at
  // last.
  MoveClock(24 * 3);  // the first new day
  Market()->TryToReflushData();
  EXPECT_EQ(Market()->Item(id), Row(id).Limit);
}

TEST_F(BlackMarketTest, ClockMovedDaysForwardRefillsOnceAndWaitsForTheNextMidnight) {
  const BlackMarketID id = FirstOfType(BlackMarketManager::kPayCoin);
  Market()->NextReflushTime();
  Market()->SetItem(id, 0);
  MoveClock(24 * 4 + 3);  // 2024-03-09 13:00
  Market()->TryToReflushData();
  // Four midnights have passed, from the 6th to the 9th, and the stock is still only filled to its
  // limit once.
  EXPECT_EQ(Market()->Item(id), Row(id).Limit);
  // Counted from the present day, not from the old refill time, which would give the 7th and make
  // another refill due at once.
  EXPECT_EQ(Market()->NextReflushTime(), DateTime(2024, 3, 10));
  Market()->SetItem(id, 2);
  Market()->TryToReflushData();
  EXPECT_EQ(Market()->Item(id), 2) << "one refill per midnight";
}

TEST_F(BlackMarketTest, UnreadableRefillTimeCountsAsAbsent) {
  // The second text is a proper date but also counts as absent. Taken at its word, it would lie
  // far in the past and make a refill due immediately.
  for (const char* text : {"not a date", "0001-01-01 00:00:00"}) {
    GameEntry::GameData()->SetString("BlackMarketManager_NextReflushYear", text);
    // Reading works out a new time from the clock, as on a fresh install.
    EXPECT_EQ(Market()->NextReflushTime(), DateTime(2024, 3, 6)) << text;
    EXPECT_FALSE(Market()->NeedToReflushData()) << text;
  }
}

TEST_F(BlackMarketTest, NeedTimeShowsHoursMinutesAndSeconds) {
  Market()->NextReflushTime();
  // From 21:56:59 to midnight it is 2 hours, 3 minutes and 1 second; each part is shown with two
  // digits.
  Clock::SetFixed(DateTime(2024, 3, 5, 21, 56, 59));
  EXPECT_EQ(Market()->NeedTime(), "02:03:01");
  Clock::SetFixed(DateTime(2024, 3, 5, 23, 59, 59));
  EXPECT_EQ(Market()->NeedTime(), "00:00:01");
}

struct PriceCase {
  const char* name;
  // The discount is in percent off the cost.
  int cost, discount, price;
};

const PriceCase kPrices[] = {
    {"thirty_off_45_truncates_31_5", 45, 30, 31},
    {"thirty_off_150", 150, 30, 105},
    {"no_discount", 5000, 0, 5000},
    {"half_price", 8000, 50, 4000},
    {"ten_off_odd_price", 99, 10, 89},
    {"free_good", 0, 40, 0},
};

// The price rule is a static function of two numbers, so this needs no booted game and no fixture.
class BlackMarketPriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(BlackMarketPriceTest, TruncatesTheDiscountedPrice) {
  EXPECT_EQ(BlackMarketManager::DiscountedPrice(GetParam().cost, GetParam().discount), GetParam().price);
}

INSTANTIATE_TEST_SUITE_P(Prices, BlackMarketPriceTest, ::testing::ValuesIn(kPrices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlackMarketTest, SellingACoinGoodPaysGrantsAndCountsTheTask) {
  const BlackMarketID id = FirstOfType(BlackMarketManager::kPayCoin);
  Data()->SetCoin(1'000'000);
  // Price and reward are read before the sale. Those reads fix the day's draws, so the sale must
  // use the same numbers.
  const int price = Market()->Price(id);
  const RewardData expected = Market()->TodayReward(id);
  const int before = Data()->GetRewardCount(expected.GetRewardID());
  RewardData granted;
  // The second argument receives what was really granted, which has to match the reward announced
  // before.
  ASSERT_TRUE(Market()->Sell(id, &granted));
  EXPECT_EQ(granted.ID, expected.ID);
  EXPECT_EQ(granted.Reward, expected.Reward);
  EXPECT_DOUBLE_EQ(Data()->Coin(), 1'000'000 - price);
  EXPECT_EQ(Data()->GetRewardCount(expected.GetRewardID()), before + expected.Reward);
  EXPECT_EQ(Market()->Item(id), Row(id).Limit - 1);
  EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::黑市), 1);
}

TEST_F(BlackMarketTest, SellingRefusesWhatItCannotSell) {
  const BlackMarketID diamond = FirstOfType(BlackMarketManager::kPayDiamond);
  const BlackMarketID advert = FirstOfType(BlackMarketManager::kPayAdvert);
  // A purse emptied while the confirmation was up: nothing is granted.
  Data()->SetDiamond(0);
  // A good that costs nothing could be sold even to an empty purse, so the refusal is only
  // expected for a real price.
  if (Market()->Price(diamond) > 0) {
    EXPECT_FALSE(Market()->Sell(diamond));
    EXPECT_EQ(Market()->Item(diamond), Row(diamond).Limit);
  }
  Data()->SetDiamond(100000);
  // With plenty of diamonds, the empty stock is the only reason left to refuse, and the purse must
  // stay full.
  Market()->SetItem(diamond, 0);
  EXPECT_FALSE(Market()->Sell(diamond)) << "sold out";
  EXPECT_DOUBLE_EQ(Data()->Diamond(), 100000);
  EXPECT_FALSE(Market()->Sell(advert)) << "advert goods are not sold for money";
  EXPECT_FALSE(Market()->SellForAdvert(diamond)) << "money goods are not sold for an advert";
  // None of the refusals above may count towards the task.
  EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::黑市), 0);

  ASSERT_TRUE(Market()->SellForAdvert(advert));
  EXPECT_EQ(Market()->Item(advert), Row(advert).Limit - 1);
}

TEST_F(BlackMarketTest, CoinGoodsScaleWithTheCoinValue) {
  for (BlackMarketID id : BlackMarketManager::BlackMarketIds()) {
    if (Row(id).AdsId != "黑市金币") continue;
    // The coin value is cut to a whole number before the multiplication: 12.7 with an amount of 3
    // gives 36, not 38.
    const int scale = static_cast<int>(Data()->GetCoinValue(CoinID::黑市2档));
    EXPECT_EQ(Market()->TodayReward(id).Reward, Market()->GetTodayRewardCount(id) * scale);
    // One matching good is enough; the skip below is reached only if the loop finds none.
    return;
  }
  GTEST_SKIP() << "the catalogue has no coin good";
}

TEST_F(BlackMarketTest, SkipTipAnswersAtOnceAndResetsAtStart) {
  // The hub's confirmation pop-up, answered no.
  testsupport::StandIn<PanelID::UIBlackMarketTip> tip;
  std::vector<bool> answers;
  Market()->TryShowTip([&](bool yes) { answers.push_back(yes); });
  ASSERT_EQ(tip.Openings(), 1);
  auto* asked = tip.Open()->RecordAs<UIBlackMarketTipData>();
  ASSERT_TRUE(asked && asked->ConfirmAction);
  // Answers in the panel's place. The callback gets the false, and closing the panel afterwards
  // must not send a second answer.
  asked->ConfirmAction(false);
  GameEntry::UI()->CloseUI(tip.Open());
  Market()->SetSkipTip(true);
  // With the flag set, the callback gets true during the call itself and no panel is opened.
  Market()->TryShowTip([&](bool yes) { answers.push_back(yes); });
  EXPECT_EQ(tip.Openings(), 1) << "skipped: not asked again";
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));

  Restart();
  // The flag lasts only for the session: after a restart the player is asked again.
  EXPECT_FALSE(Market()->SkipTip());
}

TEST_F(BlackMarketTest, WithNothingToAskWithThePurchaseIsRefused) {
  // This layer alone has no confirmation pop-up.
  std::vector<bool> answers;
  Market()->TryShowTip([&](bool yes) { answers.push_back(yes); });
  // The callback is still called, and with no: a purchase that cannot be confirmed is answered,
  // not left waiting.
  EXPECT_EQ(answers, std::vector<bool>{false});
}

// ---- Advert-milestone levels

struct StageCase {
  const char* name;
  // Relative to the row, so the cases hold whatever Exp the table gives the level.
  int adsBeyondExp;  // lifetime adverts minus the level's Exp
  bool unlocked;
  bool claims;
};

const StageCase kStages[] = {
    {"one_advert_short", -1, false, false},
    {"count_reached", 0, false, true},
    {"count_passed", 5, false, true},
    {"already_unlocked", 3, true, false},
};

class GMStageTest : public BlackMarketTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(GMStageTest, ClaimNeedsTheCountAndALockedLevel) {
  const GMShopData& row = *Data()->GetGMShopData(GMShopID::GM2);
  // Kept at 0 or above, since a number of adverts watched cannot be negative.
  GameEntry::SDK()->SetTotalRewardAdsCount(std::max(0, row.Exp + GetParam().adsBeyondExp));
  // Sets the state directly, so the already unlocked case needs no claim beforehand, whose reward
  // and event would disturb the counts.
  BlackMarketManager::SetHasUnlock(row, GetParam().unlocked);
  const RewardData stage = BlackMarketManager::StageReward(row);
  const int before = Data()->GetRewardCount(stage.GetRewardID());
  const int sent = StageClaimsSent();

  EXPECT_EQ(Market()->ClaimStage(row), GetParam().claims);
  // Unlocked afterwards if it was claimed now or had been before; a refused claim must not unlock
  // it.
  EXPECT_TRUE(BlackMarketManager::HasUnlock(row) == (GetParam().claims || GetParam().unlocked));
  EXPECT_EQ(Data()->GetRewardCount(stage.GetRewardID()), before + (GetParam().claims ? stage.Reward : 0));
  EXPECT_EQ(StageClaimsSent(), sent + (GetParam().claims ? 1 : 0));
  if (GetParam().claims) {
    // The claim has to be the latest event sent, with the level's ID as its last value.
    EXPECT_EQ(engine::sdk::SDKBundle::Recent().back().values.back(), "GM2") << "the level's ID goes with it";
  }
  // Holds in all four cases: the one short of adverts is still short, and the others are unlocked
  // by now.
  EXPECT_FALSE(Market()->ClaimStage(row)) << "a level is claimed once";
}

INSTANTIATE_TEST_SUITE_P(Stages, GMStageTest, ::testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlackMarketTest, MilestoneGoodsSellOnlyOnAnUnlockedLevelWithinTheDailyLimit) {
  const GMShopData* row = Data()->GetGMShopData(GMShopID::GM1);
  ASSERT_GT(row->RewardID.size(), 1u);
  // Not the diamonds the level also sells, so that the price shows on its own.
  constexpr int kGoods = 1;
  Data()->SetDiamond(1000);
  GameEntry::SDK()->SetTotalRewardAdsCount(row->Exp);
  // The adverts and the diamonds suffice, so only the unclaimed level can be the reason for the
  // refusal.
  EXPECT_FALSE(Market()->BuyGoods(*row, kGoods)) << "the stage reward is not claimed yet";
  ASSERT_TRUE(Market()->ClaimStage(*row));

  const int limit = row->BuyCount[kGoods];
  const RewardData goods = BlackMarketManager::Goods(*row, kGoods);
  // Both starting amounts are read after the claim, because the stage reward could have changed
  // them.
  const int before = Data()->GetRewardCount(goods.GetRewardID());
  const double diamonds = Data()->Diamond();
  for (int i = 0; i < limit; ++i) ASSERT_TRUE(Market()->BuyGoods(*row, kGoods)) << i;
  EXPECT_FALSE(Market()->BuyGoods(*row, kGoods)) << "bought out for today";
  EXPECT_EQ(BlackMarketManager::GoodsLeft(*row, kGoods), 0);
  // Each purchase costs one diamond, and the refused one over the limit costs nothing.
  EXPECT_DOUBLE_EQ(Data()->Diamond(), diamonds - limit);
  EXPECT_EQ(Data()->GetRewardCount(goods.GetRewardID()), before + limit * goods.Reward);
  // The index just past the last goods is refused, not used to read beyond the list.
  EXPECT_FALSE(Market()->BuyGoods(*row, static_cast<int>(row->RewardID.size()))) << "no such goods";

  Restart();
  // Looked up again, since the pointer from before the restart belongs to the old tables.
  row = Data()->GetGMShopData(GMShopID::GM1);
  EXPECT_EQ(BlackMarketManager::GoodsLeft(*row, kGoods), 0) << "the day's limit survives a restart";
  // 10:00 plus 14 hours is the next midnight. Asking for what is left is enough to see the full
  // limit again.
  MoveClock(14);
  EXPECT_EQ(BlackMarketManager::GoodsLeft(*row, kGoods), limit) << "a new day starts the limit again";
  Data()->SetDiamond(0);
  EXPECT_FALSE(Market()->BuyGoods(*row, kGoods)) << "no diamond";
  // A purchase refused for lack of diamonds must not use up any of the day's limit.
  EXPECT_EQ(BlackMarketManager::GoodsLeft(*row, kGoods), limit);
}

}  // namespace
