// The capsule machine: its counters and cycle, the normal and the hundredth
// draw, refusing a draw that has no prize, milestones, the exchange, the
// bundles, the event tasks and the jump of an event task.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/gacha_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/ui_navigation_bar.h"
#include "data/tables/pet_tables.h"
#include "data/tables/reward_tables.h"
#include "data_test_helpers.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"
#include "support/registry_fixture.h"
#include "support/stand_in_panel.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using G = GachaManager;

GachaManager& Gacha() { return *GameEntry::Gacha(); }
using testsupport::DM;
// The reference leads to the row that the draws themselves read, so a change made through it
// affects the next draw. A position outside the ring throws.
GachaPrizePoolData& Prize(int position) { return Gacha().Prizes().at(static_cast<std::size_t>(position)); }

double Owned(RewardID id) { return DM().GetRewardData(id)->Count(); }
void Give(RewardID id, int amount) { DM().AddReward(RewardData(id, amount)); }

// A prize of the ring with a stock of its own (the shared row, for this test only).
void SetStock(int position, int limit, int left) {
  // The limit has to be set first, because SetNowCount cuts the stock down to the limit in force.
  // A limit of 0 makes the prize unlimited, whatever its count says.
  Prize(position).Limit = limit;
  Prize(position).SetNowCount(left);
}
// Every prize but the grand one limited and sold out.
void SellOutTheRing() {
  // The limit is 1 and not 0, since a limit of 0 would mean unlimited stock. The loop stops before
  // the grand prize, whose row keeps its own stock.
  for (int i = 0; i < G::kGrandPrize; ++i) SetStock(i, 1, 0);
}

class GachaTest : public testsupport::RegistryFixture {};

TEST_F(GachaTest, AFreshSaveStartsACycleOfSevenDaysWithTheCountdownAt300) {
  EXPECT_EQ(Gacha().BigDrawCount(), 300);
  EXPECT_TRUE(GameEntry::GameData()->HasKey("GachaManager_BigDrawCount"));
  EXPECT_EQ(Gacha().DrawCount(), 0);
  EXPECT_EQ(Gacha().NextDrawCount(), 0);
  const engine::DateTime today = engine::Clock::Today();
  EXPECT_EQ(Gacha().NextReflushTime(), today.AddDays(7));
  // The date is saved as text, so it has to parse back to the very day the getter returns.
  EXPECT_EQ(engine::ParseDateTime(GameEntry::GameData()->GetString("GachaManager_NextReflushTime")), today.AddDays(7));
  EXPECT_EQ(Gacha().PrevOpenTime(), today);
  EXPECT_FALSE(Gacha().SkipAnimation());

  // One draw moves three counters: the countdown falls from 300 to 299, while the milestone count
  // and the count towards the hundredth draw each rise by one.
  Gacha().Draw();
  EXPECT_EQ(Gacha().BigDrawCount(), 299);
  EXPECT_EQ(Gacha().DrawCount(), 1);
  EXPECT_EQ(Gacha().NextDrawCount(), 1);

  EXPECT_FALSE(Gacha().NeedReflush());
  // A second past the seven-day mark the cycle is over; what happens exactly on the mark is not
  // pinned here.
  engine::Clock::SetFixed(today.AddDays(7).AddSeconds(1));
  EXPECT_TRUE(Gacha().NeedReflush());
  // A partly used stock, 1 of 3, lets the refill below show.
  SetStock(0, 3, 1);
  Gacha().ReflushData();
  EXPECT_FALSE(Gacha().NeedReflush());
  EXPECT_EQ(Gacha().BigDrawCount(), 300);
  EXPECT_EQ(Prize(0).NowCount(), 3) << "stocks are full again";
  EXPECT_EQ(Gacha().DrawCount(), 1) << "the milestone count runs on across cycles";
}

