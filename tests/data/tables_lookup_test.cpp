/*
 * These tests look rows up by enumeration value, ID text, position, rarity and product, and check
 * what a miss returns and logs. Nothing is booted during set-up, so the tables load when a test
 * calls Shipped or Edited, and an edit to the copy is in place before that load. Log captures are
 * opened after the load, so they count only the messages of the lookups. Some getters hand out the
 * table's own row and others a separate copy, and the tests tell them apart by comparing
 * addresses.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "data/check/data_check.h"
#include "data/data_manager.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "tables_fixture.h"

using namespace Ostrel;
using engine::log::Level;

namespace {

class TableLookup : public testsupport::TablesFixture {};

TEST_F(TableLookup, EveryTableLoadsInFullWithoutProblems) {
  auto& dm = Shipped();
  EXPECT_FALSE(dm.LoadFailed()) << DataCheck::Report(dm.LoadProblems());
  // The sizes are those of the shipped tables, so adding or removing a row there means changing
  // the number here.
  EXPECT_EQ(dm.GetAllAdsData().size(), 36u);
  EXPECT_EQ(dm.GetAllChallengeTowerData().size(), 1000u);
  EXPECT_EQ(dm.GetAllSkillAffixEffectData().size(), 361u);
  EXPECT_EQ(dm.GetAllTravelerData().size(), 5u);
}

// Equal addresses show that the three routes reach one object, so a change made through one is
// seen through the others.
TEST_F(TableLookup, ValueTextAndListHandOutTheSameSharedRow) {
  auto& dm = Shipped();
  AdsData* byValue = dm.GetAdsData(AdsID::体力);
  ASSERT_NE(byValue, nullptr);
  EXPECT_EQ(byValue->ID, "体力");
  EXPECT_EQ(dm.GetAdsData("体力"), byValue);
  // This ties the ID to the third row of the shipped table; reordering the rows would break it.
  EXPECT_EQ(&dm.GetAllAdsData()[2], byValue);
  EXPECT_EQ(dm.GetPetData(PetID::熊猫达达), dm.GetPetData("熊猫达达"));
}

TEST_F(TableLookup, MissLogsTheWarningAndGivesNoRow) {
  auto& dm = Shipped();
  // The getters differ in return type, so each lookup is wrapped in a lambda that reduces its
  // result to whether it was null.
  struct Case {
    std::function<bool()> lookup;
    std::string warning;
  } cases[] = {
      {[&] { return dm.GetAdsData("没有这个广告") == nullptr; },
       "找不到ID为<color=red>没有这个广告</color>的AdsData数据"},
      // A number outside the enumeration is searched by its decimal text.
      {[&] { return dm.GetRewardData(static_cast<RewardID>(999)) == nullptr; },
       "找不到ID为<color=red>999</color>的RewardData数据"},
      {[&] { return dm.GetMonsterData(static_cast<MonsterID>(-3)) == nullptr; },
       "找不到ID为<color=red>-3</color>的MonsterData数据"},
      {[&] { return dm.GetEquipmentData("jian") == nullptr; }, "找不到ID为<color=red>jian</color>的EquipmentData数据"},
  };
  for (const auto& c : cases) {
    // A new capture for each case lets the test demand exactly one entry, with none left over from
    // the case before.
    engine::log::Capture capture;
    EXPECT_TRUE(c.lookup()) << c.warning;
    ASSERT_EQ(capture.Entries().size(), 1u) << c.warning;
    EXPECT_EQ(capture.Entries()[0].level, Level::Warning);
    EXPECT_EQ(capture.Entries()[0].message, c.warning);
  }
}

// The repeated ID marks the load as failed, yet the table can still be searched. Lookup by text,
// by value and through the static GetData must all stop at index 1 and not reach index 5.
TEST_F(TableLookup, FirstOfTwoEqualIdsWins) {
  auto& dm = Edited([](const testsupport::DataCopy& c) {
    auto rows = c.Read("Pet");
    rows[5]["ID"] = "小鹦鹉";  // row 6 repeats row 2's ID
    rows[5]["Rare"] = 6;
    c.Write("Pet", rows);
  });
  EXPECT_TRUE(dm.LoadFailed());
  // Comparing addresses matters here: both rows carry the same ID, so comparing IDs would pass for
  // either one.
  const PetData* first = &dm.GetAllPetData()[1];
  EXPECT_EQ(dm.GetPetData("小鹦鹉"), first);
  EXPECT_EQ(dm.GetPetData(PetID::小鹦鹉), first);
  EXPECT_EQ(DataManager::GetData<PetData>("小鹦鹉", dm.GetAllPetData(), "PetData"), first);
}

// Unlike the shared rows above, each reward or equipment lookup returns its own object, so a
// caller may change it without touching the table or another caller's copy.
TEST_F(TableLookup, RewardAndEquipmentCopiesAreIndependent) {
  auto& dm = Shipped();
  auto a = dm.GetRewardData(RewardID::钻石);
  auto b = dm.GetRewardData(RewardID::钻石);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  // Index 33 is the row of this reward. The amount is read before the change so that the copy, the
  // table and a later lookup can all be held against it.
  const int tableAmount = dm.GetAllRewardData()[33].Reward;
  a->Reward = tableAmount + 500;
  EXPECT_EQ(b->Reward, tableAmount);
  EXPECT_EQ(dm.GetAllRewardData()[33].Reward, tableAmount);
  EXPECT_EQ(dm.GetRewardData("钻石")->Reward, tableAmount);

  auto e = dm.GetEquipmentData(EquipmentID::树杈);
  auto f = dm.GetEquipmentData("树杈");
  ASSERT_TRUE(e && f);
  e->GUID = "owned-1";
  // Changing an element inside AtkUp shows that the copy is deep: with shared contents, f and the
  // table row would change as well.
  e->AtkUp.at(0) += 100;
  EXPECT_EQ(f->GUID, "");
  EXPECT_EQ(f->AtkUp, dm.GetAllEquipmentData()[18].AtkUp);
  EXPECT_NE(e->AtkUp, f->AtkUp);
}

// Levels count from zero, so level 0 gives Chapter1 and level 119 gives Chapter120. Anything
// higher is held at that last row, while a negative level gives null and one error.
TEST_F(TableLookup, IdleIncomeServesTheLastRowPastTheEnd) {
  auto& dm = Shipped();
  const struct {
    int level;
    const char* id;
  } cases[] = {{0, "Chapter1"}, {1, "Chapter2"}, {119, "Chapter120"}, {120, "Chapter120"}, {100000, "Chapter120"}};
  for (const auto& c : cases) {
    IdleIncomeData* row = dm.GetIdleIncomeData(c.level);
    ASSERT_NE(row, nullptr) << c.level;
    EXPECT_EQ(row->ID, c.id) << c.level;
  }
  testsupport::ExpectErrors refused;
  engine::log::Capture capture;
  EXPECT_EQ(dm.GetIdleIncomeData(-1), nullptr);
  EXPECT_EQ(capture.Count(Level::Error), 1);
}

// The edit swaps the Floor values of rows 1 and 77. A search by column would answer floor 1 with
// the 77th row; the lookup by position returns Floor1_1, whose column now reads 77.
TEST_F(TableLookup, TowerFloorIsAPositionNotTheFloorColumn) {
  auto& dm = Edited([](const testsupport::DataCopy& c) {
    auto rows = c.Read("ChallengeTower");
    rows[0]["Floor"] = 77;
    rows[76]["Floor"] = 1;
    c.Write("ChallengeTower", rows);
  });
  ASSERT_NE(dm.GetChallengeTowerData(1), nullptr);
  EXPECT_EQ(dm.GetChallengeTowerData(1)->ID, "Floor1_1");
  EXPECT_EQ(dm.GetChallengeTowerData(1)->Floor, 77);
  EXPECT_EQ(dm.GetChallengeTowerData(1000)->ID, "Floor1_1000");
  testsupport::ExpectErrors refused;
  engine::log::Capture capture;
  // Floors run from 1 to 1000, so 0 and 1001 are the nearest values outside, and each logs one
  // error.
  EXPECT_EQ(dm.GetChallengeTowerData(0), nullptr);
  EXPECT_EQ(dm.GetChallengeTowerData(1001), nullptr);
  EXPECT_EQ(capture.Count(Level::Error), 2);
}

// Compares the text exactly and gives "ALL" no special meaning, so callers test for that entry
// separately.
bool HasTheme(const MonsterData& m, const std::string& theme) {
  for (const auto& t : m.ThemeIDs)
    if (t == theme) return true;
  return false;
}

TEST_F(TableLookup, MonsterByRareDrawsAmongAllRowsForAnUnlistedTheme) {
  auto& dm = Shipped();
  std::set<std::string> expected;
  for (const auto& m : dm.GetAllMonsterData())
    if (m.Rare == 0 && HasTheme(m, "ALL")) expected.insert(m.ID);
  // With a single candidate, a random draw could not be told from a fixed answer.
  ASSERT_GE(expected.size(), 2u);
  std::set<std::string> drawn;
  // Enough draws for each candidate to turn up: with ten equally likely rows, the chance of
  // missing one in 300 draws is below one in a trillion.
  for (int i = 0; i < 300; ++i) {
    MonsterData* m = dm.GetMonsterDataByRare(0, "火山");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Rare, 0);
    EXPECT_TRUE(HasTheme(*m, "ALL")) << m->ID;
    drawn.insert(m->ID);
  }
  // Equal sets show both that nothing outside the candidates was drawn and that none was left out.
  EXPECT_EQ(drawn, expected);
  // A listed theme adds its own monsters to the "ALL" ones.
  for (int i = 0; i < 100; ++i) {
    MonsterData* m = dm.GetMonsterDataByRare(0, "雪地");
    EXPECT_TRUE(HasTheme(*m, "ALL") || HasTheme(*m, "雪地")) << m->ID;
  }
}

// No monster has rarity 9, so the call logs one error and still returns a row, here of rarity 2,
// which spares callers a null.
TEST_F(TableLookup, MonsterByRareWithNoMatchLogsAndFallsBackToTheNearestRarity) {
  auto& dm = Shipped();
  testsupport::ExpectErrors expected;
  engine::log::Capture capture;
  MonsterData* m = dm.GetMonsterDataByRare(9, "湖泊");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Rare, 2);
  EXPECT_EQ(capture.Count(Level::Error), 1);
}

// Goes backwards from a store product to the row's ID. An unknown product gives an empty text and
// no log entry, unlike the row lookups, which warn on a miss.
TEST_F(TableLookup, GetIdFindsTheProductOrNothingSilently) {
  auto& dm = Shipped();
  EXPECT_EQ(dm.GetID(dm.GetMyIAPData(MyIAPID::钻石3)->ProductID), "钻石3");
  engine::log::Capture capture;
  EXPECT_EQ(dm.GetID("com.example.unknown"), "");
  EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(TableLookup, IdProperties) {
  auto& dm = Shipped();
  EXPECT_EQ(dm.GetDailyRewardData("Day3")->DayIndex(), 3);
  EXPECT_EQ(dm.GetDailyRewardData(DailyRewardID::Day7)->DayIndex(), 7);
  EXPECT_EQ(dm.GetMonsterData("老虎")->MonsterID(), MonsterID::老虎);
  EXPECT_EQ(dm.GetGameSystemData("宠物")->GameSystemID(), GameSystemID::宠物);
}

}  // namespace
