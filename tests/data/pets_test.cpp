// Pets: the first pet, upgrade values and the super-level multiplier, the
// percent passives, level-ups one at a time and in one go, reset, the
// cultivation lines and their locks, egg draws and cultivation rolls.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/pet_tables.h"
#include "data/tables/reward_tables.h"
#include "data_test_helpers.h"
#include "restart_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using A = AttributeID;

using testsupport::DM;
using testsupport::PD;
// The manager is looked up again at each call and dereferenced unchecked, so use this inside a
// test body, once the fixture has booted. After Restart() it reaches the new manager.
PetManager& PM() { return *GameEntry::Pet(); }

using testsupport::EventCount;

// The first pet of rarity rare in table order.
PetData& PetOfRare(int rare) {
  // Hands out a reference to the live table row, so edits made through it are what the managers
  // read. Restart() makes the rows afresh, so a reference taken before it must not be used after
  // it.
  for (PetData& p : DM().GetAllPetData())
    if (p.Rare == rare) return p;
  // ADD_FAILURE marks the test as failed but does not leave the function, so a reference still has
  // to be returned. front() needs a non-empty table.
  ADD_FAILURE() << "no pet of rarity " << rare;
  return DM().GetAllPetData().front();
}

// Takes a snapshot by value of seven sheet totals. Tests subtract one snapshot from another, so
// they depend on the change and not on the starting stats; an attribute missing from this list
// goes unnoticed.
std::map<A, float> SheetStats() {
  std::map<A, float> m;
  for (A id : {A::生命, A::攻击力, A::防御, A::生命值百分比, A::攻击力百分比, A::防御百分比, A::暴击率})
    m[id] = PD().GetAttributeDataRealData(id);
  return m;
}

class PetTest : public testsupport::RestartFixture {};

TEST_F(PetTest, FirstPetIsGrantedOnceAtTheFirstStartOnly) {
  PetData& first = *DM().GetPetData(PetID::熊猫达达);
  EXPECT_TRUE(first.IsGet());
  EXPECT_EQ(first.SelfCount(), 0);
  EXPECT_EQ(PM().CurPlayerPets(), std::vector<PetData*>{&first});
  // The count is moved off 0 because IsGet() is already true: a second grant at the next start
  // would show only as a count other than 5.
  first.SetSelfCount(5);
  Restart();
  // Looked up again because the restart replaced the row that `first` refers to.
  PetData& again = *DM().GetPetData(PetID::熊猫达达);
  EXPECT_TRUE(again.IsGet());
  EXPECT_EQ(again.SelfCount(), 5) << "a later start grants nothing";
}

TEST_F(PetTest, FirstCopiesMakeThePetOwnedAndTheRestSpare) {
  PetData& pet = PetOfRare(3);
  ASSERT_FALSE(pet.IsGet());
  // Of three copies the first is used up by owning the pet, which leaves 3 - 1 = 2 spare.
  pet.AddSelfCount(3);
  EXPECT_TRUE(pet.IsGet());
  EXPECT_EQ(pet.SelfCount(), 2);
}

// One row of hand-written expectations: a rarity and a stored level, then the attack, defence and
// life passives and the skill level they must give.
struct PassiveCase {
  const char* name;
  int rare;
  int level;
  int atk, def, hp, skillLv;
};
std::ostream& operator<<(std::ostream& os, const PassiveCase& c) { return os << c.name; }

class PetPassiveTest : public PetTest, public ::testing::WithParamInterface<PassiveCase> {};

TEST_P(PetPassiveTest, StepsFollowTheStoredLevelAndTheRarityFactor) {
  const PassiveCase& c = GetParam();
  PetData& pet = PetOfRare(c.rare);
  // The level is set directly on a pet that is neither owned nor deployed, so the passives have to
  // follow from level and rarity alone.
  pet.SetLevel(c.level);
  EXPECT_EQ(pet.OtherAtk(), c.atk);
  EXPECT_EQ(pet.OtherDef(), c.def);
  EXPECT_EQ(pet.OtherHp(), c.hp);
  EXPECT_EQ(pet.SkillLv(), c.skillLv);
}