// The save keeps each row's state under the row class and ID, so a save
// written by any earlier version reads back.
TEST_F(GachaTest, RowStateIsKeptUnderTheKeysOfItsRow) {
  // Each setter writes through to the save. The key is the manager name, the row class, the row ID
  // and the field joined by underscores, so renaming any of these would lose the state of existing
  // players.
  Prize(0).ToGet();
  DM().GetGachaCountRewardData("次数奖励2")->SetHasGet(true);
  Gacha().CompleteTask(GachaEventTaskID::黑市, 2);
  DM().GetGachaExchangeData("菲尔")->SetNowCount(1);
  DM().GetGachaBundleData("钻石好礼1")->SetNowCount(2);
  Gacha().SetSkipAnimation(true);
  struct Case {
    const char* key;
    int value;
  };
  const Case cases[] = {
      {"GachaManager_GachaPrizePoolData_扭蛋奖品1_NowCount", Prize(0).Limit - 1},
      {"GachaManager_GachaCountRewardData_次数奖励2_HasGet", 1},
      {"GachaManager_GachaEventData_黑市购买3次_NowCount", 2},
      {"GachaManager_GachaExchangeData_菲尔_NowCount", 1},
      {"GachaManager_GachaBundleData_钻石好礼1_NowCount", 2},
      {"GachaManager_SkipAnimation", 1},
  };
  // The fallback of -1 differs from every expected value, so a missing key cannot pass as a stored
  // one. Flags are kept as the integer 1.
  for (const Case& c : cases) {
    EXPECT_TRUE(GameEntry::GameData()->HasKey(c.key)) << c.key;
    EXPECT_EQ(GameEntry::GameData()->GetInt(c.key, -1), c.value) << c.key;
  }
}

TEST_F(GachaTest, ADateThatDoesNotParseIsTakenAsAbsent) {
  // Text that is no date and empty text take the same path: each getter falls back to the value a
  // fresh save would have.
  GameEntry::GameData()->SetString("GachaManager_NextReflushTime", "next tuesday");
  GameEntry::GameData()->SetString("GachaManager_PrevOpenTime", "");
  EXPECT_EQ(Gacha().NextReflushTime(), engine::Clock::Today().AddDays(7));
  EXPECT_EQ(Gacha().PrevOpenTime(), engine::Clock::Today());
  // Reading the reset time above has also replaced the bad text with a date that parses, so this
  // check depends on that earlier call.
  EXPECT_TRUE(engine::ParseDateTime(GameEntry::GameData()->GetString("GachaManager_NextReflushTime")));
}

TEST_F(GachaTest, TheDayResetIsDueFromTheNextCalendarDayWhateverTheHour) {
  engine::Clock::SetFixed(engine::Clock::Today().AddHours(23).AddMinutes(59));
  // This marks the day as handled at 23:59, so the reset is not due again before the date changes.
  Gacha().ReflushDayData();
  EXPECT_FALSE(Gacha().NeedDayReflush());
  // Only 120 seconds pass, which shows that the dates are compared and not a span of 24 hours.
  engine::Clock::Advance(120);  // 00:01 of the next day
  EXPECT_TRUE(Gacha().NeedDayReflush());
}

// The hundredth draw by the stock of the prizes either side of the grand one.
TEST_F(GachaTest, TheHundredthDrawTakesAPrizeNextToTheGrandOneOrElseTheGrandPrize) {
  // Positions count from 0, so 13 is the fourteenth prize, 0 the first and 14 the grand prize. The
  // results are the set of positions that must turn up, with no others.
  struct Case {
    const char* name;
    bool fourteenth, first;  // in stock
    std::set<int> results;
  };
  const Case cases[] = {
      {"both in stock", true, true, {13, 0}},
      {"only the first", false, true, {0}},
      {"only the fourteenth", true, false, {13}},
      {"neither", false, false, {14}},
  };
  constexpr int kDraws = 600;
  for (const Case& c : cases) {
    SetStock(13, 1, c.fourteenth ? 1 : 0);
    SetStock(0, 1, c.first ? 1 : 0);
    std::set<int> seen;
    int thirteens = 0;
    for (int i = 0; i < kDraws; ++i) {
      // A count of 99 makes the next draw the hundredth. That draw sets the count back to 0, so it
      // has to be put back for each round.
      Gacha().SetNextDrawCount(99);
      const int won = Gacha().Draw();
      seen.insert(won);
      thirteens += won == 13;
      ASSERT_EQ(Gacha().NextDrawCount(), 0) << c.name;
    }
    EXPECT_EQ(seen, c.results) << c.name;
    // With both neighbours in stock each should win half the time. The standard error over 600
    // draws is about 0.02, so the margin of 0.08 is nearly four of them.
    if (c.results.size() == 2) {
      EXPECT_NEAR(thirteens / double(kDraws), 0.5, 0.08) << c.name;
    }
    // Draw just picks a position, which is how a single item can last through all 600 rounds.
    // PayAndDraw is what takes the stock.
    EXPECT_EQ(Prize(0).NowCount(), c.first ? 1 : 0) << "a draw takes no stock: " << c.name;
  }
}

