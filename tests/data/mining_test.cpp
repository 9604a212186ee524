// The mine on the shipped tables: the cell code, level generation and its
// persistence, the chest bag, pickaxes and their recovery, and the end-reward
// tiers and odds, across restarts and clock moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/iap_manager.h"
#include "data/data_manager.h"
#include "data/managers/mining_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "restart_fixture.h"

namespace {

using namespace Ostrel;
using engine::Clock;
using engine::TimeSpan;

// Each accessor asks GameEntry anew, so no manager pointer is held across a Restart() in the
// middle of a test. Tests that need several starting states derive from this class and add a
// parameter.
class MiningTest : public testsupport::RestartFixture {
 protected:
  MiningManager* Mine() const { return GameEntry::Mining(); }
  DataManager* Data() const { return GameEntry::Data(); }
  // Index 0 is the small chest, 1 the middle and 2 the big one. The numbers are draws left in the
  // current round, not chests already found.
  void SetBag(int small, int middle, int big) const {
    Mine()->SetEndRewardTypeCount(0, small);
    Mine()->SetEndRewardTypeCount(1, middle);
    Mine()->SetEndRewardTypeCount(2, big);
  }
  std::array<int, 3> Bag() const {
    return {Mine()->EndRewardTypeCount(0), Mine()->EndRewardTypeCount(1), Mine()->EndRewardTypeCount(2)};
  }
  // The speed is a percentage taken off the recovery span and is written as a player attribute. It
  // has to be set before the countdown is started, because the span is worked out at that moment.
  static void SetRecoverySpeed(float percent) {
    GameEntry::PlayerData()->SetAttributeDataRealData(AttributeID::镐头恢复速度, percent);
  }
};

// ---- The cell code

struct CellCase {
  const char* name;
  int code;
  int reward, wall, count;
  bool stairs;
};

// The decimal digits carry the parts: reward in the lowest places, wall in the hundreds, a stairs
// flag in the thousands, count from the ten-thousands up. So 51505 is count 5, stairs 1, wall 5,
// reward 5, and 120007 shows that the count may exceed one digit.
const CellCase kCells[] = {
    {"count_3_wall_2_reward_3", 30203, 3, 2, 3, false},        {"stairs_under_a_stone", 1100, 0, 1, 0, true},
    {"broken_wall_with_reward_left", 120007, 7, 0, 12, false}, {"dug_out", 0, 0, 0, 0, false},
    {"stairs_with_a_count_above", 51505, 5, 5, 5, true},
};

class MiningCellTest : public MiningTest, public ::testing::WithParamInterface<CellCase> {};

// The parameters give the expected parts and SetCode writes the packed number directly, so the
// getters are checked without relying on the generator.
TEST_P(MiningCellTest, ReadsEveryPartOfTheCode) {
  Mine()->SetCode(2, 3, GetParam().code);
  EXPECT_EQ(Mine()->GetRewardId(2, 3), GetParam().reward);
  EXPECT_EQ(Mine()->GetWallID(2, 3), GetParam().wall);
  EXPECT_EQ(Mine()->GetCount(2, 3), GetParam().count);
  EXPECT_EQ(Mine()->IsStairs(2, 3), GetParam().stairs);
}

INSTANTIATE_TEST_SUITE_P(Codes, MiningCellTest, ::testing::ValuesIn(kCells),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiningTest, CellOperationsChangeOnlyTheirPart) {
  Mine()->SetCode(0, 0, 30203);
  Mine()->UseReward(0, 0);
  EXPECT_EQ(Mine()->Code(0, 0), 30200) << "count and wall stay, the reward goes";
  Mine()->SetCode(0, 0, 30203);
  // 30203 loses its 30000 of count and gains 1000 for the stairs, which leaves 1203.
  Mine()->ToStairs(0, 0);
  EXPECT_EQ(Mine()->Code(0, 0), 1203) << "wall and reward stay, stairs set, the count goes";
  Mine()->SetCode(0, 0, 30403);
  // Only the hundreds digit is replaced: 30403 becomes 30203, and wall 0 then gives 30003 with
  // count and reward untouched.
  Mine()->SetWall(0, 0, 2);
  EXPECT_EQ(Mine()->Code(0, 0), 30203) << "a first hit on wall 4 leaves wall 2";
  Mine()->SetWall(0, 0, 0);
  EXPECT_EQ(Mine()->Code(0, 0), 30003);
  Mine()->SetCount(0, 0, 7);
  EXPECT_EQ(Mine()->Code(0, 0), 70003);
  // Nothing of it reaches the save until SaveMap.
  const int saved = GameEntry::GameData()->GetInt("MiningManager_Map[0]", -1);
  // The edits so far live in memory only. The default of -1 lets this check pass whether or not
  // the key has been written before.
  EXPECT_NE(saved, 70003);
  Mine()->SaveMap();
  EXPECT_EQ(GameEntry::GameData()->GetInt("MiningManager_Map[0]", -1), 70003);
  // A negative row answers 0, the same code as a dug-out cell, so callers looking at neighbours
  // get an empty cell back.
  EXPECT_EQ(Mine()->Code(-1, 0), 0);
  EXPECT_EQ(Mine()->Code(0, 5), 0);
}

// ---- Levels

TEST_F(MiningTest, FreshMapGeneratesLevelOneAndKeepsItAcrossRestarts) {
  // The level has to be read before Map(), because asking for the map of a fresh player is what
  // generates level one.
  EXPECT_EQ(Mine()->Level(), 0);
  const MiningManager::Grid grid = Mine()->Map();
  EXPECT_EQ(Mine()->Level(), 1);
  Restart();
  EXPECT_EQ(Mine()->Map(), grid) << "the generated level is kept without waiting for the screen";
  EXPECT_EQ(Mine()->Level(), 1);
  // An explicit GenerateMap always moves on one level, unlike Map(), which returned the stored
  // grid after the restart. The new level also starts with its end reward not yet received.
  Mine()->GenerateMap();
  EXPECT_EQ(Mine()->Level(), 2);
  EXPECT_FALSE(Mine()->IsEndRewardReceive());
}

// Every level the generator makes, checked against its own rules.
TEST_F(MiningTest, GeneratedLevelsHoldAChestOverTheStairsAndWallsThatHideTheirRewards) {
  std::array<int, 3> sizes{};
  // Sixty levels at one bag draw each make exactly six rounds of ten, which is what allows exact
  // totals at the end instead of a tolerance.
  for (int level = 0; level < 60; ++level) {
    Mine()->GenerateMap();
    const int type = Mine()->EndRewardType();
    ++sizes[static_cast<std::size_t>(type)];
    const MiningManager::Point top = Mine()->EndRewardPoint();
    // Type 0 is a block of 1 by 1, type 1 has 2 rows and 2 columns, and type 2 has 3 rows and 2
    // columns, so the area holds 1, 4 or 6 cells.
    const int rows = type + 1, columns = type == 0 ? 1 : 2;
    ASSERT_GE(top.Y, 0);
    ASSERT_GE(top.X, 0);
    // Y + rows is the first row below the block. Keeping it at M - 1 or less puts the block's own
    // last row at M - 2 at the latest; the column check works the same way.
    ASSERT_LE(top.Y + rows, MiningManager::M - 1) << "the block never touches the last row";
    ASSERT_LE(top.X + columns, MiningManager::N - 1) << "nor the last column";
    const std::vector<int> area = Mine()->EndRewardArea();
    ASSERT_EQ(area.size(), static_cast<std::size_t>(rows * columns));
    int stairs = 0;
    for (int y = 0; y < MiningManager::M; ++y) {
      for (int x = 0; x < MiningManager::N; ++x) {
        // The area lists flat cell numbers, row times N plus column, so the coordinates are folded
        // the same way before the search.
        const bool inBlock = std::find(area.begin(), area.end(), y * MiningManager::N + x) != area.end();
        stairs += Mine()->IsStairs(y, x) ? 1 : 0;
        if (inBlock) {
          EXPECT_EQ(Mine()->GetWallID(y, x), 1) << "stone at " << y << "," << x;
          EXPECT_EQ(Mine()->GetRewardId(y, x), 0);
          // Cells under the chest carry reward 0, so the reward table checks below apply only to
          // the cells around it.
          continue;
        }
        EXPECT_FALSE(Mine()->IsStairs(y, x)) << "stairs outside the chest at " << y << "," << x;
        const int wall = Mine()->GetWallID(y, x);
        // The range is asserted first because the number is then cast to a wall id and turned into
        // a name.
        ASSERT_TRUE(wall >= 1 && wall <= 5) << y << "," << x;
        const MiningRewardData* reward = Data()->GetMiningRewardData(
            static_cast<MiningRewardID>(Mine()->GetRewardId(y, x)));
        ASSERT_NE(reward, nullptr) << y << "," << x;
        // The reward table lists its permitted walls by name, while the cell holds a number, so
        // the number is translated before the lookup.
        const std::string wallName(IdName(static_cast<MiningWallID>(wall)));
        EXPECT_NE(std::find(reward->WallID.begin(), reward->WallID.end(), wallName), reward->WallID.end())
            << reward->ID << " behind " << wallName;
        EXPECT_NE(std::find(reward->Count.begin(), reward->Count.end(), Mine()->GetCount(y, x)), reward->Count.end());
      }
    }
    // No cell outside the block may have stairs, so a total of one places the single staircase
    // under the chest.
    EXPECT_EQ(stairs, 1) << "level " << Mine()->Level();
  }
  EXPECT_EQ(sizes, (std::array<int, 3>{36, 18, 6})) << "six rounds of the 6/3/1 bag";
}

// ---- The chest bag

TEST_F(MiningTest, ChestBagIsHonouredRoundAfterRound) {
  // Ten draws must empty the bag exactly, whatever their order. A refill that came early or added
  // to leftovers would upset the totals of that round or a later one.
  for (int round = 0; round < 20; ++round) {
    std::array<int, 3> drawn{};
    for (int i = 0; i < 10; ++i) {
      ++drawn[static_cast<std::size_t>(Mine()->GetEndRewardType())];
      for (int count : Bag()) ASSERT_GE(count, 0) << "round " << round;
    }
    ASSERT_EQ(drawn, (std::array<int, 3>{6, 3, 1})) << "round " << round;
  }
}

// A drawn value of -1 means that any size may come out. The after counts are then placeholders,
// and the test works out the expected bag from the size it got.
struct BagCase {
  const char* name;
  std::array<int, 3> before;
  int drawn;
  std::array<int, 3> after;
};

// Zero and negative counts both mean that a size is used up, and the refill starts only when no
// size has a draw left. It replaces the old counts instead of adding to them, so -3 does not
// reduce the new round.
const BagCase kBags[] = {
    {"only_big_left", {0, 0, 1}, 2, {0, 0, 0}},
    {"only_middle_left", {0, 2, 0}, 1, {0, 1, 0}},
    {"empty_bag_refills_first", {0, 0, 0}, -1, {-1, -1, -1}},
    {"negative_counts_are_used_up", {-1, 0, -3}, -1, {-1, -1, -1}},
};

class MiningBagTest : public MiningTest, public ::testing::WithParamInterface<BagCase> {};

TEST_P(MiningBagTest, DrawsOnlySizesWithDrawsLeft) {
  SetBag(GetParam().before[0], GetParam().before[1], GetParam().before[2]);
  const int drawn = Mine()->GetEndRewardType();
  if (GetParam().drawn >= 0) {
    EXPECT_EQ(drawn, GetParam().drawn);
    EXPECT_EQ(Bag(), GetParam().after);
  } else {
    // If the middle size came out, for example, the expected bag is 6, 2, 1.
    std::array<int, 3> expected = MiningManager::ChestBag;
    --expected[static_cast<std::size_t>(drawn)];
    EXPECT_EQ(Bag(), expected) << "refilled to 6/3/1, then one drawn";
  }
}

INSTANTIATE_TEST_SUITE_P(Bags, MiningBagTest, ::testing::ValuesIn(kBags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiningTest, ChestBagCarriesOverARestart) {
  SetBag(0, 0, 1);
  Restart();
  EXPECT_EQ(Mine()->GetEndRewardType(), 2);
  Restart();
  // The bag is still at zero after the last chest was drawn and the game restarted, so the refill
  // waits for the next draw.
  EXPECT_EQ(Bag(), (std::array<int, 3>{0, 0, 0}));
}

// ---- Pickaxes

TEST_F(MiningTest, PickaxeCapIsSixtyOrOneHundredWithTheMiningCard) {
  EXPECT_EQ(Mine()->NowCount(), 60);
  // Reading the default count must not store it. A stored 60 would keep the count at 60 once the
  // card raises the cap, whereas the unsaved count follows the cap to 100.
  EXPECT_FALSE(GameEntry::GameData()->HasKey("MiningManager_NowCount"));
  GameEntry::GameData()->SetBool(IAPManager::ProductKey(MyIAPID::挖矿卡), true);
  EXPECT_EQ(Mine()->MaxCount(), 100);
  EXPECT_EQ(Mine()->NowCount(), 100);
  Mine()->SetNowCount(130);
  Restart();
  EXPECT_EQ(Mine()->NowCount(), 130) << "stored as it is, above the cap";
}

struct SpanCase {
  const char* name;
  float speed;
  double minutes;
};

// The base span is 10 minutes times (1 - speed / 100): 55 gives 4.5 and -50 gives 15. At 100 the
// product would be zero, so a floor of one second applies.
const SpanCase kSpans[] = {
    {"no_speed", 0, 10},
    {"speed_20_is_8_minutes", 20, 8},
    {"speed_55", 55, 4.5},
    {"negative_speed_slows", -50, 15},
    {"full_speed_still_waits_a_second", 100, 1.0 / 60},
};

class MiningSpanTest : public MiningTest, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(MiningSpanTest, NextPickaxeComesAfterTheShortenedSpan) {
  SetRecoverySpeed(GetParam().speed);
  Mine()->UpDateNextRecoverTime();
  // The tolerance absorbs rounding from the float speed; it is far smaller than the one-second
  // floor.
  EXPECT_NEAR((Mine()->NextRecoverTime() - Clock::Now()).TotalMinutes(), GetParam().minutes, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Spans, MiningSpanTest, ::testing::ValuesIn(kSpans),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiningTest, RecoveryCatchesUpUpToTheCapAndSurvivesRestarts) {
  SetRecoverySpeed(20);
  EXPECT_EQ(Mine()->RecoverTick(), TimeSpan{}) << "full: the countdown only restarts";
  Mine()->SetNowCount(50);
  EXPECT_EQ(Mine()->RecoverTick(), TimeSpan::FromMinutes(8));

  // After 33 minutes the pending pickaxe fell due at minute 8. The other 25 minutes are counted in
  // base spans of 10, not in shortened ones of 8, giving 2 more and dropping the remainder: 50 + 1
  // + 2 = 53.
  Clock::Advance(8 * 60 + 25 * 60);  // the next one due, and 25 minutes more
  Restart();
  EXPECT_EQ(Mine()->RecoverTick(), TimeSpan::FromMinutes(8));
  EXPECT_EQ(Mine()->NowCount(), 53) << "one due plus two whole base spans";

  // A whole day would pay for far more than the 7 pickaxes still missing.
  Clock::Advance(24 * 3600);
  EXPECT_EQ(Mine()->RecoverTick(), TimeSpan{});
  EXPECT_EQ(Mine()->NowCount(), 60) << "never past the cap";

  Mine()->SetNowCount(75);
  Clock::Advance(3600);
  Mine()->RecoverTick();
  EXPECT_EQ(Mine()->NowCount(), 75) << "a count above the cap is never lowered";
}

TEST_F(MiningTest, ShippedRecoveryTakesTheWholeSpan) {
  Mine()->UpDateNextRecoverTime();
  // With no speed set the span is exact, so this compares without a tolerance.
  EXPECT_EQ(Mine()->NextRecoverTime() - Clock::Now(), TimeSpan::FromMinutes(10));
}

TEST_F(MiningTest, ClockSetBackWaitsNoLongerThanOneSpan) {
  Mine()->SetNowCount(10);
  Mine()->RecoverTick();
  // The stored time now lies 5 hours and 10 minutes ahead. The tick must cut that wait back to one
  // span, or the player would get nothing for hours.
  Clock::Advance(-5 * 3600);
  EXPECT_EQ(Mine()->RecoverTick(), TimeSpan::FromMinutes(10));
  EXPECT_EQ(Mine()->NowCount(), 10) << "moving the clock back gives nothing";
  Clock::Advance(10 * 60);
  Mine()->RecoverTick();
  EXPECT_EQ(Mine()->NowCount(), 11);
}

TEST_F(MiningTest, UnreadableRecoveryTimeRestartsTheCountdown) {
  Mine()->SetNowCount(30);
  GameEntry::GameData()->SetString("MiningManager_NextRecoverTime", "yesterday-ish");
  EXPECT_EQ(Mine()->RecoverTick(), TimeSpan::FromMinutes(10));
  EXPECT_EQ(Mine()->NowCount(), 30) << "nothing comes back for a time it cannot read";
  // One span later a pickaxe arrives, which shows that the unreadable text was replaced by a
  // usable time.
  Clock::Advance(10 * 60);
  Mine()->RecoverTick();
  EXPECT_EQ(Mine()->NowCount(), 31);
}

TEST_F(MiningTest, PickaxeRewardsAddWithoutACap) {
  // The fresh count equals the cap of 60, so 20 more must go over it to 80. The general reward
  // count has to read the same number.
  Data()->AddReward(RewardData(RewardID::稿子, 20));
  EXPECT_EQ(Mine()->NowCount(), 80);
  EXPECT_EQ(Data()->GetRewardCount(RewardID::稿子), 80);
}

// ---- End rewards

TEST_F(MiningTest, EndRewardTiersCoverZeroToFiveWithTheirSpecialRows) {
  const auto& tiers = Mine()->EndRewardDataList();
  ASSERT_EQ(tiers.size(), 6u);
  for (std::size_t t = 0; t < tiers.size(); ++t) EXPECT_FALSE(tiers[t].empty()) << "tier " << t;

  const MiningEndRewardData* coins = Data()->GetMiningEndRewardData(MiningEndRewardID::普通金币);
  // The row's Count acts as a percentage of the mining coin value, and the result is cut down to a
  // whole number as the manager must do it.
  const int expectedCoins = static_cast<int>(Data()->GetCoinValue(CoinID::挖矿) * coins->Count / 100.0);
  const auto& coinTier = tiers[static_cast<std::size_t>(coins->Rare)];
  EXPECT_TRUE(std::any_of(coinTier.begin(), coinTier.end(), [&](const RewardData& r) {
    return r.ID == "金币" && r.Reward == expectedCoins;
  })) << "coins scaled by the mining coin value";

  // This one row expands into an entry for each pet of rarity 4, so the tier holds as many pets as
  // that list.
  const MiningEndRewardData* legends = Data()->GetMiningEndRewardData(MiningEndRewardID::传说宠物);
  const auto& legendTier = tiers[static_cast<std::size_t>(legends->Rare)];
  const auto pets = std::count_if(legendTier.begin(), legendTier.end(), [](const RewardData& r) { return r.IsPet; });
  EXPECT_EQ(static_cast<std::size_t>(pets), GameEntry::Pet()->GetPetListByRare(4).size());
}

TEST_F(MiningTest, EndRewardsComeFromTheAskedTier) {
  const auto& tiers = Mine()->EndRewardDataList();
  for (int rare = 0; rare < 6; ++rare) {
    for (const RewardData& r : Mine()->GetEndRewards(rare)) {
      const auto& group = tiers[static_cast<std::size_t>(rare)];
      // Only the ids are compared, so the amounts may differ from those in the tier list.
      EXPECT_TRUE(std::any_of(group.begin(), group.end(), [&](const RewardData& g) { return g.ID == r.ID; }))
          << r.ID << " in tier " << rare;
    }
  }
}

struct MiningOddsCase {
  const char* name;
  int index;
  double odds;
};

// An index outside the tiers is clamped to the nearest one: 9 uses the odds of tier 5 and -2 those
// of tier 0.
const MiningOddsCase kMiningOdds[] = {
    {"tier_0_always", 0, 1.0},     {"tier_1", 1, 0.5},
    {"tier_4", 4, 0.15},           {"tier_5", 5, 0.05},
    {"tier_9_as_tier_5", 9, 0.05}, {"negative_as_tier_0", -2, 1.0},
};

class MiningOddsTest : public MiningTest, public ::testing::WithParamInterface<MiningOddsCase> {};

TEST_P(MiningOddsTest, SuccessRateFollowsTheTierOdds) {
  // With 4000 rolls at odds 0.5 the standard deviation of the rate is about 0.008, so the margin
  // of 0.025 is roughly three of them. It is still narrow enough to tell 0.05 from 0.15.
  constexpr int kRolls = 4000;
  int wins = 0;
  for (int i = 0; i < kRolls; ++i) wins += Mine()->CanGetStageEndReward(GetParam().index) ? 1 : 0;
  if (GetParam().odds >= 1.0) {
    // Odds of 1 leave no room for chance, so a single lost roll fails the test.
    EXPECT_EQ(wins, kRolls);
  } else {
    EXPECT_NEAR(static_cast<double>(wins) / kRolls, GetParam().odds, 0.025);
  }
}

INSTANTIATE_TEST_SUITE_P(Odds, MiningOddsTest, ::testing::ValuesIn(kMiningOdds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