// Each name becomes part of a test name, so it must be unique and made of letters, digits or
// underscores. The rarity 2 row at level 44 expects the same 12 that the level-up test below
// reaches from 8.
INSTANTIATE_TEST_SUITE_P(Levels, PetPassiveTest,
                         ::testing::Values(PassiveCase{"Rare0Level0", 0, 0, 0, 0, 0, 0},
                                           PassiveCase{"Rare0Level4", 0, 4, 3, 0, 0, 0},
                                           PassiveCase{"Rare2Level44", 2, 44, 12, 8, 8, 2},
                                           PassiveCase{"Rare3Level64", 3, 64, 16, 12, 12, 3},
                                           PassiveCase{"Rare6Level99", 6, 99, 36, 30, 30, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PetTest, SuperLevelMultipliesEveryUpgradeValueCostsIncluded) {
  PetData& pet = PetOfRare(0);
  // Stored levels count from 0 and the rows from Level1, so row Level45 answers for stored level
  // 44.
  const PetUpgradeData& row = *DM().GetPetUpgradeData(PetUpgradeID::Level45);
  pet.SetSuperLv(1);
  for (int type = 0; type < 5; ++type) EXPECT_EQ(pet.GetValue(type, 44), row.NPet[static_cast<std::size_t>(type)]);
  // Super level 1 leaves the values as they are and super level 3 multiplies them by 1.3. The
  // expected value is computed in float and then cut to int, as rounding would differ: 225 x 1.3 =
  // 292.5 gives 292, not 293.
  pet.SetSuperLv(3);
  for (int type = 0; type < 5; ++type)
    EXPECT_EQ(pet.GetValue(type, 44),
              static_cast<int>(static_cast<float>(row.NPet[static_cast<std::size_t>(type)]) * 1.3f))
        << "entry " << type;
  EXPECT_EQ(pet.GetValue(3, 44), 292) << "225 x 1.3 truncated";
  EXPECT_EQ(pet.GetValue(2, 100), 0) << "no row past the table";
}

// A deployed pet's flat share and passives move with each level; an
// undeployed one moves only its passives, and both announce the power.
TEST_F(PetTest, LevelUpMovesPassivesAlwaysAndFlatStatsOnlyWhileDeployed) {
  PetData& pet = PetOfRare(2);
  pet.AddSelfCount(1);
  // Level 43 is the last one before an attack step, so a single level-up must show a change in the
  // percent passive.
  pet.SetLevel(43);
  DM().AddPetCookie(1e6);
  // Taken after SetLevel, so that the differences below come from the level-up and the deployment.
  const auto start = SheetStats();
  EventCount power(EventID::ChangePower);
  ASSERT_TRUE(pet.DoLevelUp());
  EXPECT_EQ(pet.Level(), 44);
  EXPECT_EQ(power.count, 1);
  auto now = SheetStats();
  // At rarity 2 the attack passive goes from 8 to 12, and the sheet must gain just the difference
  // of 4, not the new total on top of the old.
  EXPECT_FLOAT_EQ(now[A::攻击力百分比] - start.at(A::攻击力百分比), 12 - 8);
  EXPECT_FLOAT_EQ(now[A::生命], start.at(A::生命)) << "flat stats wait for deployment";

  ASSERT_TRUE(PD().SetPet(&pet, 0));
  const auto deployed = SheetStats();
  EXPECT_FLOAT_EQ(deployed.at(A::攻击力) - start.at(A::攻击力), static_cast<float>(pet.CurAtk()));
  ASSERT_TRUE(pet.DoLevelUp());
  now = SheetStats();
  // Compared with `start`, not with `deployed`: the sheet must hold the new level's attack once.
  // If the old level's share were left on it, the difference would be the sum of both.
  EXPECT_FLOAT_EQ(now[A::攻击力] - start.at(A::攻击力), static_cast<float>(pet.CurAtk()));
  EXPECT_FLOAT_EQ(now[A::生命] - start.at(A::生命), static_cast<float>(pet.CurHp()));
}

TEST_F(PetTest, LevelUpIsRefusedAtTheTopAndWhenMaterialsAreShort) {
  testsupport::ExpectErrors errors;
  PetData& pet = PetOfRare(1);
  pet.AddSelfCount(1);
  pet.SetLevel(10);
  // With a price of 0 the next line would not make the pet short of anything, and the refusal
  // would prove nothing.
  ASSERT_GT(pet.CurNeedPetCookieCount(), 0);
  DM().AddPetCookie(pet.CurNeedPetCookieCount() - 1);
  EventCount power(EventID::ChangePower);
  EXPECT_FALSE(pet.DoLevelUp());
  EXPECT_EQ(pet.Level(), 10);
  // Stored level 99 is the top. Cookies and copies are then made plentiful, so that the level is
  // the one reason left to refuse.
  pet.SetLevel(99);
  DM().AddPetCookie(1e6);
  pet.SetSelfCount(100);
  EXPECT_TRUE(pet.IsMaxLevel());
  EXPECT_FALSE(pet.DoLevelUp());
  pet.OnClickLevelUp();
  EXPECT_EQ(pet.Level(), 99);
  // A refused click must not spend copies either, and no power event may have been sent by any of
  // the attempts.
  EXPECT_EQ(pet.SelfCount(), 100);
  EXPECT_EQ(power.count, 0);
}

// Copies enough for five levels, cookies for three: three levels, and the
// copies and cookies of exactly those three are spent.
TEST_F(PetTest, OneClickStopsAtTheFirstLevelItCannotPay) {
  PetData& pet = PetOfRare(4);
  pet.AddSelfCount(1);
  // Stored level 19 (row Level20) costs a copy as well as cookies.
  const int from = 17;
  pet.SetLevel(from);
  int copies5 = 0, cookies3 = 0, copies3 = 0;
  // The price of a step is read at the level it reaches: going from 17 to 18 costs the values of
  // level 18. Five steps therefore sum levels 18 to 22, and three steps 18 to 20.
  for (int t = from + 1; t <= from + 5; ++t) copies5 += pet.GetValue(0, t);
  for (int t = from + 1; t <= from + 3; ++t) {
    cookies3 += pet.GetValue(1, t);
    copies3 += pet.GetValue(0, t);
  }
  pet.SetSelfCount(copies5);
  // Three levels' cookies plus one less than the fourth costs. The copies would cover five levels,
  // so cookies are what stops the click.
  DM().AddPetCookie(cookies3 + pet.GetValue(1, from + 4) - 1);
  // The preview counts from 1 while the stored level counts from 0: 17 + 1 + 3 = 21 stands for
  // stored level 20.
  EXPECT_EQ(pet.LvPreview(), from + 1 + 3);
  EventCount power(EventID::ChangePower), refresh(EventID::RefreshPet);
  pet.OnClickLevelUp();
  EXPECT_EQ(pet.Level(), from + 3);
  EXPECT_EQ(pet.SelfCount(), copies5 - copies3);
  EXPECT_EQ(DM().PetCookie(), pet.GetValue(1, from + 4) - 1);
  // Three levels in one click are announced once, not once per level.
  EXPECT_EQ(power.count, 1);
  EXPECT_EQ(refresh.count, 1);
  // Makes sure that the three levels cost copies at all; otherwise the check of the spent copies
  // would hold even if none were taken.
  ASSERT_GT(copies3, 0);

  // Without the copy of the level to come, one click grants only the level before it.
  pet.SetLevel(from);
  // Level 18 needs no copy and level 19 does, so with plenty of cookies and no copies the click
  // stops at 18.
  pet.SetSelfCount(0);
  DM().AddPetCookie(1e6);
  pet.OnClickLevelUp();
  EXPECT_EQ(pet.Level(), from + 1);
}

TEST_F(PetTest, ResetRefundsEveryLevelAndAnUndeployedPetAnnouncesNoPower) {
  PetData& pet = PetOfRare(2);
  pet.AddSelfCount(1);
  const auto start = SheetStats();
  DM().AddPetCookie(1e7);
  pet.SetSelfCount(1000);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(pet.DoLevelUp());
  // Read before the reset, while the pet still has its fifty levels; these are the amounts that
  // must come back.
  const int usedCookies = pet.CurUsedPetCookieCount(), usedCopies = pet.CurUsedSelfCount();
  const double cookies = DM().PetCookie();
  const int copies = pet.SelfCount();
  // Created after the level-ups, so that their own power events are not counted against the reset.
  EventCount power(EventID::ChangePower);
  const std::vector<RewardData> refund = pet.ResetPet();
  EXPECT_EQ(pet.Level(), 0);
  EXPECT_EQ(power.count, 0);
  ASSERT_EQ(refund.size(), 2u);
  EXPECT_EQ(refund[1].ID, "宠物饼干");
  EXPECT_EQ(refund[1].Reward, usedCookies);
  // ResetPet() has already credited the materials when it returns. The list it hands back
  // describes the refund, and granting that list as well would pay it twice.
  EXPECT_EQ(DM().PetCookie(), cookies + usedCookies);
  EXPECT_EQ(pet.SelfCount(), copies + usedCopies);
  const auto now = SheetStats();
  for (const auto& [id, value] : start) EXPECT_FLOAT_EQ(now.at(id), value) << IdName(id);
}

// Builds a line at its maximum with no GUID, the state in which a rolled line arrives before a pet
// takes it over.
CultivationData Line(A id, float value) {
  CultivationData l;
  l.AttributeID = id;
  l.ValueUp = value;
  l.MaxValue = value;
  return l;
}

TEST_F(PetTest, CultivationLinesReachTheSheetOnlyWhileThePetIsDeployed) {
  PetData& pet = PetOfRare(1);
  pet.AddSelfCount(1);
  const auto start = SheetStats();
  pet.ChangeTempCultivationData({Line(A::攻击力, 30), Line(A::暴击率, 2)});
  EventCount power(EventID::ChangePower);
  // Lines go through two stages: a pending set, then the pet's own lines. This call moves the
  // pending set over, empties it and gives the lines their GUIDs.
  pet.ChangeCultivationData();
  EXPECT_EQ(power.count, 0);
  EXPECT_TRUE(pet.TempCultivationDatas().empty());
  ASSERT_EQ(pet.CultivationDatas().size(), 2u);
  EXPECT_FALSE(pet.CultivationDatas()[0].GUID.empty());
  EXPECT_EQ(SheetStats(), start);

  ASSERT_TRUE(PD().SetPet(&pet, 1));
  EXPECT_FLOAT_EQ(SheetStats()[A::暴击率] - start.at(A::暴击率), 2);
  // New lines while deployed replace the old ones on the sheet.
  pet.ChangeTempCultivationData({Line(A::暴击率, 5), Line(A::防御, 1)});
  pet.ChangeCultivationData();
  // 5 and not 2 + 5 = 7: the replaced line has to come off the sheet before the new one counts.
  EXPECT_FLOAT_EQ(SheetStats()[A::暴击率] - start.at(A::暴击率), 5);
  PD().UnloadPet(&pet, true);
  EXPECT_EQ(SheetStats(), start);
}

TEST_F(PetTest, LockingKeepsOneLineUnlockedAndLockedLinesSurviveARoll) {
  PetData& pet = PetOfRare(1);
  pet.AddSelfCount(1);
  pet.ChangeTempCultivationData({Line(A::攻击力, 1), Line(A::防御, 2), Line(A::生命, 3)});
  pet.ChangeCultivationData();
  // A copy, whose IsLock flags stay as they were here. It serves to name lines to the pet, while
  // the checks read the pet's own list again.
  const auto lines = pet.CultivationDatas();
  EXPECT_TRUE(pet.LockCultivationData(lines[0]));
  EXPECT_TRUE(pet.LockCultivationData(lines[2]));
  EXPECT_FALSE(pet.LockCultivationData(lines[1])) << "the last unlocked line stays unlocked";
  EXPECT_FALSE(pet.CultivationDatas()[1].IsLock);

  pet.ChangeTempCultivationData({Line(A::暴击率, 9), Line(A::暴击率, 8), Line(A::暴击率, 7)});
  const auto pending = pet.TempCultivationDatas();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0].AttributeID, A::攻击力);
  EXPECT_EQ(pending[1].AttributeID, A::暴击率);
  EXPECT_EQ(pending[2].AttributeID, A::生命);

  pet.UnlockCultivationData(lines[0]);
  EXPECT_FALSE(pet.CultivationDatas()[0].IsLock);
  EXPECT_TRUE(pet.CultivationDatas()[2].IsLock);
}