TEST_F(GachaTest, ANormalDrawNeverGivesTheGrandPrize) {
  // Even when it weighs the most and is always in stock.
  Prize(G::kGrandPrize).Rare = 1000;
  // A limit of 0 makes the grand prize unlimited, so neither stock nor weight can be the reason it
  // stays out.
  SetStock(G::kGrandPrize, 0, 0);
  for (int i = 0; i < 3000; ++i) {
    // At 99 the next draw would be the hundredth, which may give the grand prize, so the count is
    // put back to keep this loop to normal draws.
    if (Gacha().NextDrawCount() == 99) Gacha().SetNextDrawCount(0);
    ASSERT_NE(Gacha().Draw(), G::kGrandPrize) << "draw " << i;
  }
}

// The observed shares of many seeded normal draws against the ring's table:
// each prize in stock gets its weight's part of the prizes in stock.
struct GachaOddsCase {
  const char* name;
  // The set-up is kept as a function because it changes rows of the running game, which does not
  // exist yet when the cases are listed. The test body calls it once the fixture is ready.
  std::function<void()> setUp;
};

class GachaOddsTest : public testsupport::RegistryFixture, public ::testing::WithParamInterface<GachaOddsCase> {};

TEST_P(GachaOddsTest, ObservedSharesMatchTheWeightsOfThePrizesInStock) {
  GetParam().setUp();
  // The expected shares come from the same rows that Draw reads, after the set-up, so changes to
  // the weights or the stock are taken into account on both sides.
  std::vector<GachaPrizePoolData>& ring = Gacha().Prizes();
  ASSERT_EQ(ring.size(), static_cast<std::size_t>(G::kRingSize));
  std::array<double, G::kRingSize> expected{};
  double sum = 0;
  // The grand prize is left out of the sum, as it takes no part in a normal draw. Its expected
  // share therefore stays 0.
  for (int i = 0; i < G::kGrandPrize; ++i)
    if (ring[i].CanGet()) sum += ring[i].Rare;
  // An empty ring would make the shares below a division by zero.
  ASSERT_GT(sum, 0);
  // With weights 1 and 3 in stock the sum is 4, so the shares are 0.25 and 0.75.
  for (int i = 0; i < G::kGrandPrize; ++i)
    if (ring[i].CanGet()) expected[i] = ring[i].Rare / sum;

  constexpr int kDraws = 40000;
  std::array<int, G::kRingSize> seen{};
  for (int i = 0; i < kDraws; ++i) {
    // Each draw raises this count by one, so without the reset every hundredth draw would follow
    // the other rule and skew the shares.
    Gacha().SetNextDrawCount(0);
    const int won = Gacha().Draw();
    // A draw without a prize answers -1, which would index far outside the array after the cast.
    ASSERT_GE(won, 0);
    ++seen[static_cast<std::size_t>(won)];
  }
  for (int i = 0; i < G::kRingSize; ++i) {
    const double p = expected[i];
    // For a share of 0.25 the standard error over 40000 draws is about 0.0022, which gives a
    // margin of about 0.0097.
    const double observed = seen[i] / double(kDraws);
    // A prize that is sold out, or the grand prize, must not turn up even once, so it gets an
    // exact check and no margin.
    if (p == 0) {
      EXPECT_EQ(seen[i], 0) << "prize at " << i << " is not in the draw";
      continue;
    }
    // Four and a half standard errors: a real fault shows, sampling noise does not.
    EXPECT_NEAR(observed, p, 4.5 * std::sqrt(p * (1 - p) / kDraws)) << "prize at " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Ring, GachaOddsTest,
                         ::testing::Values(GachaOddsCase{"shipped ring", [] {}},
                                           GachaOddsCase{"first prize sold out", [] { SetStock(0, 3, 0); }},
                                           GachaOddsCase{"only the unlimited prizes left",
                                                         [] {
                                                           for (int i = 0; i < G::kGrandPrize; ++i)
                                                             if (!Prize(i).IsInfinite()) Prize(i).SetNowCount(0);
                                                         }},
                                           GachaOddsCase{"two prizes of weights one and three",
                                                         [] {
                                                           // Selling out comes first, because it would undo the
                                                           // two prizes opened after it. Their limit of 0 makes
                                                           // them unlimited, and their weights should give a
                                                           // quarter and three quarters of the draws.
                                                           SellOutTheRing();
                                                           SetStock(4, 0, 0);
                                                           Prize(4).Rare = 1;
                                                           SetStock(9, 0, 0);
                                                           Prize(9).Rare = 3;
                                                         }}),
                         testsupport::NameField());

TEST_F(GachaTest, ADrawWithNoPrizeIsRefusedBeforeAnyCoinIsSpent) {
  SellOutTheRing();
  // Five coins are more than one draw costs, so the refusal can only come from the empty ring.
  Give(RewardID::宝藏银币, 5);
  EXPECT_FALSE(Gacha().CanDraw());
  EXPECT_TRUE(Gacha().PayAndDraw(1).empty());
  EXPECT_EQ(Owned(RewardID::宝藏银币), 5);
  {
    testsupport::ExpectErrors errors;
    // A direct Draw skips the check made by PayAndDraw, so it has to report the lack of a prize
    // itself, with -1.
    EXPECT_EQ(Gacha().Draw(), -1);
  }
  // A draw that gave nothing must not count towards a milestone, the hundredth draw or the
  // countdown.
  EXPECT_EQ(Gacha().DrawCount(), 0);
  EXPECT_EQ(Gacha().NextDrawCount(), 0);
  EXPECT_EQ(Gacha().BigDrawCount(), 300);
  // The hundredth draw always has its grand prize.
  Gacha().SetNextDrawCount(99);
  // This works although the ring is still sold out: with both neighbours gone, the hundredth draw
  // falls through to the grand prize.
  EXPECT_EQ(Gacha().Draw(), G::kGrandPrize);
}

TEST_F(GachaTest, APaidDrawSpendsOneCoinADrawAndTakesTheStockOfWhatItWon) {
  SellOutTheRing();
  // These two stocks make 4 + 3 = 7 draws possible. The 12 coins would pay for eight, so the
  // refusal of eight is down to stock alone.
  SetStock(3, 4, 4);
  SetStock(7, 3, 3);
  Give(RewardID::宝藏银币, 12);
  EXPECT_TRUE(Gacha().CanDraw(7));
  EXPECT_FALSE(Gacha().CanDraw(8)) << "seven left in stock";
  EXPECT_TRUE(Gacha().PayAndDraw(8).empty());
  EXPECT_EQ(Owned(RewardID::宝藏银币), 12);

  // Seven draws empty both prizes, so the counts are exact whatever the order. That holds because
  // each win leaves the stock before the next draw is made; otherwise one prize could be won too
  // often.
  const std::vector<int> won = Gacha().PayAndDraw(7);
  ASSERT_EQ(won.size(), 7u);
  EXPECT_EQ(Owned(RewardID::宝藏银币), 5);
  EXPECT_EQ(std::count(won.begin(), won.end(), 3), 4);
  EXPECT_EQ(std::count(won.begin(), won.end(), 7), 3);
  EXPECT_EQ(Prize(3).NowCount() + Prize(7).NowCount(), 0);
  EXPECT_EQ(Gacha().DrawCount(), 7);

  // With stock no longer a limit, the next refusal can only come from the coins: 5 left + 5 given
  // = 10.
  SetStock(3, 0, 0);  // unlimited again
  Give(RewardID::宝藏银币, 5);
  EXPECT_TRUE(Gacha().PayAndDraw(11).empty()) << "ten coins short of eleven";
  EXPECT_EQ(Owned(RewardID::宝藏银币), 10);
}

TEST_F(GachaTest, TenDrawsThatCrossTheHundredthTakeTheGrandPrizeAtTheirPlace) {
  // Both neighbours of the grand prize are out, so the hundredth draw has nothing else to give.
  SetStock(13, 1, 0);
  SetStock(0, 1, 0);
  // From 95 the first four draws bring the count to 99. The fifth, at index 4, is the hundredth
  // and sets it to 0, and the remaining five bring it to 5.
  Gacha().SetNextDrawCount(95);
  Give(RewardID::宝藏银币, 10);
  const std::vector<int> won = Gacha().PayAndDraw(10);
  ASSERT_EQ(won.size(), 10u);
  for (std::size_t i = 0; i < won.size(); ++i)
    EXPECT_EQ(won[i] == G::kGrandPrize, i == 4) << "draw " << i + 1 << " won " << won[i];
  EXPECT_EQ(Gacha().NextDrawCount(), 5);
  EXPECT_EQ(Prize(G::kGrandPrize).NowCount(), 0) << "the grand prize's stock is taken";
}

TEST_F(GachaTest, ALimitedPrizeRunsOutAndAnUnlimitedOneNever) {
  SetStock(0, 3, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Prize(0).CanGet()) << i;
    // ToGet takes one item and says whether there was one to take, so the fourth call below fails
    // and leaves the count at 0, not below.
    EXPECT_TRUE(Prize(0).ToGet()) << i;
  }
  EXPECT_FALSE(Prize(0).CanGet());
  EXPECT_FALSE(Prize(0).ToGet());
  EXPECT_EQ(Prize(0).NowCount(), 0);
  Prize(0).Reset();
  EXPECT_EQ(Prize(0).NowCount(), 3);
  Prize(0).SetNowCount(9);
  EXPECT_EQ(Prize(0).NowCount(), 3) << "never above its limit";

  // An unlimited prize keeps a count of 0 while it can still be won. Callers have to ask CanGet,
  // as the count alone looks the same as sold out.
  ASSERT_TRUE(Prize(1).IsInfinite());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Prize(1).ToGet());
  EXPECT_EQ(Prize(1).NowCount(), 0);
  EXPECT_TRUE(Prize(1).CanGet());
}

