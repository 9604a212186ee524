// What a defeated monster drops: coins while the first levels are not passed,
// then a pick from the weighted kill pool, coins sized by the talent stage,
// the monster and the battle-coin bonus, granted at once.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/reward_manager.h"
#include "data/managers/talent_manager.h"
#include "data/tables/level_tables.h"
#include "data/tables/traveler_tables.h"
#include "data_test_helpers.h"
#include "engine/assets/data_folder.h"
#include "data/data_fixture.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;

using testsupport::DM;
RewardManager& Rewards() { return *GameEntry::Reward(); }

class KillRewardsTest : public testsupport::RegistryFixture {};

TEST_F(KillRewardsTest, CoinsGrowWithTheTalentPriceUpToItsCapTheMonsterAndTheBonus) {
  struct Case {
    const char* name;
    float price, gold, bonus;
    int coins;
  };
  const Case cases[] = {
      {"price past the cap", 50000, 2, 50, 122400}, {"price at the cap", 40800, 2, 50, 122400},
      {"price below the cap", 1000, 3, 0, 3000},    {"no bonus, fractional factor truncated", 999, 1.5f, 0, 1498},
      {"a monster without coins", 50000, 0, 50, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RewardManager::KillCoins(c.price, c.gold, c.bonus), c.coins) << c.name;
}

TEST_F(KillRewardsTest, EarlyKillsGrantCoinsSizedByTalentMonsterAndBonus) {
  ASSERT_LT(GameEntry::Level()->PassedLevel(), 2);
  TalentData* stage = GameEntry::Talent()->CurTalentData();
  ASSERT_NE(stage, nullptr);
  stage->UpgradePrice = 50000;  // the shared row: the stage's price as the formula reads it
  GameEntry::PlayerData()->SetAttributeDataRealData(AttributeID::战斗金币获取额, 50);
  MonsterData monster;
  monster.Gold = 2;
  for (int passed : {0, 1}) {
    GameEntry::Level()->SetPassedLevel(passed);
    const double before = DM().Coin();
    const RewardData got = Rewards().GetRewardByKillMonster(monster);
    EXPECT_EQ(got.ID, "金币") << "passed " << passed;
    EXPECT_EQ(got.Reward, 122400) << "passed " << passed;
    EXPECT_DOUBLE_EQ(DM().Coin() - before, 122400) << "granted at once, passed " << passed;
  }
}

TEST_F(KillRewardsTest, LaterKillsGrantWhatThePoolGivesAtItsRowAmount) {
  GameEntry::Level()->SetPassedLevel(5);
  MonsterData monster;
  monster.Gold = 1;
  bool sawOther = false;
  for (int i = 0; i < 50 && !sawOther; ++i) {
    const RewardData got = Rewards().GetRewardByKillMonster(monster);
    if (got.ID == "金币") continue;
    sawOther = true;
    const auto row = DM().GetRewardData(got.ID);
    ASSERT_NE(row, nullptr) << got.ID;
    EXPECT_EQ(got.Reward, row->Reward) << "other rewards keep their row's amount";
    EXPECT_EQ(DM().GetRewardCount(got.GetRewardID()), row->Reward) << got.ID << " granted";
  }
  EXPECT_TRUE(sawOther) << "the pool gives more than coins";
}

// A data folder whose kill pool has two rows, of the weights given (the
// other kill rows weigh nothing).
class KillPoolTest : public testsupport::RegistryFixture {
 protected:
  void Weigh(std::map<std::string, int> weights) { weights_ = std::move(weights); }
  void BeforeBoot() override {
    copy_.emplace();
    nlohmann::json rows = copy_->Read("Reward");
    for (auto& row : rows) {
      if (row.value("RewardType", 0) != 1) continue;
      auto it = weights_.find(row["ID"].get<std::string>());
      row["Weights"] = it == weights_.end() ? 0 : it->second;
    }
    copy_->Write("Reward", rows);
    engine::DataFolder::SetRoot(copy_->root());
  }
  std::map<std::string, int> weights_ = {{"装备强化石", 10}, {"装备图纸", 20}};
  std::optional<testsupport::DataCopy> copy_;
};

TEST_F(KillPoolTest, EachRowTakesExactlyItsWeightsShare) {
  ASSERT_EQ(Rewards().TotalWeights(), 30);
  ASSERT_EQ(Rewards().RewardsByKillMonster().size(), 2u);
  // Every draw r in [0, 30): the first ten go to the first row, the rest to the second.
  int first = 0;
  for (int r = 0; r < 30; ++r) first += Rewards().PickIndexAt(r) == 0;
  EXPECT_EQ(first, 10);
  EXPECT_EQ(Rewards().PickIndexAt(9), 0);
  EXPECT_EQ(Rewards().PickIndexAt(10), 1);
  EXPECT_EQ(Rewards().PickIndexAt(30), -1);

  // And over many seeded draws, one third and two thirds.
  GameEntry::Level()->SetPassedLevel(5);
  constexpr int kDraws = 30000;
  int stones = 0;
  for (int i = 0; i < kDraws; ++i) stones += Rewards().GetReward().ID == "装备强化石";
  EXPECT_NEAR(static_cast<double>(stones) / kDraws, 1.0 / 3.0, 0.011);  // about four standard errors
}

// Whatever a draw hands back is the taker's own record: changing it leaves
// the pool row, and so every later draw, as it was.
TEST_F(KillPoolTest, ADrawIsACopyThatLeavesItsRowAlone) {
  GameEntry::Level()->SetPassedLevel(5);
  std::map<std::string, int> rows;
  for (const RewardData* row : Rewards().RewardsByKillMonster()) rows[row->ID] = row->Reward;
  ASSERT_EQ(rows.size(), 2u);
  for (int draw = 0; draw < 30; ++draw) {
    auto&& got = Rewards().GetReward();
    ASSERT_EQ(rows.count(got.ID), 1u) << got.ID;
    EXPECT_EQ(got.Reward, rows[got.ID]) << "draw " << draw;
    got.Reward += 1000;
  }
  for (const RewardData* row : Rewards().RewardsByKillMonster()) EXPECT_EQ(row->Reward, rows[row->ID]) << row->ID;
}

class EmptyKillPoolTest : public KillPoolTest {
 protected:
  // The data check reports the empty pool at start as well.
  void BeforeBoot() override {
    errors_.emplace();
    Weigh({});
    KillPoolTest::BeforeBoot();
  }
  std::optional<testsupport::ExpectErrors> errors_;
};

TEST_F(EmptyKillPoolTest, GivesCoinsAndReportsTheFault) {
  GameEntry::Level()->SetPassedLevel(5);
  EXPECT_EQ(Rewards().TotalWeights(), 0);
  const RewardData got = Rewards().GetReward();
  EXPECT_EQ(got.ID, "金币");
  EXPECT_GT(got.Reward, 0);
}

}  // namespace
