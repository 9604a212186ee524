// A monster's death counts toward the album's hunter achievement when the
// monster is an elite or a boss, once per death.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "battle_fixture.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/tables/collection_tables.h"

namespace battletest {
namespace {

struct RankCase {
  const char* name;
  // The rank written onto the monster: 0 ordinary, 1 elite, 2 boss. The expected count is 1 for
  // both higher ranks.
  int rare;
  int counted;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const RankCase& c) { return os << c.name; }

class MonsterDeathCount : public BattleFixture, public ::testing::WithParamInterface<RankCase> {};

TEST_P(MonsterDeathCount, EliteAndBossDeathsCount) {
  CollectionAchievementData* hunter = nullptr;
  // Taken by reference, because the found entry is changed and read again later; the first match
  // wins.
  for (CollectionAchievementData& a : GameEntry::Data()->GetAllCollectionAchievementData())
    if (!hunter && a.AchievementID() == CollectionAchievement::击败精英首领) hunter = &a;
  ASSERT_NE(hunter, nullptr);
  // Far above one death, so the achievement can't be completed during the test.
  hunter->TargetCount = 1000;
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu");
  ASSERT_NE(monster, nullptr);
  // Overrides the rank from the monster's row, and must come before DeadEvent, which does the
  // counting.
  monster->Rare = GetParam().rare;
  monster->IsDead = true;
  monster->DeadEvent();
  EXPECT_EQ(hunter->CurCompleteCount(), GetParam().counted);
}

INSTANTIATE_TEST_SUITE_P(Album, MonsterDeathCount,
                         ::testing::Values(RankCase{"Ordinary", 0, 0}, RankCase{"Elite", 1, 1}, RankCase{"Boss", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace battletest