TEST_F(GachaTest, AMilestoneIsClaimedOnceItsCountIsReachedAndTheSetStartsAgain) {
  // The row is const and can still be claimed, because its claimed flag lives in the save and not
  // in the row.
  const GachaCountRewardData& first = DM().GetAllGachaCountRewardData().front();
  Gacha().SetDrawCount(first.NeedCount - 1);
  EXPECT_FALSE(first.ToGet());
  Gacha().SetDrawCount(first.NeedCount);
  EXPECT_TRUE(first.ToGet());
  EXPECT_FALSE(first.ToGet()) << "claimed already";

  struct Case {
    int drawCount, left;
  };
  // The reset takes 300 off once and stops at 0: 320 leaves 20, 250 leaves 0, and 650 leaves 350,
  // not 50.
  for (const Case& c : {Case{320, 20}, Case{250, 0}, Case{300, 0}, Case{650, 350}}) {
    // Each case starts from a claimed milestone, so that the reset of the flag can be seen.
    first.SetHasGet(true);
    Gacha().SetDrawCount(c.drawCount);
    Gacha().ReflushLimit();
    EXPECT_EQ(Gacha().DrawCount(), c.left) << c.drawCount;
    EXPECT_FALSE(first.HasGet()) << c.drawCount;
  }
}

