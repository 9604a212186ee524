// The pet and artifact affixes on the rig: the rounds a pet attacks in by
// its row's interval and start, each skill acting for its own companion only,
// the artifact skills' counts that carry across fights and bring their super
// attacks sooner with 5 stars, the grip's volley budget, the buffs of the
// ultimates by awakening, and the demon blade's account bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "affix_rig.h"
#include "battle/sim/artifacts.h"
#include "battle/sim/buff_data.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/pet_base.h"
#include "battle_fixture.h"
#include "battle_test_helpers.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/pet_tables.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using A = AttributeID;
using B = BattleBuffID;
using L = SkillLifecycleID;

// With crit, dodge, combo, counter and control resistance chances at zero, a hit can be computed
// beforehand and compared. SetUpFighter writes a pair only where the sheet already has a row of
// that attribute; it adds no rows.
const std::vector<std::pair<A, float>> kSteadyCompanionStats = {{A::暴击率, 0}, {A::技能暴击率, 0}, {A::闪避率, 0},
                                                                {A::连击率, 0}, {A::反击率, 0},     {A::免控率, 0}};

// Something queued before the firing.
engine::Routine Earlier() { co_return; }

// Tests here fire affixes directly and read hero->_queueActions; what is queued does not run until
// a test starts it and steps frames. monsters[0] is the hero's Target and the one whose HP loss is
// measured.
class CompanionFixture : public BattleFixture {
 protected:
  // The base SetUp goes first because it creates the stage the fighters are spawned on. Seeding
  // before any spawn makes the draws repeat from run to run. A failed ASSERT here keeps the test
  // body from running, so bodies use hero and monsters without checking them.
  void SetUp() override {
    BattleFixture::SetUp();
    engine::Random::Seed(17);
    hero = SpawnHero({.hp = 1e6f, .atk = 200, .stats = kSteadyCompanionStats});
    ASSERT_NE(hero, nullptr);
    for (MonsterBase*& m : monsters) {
      m = SpawnMonster("UIMonster_LaoHu", {.hp = 100000, .atk = 1, .def = 10, .stats = kSteadyCompanionStats});
      ASSERT_NE(m, nullptr);
      EnterFight(*m);
      m->Target = hero;
    }
    EnterFight(*hero);
    hero->Target = monsters[0];
    hero->CurTargets = {monsters[0], monsters[1]};
    hero->CurRounds = 1;
  }

  // Returns null after a failed check: a gtest ASSERT cannot stand in a function that returns a
  // value, so callers have to test the pointer. The slot picks the entry of hero->PetPos that
  // becomes the pet's parent; tests with two pets use slots 0 and 1.
  PetBase* Pet(const char* id, int slot) {
    PetData* row = GameEntry::Data()->GetPetData(std::string_view(id));
    EXPECT_NE(row, nullptr) << id;
    if (!row) return nullptr;
    auto* pet = GameEntry::Pool()->CreateObj<PetBase>(row->AssetName, hero->PetPos[slot]);
    EXPECT_NE(pet, nullptr) << id;
    if (!pet) return nullptr;
    pet->Init(hero);
    hero->Pets.push_back(pet);
    return pet;
  }

  // Writes into the data manager's row itself, so a later call for the same id replaces the stars
  // and awakening for whatever reads the row afterwards. The id must have a row, since the pointer
  // is dereferenced at once.
  ArtifactData& Record(ArtifactID id, int stars, int awakening) {
    ArtifactData& row = *GameEntry::Data()->GetArtifactData(id);
    row.SetStarCount(stars);
    row.SetAwakeningLv(awakening);
    return row;
  }

  // Fires the instance's moment once, with the payload it carries, from an
  // empty queue; gives what was queued, front first.
  std::vector<std::string> Fire(SkillAffixEffectData& effect, const SkillArgs& args = {}) {
    // Clearing first means the names come from this firing alone. The routines stay in the queue
    // after the return, which lets a test take one out or drain them.
    hero->_queueActions.clear();
    effect.DoExecute(args);
    std::vector<std::string> names;
    for (const engine::Routine& r : hero->_queueActions) names.emplace_back(r.name());
    return names;
  }

