// What a defeated monster drops: coins while the player is new, else a draw
// by the kill-reward weights; coins sized by the talent stage, the
// monster's coin factor and the coin bonus, granted at once.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/reward_manager.h"
#include "data/managers/talent_manager.h"
#include "data/tables/level_tables.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;

class KillRewardTest : public testsupport::RegistryFixture {
 protected:
  static RewardManager& Rewards() { return *GameEntry::Reward(); }
  static MonsterData Monster(float gold) {
    MonsterData row = *GameEntry::Data()->GetMonsterData(MonsterID::蜥蜴兵);
    row.Gold = gold;
    return row;
  }
  static void SetCoinTerms(float price, float bonus) {
    GameEntry::Talent()->CurTalentData()->UpgradePrice = price;
    GameEntry::PlayerData()->SetAttributeDataRealData(AttributeID::战斗金币获取额, bonus);
  }
};

struct CoinCase {
  const char* name;
  float price, gold, bonus;
  int coins;
};

class KillCoinTest : public KillRewardTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(KillCoinTest, ANewPlayersKillGivesCoinsSizedByTheMonsterAndGrantsThem) {
  const CoinCase& c = GetParam();
  SetCoinTerms(c.price, c.bonus);
  const double before = GameEntry::Data()->Coin();
  for (int kill = 0; kill < 3; ++kill) {
    std::shared_ptr<RewardData> reward = Rewards().GetRewardByKillMonster(Monster(c.gold));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->GetRewardID(), RewardID::金币);
    EXPECT_EQ(reward->Reward, c.coins);
  }
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Coin() - before, 3.0 * c.coins);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, KillCoinTest,
    ::testing::Values(CoinCase{"a stage price above the cap counts as the cap", 50000, 2, 50, 122400},
                      CoinCase{"no bonus", 1000, 1.5f, 0, 1500}, CoinCase{"a fraction is cut off", 333, 0.5f, 10, 183},
                      CoinCase{"no coin factor gives nothing", 1000, 0, 50, 0}),
    testsupport::NameField{});

TEST_F(KillRewardTest, LaterKillsDrawByTheWeightsOfTheKillRewardRows) {
  GameEntry::Level()->SetPassedLevel(2);
  // The draw r of 0..total-1 takes the first row whose weight is at least
  // what is left of r, so a row holds its weight plus one value of r (the
  // first) or its weight (the others), and the last row one less.
  std::map<std::string, double> expected;
  int total = 0;
  for (const RewardData& row : GameEntry::Data()->GetAllRewardData())
    if (row.RewardType == 1) total += row.Weights;
  ASSERT_GT(total, 0);
  int r = 0;
  bool first = true;
  std::string last;
  for (const RewardData& row : GameEntry::Data()->GetAllRewardData()) {
    if (row.RewardType != 1) continue;
    const int share = first ? row.Weights + 1 : row.Weights;
    expected[row.ID] = static_cast<double>(std::min(share, total - r)) / total;
    r += share;
    first = false;
  }
  constexpr int kDraws = 6000;
  std::map<std::string, int> drawn;
  for (int i = 0; i < kDraws; ++i) {
    std::shared_ptr<RewardData> reward = Rewards().GetReward();
    ASSERT_NE(reward, nullptr);
    ++drawn[reward->ID];
  }
  for (const auto& [id, share] : expected) EXPECT_NEAR(static_cast<double>(drawn[id]) / kDraws, share, 0.02) << id;
}

TEST_F(KillRewardTest, WithoutKillRewardRowsTheDrawSaysSoAndGivesNothing) {
  GameEntry::Level()->SetPassedLevel(2);
  for (RewardData& row : GameEntry::Data()->GetAllRewardData())
    if (row.RewardType == 1) row.RewardType = 0;
  testsupport::ExpectErrors errors;
  const double before = GameEntry::Data()->Coin();
  EXPECT_EQ(Rewards().GetRewardByKillMonster(Monster(2)), nullptr);
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Coin(), before);
}

}  // namespace