TEST_F(GachaTest, ExchangePaysInGoldCoinsWithinItsLimitAndGrants) {
  const GachaExchangeData& pet = *DM().GetGachaExchangeData("艾拉");
  ASSERT_EQ(pet.RewardType, 0);
  ASSERT_EQ(pet.Limit, 1);
  // One coin short, the exchange must change nothing: no coin is spent and no count goes up.
  Give(RewardID::宝藏金币, pet.NeedCount - 1);
  EXPECT_FALSE(pet.CanBuy());
  EXPECT_FALSE(Gacha().Exchange(pet));
  EXPECT_EQ(pet.NowCount(), 0);
  EXPECT_EQ(Owned(RewardID::宝藏金币), pet.NeedCount - 1);

  // This brings the coins to twice the price. After one exchange a full price is left, so the
  // second refusal has to come from the limit.
  Give(RewardID::宝藏金币, 1 + pet.NeedCount);
  EXPECT_TRUE(Gacha().Exchange(pet));
  EXPECT_EQ(pet.NowCount(), 1);
  EXPECT_EQ(Owned(RewardID::宝藏金币), pet.NeedCount);
  EXPECT_TRUE(DM().GetPetData(PetID::艾拉)->IsGet());
  EXPECT_FALSE(Gacha().Exchange(pet)) << "one a cycle, though the coins would do";
  EXPECT_EQ(Owned(RewardID::宝藏金币), pet.NeedCount);

  const GachaExchangeData& artifact = *DM().GetGachaExchangeData("破晓之剑");
  ASSERT_NE(artifact.GetRewardData(), nullptr);
  EXPECT_TRUE(artifact.GetRewardData()->IsArtifactSelf || artifact.GetRewardData()->ID == "破晓之剑");
  // The new cycle resets the exchange counts along with the prize stocks, while the pet already
  // granted is not asked for again.
  Gacha().ReflushData();
  EXPECT_EQ(pet.NowCount(), 0) << "a new cycle opens the exchange again";
}

