// The shop's equipment chests: the first silver draw, the pity draws and the
// counters they read, the resets of natural draws, the prizes' odds, the
// limited period and exchange meter, the daily reset, the free silver chest,
// refused draws and counters kept across a restart.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/shop_manager.h"
#include "data/managers/treasure_chests_manager.h"
#include "data_test_helpers.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/store/store.h"
#include "restart_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;

// Looks the manager up at each call, so a test that restarts the game goes on with whichever
// manager GameEntry holds then.
ShopManager& Shop() { return *GameEntry::Shop(); }
using testsupport::DM;
using testsupport::EM;

// Helpers shared by the plain and the parameterised tests below. They turn a pool number into that
// chest's own getters and setters, so one table of cases can drive the four chests.
class ShopChestsTest : public testsupport::RestartFixture {
 protected:
  static void MoveTo(engine::DateTime local) { engine::Clock::SetFixed(local); }
  // Compares IDs, not pointers. The list follows the clock, so the answer holds for the period
  // current at the moment of the call.
  static bool Featured(const EquipmentData* row) {
    for (const EquipmentData* f : Shop().GetCurrentPeriodEquipments())
      if (f->ID == row->ID) return true;
    return false;
  }
  // Puts a chest a known number of draws away from its pity. The superEpic value is used by
  // Limited and Rare alone; Gold and Silver have a single counter and ignore it. Any number other
  // than the three named cases is treated as silver.
  static void SetCounters(int pool, int epic, int superEpic) {
    ShopManager& s = Shop();
    switch (pool) {
      case ShopManager::Limited:
        s.SetLimitedChestRequiredNeedDrawForEpic(epic);
        s.SetLimitedChestRequiredNeedDrawForSupperEpic(superEpic);
        break;
      case ShopManager::Rare:
        s.SetRareChestRequiredNeedDrawForEpic(epic);
        s.SetRareChestRequiredNeedDrawForSupperEpic(superEpic);
        break;
      case ShopManager::Gold: s.SetGoldChestRequiredNeedDrawForEpic(epic); break;
      default:
        // The first silver draw has a fixed result of its own, so the flag must be cleared before
        // a test can see the fine counter or the natural odds at work.
        s.SetIsFirstDrawSilver(false);
        s.SetSilverChestRequiredNeedDrawForFine(epic);
        break;
    }
  }
  // Reads back what SetCounters wrote, as {epic or fine, super epic}. Gold and silver give 0 as
  // the second number, which is why their rows in the case tables carry 0 in the super-epic
  // columns.
  static std::pair<int, int> Counters(int pool) {
    ShopManager& s = Shop();
    switch (pool) {
      case ShopManager::Limited:
        return {s.LimitedChestRequiredNeedDrawForEpic(), s.LimitedChestRequiredNeedDrawForSupperEpic()};
      case ShopManager::Rare: return {s.RareChestRequiredNeedDrawForEpic(), s.RareChestRequiredNeedDrawForSupperEpic()};
      case ShopManager::Gold: return {s.GoldChestRequiredNeedDrawForEpic(), 0};
      default: return {s.SilverChestRequiredNeedDrawForFine(), 0};
    }
  }
};

TEST_F(ShopChestsTest, FirstSilverDrawGivesAFineWeaponThatIsNotSuperEpic) {
  ASSERT_TRUE(Shop().IsFirstDrawSilver());
  // Taken before the draw so that the check below shows exactly one item was added.
  const std::size_t owned = EM().CurPlayerEquipments().size();

  const std::optional<ShopDrawData> result = Shop().SingleDraw(ShopManager::Silver);

  ASSERT_TRUE(result && result->IsEquip);
  EXPECT_EQ(result->EquipmentData->PartId, 1);
  EXPECT_NE(result->EquipmentData->IsSSR, 1);
  EXPECT_EQ(result->Quilty, 1);
  ASSERT_EQ(EM().CurPlayerEquipments().size(), owned + 1);
  // The result points at the very item that was put at the end of the player's list, not at a
  // second one.
  EXPECT_EQ(EM().CurPlayerEquipments().back(), result->Owned);
  EXPECT_FALSE(Shop().IsFirstDrawSilver());
  // A fresh counter of 10 is lowered to 9. Although this draw gives a fine item, it does not put
  // the counter back to 10 as a natural fine result does.
  EXPECT_EQ(Shop().SilverChestRequiredNeedDrawForFine(), 9);
  // The first draw is counted both for today and in the total, unlike the silver pity draw in the
  // table below.
  EXPECT_EQ(Shop().TodaySilverChestDrawsNumber(), 1);
  EXPECT_EQ(Shop().SilverChestDrawsNumber(), 1);
}

// ---- Pity draws: the counter is read before it is lowered, and the draw
// that finds it at 1 is the pity draw.

