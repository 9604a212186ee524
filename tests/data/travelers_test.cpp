// Travelers: the unlock and the stars, level-ups one at a time and in one
// go, reset, the milestones' global bonuses and the share of the traveler
// in use, the evolved skill, the active skills by stars and the blessing
// slots re-kinding the catalogue.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "data_test_helpers.h"
#include "restart_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using A = AttributeID;

using testsupport::DM;
using testsupport::PD;

using testsupport::EventCount;

// Returns the loaded row itself, so what a test sets on it is what the managers see. The name must
// exist, as the result is dereferenced unchecked.
TravelerData& T(const char* id) { return *DM().GetTravelerData(std::string_view(id)); }
// Rarity 1, 2, 3.
TravelerData& Steve() { return T("史蒂夫"); }
TravelerData& Ares() { return T("阿瑞斯"); }
TravelerData& Master() { return T("大宗师"); }

void GiveSand(int amount) { DM().GetRewardData(RewardID::冒险者流沙)->AddCount(amount); }
int Sand() { return DM().GetRewardCount(RewardID::冒险者流沙); }
void GivePieces(const TravelerData& t, int amount) {
  DM().GetRewardData(std::string_view(t.PieceId))->AddCount(amount);
}
// Entry lv - 1 is the price from lv to lv + 1, and the target level is not paid for: from 28 to 31
// adds the entries 27, 28 and 29. Equal levels cost 0.
int CostOf(const TravelerData& t, int from, int to) {
  int sum = 0;
  for (int lv = from; lv < to; ++lv) sum += t.UpgradeCost[static_cast<std::size_t>(lv - 1)];
  return sum;
}

struct Flat {
  float hp, atk, def;
};
// Take this before SetTraveler; ExpectShareOf adds the traveler's share to it, and a later reading
// would count that share twice.
Flat FlatSheet() {
  return {PD().GetAttributeDataRealData(A::生命), PD().GetAttributeDataRealData(A::攻击力),
          PD().GetAttributeDataRealData(A::防御)};
}
// The sheet is the start plus the share of the traveler in use, recomputed.
void ExpectShareOf(const Flat& start, const TravelerData& t) {
  const Flat now = FlatSheet();
  // The margin grows with the value because floats lose absolute precision: a share of 100000
  // allows 0.05 + 1.
  EXPECT_NEAR(now.hp, start.hp + t.CurHp(), 0.05f + t.CurHp() * 1e-5f);
  EXPECT_NEAR(now.atk, start.atk + t.CurAtk(), 0.05f + t.CurAtk() * 1e-5f);
  EXPECT_NEAR(now.def, start.def + t.CurDef(), 0.05f);
}

class TravelerTest : public testsupport::RestartFixture {};

TEST_F(TravelerTest, FirstStarUpUnlocksWithSixtyPiecesAndNoBonus) {
  TravelerData& t = Ares();
  ASSERT_FALSE(t.HasGet());
  // One piece short of the price, so the refusal marks the exact limit.
  GivePieces(t, 59);
  EXPECT_FALSE(t.DoStarUp());
  GivePieces(t, 1);
  // The counters start after the pieces are given, so they see the star-up alone.
  EventCount power(EventID::ChangePower), refresh(EventID::RefreshTravel);
  ASSERT_TRUE(t.DoStarUp());
  EXPECT_TRUE(t.HasGet());
  // The first star-up only unlocks: it uses up 60 pieces, yet the star count stays at 0 and the
  // next step costs 30.
  EXPECT_EQ(t.StarCount(), 0);
  EXPECT_EQ(t.PieceCount(), 0);
  EXPECT_EQ(TravelerData::GlobalAtkUp(), 0);
  EXPECT_EQ(power.count, 1);
  EXPECT_EQ(refresh.count, 1);
  EXPECT_EQ(t.CurNeedPieceCount(), 30);
}

TEST_F(TravelerTest, StarSixOfTheTravelerInUseRaisesItsOwnAndTheGlobalAttack) {
  TravelerData& t = Ares();
  t.SetHasGet(true);
  t.SetStarCount(5);
  const Flat start = FlatSheet();
  ASSERT_TRUE(PD().SetTraveler(&t));
  // Both bonuses are noted first and compared as differences, so earlier stars do not matter.
  const int own = t.AtkUp(), global = TravelerData::GlobalAtkUp();
  GivePieces(t, t.CurNeedPieceCount());
  EventCount power(EventID::ChangePower);
  ASSERT_TRUE(t.DoStarUp());
  EXPECT_EQ(t.StarCount(), 6);
  // The sixth star pays twice, once to the traveler's own attack and once to the global bonus; the
  // sheet check at the end must contain both.
  EXPECT_EQ(t.AtkUp() - own, 15);
  EXPECT_EQ(TravelerData::GlobalAtkUp() - global, 15);
  EXPECT_EQ(power.count, 1) << "one announcement, from the refresh";
  ExpectShareOf(start, t);
}