TEST_F(GachaTest, ADiamondBundleIsPaidBeforeItIsTakenAndKeepsToItsDailyLimit) {
  GachaBundleData& bundle = *DM().GetGachaBundleData("钻石好礼2");
  // Limit and price are set here, so the steps below do not depend on the shipped numbers: 49
  // diamonds are one too few, and 50 pay for exactly one bundle.
  bundle.Limit = 1;
  bundle.NeedCount = 50;
  DM().SetDiamond(49);
  std::vector<bool> answers;
  // Each attempt must answer once, refusals included, and the list is compared as a whole after
  // the third.
  const auto hear = [&](bool ok) { answers.push_back(ok); };
  bundle.ToGet(hear);
  EXPECT_EQ(DM().Diamond(), 49);
  DM().SetDiamond(50);
  bundle.ToGet(hear);
  EXPECT_EQ(DM().Diamond(), 0);
  EXPECT_EQ(bundle.NowCount(), 1);
  // There are plenty of diamonds now, so the daily limit is what refuses. It has to do so before
  // any are taken.
  DM().SetDiamond(500);
  bundle.ToGet(hear);
  EXPECT_EQ(DM().Diamond(), 500);
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));

  // Bundles start again with the day, not with the seven-day cycle of the exchange.
  Gacha().ReflushDayData();
  EXPECT_EQ(bundle.NowCount(), 0);
}

TEST_F(GachaTest, AnAdvertBundleCountsOnlyWhenTheAdvertEnds) {
  const GachaBundleData& bundle = *DM().GetGachaBundleData("广告好礼");
  ASSERT_EQ(bundle.Type, 0);
  ASSERT_EQ(bundle.AdsId(), AdsID::宝藏机广告);
  std::vector<bool> answers;
  // The callback writes to a local list and may run some frames later, so the list must outlive
  // the wait below.
  bundle.ToGet([&](bool ok) { answers.push_back(ok); });
  ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 600));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(bundle.NowCount(), 1);
  EXPECT_EQ(bundle.GetRewardData().ID, "宝藏银币");
  EXPECT_EQ(bundle.GetRewardData().Reward, bundle.RewardCount);

  // A bundle of an unknown kind answers nothing.
  GachaBundleData& other = *DM().GetGachaBundleData("钻石好礼1");
  // Type 0 is the advert kind and the shop handles this one as neither advert nor diamonds. The
  // callback is not even called with false, so a caller must not wait for an answer.
  other.Type = 2;
  bool called = false;
  other.ToGet([&](bool) { called = true; });
  StepFrames(5);
  EXPECT_FALSE(called);
  EXPECT_EQ(other.NowCount(), 0);
}