TEST_F(PetTest, PassiveTextsCycleTheirFourNames) {
  PetData& pet = PetOfRare(2);
  const auto all = pet.GetAllPassive();
  ASSERT_EQ(all.size(), 20u);
  // Indexes 3 and 19 both leave 3 when divided by 4, so they fall on the same one of the four
  // names.
  EXPECT_EQ(all[3], all[19]) << "steps 4 and 20 share a name";
  EXPECT_NE(all[3].find("+1"), std::string::npos);
  EXPECT_NE(all[0].find("+4%"), std::string::npos);
  EXPECT_EQ(pet.GetPassiveByLevel(0), "");
  EXPECT_EQ(pet.GetPassiveByLevel(100), "");
  EXPECT_EQ(pet.GetPassiveByLevel(12), all[1]);
}

// ---- The pet manager's draws

TEST_F(PetTest, EggDrawPastTheTableUsesItsLastRowAndGainsOneLevelAtMost) {
  const auto& rows = PM().EggProbabilityDatas;
  PM().SetEggLv(static_cast<int>(rows.size()) + 3);
  EXPECT_EQ(PM().CurNeedEggExp(), rows.back()->PetEgg);
  // One short of the need, so the first egg completes the level. At one exp per egg, 35 eggs bring
  // need + 34; taking the need once leaves the 34 expected below.
  PM().SetEggExp(rows.back()->PetEgg - 1);
  const int level = PM().EggLv();
  const std::vector<PetData*> pets = PM().GetPetDatas(35);
  EXPECT_EQ(pets.size(), 35u);
  EXPECT_EQ(PM().EggLv(), level + 1);
  EXPECT_EQ(PM().EggExp(), 34);
  // Only rarities that the last row weighs come out.
  for (PetData* p : pets) {
    ASSERT_NE(p, nullptr);
    // The rarity number is used as the index into the row's weights, so the order of ToArray() has
    // to match the rarity numbers.
    EXPECT_GT(rows.back()->ToArray()[static_cast<std::size_t>(p->Rare)], 0) << p->ID;
  }
}