TEST_F(TravelerTest, StarMilestoneWithNoTravelerInUseStillRaisesTheGlobalBonus) {
  TravelerData& t = Steve();
  t.SetHasGet(true);
  GivePieces(t, 30);
  EventCount power(EventID::ChangePower);
  ASSERT_TRUE(t.DoStarUp());
  EXPECT_EQ(TravelerData::GlobalAtkUp(), t.StarAttributeUp());
  // With nobody in use there is no sheet to refresh, so a star makes no announcement, whereas the
  // unlock in the first test makes one.
  EXPECT_EQ(power.count, 0);
}

TEST_F(TravelerTest, TopLevelAndTopStarAreRefused) {
  TravelerData& t = Steve();
  t.SetHasGet(true);
  t.SetLevel(100);
  t.SetStarCount(10);
  // Sand and pieces are plentiful, so a refusal can come only from the top level and the top star;
  // both stocks must remain untouched.
  GiveSand(1000000);
  GivePieces(t, 1000);
  EXPECT_FALSE(t.DoLevelUp());
  t.DoOneClickLevelUp();
  EXPECT_FALSE(t.DoStarUp());
  EXPECT_EQ(t.Level(), 100);
  EXPECT_EQ(t.StarCount(), 10);
  EXPECT_EQ(Sand(), 1000000);
  EXPECT_EQ(t.PieceCount(), 1000);
}

TEST_F(TravelerTest, LevelThirtyOfAnotherTravelerRefreshesTheOneInUse) {
  // This traveler gains no level itself. Its attack must still rise, because the global bonus won
  // by the other one feeds into it.
  TravelerData& inUse = Steve();
  inUse.SetHasGet(true);
  TravelerData& t = Master();
  t.SetHasGet(true);
  t.SetLevel(29);
  const Flat start = FlatSheet();
  ASSERT_TRUE(PD().SetTraveler(&inUse));
  const float atkBefore = inUse.CurAtk();
  // Exactly one level's price, so the stock must end at 0.
  GiveSand(t.CurCost());
  EventCount power(EventID::ChangePower);
  ASSERT_TRUE(t.DoLevelUp());
  EXPECT_EQ(t.Level(), 30);
  EXPECT_EQ(Sand(), 0);
  EXPECT_EQ(TravelerData::GlobalAtkUp(), 15);
  EXPECT_GT(inUse.CurAtk(), atkBefore);
  EXPECT_EQ(power.count, 1);
  ExpectShareOf(start, inUse);
}

struct OneClickCase {
  const char* name;
  int from;
  // Levels the owned sand pays exactly, and what is left over.
  int paid;
  // Sand beyond the exact price, which must remain unless it pays for a further level.
  int spare;
  int reached;
  int atkRaise, hpRaise;
};
// Lets gtest name the case in its messages instead of printing the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const OneClickCase& c) { return os << c.name; }

class TravelerOneClickTest : public TravelerTest, public ::testing::WithParamInterface<OneClickCase> {};

TEST_P(TravelerOneClickTest, StopsAtTheFirstLevelItCannotPayAndAtTheTop) {
  const OneClickCase& c = GetParam();
  TravelerData& t = Master();
  t.SetHasGet(true);
  // Setting the level does not credit milestones already passed: starting at 58 the attack bonus
  // stays 0, although level 30 lies below. The raises in the cases therefore come just from the
  // levels climbed here.
  t.SetLevel(c.from);
  const int cost = CostOf(t, c.from, c.from + c.paid);
  GiveSand(cost + c.spare);
  // Asked before the climb, since the answer is the number of levels the sand on hand would pay
  // for.
  EXPECT_EQ(t.OnClickLevelUpTimes(), c.reached - c.from);
  t.DoOneClickLevelUp();
  EXPECT_EQ(t.Level(), c.reached);
  EXPECT_EQ(Sand(), cost + c.spare - CostOf(t, c.from, c.reached));
  EXPECT_EQ(TravelerData::GlobalAtkUp(), c.atkRaise);
  EXPECT_EQ(TravelerData::GlobalHpUp(), c.hpRaise);
}