struct PityCase {
  const char* name;
  int pool;
  int epic;       // the epic (or fine) counter before the draw
  int superEpic;  // the super-epic counter before the draw (limited, legendary)
  // What the draw must give and leave.
  bool superEpicRow;  // a featured (limited) or IsSSR (legendary) row; else a row without IsSSR
  int quality;
  int epicAfter, superAfter;
  // Stays 0 for gold and silver, whose pity draws are not counted, and becomes 1 for limited and
  // legendary.
  int todayAfter;  // the chest's draws today, from 0
};

// With both counters due the super epic wins, and the epic is reset with it. With limited at 5 and
// 1, the super epic goes back to 60 and the epic stays 5. With legendary at 1 and 2, the epic pity
// is given and the super epic falls to 1, so the next draw is its pity.
const PityCase kPity[] = {
    {"limited both counters at 1", ShopManager::Limited, 1, 1, true, 3, 10, 60, 1},
    {"limited super epic at 1 keeps the epic counter", ShopManager::Limited, 5, 1, true, 3, 5, 60, 1},
    {"limited epic at 1 lowers the super epic counter", ShopManager::Limited, 1, 30, false, 3, 10, 29, 1},
    {"legendary both counters at 1", ShopManager::Rare, 1, 1, true, 3, 10, 60, 1},
    {"legendary epic at 1", ShopManager::Rare, 1, 2, false, 3, 10, 1, 1},
    {"gold epic at 1 is not counted", ShopManager::Gold, 1, 0, false, 3, 10, 0, 0},
    {"silver fine at 1 is not counted", ShopManager::Silver, 1, 0, false, 1, 10, 0, 0},
};

class ShopPityTest : public ShopChestsTest, public ::testing::WithParamInterface<PityCase> {};