TEST_F(GachaTest, EventTasksGatherProgressUntilClaimedAndStartAgainOnANewDay) {
  const auto& rows = Gacha().EventRows(GachaEventTaskID::通过火焰岛);
  ASSERT_EQ(rows.size(), 1u);
  const GachaEventData& row = *rows.front();
  EXPECT_EQ(row.ID, "通过火焰岛6次");
  Gacha().CompleteTask(GachaEventTaskID::通过火焰岛, 5);
  EXPECT_FALSE(row.CanGet());
  EXPECT_FALSE(row.ToGet());
  // Progress adds up over calls: 5 + 3 = 8 against a target of 6, without being cut to the target.
  Gacha().CompleteTask(GachaEventTaskID::通过火焰岛, 3);
  EXPECT_EQ(row.NowCount(), 8) << "progress goes past the target";
  EXPECT_TRUE(row.ToGet());
  EXPECT_FALSE(row.ToGet()) << "claimed already";
  EXPECT_EQ(row.GetRewardData().ID, "宝藏银币");

  Gacha().CompleteTask(GachaEventTaskID::None, 4);  // no row of that kind: nothing
  Gacha().CompleteTask(GachaEventTaskID::通过英雄圣殿, 4);
  EXPECT_TRUE(Gacha().EventRows(GachaEventTaskID::None).empty());

  // The day reset clears both the progress and the claim. Clearing just the claim would let the
  // old 8 be claimed again at once.
  Gacha().ReflushDayData();
  EXPECT_EQ(row.NowCount(), 0);
  EXPECT_FALSE(row.HasGet());

  const GachaEventTaskData* kind = row.GachaEventTaskData();
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->ID, "通过火焰岛");
  // The text has a placeholder XX, which the given number replaces.
  const std::string text = kind->KeyString(6);
  EXPECT_EQ(text.find("XX"), std::string::npos) << text;
  EXPECT_NE(text.find('6'), std::string::npos) << text;
}

TEST_F(GachaTest, MoveClickGoesToTheHomeTabForTheDungeonTasksOnly) {
  struct Case {
    GachaEventTaskID id;
    bool home;
  };
  const Case cases[] = {{GachaEventTaskID::None, false},
                        {GachaEventTaskID::抽取装备, false},
                        {GachaEventTaskID::参与章节, false},
                        {GachaEventTaskID::通过太阳神庙, true},
                        {GachaEventTaskID::通过英雄圣殿, true}};
  // The tab screens of the layers above.
  testsupport::StandIn<PanelID::UIHome> home;
  testsupport::StandIn<PanelID::UIEquip> equip;
  testsupport::StandIn<PanelID::UIEvents> events;
  GameEntry::Data()->GetGameSystemData(GameSystemID::装备)->SetIsUnlock(true);
  UINavigationBar* bar = GameEntry::UI()->OpenUI<UINavigationBar>(UILevel::CanvasPanel);
  ASSERT_NE(bar, nullptr);
  StepFrames(1);
  for (const Case& c : cases) {
    // Every case starts from the equipment tab, because a task that goes nowhere could not be told
    // from one that goes home if the bar were already there.
    GameEntry::NavigationBar()->ChangeLayout(ENavigationBar::Equipment);
    ASSERT_EQ(bar->nowSelectIndex, NavigationBarManager::EquipmentLayout) << IdName(c.id);
    Gacha().OnMoveClick(c.id);
    EXPECT_EQ(bar->nowSelectIndex, c.home ? NavigationBarManager::HomeLayout : NavigationBarManager::EquipmentLayout)
        << IdName(c.id);
  }
  GameEntry::NavigationBar()->ChangeLayout(ENavigationBar::Equipment);
  // The value 12 belongs to no task. The call has to throw before it touches the bar, so the
  // selected tab stays as it was.
  EXPECT_THROW(Gacha().OnMoveClick(static_cast<GachaEventTaskID>(12)), std::out_of_range);
  EXPECT_EQ(bar->nowSelectIndex, NavigationBarManager::EquipmentLayout) << "an unknown task goes nowhere";
}

}  // namespace