// The names have no spaces because gtest accepts only letters, digits and underscores in them.
// From 97 three levels reach 100, and the spare million must then be left over.
INSTANTIATE_TEST_SUITE_P(Levels, TravelerOneClickTest,
                         ::testing::Values(OneClickCase{"From28ThreeLevels", 28, 3, 0, 31, 15, 0},
                                           OneClickCase{"From58FiveLevels", 58, 5, 0, 63, 0, 15},
                                           OneClickCase{"NeverPastTheTop", 97, 3, 1000000, 100, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A level it cannot pay ends the walk, even when cheaper levels follow: the
// player never pays for levels that are not the next ones.
TEST_F(TravelerTest, OneClickNeverSkipsALevelItCannotPay) {
  TravelerData& t = Master();
  t.SetHasGet(true);
  t.SetLevel(28);
  // Raises the price of one middle step in the loaded row.
  t.UpgradeCost[30] = 1000000;  // level 31 -> 32
  // The steps beyond it cost 1 each, so the 50 spare sand would pay for many of them if the walk
  // skipped the dear one.
  for (std::size_t i = 31; i < t.UpgradeCost.size(); ++i) t.UpgradeCost[i] = 1;
  GiveSand(CostOf(t, 28, 31) + 50);
  EXPECT_EQ(t.OnClickLevelUpTimes(), 3);
  t.DoOneClickLevelUp();
  EXPECT_EQ(t.Level(), 31);
  EXPECT_EQ(Sand(), 50);
}

TEST_F(TravelerTest, OneClickOfTheTravelerInUseKeepsItsShare) {
  TravelerData& t = Ares();
  t.SetHasGet(true);
  t.SetLevel(27);
  const Flat start = FlatSheet();
  ASSERT_TRUE(PD().SetTraveler(&t));
  // The exact price of six levels, a climb that passes the milestone at 30.
  GiveSand(CostOf(t, 27, 33));
  EventCount power(EventID::ChangePower);
  t.DoOneClickLevelUp();
  EXPECT_EQ(t.Level(), 33);
  // Six levels and a milestone still make one announcement, so the sheet is refreshed once for the
  // whole click.
  EXPECT_EQ(power.count, 1);
  ExpectShareOf(start, t);
}

TEST_F(TravelerTest, ResetAtNinetyFiveRefundsEveryLevelAndTakesTheMilestonesBack) {
  TravelerData& t = Master();
  t.SetHasGet(true);
  t.SetLevel(1);
  GiveSand(CostOf(t, 1, 95));
  // The levels are climbed rather than set, so the milestones are really credited and the reset
  // has something to take back.
  t.DoOneClickLevelUp();
  ASSERT_EQ(t.Level(), 95);
  EXPECT_EQ(TravelerData::GlobalAtkUp(), 30);
  EXPECT_EQ(TravelerData::GlobalHpUp(), 15);
  t.DoResetLv();
  EXPECT_EQ(t.Level(), 1);
  EXPECT_EQ(TravelerData::GlobalAtkUp(), 0);
  EXPECT_EQ(TravelerData::GlobalHpUp(), 0);
  // From 1 to 95 there are 94 steps, each refunded at its own price.
  EXPECT_EQ(Sand(), CostOf(t, 1, 95)) << "all 94 level costs back";

  // New counters, so the announcements of the first reset are not included.
  EventCount refresh(EventID::RefreshTravel), power(EventID::ChangePower);
  t.DoResetLv();
  EXPECT_EQ(refresh.count + power.count, 0) << "nothing at level 1";
}

TEST_F(TravelerTest, EvolvedSkillTicketsRiseAndStopAtLevelFive) {
  TravelerData& t = Steve();
  t.SetHasGet(true);
  DM().GetRewardData(RewardID::技能升级券)->AddCount(100);
  std::vector<int> needs;
  while (t.CanNewSkillLevelUp()) {
    needs.push_back(t.CurNeedSkillTicket());
    // The assertion also ends the loop: a failed level-up that left CanNewSkillLevelUp true would
    // otherwise repeat forever.
    ASSERT_TRUE(t.DoNewSkillLvUp());
  }
  // Four steps lead from level 1 to 5 and cost 1 + 1 + 2 + 3 = 7 tickets, which leaves 93 of the
  // 100.
  EXPECT_EQ(needs, (std::vector<int>{1, 1, 2, 3}));
  EXPECT_EQ(t.NewSkillLevel(), 5);
  EXPECT_FALSE(t.DoNewSkillLvUp());
  EXPECT_EQ(DM().GetRewardCount(RewardID::技能升级券), 93);
}

TEST_F(TravelerTest, ActiveSkillsFollowTheStars) {
  TravelerData& t = Steve();
  const auto& all = t.TravelerSkillDatas();
  ASSERT_EQ(all.size(), 7u);
  // The numbers are indexes into the seven skills. A star either replaces a skill or adds one: at
  // 2 stars 1 replaces 0, at 4 skill 2 joins, at 5 skill 3 replaces 1, at 7 skill 4 replaces 2, at
  // 8 skill 5 joins, and at 10 skill 6 replaces 5.
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {0, {0}},    {1, {0}},    {2, {1}},       {3, {1}},       {4, {1, 2}},    {5, {3, 2}},
      {6, {3, 2}}, {7, {3, 4}}, {8, {3, 4, 5}}, {9, {3, 4, 5}}, {10, {3, 4, 6}}};
  for (const auto& [stars, expected] : cases) {
    t.SetStarCount(stars);
    std::vector<std::string> got, want;
    for (const auto& s : t.CurTravelerSkills()) got.push_back(s->ID);
    for (int k : expected) want.push_back(all[static_cast<std::size_t>(k)]->ID);
    EXPECT_EQ(got, want) << stars << " stars";
  }
  t.SetStarCount(5);
  EXPECT_TRUE(t.IsUnlockSkill(all[3]->ID));
  // A replaced skill no longer counts as unlocked, even though fewer stars once gave it.
  EXPECT_FALSE(t.IsUnlockSkill(all[0]->ID));
  EXPECT_TRUE(t.IsUnlockGroup2());
  EXPECT_FALSE(t.IsUnlockGroup3());
  // The group is keyed by star count, so 5 finds the skill that arrives with the fifth star.
  EXPECT_EQ(t.TravelerSkillDatas_Group1().at(5), all[3]);
}

TEST_F(TravelerTest, BlessingSlotsReKindTheCatalogueOnlyWhileInUse) {
  TravelerData& t = Steve();
  t.SetHasGet(true);
  TravelerData& donor = Ares();
  // Both are the catalogue's shared skills, so a change of kind made through the slots shows up on
  // these pointers.
  auto old = donor.OldSkill();
  auto evolved = donor.NewSkill();
  ASSERT_TRUE(old && evolved);
  ASSERT_FALSE(old->HasType(SkillType::Awakening));

  t.SetSlotSkill(*old, *evolved, 0);
  EXPECT_FALSE(old->HasType(SkillType::Awakening)) << "not in use: nothing re-kinded";
  EXPECT_EQ(t.SlotSkillIds()[0].NewSkillId, evolved->ID);
  ASSERT_EQ(t.SlotSkillDatas()[0]->ID, evolved->ID);
  // The slot holds its own object with the same ID, which is why the kinds are checked on the
  // catalogue pointers and not on the slot's.
  EXPECT_NE(t.SlotSkillDatas()[0], evolved) << "a copy";

  // Putting the traveler in use applies the slot filled earlier: the old skill becomes Awakening,
  // and the evolved one trades Awakening for Legend.
  ASSERT_TRUE(PD().SetTraveler(&t));
  EXPECT_TRUE(old->HasType(SkillType::Awakening));
  EXPECT_TRUE(evolved->HasType(SkillType::Legend));
  EXPECT_FALSE(evolved->HasType(SkillType::Awakening));

  // Emptying the slot while in use must bring back the kinds both skills had before.
  t.UnloadSlotSkill(0);
  EXPECT_FALSE(old->HasType(SkillType::Awakening));
  EXPECT_FALSE(evolved->HasType(SkillType::Legend));
  EXPECT_TRUE(evolved->HasType(SkillType::Awakening));
  EXPECT_TRUE(t.SlotSkillIds()[0].IsFree());

  t.SetSlotSkill(*old, *evolved, 1);
  EXPECT_TRUE(old->HasType(SkillType::Awakening)) << "in use: applied at once";
}

TEST_F(TravelerTest, MilestoneTextsCarryTheirPercentages) {
  TravelerData& t = Ares();
  const auto lv = t.LvDes(), star = t.StarDes();
  ASSERT_EQ(lv.size(), 10u);
  ASSERT_EQ(star.size(), 10u);
  // The placeholder must be gone as well as the number present, since a text with the number
  // appended but XX left in would pass the first check.
  for (const std::string& s : {lv[0], lv[1]}) {
    EXPECT_NE(s.find("10"), std::string::npos) << s;
    EXPECT_EQ(s.find("XX"), std::string::npos) << s;
  }
  EXPECT_NE(lv[4].find('2'), std::string::npos);
  EXPECT_NE(star[0].find("15"), std::string::npos) << star[0];
  EXPECT_EQ(star[1].find("YY"), std::string::npos) << star[1];
}

}  // namespace