// Sets the counters by hand to the edge, makes one draw, then checks the row, its quality and what
// the counters hold afterwards. The result's weight tells the two paths apart: 0 for a pity, above
// 0 for a natural pick.
TEST_P(ShopPityTest, PityDrawGivesItsRowAndResetsItsCounters) {
  const PityCase& c = GetParam();
  SetCounters(c.pool, c.epic, c.superEpic);

  const std::optional<ShopDrawData> result = Shop().SingleDraw(c.pool);

  ASSERT_TRUE(result && result->IsEquip);
  EXPECT_EQ(result->Odds, 0) << "a pity result carries no weight";
  EXPECT_EQ(result->Quilty, c.quality);
  ASSERT_TRUE(result->Owned);
  // The quality is checked twice because the result and the item handed to the player each carry
  // their own.
  EXPECT_EQ(result->Owned->QualityLv(), c.quality);
  // Three cases: an epic or fine pity must not give an IsSSR row, a limited super epic must be one
  // of the period's featured rows, and a legendary one needs just IsSSR.
  if (!c.superEpicRow) EXPECT_NE(result->EquipmentData->IsSSR, 1);
  else if (c.pool == ShopManager::Limited) EXPECT_TRUE(Featured(result->EquipmentData)) << result->EquipmentData->ID;
  else EXPECT_EQ(result->EquipmentData->IsSSR, 1);
  EXPECT_EQ(Counters(c.pool), std::make_pair(c.epicAfter, c.superAfter));
  EXPECT_EQ(Shop().TodayDraws(c.pool), c.todayAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopPityTest, ::testing::ValuesIn(kPity), testsupport::NameField{});

// From fresh counters, the tenth draw after a reset is the epic pity draw and
// the sixtieth the super-epic one; a natural result resets as its rules say.
TEST_F(ShopChestsTest, LimitedPityFallsOnTheTenthAndSixtiethDrawAfterAReset) {
  // A model kept beside the shop. It counts draws up since the last reset while the shop counts
  // down, so the shop's counter must equal 10 - sinceEpic and 60 - sinceSuper after each draw.
  // After three draws without a reset, that is 7 and 57.
  int sinceEpic = 0, sinceSuper = 0, epicPities = 0, superPities = 0;
  for (int draw = 0; draw < 400; ++draw) {
    // Raised before the draw, so a value of 10 here means the shop's counter stood at 1 and this
    // draw is the pity.
    ++sinceEpic;
    ++sinceSuper;
    const std::optional<ShopDrawData> r = Shop().SingleDraw(ShopManager::Limited);
    ASSERT_TRUE(r && r->IsEquip);
    // Keeps the player's list from growing over 400 draws. The checks that follow read the draw
    // result, not the list.
    EM().CurPlayerEquipments().clear();
    // Tested before the epic because both can fall due on the same draw and the super epic then
    // wins. If the epic was not due, its increment is taken back: with sinceEpic at 4 before this
    // draw it became 5 and returns to 4, leaving the shop's counter at 6.
    if (sinceSuper == 60) {
      ASSERT_EQ(r->Odds, 0) << "draw " << draw;
      EXPECT_TRUE(Featured(r->EquipmentData));
      ++superPities;
      sinceSuper = 0;
      // This draw does not lower the epic counter; it only clears a due epic pity.
      sinceEpic = sinceEpic == 10 ? 0 : sinceEpic - 1;
    } else if (sinceEpic == 10) {
      ASSERT_EQ(r->Odds, 0) << "draw " << draw;
      EXPECT_EQ(r->Quilty, 3);
      ++epicPities;
      sinceEpic = 0;
    } else {
      // A weight of 0 on this path would mean a pity given before its counter reached 1.
      ASSERT_GT(r->Odds, 0) << "draw " << draw << " came early";
      // A natural IsSSR row resets both counters; another quality 3 row resets the epic alone.
      // Lesser results leave the raised counts as they are.
      if (r->EquipmentData->IsSSR == 1) sinceEpic = sinceSuper = 0;
      else if (r->Quilty == 3) sinceEpic = 0;
    }
    EXPECT_EQ(Shop().LimitedChestRequiredNeedDrawForEpic(), 10 - sinceEpic) << "draw " << draw;
    EXPECT_EQ(Shop().LimitedChestRequiredNeedDrawForSupperEpic(), 60 - sinceSuper) << "draw " << draw;
  }
  // Without these two checks the test could pass on a run in which one of the pity branches was
  // not reached.
  EXPECT_GT(epicPities, 0);
  EXPECT_GT(superPities, 0);
  // Pity draws count too: the total and the exchange meter both rise by one for each of the 400
  // draws.
  EXPECT_EQ(Shop().LimitedChestDrawsNumber(), 400);
  EXPECT_EQ(Shop().LimitedChestLinesValue(), 400);
}

// ---- Natural draws: which counters a result resets, and the props it grants.

struct NaturalCase {
  const char* name;
  int pool;
  // Counters after a result, by kind of result (-1: that kind cannot come).
  int epicAfterSuper, superAfterSuper;  // an IsSSR row
  // An epic result resets its own counter to 10 while the super epic is still lowered, from 30 to
  // 29.
  int epicAfterEpic, superAfterEpic;    // quality 3 without IsSSR
  // Has no super-epic partner because silver, the one chest with a fine counter, has no super-epic
  // counter.
  int epicAfterFine;                    // quality 1 (silver)
  // No reset happens, so both counters just fall by one: 5 to 4 and 30 to 29. Props count as this
  // kind too.
  int epicAfterOther, superAfterOther;  // anything else
};

// Every draw starts from epic 5 and super epic 30.
const NaturalCase kNatural[] = {
    {"limited", ShopManager::Limited, 10, 60, 10, 29, -1, 4, 29},
    {"legendary", ShopManager::Rare, 10, 60, 10, 29, -1, 4, 29},
    {"gold resets only its epic counter", ShopManager::Gold, 10, 0, 10, 0, -1, 4, 0},
    {"silver resets on a fine item only", ShopManager::Silver, -1, 0, -1, 0, 10, 4, 0},
};

class ShopNaturalTest : public ShopChestsTest, public ::testing::WithParamInterface<NaturalCase> {};

// Makes many draws, sorts each result into one of five kinds and compares the counters with the
// table's values for that kind. The kinds seen are then checked against those the table says can
// come.
TEST_P(ShopNaturalTest, EachKindOfResultResetsItsOwnCounters) {
  const NaturalCase& c = GetParam();
  std::array<int, 5> seen{};  // super, epic, fine, other equipment, prop
  for (int draw = 0; draw < 6000; ++draw) {
    // Set again before each draw, so the starting point is the same whatever the last result
    // reset, and no pity can fall due at 5 and 30.
    SetCounters(c.pool, 5, 30);
    // The day's count keeps rising through the loop, so it is compared with its value just before
    // the draw. The same goes for the two balances below.
    const int today = Shop().TodayDraws(c.pool);
    const double stones = DM().EquipmentStone(), drawings = DM().EquipmentDrawing();
    const std::optional<ShopDrawData> r = Shop().SingleDraw(c.pool);
    ASSERT_TRUE(r);
    EM().CurPlayerEquipments().clear();
    ASSERT_GT(r->Odds, 0);
    EXPECT_EQ(Shop().TodayDraws(c.pool), today + 1);
    const auto after = Counters(c.pool);
    if (!r->IsEquip) {
      ++seen[4];
      // A prop is either a strengthening stone or a drawing. Both balances are checked, so a
      // reward paid into the wrong one, or into both, is caught.
      const bool stone = r->RewardData->GetRewardID() == RewardID::装备强化石;
      EXPECT_EQ(DM().EquipmentStone(), stones + (stone ? r->RewardData->Reward : 0));
      EXPECT_EQ(DM().EquipmentDrawing(), drawings + (stone ? 0 : r->RewardData->Reward));
      EXPECT_EQ(after, std::make_pair(c.epicAfterOther, c.superAfterOther));
    } else if (r->EquipmentData->IsSSR == 1) {
      // This branch has to come before the quality 3 one: an IsSSR row can be of quality 3 as well
      // and would be taken for a plain epic.
      ++seen[0];
      EXPECT_EQ(after, std::make_pair(c.epicAfterSuper, c.superAfterSuper));
    } else if (r->Quilty == 3) {
      ++seen[1];
      EXPECT_EQ(after, std::make_pair(c.epicAfterEpic, c.superAfterEpic));
    } else if (r->Quilty == 1 && c.pool == ShopManager::Silver) {
      // Quality 1 counts as a kind of its own for silver alone. In the other chests it falls
      // through to the last branch, where nothing is reset.
      ++seen[2];
      EXPECT_EQ(after.first, c.epicAfterFine);
    } else {
      ++seen[3];
      EXPECT_EQ(after, std::make_pair(c.epicAfterOther, c.superAfterOther));
    }
    // Stops at the first bad draw, so a broken rule does not repeat its message thousands of
    // times.
    if (::testing::Test::HasFailure()) break;
  }
  // Every kind of result the chest can give came up at least once.
  EXPECT_EQ(seen[0] > 0, c.epicAfterSuper >= 0);
  // A column of -1 demands that the kind did not come up at all. Silver has -1 for super and epic,
  // so even one such row in 6000 draws fails.
  EXPECT_EQ(seen[1] > 0, c.epicAfterEpic >= 0);
  EXPECT_EQ(seen[2] > 0, c.epicAfterFine >= 0);
  EXPECT_GT(seen[3], 0);
  EXPECT_EQ(seen[4] > 0, c.pool == ShopManager::Gold || c.pool == ShopManager::Silver);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopNaturalTest, ::testing::ValuesIn(kNatural), testsupport::NameField{});

// ---- Odds: over many seeded picks each tier comes up at its table share
// (spread over the parts that have rows), and each prop at its own.

struct ShopOddsCase {
  const char* name;
  int pool;
  // The row sets of the equipment tiers: 0 featured, 1 IsSSR, 2 without IsSSR.
  std::vector<int> tierRows;
  // Listed one by one in pool order and adding up to 1. The gold chest has six entries and silver
  // five; an empty list means the chest has no prop tier.
  std::vector<float> propOdds;  // shares inside the prop tier (last tier), if any
};

// The tierRows numbers index the sets array in the test. Limited and legendary differ just in
// their first tier, which holds featured rows in one and IsSSR rows in the other.
const ShopOddsCase kShopOdds[] = {
    {"limited", ShopManager::Limited, {0, 2, 2, 2, 2}, {}},
    {"legendary", ShopManager::Rare, {1, 2, 2, 2, 2}, {}},
    {"gold", ShopManager::Gold, {1, 2, 2, 2, 2}, {0.22f, 0.3f, 0.3f, 0.02f, 0.12f, 0.04f}},
    {"silver", ShopManager::Silver, {2, 2}, {31.0f / 60, 20.0f / 60, 5.0f / 60, 1.0f / 60, 3.0f / 60}},
};

class ShopOddsTest : public ShopChestsTest, public ::testing::WithParamInterface<ShopOddsCase> {};

// Works out the expected weights from the tables, picks from the pool many times and compares the
// shares. Picking straight from a pool leaves out SingleDraw, so pity counters cannot bend the
// result.
TEST_P(ShopOddsTest, ObservedOddsMatchTheTableWithinSamplingError) {
  const ShopOddsCase& c = GetParam();
  const std::span<const float> shares = ShopManager::PoolOdds(c.pool);
  const EquipmentRows sets[] = {Shop().GetCurrentPeriodEquipments(), Shop().GetSupperEquipments(),
                                Shop().GetNoSupperEquipments()};
  // Expected weights, from the tables alone.
  std::vector<double> expected;
  for (std::size_t k = 0; k < c.tierRows.size(); ++k) {
    // A part without rows adds nothing, so its share is lost to the tier. With part odds of 0.25
    // each and one part empty, the tier would keep 0.75 of its weight.
    const std::array<int, 4> parts = ShopManager::GetEquipTypeCount(sets[c.tierRows[k]]);
    double covered = 0;
    for (std::size_t p = 0; p < 4; ++p)
      if (parts[p] > 0) covered += ShopManager::EquipPartsOdds[p];
    expected.push_back(shares[k] * covered);
  }
  for (float odds : c.propOdds) expected.push_back(double(shares.back()) * odds);
  // The weights need not add up to 1 once empty parts drop out, so each is divided by this total
  // to give a probability.
  double total = 0;
  for (double w : expected) total += w;

  const ShopPool pool = Shop().GetPool(c.pool);
  ASSERT_EQ(pool.size(), c.tierRows.size() + (c.propOdds.empty() ? 0 : 1));
  constexpr int kDraws = 100000;
  std::vector<int> hits(expected.size(), 0);
  for (int i = 0; i < kDraws; ++i) {
    const auto pick = ShopManager::PickFromPool(pool);
    ASSERT_TRUE(pick);
    const bool prop = !c.propOdds.empty() && pick->tier == static_cast<int>(c.tierRows.size());
    // Equipment picks are counted by tier, props one by one after the tiers. In the gold chest
    // with five equipment tiers, a prop with index 2 goes to slot 5 + 2 = 7, the same order as in
    // expected.
    ++hits[prop ? c.tierRows.size() + static_cast<std::size_t>(pick->index) : static_cast<std::size_t>(pick->tier)];
  }
  for (std::size_t k = 0; k < expected.size(); ++k) {
    // For p = 0.2 the standard error is about 0.00126, so the allowed gap is about 0.0064. The
    // small constant keeps some room when p is at or near 0.
    const double p = expected[k] / total;
    const double observed = double(hits[k]) / kDraws;
    // Five standard errors: a seeded run never trips it by chance.
    EXPECT_NEAR(observed, p, 5 * std::sqrt(p * (1 - p) / kDraws) + 1e-4) << "outcome " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopOddsTest, ::testing::ValuesIn(kShopOdds), testsupport::NameField{});

// Checks how the gold pool is laid out: five equipment tiers from the best down, then the props.
// The odds test relies on this order when it matches tiers and props with their shares.
TEST_F(ShopChestsTest, PoolTiersHoldTheirQualitiesInPartOrder) {
  const ShopPool pool = Shop().GetGoldPool();
  ASSERT_EQ(pool.size(), 6u);
  const int qualities[] = {3, 3, 2, 1, 0};
  for (std::size_t k = 0; k < 5; ++k) {
    int part = 0;
    for (const ShopDrawData& e : pool[k]) {
      EXPECT_TRUE(e.IsEquip);
      EXPECT_EQ(e.Quilty, qualities[k]);
      // The first two tiers are both of quality 3, and IsSSR is what tells them apart.
      EXPECT_EQ(e.EquipmentData->IsSSR == 1, k == 0);
      // Parts may repeat but must not go back, so rows of the same part stand together within a
      // tier.
      EXPECT_GE(e.EquipmentData->PartId, part) << "tier " << k;
      part = e.EquipmentData->PartId;
    }
  }
  const std::array<RewardID, 6> props = {RewardID::装备强化石, RewardID::装备强化石, RewardID::装备强化石,
                                         RewardID::装备强化石, RewardID::装备图纸,   RewardID::装备图纸};
  // Must hold before the loop indexes the tier by prop number.
  ASSERT_EQ(pool[5].size(), props.size());
  for (std::size_t i = 0; i < props.size(); ++i) {
    EXPECT_EQ(pool[5][i].RewardData->GetRewardID(), props[i]);
    EXPECT_EQ(pool[5][i].RewardData->Reward, ShopManager::GoldPropPoolCount[i]);
    // The four stone entries have quality 1 and the two drawings quality 2.
    EXPECT_EQ(pool[5][i].Quilty, i < 4 ? 1 : 2);
  }
}

// ---- Limited period and its countdown

struct PeriodCase {
  const char* name;
  int days;  // from the first-open day to today
  int period;
};

// Each period lasts three days and the four rows repeat: day 5 gives 5 / 3 = 1, day 9 gives 3, and
// day 12 gives 4, which wraps to 0. A clock before the first day stays on period 0.
const PeriodCase kPeriods[] = {
    {"first day", 0, 0},         {"third day", 2, 0}, {"fourth day", 3, 1},
    {"sixth day", 5, 1},         {"day 9", 9, 3},     {"day 12 wraps round four rows", 12, 0},
    {"a clock set back", -4, 0},
};

class ShopPeriodTest : public ShopChestsTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(ShopPeriodTest, PeriodFollowsTheFirstOpenDay) {
  // The wrap at day 12 holds for a table of exactly four rows; a fifth would make that day period
  // 4.
  ASSERT_EQ(DM().GetAllEquipmentExtractData().size(), 4u);
  // Read before the clock moves, so that the start day is the one the periods are counted from.
  const engine::DateTime first = Shop().PlayerFirstOpenTime();
  EXPECT_EQ(first, engine::Clock::Today());
  MoveTo(engine::Clock::Now().AddDays(GetParam().days));
  EXPECT_EQ(Shop().CurrentLimitedPeriod(), GetParam().period);
  // Asking for the period on another day, even an earlier one, must not move the first-open day.
  EXPECT_EQ(Shop().PlayerFirstOpenTime(), first);

  const auto& featured = DM().GetAllEquipmentExtractData()[static_cast<std::size_t>(GetParam().period)].Equipments;
  const EquipmentRows rows = Shop().GetCurrentPeriodEquipments();
  ASSERT_EQ(rows.size(), featured.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->ID, featured[i]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopPeriodTest, ::testing::ValuesIn(kPeriods), testsupport::NameField{});

TEST_F(ShopChestsTest, AnUnreadableFirstOpenDayStartsAgainToday) {
  GameEntry::GameData()->SetString("ShopManagerPlayerFirstOpenTime", "not a date");
  // Seven days on from the start would be period 2 if the old day still counted. The result of 0
  // shows that the count began again from the moved clock.
  MoveTo(engine::Clock::Now().AddDays(7));
  EXPECT_EQ(Shop().CurrentLimitedPeriod(), 0);
  EXPECT_EQ(Shop().PlayerFirstOpenTime(), engine::Clock::Today());
}

// Two separate timers are at work. The countdown starts again from the day CheckRefresh renews it,
// while the period number is counted from the first-open day.
TEST_F(ShopChestsTest, CountdownRestartsFromTheDayItIsRenewedWhileThePeriodKeepsItsDay) {
  const engine::DateTime day0 = engine::Clock::Today();
  EXPECT_EQ(Shop().PlayerFirstOpenTime(), day0);
  EXPECT_EQ(Shop().NextLimitedChestPrizePoolRefreshTime(), day0.AddDays(3));
  // One hour short of the three days, so no refresh is due yet.
  MoveTo(day0.AddDays(2).AddHours(23));
  EXPECT_FALSE(Shop().LimitedPrizePoolNeedRefresh());
  MoveTo(day0.AddDays(4).AddHours(9));
  EXPECT_TRUE(Shop().LimitedPrizePoolNeedRefresh());
  Shop().CheckRefresh();
  EXPECT_FALSE(Shop().LimitedPrizePoolNeedRefresh());
  // Renewed on day 4, so the next date is 4 + 3 = day 7, not day 6 as a fixed three-day grid would
  // give.
  EXPECT_EQ(Shop().NextLimitedChestPrizePoolRefreshTime(), day0.AddDays(7));
  // Day 6 gives period 6 / 3 = 2, although the countdown still runs until day 7.
  MoveTo(day0.AddDays(6).AddHours(1));
  EXPECT_EQ(Shop().CurrentLimitedPeriod(), 2) << "periods count from the first-open day";
}

// ---- Exchange meter

TEST_F(ShopChestsTest, ExchangeMeterIsFullAt180AndAFeaturedRowSpendsOneCharge) {
  Shop().SetLimitedChestLinesValue(179);
  EXPECT_FALSE(Shop().CanExchangeLimited());
  const EquipmentData* featured = Shop().GetCurrentPeriodEquipments().front();
  // A refusal returns null and leaves the meter as it was.
  EXPECT_EQ(Shop().ExchangeLimited(*featured), nullptr);
  EXPECT_EQ(Shop().LimitedChestLinesValue(), 179);

  Shop().SetLimitedChestLinesValue(200);
  EXPECT_TRUE(Shop().CanExchangeLimited());
  // The meter is full at this point, so the refusal can come from the row alone.
  const EquipmentData* other = Shop().GetNoSupperEquipments().front();
  EXPECT_EQ(Shop().ExchangeLimited(*other), nullptr) << "only a featured row can be taken";
  const auto item = Shop().ExchangeLimited(*featured);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->ID, featured->ID);
  EXPECT_EQ(item->QualityLv(), 3);
  // One charge costs 180, leaving 200 - 180 = 20. It also shows that the refused exchange just
  // before took nothing.
  EXPECT_EQ(Shop().LimitedChestLinesValue(), 20);
  EXPECT_FALSE(Shop().CanExchangeLimited());
}

// ---- Daily reset and the free silver chest

struct ShopDayCase {
  const char* name;
  engine::DateTime later;
  bool reset;
};

// The last two cases need whole dates to be compared, not days of the year. The 31st of December
// 2023 has a higher day number than the 5th of March but lies before it, and the 2nd of January
// 2025 has a lower one but lies after it.
const ShopDayCase kShopDays[] = {
    {"later the same day", engine::DateTime(2024, 3, 5, 23, 59, 0), false},
    {"the next day", engine::DateTime(2024, 3, 6, 0, 0, 0), true},
    {"a clock set back a day", engine::DateTime(2024, 3, 4, 12, 0, 0), false},
    {"a later day of the year before", engine::DateTime(2023, 12, 31, 12, 0, 0), false},
    {"an earlier day of the next year", engine::DateTime(2025, 1, 2, 8, 0, 0), true},
};

class ShopDayTest : public ShopChestsTest, public ::testing::WithParamInterface<ShopDayCase> {};

TEST_P(ShopDayTest, DailyCountersResetOnlyOnALaterDay) {
  // These two draws bring today's silver and legendary counts to 1. The gold and limited counts
  // are set by hand to other values, so the four can be told apart.
  Shop().SingleDraw(ShopManager::Silver);
  Shop().SingleDraw(ShopManager::Rare);
  Shop().SetTodayGoldChestDrawsNumber(4);
  Shop().SetTodayLimitedChestDrawsNumber(2);
  MoveTo(GetParam().later);
  // Has to be read before CheckRefresh, after which the answer is false in each case.
  EXPECT_EQ(Shop().NeedToNewDay(), GetParam().reset);
  Shop().CheckRefresh();
  const int left = GetParam().reset ? 0 : 1;
  EXPECT_EQ(Shop().TodaySilverChestDrawsNumber(), left);
  EXPECT_EQ(Shop().TodayRareChestDrawsNumber(), left);
  EXPECT_EQ(Shop().TodayGoldChestDrawsNumber(), GetParam().reset ? 0 : 4);
  EXPECT_EQ(Shop().TodayLimitedChestDrawsNumber(), GetParam().reset ? 0 : 2);
  EXPECT_EQ(Shop().SilverChestDrawsNumber(), 1) << "totals are never reset";
  // The allowance is 99999 draws a day, so gold has 99995 left while its count of 4 stands and the
  // full number after a reset.
  EXPECT_EQ(Shop().TodayDrawsLeft(ShopManager::Gold), 99999 - Shop().TodayGoldChestDrawsNumber());
  EXPECT_FALSE(Shop().NeedToNewDay());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopDayTest, ::testing::ValuesIn(kShopDays), testsupport::NameField{});

// The wait ends at midnight and does not last 24 hours: a chest taken at 23:59 is free again one
// minute later.
TEST_F(ShopChestsTest, FreeSilverChestTakenAt2359IsFreeAgainAtMidnight) {
  EXPECT_TRUE(Shop().SilverChestIsFree()) << "free before it was ever taken";
  MoveTo(engine::DateTime(2024, 3, 5, 23, 59, 0));
  // Sets the time that SilverChestIsFree reads, so here it stands for taking the free chest.
  Shop().UpdateNextRareChestFreeTime();
  EXPECT_FALSE(Shop().SilverChestIsFree());
  MoveTo(engine::DateTime(2024, 3, 5, 23, 59, 59));
  EXPECT_FALSE(Shop().SilverChestIsFree());
  MoveTo(engine::DateTime(2024, 3, 6, 0, 0, 0));
  EXPECT_TRUE(Shop().SilverChestIsFree());

  // Taken again, then the clock goes back a day: not free, and no reset.
  Shop().UpdateNextRareChestFreeTime();
  Shop().SetTodaySilverChestDrawsNumber(3);
  // Makes the 6th the last day seen. Moving to the 5th is then a step back, and CheckRefresh must
  // leave the count of 3 alone.
  Shop().SetLastDayTimeToNow();
  MoveTo(engine::DateTime(2024, 3, 5, 9, 0, 0));
  EXPECT_FALSE(Shop().SilverChestIsFree());
  Shop().CheckRefresh();
  EXPECT_EQ(Shop().TodaySilverChestDrawsNumber(), 3);
}

TEST_F(ShopChestsTest, AnUnreadableFreeChestTimeLeavesTheChestFree) {
  // Has the shape of a date but names a day and an hour that do not exist. Such a saved value must
  // not lock the chest.
  GameEntry::GameData()->SetString("NextSilverChestFreeTime", "31/02/2024 25:00");
  EXPECT_TRUE(Shop().SilverChestIsFree());
}

// ---- Refused draws

TEST_F(ShopChestsTest, DrawWithNoCandidateIsRefusedAndChangesNothing) {
  // Neither number names a chest, so CanDraw must say no and SingleDraw must come back empty.
  for (int type : {-1, 4}) {
    EXPECT_FALSE(Shop().CanDraw(type));
    // Lives for the draw alone, after CanDraw has been asked, so the errors expected are those of
    // the refused draw.
    testsupport::ExpectErrors errors;
    EXPECT_FALSE(Shop().SingleDraw(type));
  }
  // The current period features nothing, and the super-epic pity is due.
  DM().GetAllEquipmentExtractData()[0].Equipments.clear();
  // A due super-epic pity needs a featured row, and the list has just been emptied. The other
  // tiers cannot stand in for it, so the draw is refused.
  Shop().SetLimitedChestRequiredNeedDrawForSupperEpic(1);
  // A value other than 0, so a refused draw that cleared the meter would show as well as one that
  // raised it.
  Shop().SetLimitedChestLinesValue(7);
  const std::size_t owned = EM().CurPlayerEquipments().size();
  EXPECT_FALSE(Shop().CanDraw(ShopManager::Limited));
  {
    testsupport::ExpectErrors errors;
    EXPECT_FALSE(Shop().SingleDraw(ShopManager::Limited));
  }
  // Stays at 1, so the pity is still owed once a featured row is there to give.
  EXPECT_EQ(Shop().LimitedChestRequiredNeedDrawForSupperEpic(), 1);
  EXPECT_EQ(Shop().LimitedChestRequiredNeedDrawForEpic(), 10);
  EXPECT_EQ(Shop().LimitedChestLinesValue(), 7);
  EXPECT_EQ(Shop().TodayLimitedChestDrawsNumber(), 0);
  EXPECT_EQ(EM().CurPlayerEquipments().size(), owned);

  // Before the pity the other tiers still carry weight.
  Shop().ResetLimitedChestRequiredNeedDrawForSupperEpic();
  // With the counter back at its full value the draw is a natural one, and the empty featured tier
  // does not stop it.
  EXPECT_TRUE(Shop().CanDraw(ShopManager::Limited));
  EXPECT_TRUE(Shop().SingleDraw(ShopManager::Limited));
}

// ---- Saves

TEST_F(ShopChestsTest, CountersSurviveARestart) {
  Shop().SingleDraw(ShopManager::Silver);
  for (int i = 0; i < 3; ++i) Shop().SingleDraw(ShopManager::Limited);
  Shop().SetSkipAnimation(true);
  Shop().UpdateNextRareChestFreeTime();
  // Remembered rather than written as fixed numbers, because a natural result among the three
  // draws may have reset either counter. The totals checked below are 3 whatever was drawn.
  const auto limited = std::make_pair(Shop().LimitedChestRequiredNeedDrawForEpic(),
                                      Shop().LimitedChestRequiredNeedDrawForSupperEpic());
  const std::size_t owned = EM().CurPlayerEquipments().size();

  // What follows is read after the restart, so a value that was changed but not saved would fail
  // here.
  Restart();

  EXPECT_FALSE(Shop().IsFirstDrawSilver());
  EXPECT_EQ(Shop().SilverChestRequiredNeedDrawForFine(), 9);
  EXPECT_EQ(Shop().TodaySilverChestDrawsNumber(), 1);
  EXPECT_EQ(Shop().LimitedChestDrawsNumber(), 3);
  EXPECT_EQ(Shop().TodayLimitedChestDrawsNumber(), 3);
  EXPECT_EQ(Shop().LimitedChestLinesValue(), 3);
  EXPECT_EQ(
      std::make_pair(Shop().LimitedChestRequiredNeedDrawForEpic(), Shop().LimitedChestRequiredNeedDrawForSupperEpic()),
      limited);
  EXPECT_TRUE(Shop().SkipAnimation());
  // The time of the next free chest is saved too; without it the chest would count as not yet
  // taken and be free.
  EXPECT_FALSE(Shop().SilverChestIsFree());
  EXPECT_EQ(EM().CurPlayerEquipments().size(), owned);
}

// ---- Seeds

// Every draw goes through the seeded random source: two fresh sessions with
// the same seed draw the same chests.
TEST_F(ShopChestsTest, SeededSessionsDrawTheSame) {
  // Builds a game from nothing and returns what it drew as text. The store must be fresh so that
  // the second run does not load the first one's counters, and the clock and seed are set before
  // Boot so that both runs start up alike.
  auto session = [this] {
    GameEntry::ResetForTests();
    engine::Store::Get().UseMemory();
    engine::Clock::SetFixed(StartTime());
    engine::Random::Seed(kSeed);
    Boot();
    std::vector<std::string> drawn;
    for (int i = 0; i < 30; ++i)
      for (int pool = 0; pool < ShopManager::PoolCount; ++pool) {
        const std::optional<ShopDrawData> r = Shop().SingleDraw(pool);
        // Three forms: "none" for a refused draw, the ID and quality for equipment, and the ID and
        // amount for a prop. A difference in any of these makes the lists unequal.
        drawn.push_back(!r           ? "none"
                        : r->IsEquip ? r->EquipmentData->ID + "/" + std::to_string(r->Quilty)
                                     : r->RewardData->ID + "x" + std::to_string(r->RewardData->Reward));
      }
    // The treasure chests are drawn in the same session, so they too must repeat under the same
    // seed.
    for (int kind = 0; kind < TreasureChestsManager::KindCount; ++kind)
      for (const TreasureChestsData& item : GameEntry::TreasureChests()->DrawItem(kind))
        drawn.push_back(IdText(item.rewardID) + IdText(item.collectionAlbumID) + std::to_string(item.count));
    return drawn;
  };
  const std::vector<std::string> first = session();
  EXPECT_EQ(session(), first);
}

}  // namespace