TEST_F(PetTest, EveryPaidEggGivesAPetEvenWhenItsRarityHasNone) {
  // A row that weighs only the top rarity, and no pet left of it.
  for (PetData& p : DM().GetAllPetData())
    if (p.Rare == 6) p.Rare = 5;
  // Edits the live row. The egg level is set to 0 below so that the draw uses this first row,
  // whose whole weight is on rarity 6.
  PetEggProbabilityData& row = *PM().EggProbabilityDatas.front();
  row.NP = row.RP = row.SP = row.SRP = row.SSRP = row.URP = 0;
  row.MRP = 100;
  PM().SetEggLv(0);
  const std::vector<PetData*> pets = PM().GetPetDatas(10);
  ASSERT_EQ(pets.size(), 10u);
  for (PetData* p : pets) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Rare, 5) << "the nearest rarity that has pets";
  }
}

TEST_F(PetTest, CultivationRollNeedsTwoHundredStones) {
  DM().AddPetStone(199);
  // Filled beforehand to show that a refused roll empties the caller's list and leaves no old
  // lines in it.
  std::vector<CultivationData> lines = {Line(A::攻击力, 1)};
  EXPECT_FALSE(PM().TryGetCultivationDatas(lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(DM().PetStone(), 199);
  EXPECT_EQ(PM().CultivationExp(), 0);

  DM().AddPetStone(1);
  // Count and need are read before the roll, because the exp it brings may raise the level they
  // depend on.
  const int count = PM().CurCultivationAttributeCount();
  const int need = PM().CurNeedCultivationExp();
  ASSERT_TRUE(PM().TryGetCultivationDatas(lines));
  EXPECT_EQ(DM().PetStone(), 0);
  EXPECT_EQ(static_cast<int>(lines.size()), count);
  for (const CultivationData& l : lines) {
    EXPECT_NE(l.AttributeID, A::None);
    EXPECT_LE(l.ValueUp, l.MaxValue);
    // A rolled line has no GUID yet; it gets one when a pet takes it over.
    EXPECT_TRUE(l.GUID.empty());
  }
  // 200 exp against the first level's need.
  EXPECT_EQ(PM().CultivationLv(), need <= 200 ? 1 : 0);
  // Exp beyond the need carries over: a need of 150 would give level 1 with 50 left, a need of 300
  // level 0 with 200.
  EXPECT_EQ(PM().CultivationExp(), need <= 200 ? 200 - need : 200);
}

}  // namespace