  // Fighters start with CurHp equal to MaxHp and, by default, no shield, so the gap is the damage
  // that has reached the HP so far.
  static float Lost(const CharacterBase& c) { return c.HpComponent->MaxHp - c.HpComponent->CurHp; }
  static int Stacks(const CharacterBase& c, B id) {
    BuffData* data = nullptr;
    return c.TryGetBuffData(id, data) ? data->Count : 0;
  }

  PlayerInBattle* hero = nullptr;
  MonsterBase* monsters[2] = {nullptr, nullptr};
};

// ---- The rounds a pet attacks in

struct PetRoundCase {
  std::string name;
  const char* affix;
  const char* pet;
  int interval;
  int start;
  std::vector<int> rounds;  // of 1..9
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the struct's
// namespace; without it a failure would print the parameter as raw bytes.
void PrintTo(const PetRoundCase& c, std::ostream* os) { *os << c.name; }

class PetRoundTest : public CompanionFixture, public ::testing::WithParamInterface<PetRoundCase> {};

TEST_P(PetRoundTest, ItsOwnPetAttacksInTheseRoundsAndTheOtherPetNever) {
  const PetRoundCase& c = GetParam();
  PetBase* own = Pet(c.pet, 0);
  // The parrot is the other pet unless it is the one under test; then the light blue cat takes its
  // place, so the two differ in each case.
  PetBase* other = Pet(std::string_view(c.pet) == "小鹦鹉" ? "浅蓝猫咪" : "小鹦鹉", 1);
  ASSERT_TRUE(own && other);
  SkillLifecycleData row;
  row.IntervalRound = c.interval;
  row.StartRound = c.start;
  auto effect = BindAffix(c.affix, hero, L::宠物回合时, row);
  ASSERT_NE(effect, nullptr);
  std::vector<int> attacks;
  for (int r = 1; r <= 9; ++r) {
    hero->CurRounds = r;
    // The other pet is tried first, in the same round and on the same effect. Fire empties the
    // queue each time, so an attack queued for the wrong pet fails here and cannot be counted as
    // the own pet's.
    EXPECT_TRUE(Fire(*effect, MakeEventArgs(other)).empty()) << "round " << r;
    const std::vector<std::string> queued = Fire(*effect, MakeEventArgs(own));
    if (!queued.empty()) attacks.push_back(r);
    EXPECT_LE(queued.size(), 1u);
  }
  EXPECT_EQ(attacks, c.rounds);
}

// The ordinary pets' lists fit r % interval == 1: with 3, rounds 1, 4 and 7 leave 1, while r % 1
// is 0 in each round, so interval 1 gives none. In C++ 4 % -3 is 1, hence the same rounds for -3.
// The flying pig's lists fit (r - start) % interval == 0: with start 5 and interval 2, round 1
// gives -4 % 2 = 0 and counts although it lies before the start. Interval 0 needs its own rule, as
// a remainder by zero is undefined.
INSTANTIATE_TEST_SUITE_P(
    Rules, PetRoundTest,
    ::testing::ValuesIn(std::vector<PetRoundCase>{
        PetRoundCase{"interval 2: odd rounds", "浅蓝猫咪技能", "浅蓝猫咪", 2, 1, {1, 3, 5, 7, 9}},
        PetRoundCase{"interval 3: rounds 1, 4, 7", "小鹦鹉技能", "小鹦鹉", 3, 1, {1, 4, 7}},
        PetRoundCase{"interval 0: round 1 only, no division by zero", "熊猫达达技能", "熊猫达达", 0, 1, {1}},
        PetRoundCase{"interval 1: never", "小黄鸭技能", "小黄鸭", 1, 1, {}},
        PetRoundCase{"interval minus 1: never", "萝卜侠技能", "萝卜侠", -1, 1, {}},
        PetRoundCase{
            "interval minus 3: as 3, the remainder takes the round's sign", "菲尔技能", "菲尔", -3, 1, {1, 4, 7}},
        PetRoundCase{
            "flying pig start 5 interval 2: also rounds 1 and 3", "飞天豚技能", "飞天豚", 2, 5, {1, 3, 5, 7, 9}},
        PetRoundCase{"flying pig start 2 interval 3: rounds 2, 5, 8", "飞天豚技能", "飞天豚", 3, 2, {2, 5, 8}},
        PetRoundCase{"flying pig interval 0: its start round only", "飞天豚技能", "飞天豚", 0, 4, {4}},
        PetRoundCase{"flying pig interval 1: every round", "飞天豚技能", "飞天豚", 1, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        PetRoundCase{
            "Aila: every round whatever the row says", "艾拉技能", "艾拉", 1, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9}}}),
    testsupport::NameField{});

TEST_F(CompanionFixture, TwoDeployedPetsWithTheirShippedSkillsEachAttackOnlyThroughItsOwn) {
  PetBase* cat = Pet("浅蓝猫咪", 0);
  PetBase* crab = Pet("水晶蟹", 1);
  ASSERT_TRUE(cat && crab);
  for (const char* id : {"浅蓝猫咪技能", "水晶蟹技能"}) {
    std::shared_ptr<SkillData> skill;
    ASSERT_TRUE(GameEntry::Skill()->TryGetSkillData(std::string_view(id), skill)) << id;
    hero->OnGet(skill->Clone(), true);
  }
  for (int r = 1; r <= 4; ++r) {
    hero->CurRounds = r;
    hero->_queueActions.clear();
    hero->DoExecute(L::宠物回合时, MakeEventArgs(cat));
    // The queue is not cleared between the two pets, so the sizes add up: 1 after the cat and 2
    // after the crab in an odd round, 0 and 0 in an even one. If the cat's phase also set off the
    // crab's skill, the first count would already be 2.
    const std::size_t afterCat = hero->_queueActions.size();
    hero->DoExecute(L::宠物回合时, MakeEventArgs(crab));
    // The shipped rows attack every second round.
    const std::size_t want = r % 2 == 1 ? 1 : 0;
    EXPECT_EQ(afterCat, want) << "round " << r;
    EXPECT_EQ(hero->_queueActions.size(), 2 * want) << "round " << r;
  }
}

TEST_F(CompanionFixture, AQueuedPetAttackRunsThePetsOwnAttack) {
  PetBase* cat = Pet("浅蓝猫咪", 0);
  ASSERT_NE(cat, nullptr);
  auto effect = BindAffix("浅蓝猫咪技能", hero, L::宠物回合时);
  ASSERT_EQ(Fire(*effect, MakeEventArgs(cat)).size(), 1u);
  // Firing only queues the attack; this call sets the hero working through the queue. The loop
  // allows 600 frames, which is 10 seconds, and stops at the first HP loss without waiting for the
  // rest of the attack.
  hero->EnsureDraining();
  for (int i = 0; i < 600 && Lost(*monsters[0]) == 0; ++i) StepFrame();
  EXPECT_GT(Lost(*monsters[0]), 0) << "the pet struck the target";
}

// ---- The first ultimates: each artifact attacks through its own

TEST_F(CompanionFixture, EachFirstUltimateQueuesTheAttackOfItsOwnArtifactOnly) {
  const std::pair<const char*, ArtifactID> ultimates[] = {{"破魔刀奥义1", ArtifactID::破魔刀},
                                                          {"破晓之剑奥义1", ArtifactID::破晓之剑},
                                                          {"巨神之握奥义1", ArtifactID::巨神之握},
                                                          {"雷霆裁决奥义1", ArtifactID::雷霆裁决}};
  // All four artifacts exist before an ultimate is fired, so each ultimate hears its own artifact
  // and the three others: 16 firings, of which 4 queue one attack.
  std::vector<ArtifactBase*> artifacts;
  for (const auto& [affix, id] : ultimates) {
    ArtifactBase* a = CreateArtifactInBattle(Record(id, 0, 0), *hero);
    ASSERT_NE(a, nullptr) << IdName(id);
    artifacts.push_back(a);
  }
  for (const auto& [affix, id] : ultimates) {
    auto effect = BindAffix(affix, hero, L::神器攻击时);
    for (ArtifactBase* a : artifacts)
      EXPECT_EQ(Fire(*effect, MakeEventArgs(a)).size(), a->ID == id ? 1u : 0u) << affix << " hears " << IdName(a->ID);
  }
}

// ---- The skills' counts carry across fights

struct CountCase {
  std::string name;
  const char* affix;
  L moment;
  ArtifactID artifact;
  int stars;
  // Triggers needed for one super attack. The test sends three times as many, so 4 means 12
  // triggers with supers at 4, 8 and 12.
  int every;
  const char* routine;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class ArtifactCountTest : public CompanionFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ArtifactCountTest, EveryNthTriggerCountedAcrossFightsBringsTheSuperAttackFirstInTheQueue) {
  const CountCase& c = GetParam();
  Record(c.artifact, c.stars, 0);
  // Bound once for the whole loop: clearing the queue and setting the round back must leave its
  // count alone.
  auto effect = BindAffix(c.affix, hero, c.moment);
  std::vector<int> supers;
  for (int n = 1; n <= 3 * c.every; ++n) {
    // A new fight every second trigger: rounds and the queue start over.
    if (n % 2 == 1) hero->CurRounds = 1;
    hero->_queueActions.clear();
    // A marker is already waiting when the trigger fires, so the order can be read: a size of 1 is
    // the marker alone, and with 2 the super attack has to be at the front.
    hero->AddAction(Earlier().Named("Earlier"));
    effect->DoExecute({});
    if (hero->_queueActions.size() == 1) continue;
    ASSERT_EQ(hero->_queueActions.size(), 2u) << "trigger " << n;
    EXPECT_EQ(hero->_queueActions.front().name(), c.routine);
    supers.push_back(n);
  }
  EXPECT_EQ(supers, (std::vector<int>{c.every, 2 * c.every, 3 * c.every}));
}

INSTANTIATE_TEST_SUITE_P(Counts, ArtifactCountTest,
                         ::testing::Values(CountCase{"dawn sword 4 stars: every 4th wave", "破晓之剑技能",
                                                     L::触发剑气时, ArtifactID::破晓之剑, 4, 4, "SuperSword"},
                                           CountCase{"dawn sword 5 stars: every 3rd wave", "破晓之剑技能",
                                                     L::触发剑气时, ArtifactID::破晓之剑, 5, 3, "SuperSword"},
                                           CountCase{"thunder 4 stars: every 6th lightning", "雷霆裁决技能",
                                                     L::触发闪电时, ArtifactID::雷霆裁决, 4, 6, "SuperLightning"},
                                           CountCase{"thunder 5 stars: every 5th lightning", "雷霆裁决技能",
                                                     L::触发闪电时, ArtifactID::雷霆裁决, 5, 5, "SuperLightning"}),
                         testsupport::NameField{});

// ---- The super attacks' strength by stars

enum class Kind { Sword, Knife, Lightning };

struct SuperCase {
  std::string name;
  const char* affix;
  L moment;
  ArtifactID artifact;
  int stars;
  Kind kind;
  float factor;   // of a plain hit of its kind
  float hpShare;  // of the target's maximum HP, added (at most ten attacks)
};

void PrintTo(const SuperCase& c, std::ostream* os) { *os << c.name; }

class SuperAttackTest : public CompanionFixture, public ::testing::WithParamInterface<SuperCase> {};

TEST_P(SuperAttackTest, StrikesTheTargetByItsFactor) {
  const SuperCase& c = GetParam();
  hero->CurTargets = {monsters[0]};
  Record(c.artifact, c.stars, 0);
  auto effect = BindAffix(c.affix, hero, c.moment);
  std::vector<std::string> queued;
  // Fires until something is queued. Eight tries cover the slowest case, the grip at 4 stars with
  // its 8th knife; the others need 3 to 6.
  for (int i = 0; i < 8 && queued.empty(); ++i) queued = Fire(*effect);
  ASSERT_FALSE(queued.empty());
  CharacterBase& t = *monsters[0];
  float expected = 0;
  DMGData hit;
  switch (c.kind) {
    // The factor is applied to the hero's raw hit before the target's Take step, so whatever that
    // step takes off is worked out on the scaled hit.
    case Kind::Sword:
      hit = hero->DMGCalculator.GetSwordDMG(*hero, t);
      hit.DMG *= c.factor;
      expected = t.DMGCalculator.TakeSwordDMG(hit);
      break;
    case Kind::Knife:
      hit = hero->DMGCalculator.GetKnifeDMG(*hero, t);
      // The HP share is added after the factor and so is not multiplied by it: with a MaxHp of
      // 100000 it is 1000 at 0.01 and 1500 at 0.015, unless ten times the hero's attack is less.
      hit.DMG = hit.DMG * c.factor + std::min(t.HpComponent->MaxHp * c.hpShare, hero->CurAtk() * 10);
      expected = t.DMGCalculator.TakeKnifeDMG(hit);
      break;
    case Kind::Lightning:
      hit = hero->DMGCalculator.GetLightningDMG(*hero, t);
      hit.DMG *= c.factor;
      expected = t.DMGCalculator.TakeLightningDMG(hit);
      break;
  }
  // One of the queued attacks, run to its end.
  engine::Routine super = std::move(hero->_queueActions.front());
  // The grip may have queued up to three knives; just the one moved out is run, so the loss is
  // that of a single attack. The move has to come before the clear, which destroys what is still
  // in the queue.
  hero->_queueActions.clear();
  bool done = false;
  engine::StartRoutine(hero, RunTo(std::move(super), done));
  for (int i = 0; i < 600 && !done; ++i) StepFrame();
  ASSERT_TRUE(done);
  // Near 100000 neighbouring floats lie about 0.0078 apart, so the subtraction in Lost can be off
  // by that much with the right damage. The fixed 0.01 covers this, the relative part the rounding
  // of larger hits.
  EXPECT_NEAR(Lost(t), expected, expected * 1e-5f + 0.01f) << "HP is kept in float";
}

INSTANTIATE_TEST_SUITE_P(
    Stars, SuperAttackTest,
    ::testing::Values(SuperCase{"dawn sword 4 stars: five sword waves", "破晓之剑技能", L::触发剑气时,
                                ArtifactID::破晓之剑, 4, Kind::Sword, 5, 0},
                      SuperCase{"dawn sword 5 stars: seven and a half", "破晓之剑技能", L::触发剑气时,
                                ArtifactID::破晓之剑, 5, Kind::Sword, 7.5f, 0},
                      SuperCase{"grip 4 stars: two knives and a hundredth of the HP", "巨神之握技能", L::触发飞刀时,
                                ArtifactID::巨神之握, 4, Kind::Knife, 2, 0.01f},
                      SuperCase{"grip 5 stars: three knives and 1.5 percent of the HP", "巨神之握技能", L::触发飞刀时,
                                ArtifactID::巨神之握, 5, Kind::Knife, 3, 0.015f},
                      SuperCase{"thunder 4 stars: one lightning", "雷霆裁决技能", L::触发闪电时, ArtifactID::雷霆裁决,
                                4, Kind::Lightning, 1, 0},
                      SuperCase{"thunder 5 stars: one and a half", "雷霆裁决技能", L::触发闪电时, ArtifactID::雷霆裁决,
                                5, Kind::Lightning, 1.5f, 0}),
    testsupport::NameField{});

// ---- The grip's volleys

struct GripCase {
  std::string name;
  int stars;
  int every;
};

void PrintTo(const GripCase& c, std::ostream* os) { *os << c.name; }

class GripTest : public CompanionFixture, public ::testing::WithParamInterface<GripCase> {};

TEST_P(GripTest, AtMostThreeVolleysARoundAndTheSpentRoundsKnivesDoNotCount) {
  const GripCase& c = GetParam();
  Record(ArtifactID::巨神之握, c.stars, 0);
  auto effect = BindAffix("巨神之握技能", hero, L::触发飞刀时);
  // Sends that many knives through the effect in one round and returns the knives at which a
  // volley was queued. The effect is not bound anew between calls, so the second call begins with
  // whatever count and budget the first left.
  auto volleysOf = [&](int round, int knives) {
    hero->CurRounds = round;
    std::vector<int> at;
    for (int k = 1; k <= knives; ++k) {
      const std::vector<std::string> queued = Fire(*effect);
      if (queued.empty()) continue;
      at.push_back(k);
      EXPECT_GE(queued.size(), 1u);
      EXPECT_LE(queued.size(), 3u) << "one to three super knives";
      for (const std::string& n : queued) EXPECT_EQ(n, "SuperKnife");
    }
    return at;
  };
  // With 8 this sends 33 knives: volleys at 8, 16 and 24, none at 32. The nine knives after the
  // third volley prepare the next call: had they been counted, one would be left over beyond a
  // full eight, and round 2 would bring its volley before the 8th knife.
  EXPECT_EQ(volleysOf(1, 4 * c.every + 1), (std::vector<int>{c.every, 2 * c.every, 3 * c.every}));
  // The next round has a new budget and starts counting from nothing.
  EXPECT_EQ(volleysOf(2, c.every), (std::vector<int>{c.every}));
}

INSTANTIATE_TEST_SUITE_P(Stars, GripTest,
                         ::testing::Values(GripCase{"4 stars: every 8th knife", 4, 8},
                                           GripCase{"5 stars: every 6th knife, the 19th starts no fourth", 5, 6}),
                         testsupport::NameField{});

TEST_F(CompanionFixture, TheGripsKnivesGoToTheFrontOfTheQueue) {
  Record(ArtifactID::巨神之握, 5, 0);
  auto effect = BindAffix("巨神之握技能", hero, L::触发飞刀时);
  hero->_queueActions.clear();
  hero->AddAction(Earlier().Named("Earlier"));
  // DoExecute is called directly because Fire would clear the marker. At 5 stars the sixth knife
  // brings the first volley of one to three knives, so the queue holds at least 2 and the marker
  // must be last.
  for (int k = 0; k < 6; ++k) effect->DoExecute({});
  ASSERT_GE(hero->_queueActions.size(), 2u);
  EXPECT_EQ(hero->_queueActions.back().name(), "Earlier");
}

// ---- The ultimates' buffs by awakening

TEST_F(CompanionFixture, TheDawnSwordsThirdUltimateGivesAtMostTwoStacksARoundFromAwakeningFour) {
  Record(ArtifactID::破晓之剑, 0, 3);
  // Used on both sides of the change from awakening 3 to 4 without binding again, so the effect
  // has to read the record when it fires, not when it is bound.
  auto effect = BindAffix("破晓之剑奥义3", hero, L::连击时);
  DMGData hit;
  for (int i = 0; i < 5; ++i) effect->DoExecute(MakeEventArgs(&hit));
  EXPECT_EQ(Stacks(*hero, B::破晓之剑), 0) << "awakening 3";

  Record(ArtifactID::破晓之剑, 0, 4);
  // Three scripted draws serve five triggers: the third gives the second stack, and the last two
  // triggers must add nothing.
  NextDraws({79, 80, 0});
  for (int i = 0; i < 5; ++i) effect->DoExecute(MakeEventArgs(&hit));
  EXPECT_EQ(Stacks(*hero, B::破晓之剑), 2) << "79 gives, 80 does not, 0 gives, then the round is spent";
  // The budget starts again with the new round number while the stacks stay: 2 from round 1 and
  // this one make 3.
  hero->CurRounds = 2;
  NextDraws({0});
  effect->DoExecute(MakeEventArgs(&hit));
  EXPECT_EQ(Stacks(*hero, B::破晓之剑), 3) << "a new round";
}

struct FifthCase {
  std::string name;
  int awakening;
  int stacks;
  bool queued;
};

void PrintTo(const FifthCase& c, std::ostream* os) { *os << c.name; }

class DawnFifthTest : public CompanionFixture, public ::testing::WithParamInterface<FifthCase> {};

TEST_P(DawnFifthTest, RoundStartBringsASuperSwordOnlyFromAwakeningTenWithMoreThanNineStacks) {
  const FifthCase& c = GetParam();
  Record(ArtifactID::破晓之剑, 0, c.awakening);
  for (int i = 0; i < c.stacks; ++i) hero->AddPoXiaoZhiJianBuff();
  auto effect = BindAffix("破晓之剑奥义5", hero, L::回合开始时);
  const std::vector<std::string> queued = Fire(*effect);
  EXPECT_EQ(queued, c.queued ? std::vector<std::string>{"SuperSword"} : std::vector<std::string>{});
}

// Each refused case sits one below a single limit with the other one met: 9 stacks at awakening
// 10, then awakening 9 with 10 stacks.
INSTANTIATE_TEST_SUITE_P(Awakening, DawnFifthTest,
                         ::testing::Values(FifthCase{"awakening 10, 10 stacks", 10, 10, true},
                                           FifthCase{"awakening 10, 9 stacks", 10, 9, false},
                                           FifthCase{"awakening 9, 10 stacks", 9, 10, false}),
                         testsupport::NameField{});

TEST_F(CompanionFixture, TheThunderThirdUltimateChargesEveryFifthLightningFromAwakeningFour) {
  Record(ArtifactID::雷霆裁决, 0, 3);
  auto early = BindAffix("雷霆裁决奥义3", hero, L::触发闪电时);
  for (int i = 0; i < 10; ++i) early->DoExecute({});
  EXPECT_EQ(Stacks(*hero, B::雷霆裁决充能), 0);

  Record(ArtifactID::雷霆裁决, 0, 4);
  // A fresh effect starts its own count, so the ten triggers above cannot shift the charges.
  // Comparing the stacks before and after each trigger shows which one gave a charge.
  auto effect = BindAffix("雷霆裁决奥义3", hero, L::触发闪电时);
  std::vector<int> charges;
  for (int i = 1; i <= 11; ++i) {
    const int before = Stacks(*hero, B::雷霆裁决充能);
    effect->DoExecute({});
    if (Stacks(*hero, B::雷霆裁决充能) > before) charges.push_back(i);
  }
  EXPECT_EQ(charges, (std::vector<int>{5, 10}));
}

// ---- The demon blade's account bonus

TEST_F(CompanionFixture, TheDemonBladeAddsExactlyFiveGlobalAttackWhileMainAndTakesItBackAfter) {
  PlayerDataManager& player = *GameEntry::PlayerData();
  ArtifactData& blade = *GameEntry::Data()->GetArtifactData(ArtifactID::破魔刀);
  ArtifactData& sword = *GameEntry::Data()->GetArtifactData(ArtifactID::破晓之剑);
  blade.SetIsGet(true);
  sword.SetIsGet(true);
  const float start = player.GetAttributeDataRealData(A::全局攻击力百分比);

  ASSERT_TRUE(player.SetMainArtifact(&blade));
  EXPECT_FLOAT_EQ(player.GetAttributeDataRealData(A::全局攻击力百分比), start + 5);
  ASSERT_TRUE(player.SetMainArtifact(&blade));
  EXPECT_FLOAT_EQ(player.GetAttributeDataRealData(A::全局攻击力百分比), start + 5) << "made main twice, counted once";
  ASSERT_TRUE(player.SetMainArtifact(&sword));
  // EXPECT_EQ is exact where EXPECT_FLOAT_EQ allows a few units in the last place: adding 5 and
  // taking it back must leave no rounding remainder that repeated swaps could pile up.
  EXPECT_EQ(player.GetAttributeDataRealData(A::全局攻击力百分比), start) << "exactly as it was";
  ASSERT_TRUE(player.SetMainArtifact(&blade));
  // The second way to lose the bonus, with no other artifact taking the place. The blade is made
  // main again just before, so that there is something to take back.
  player.UnloadMainArtifact();
  EXPECT_EQ(player.GetAttributeDataRealData(A::全局攻击力百分比), start);
}

}  // namespace
}  // namespace battletest
