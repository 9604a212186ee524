// The traveler techniques on the rig, run to their end on a hero with its
// "exskill": the force slash's three parts and its cap by level and force
// stacks, the war cry's factor and buff, every living enemy struck one frame
// apart with one shared record, and the after-skill moment fired even when
// nobody is left to strike.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "battle/sim/buff_data.h"
#include "battle/sim/hp_bar_base.h"
#include "battle_fixture.h"
#include "battle_test_helpers.h"
#include "data/managers/skill_manager.h"
#include "engine/core/random.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using A = AttributeID;
using B = BattleBuffID;

// Every chance stat here is pinned at zero, so a random crit, dodge or combo cannot move a hit
// away from the figure the tests work out beforehand.
const std::vector<std::pair<A, float>> kSteadyTechniqueStats = {
    {A::暴击率, 0}, {A::普攻暴击率, 0}, {A::武器暴击率, 0}, {A::技能暴击率, 0}, {A::闪避率, 0},
    {A::连击率, 0}, {A::反击率, 0},     {A::免控率, 0},     {A::斗魂伤害, 0},   {A::汲取生命概率, 0}};

class TechniqueFixture : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // A fixed seed makes whatever is still drawn at random repeat from run to run.
    engine::Random::Seed(3);
    hero = SpawnHero({.hp = 50000, .atk = 1000, .def = 10, .stats = kSteadyTechniqueStats});
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->SpAnim, nullptr) << "the technique needs the figure's exskill";
    for (MonsterBase*& m : monsters) {
      // Full HP far above the hits expected keeps both enemies alive through a technique, so the
      // loss of HP can be read as the damage taken.
      m = SpawnMonster("UIMonster_LaoHu", {.hp = 100000, .atk = 1, .def = 100, .stats = kSteadyTechniqueStats});
      ASSERT_NE(m, nullptr);
      EnterFight(*m);
      m->Target = hero;
    }
    EnterFight(*hero);
    hero->PlayAnim(hero->idleAnimName, true);
    hero->Target = monsters[0];
    hero->CurTargets = {monsters[0], monsters[1]};
    hero->CurRounds = 1;
  }

  // Runs the technique as the hero's queue would, to its end.
  void Run(engine::Routine technique) {
    bool done = false;
    engine::StartRoutine(hero, RunTo(std::move(technique), done));
    // The bound of 1200 frames turns a technique that never finishes into a failure instead of a
    // hang.
    for (int i = 0; i < 1200 && !done; ++i) StepFrame();
    ASSERT_TRUE(done) << "the technique never ended";
  }

  // Steps frames until the first enemy has been struck; false if never.
  bool UntilStruck(engine::Routine technique) {
    // The assertion on the result is left to the caller, because gtest's ASSERT macros only work
    // in functions that return void.
    engine::StartRoutine(hero, std::move(technique));
    for (int i = 0; i < 600; ++i) {
      // The check comes before the step, so the function returns on the very frame of the first
      // strike. One extra frame would already let the second enemy be struck.
      if (Lost(*monsters[0]) > 0) return true;
      StepFrame();
    }
    return false;
  }

  // The hero receives a clone, so what happens to its skill in the fight is kept apart from the
  // record the skill manager handed out.
  void GiveSkill(const char* id) {
    std::shared_ptr<SkillData> skill;
    ASSERT_TRUE(GameEntry::Skill()->TryGetSkillData(std::string_view(id), skill)) << id;
    hero->OnGet(skill->Clone(), true);
  }

  static float Lost(const CharacterBase& c) { return c.HpComponent->MaxHp - c.HpComponent->CurHp; }
  // A buff that is not held counts as zero stacks, so tests can compare counts without first
  // asking whether the buff exists.
  static int Stacks(const CharacterBase& c, B id) {
    BuffData* data = nullptr;
    return c.TryGetBuffData(id, data) ? data->Count : 0;
  }

  PlayerInBattle* hero = nullptr;
  MonsterBase* monsters[2] = {nullptr, nullptr};
};

// ---- The force slash's figures

struct SlashCase {
  std::string name;
  int lv;
  int force;       // 原力 stacks held
  float targetHp;  // the target's maximum HP
  // This is the part before the target's intake; the test adds it to the other parts and passes
  // the sum through TakeCounterDMG.
  float hpPart;    // the HP part expected
};

// gtest finds this by argument lookup and prints the case's name in failure messages instead of
// its raw bytes.
void PrintTo(const SlashCase& c, std::ostream* os) { *os << c.name; }

class ForceSlashTest : public TechniqueFixture, public ::testing::WithParamInterface<SlashCase> {};

TEST_P(ForceSlashTest, StrikesWithTheHpPartPlusTheGrownCounterAndSpearParts) {
  const SlashCase& c = GetParam();
  hero->CurTargets = {monsters[0]};
  // Maximum and current HP are set to the same value, so Lost starts at zero and the HP part is
  // worked out from the case's own figure.
  monsters[0]->HpComponent->Init(c.targetHp, c.targetHp, 0, 0, true, monsters[0]);
  // With no force the buff is not added at all, rather than added with a count of zero.
  if (c.force > 0) hero->AddStateBuff(B::原力, c.force);
  // Each stack adds a fifth: three stacks give 1 + 0.2 x 3 = 1.6.
  const float grow = 1 + 0.2f * static_cast<float>(c.force);
  const float spear = hero->DMGCalculator.GetSpearDMG(*hero, *monsters[0]).DMG * grow;
  DMGData counter = hero->DMGCalculator.GetCounterDMG(*hero, *monsters[0]);
  // Only the counter and spear parts grow with the stacks, and spear was already grown above. At
  // level 1 with three stacks the sum is 30000 + 1.6 x counter + 1.6 x spear.
  counter.DMG = c.hpPart + counter.DMG * grow + spear;
  const float expected = monsters[0]->DMGCalculator.TakeCounterDMG(counter);

  Run(hero->DoYuanLiZhanAttack(c.lv));

  // The tolerance is relative, since HP in the tens of thousands held in floats loses the last
  // digits of a subtraction.
  EXPECT_NEAR(Lost(*monsters[0]), expected, expected * 1e-5f);
  EXPECT_FLOAT_EQ(hero->_character->localPosition().x, 0) << "back in its place";
  EXPECT_EQ(hero->CurAnimName(), hero->idleAnimName);
}

// The cap rises with the level: at level 2 it is 1,000 x 30 x 2 = 60,000, still below 150,000. One
// stack on 40,000 HP gives 40,000 x 1 x 0.5 = 20,000, which the level 1 cap of 30,000 leaves
// alone.
INSTANTIATE_TEST_SUITE_P(Figures, ForceSlashTest,
                         ::testing::Values(
                             // 100,000 x 3 x 0.5 = 150,000, capped at 1,000 x 30 x 1.
                             SlashCase{"level 1, three stacks, 100000 HP: capped at 30000", 1, 3, 100000, 30000},
                             SlashCase{"level 2, three stacks, 100000 HP: capped at 60000", 2, 3, 100000, 60000},
                             SlashCase{"level 1, one stack, 40000 HP: 20000 under the cap", 1, 1, 40000, 20000},
                             SlashCase{"no stack: no HP part, plain counter and spear", 1, 0, 100000, 0}),
                         testsupport::NameField{});

// ---- The war cry's figures

struct CryCase {
  std::string name;
  int lv;
  float times;
  float buff;
};

void PrintTo(const CryCase& c, std::ostream* os) { *os << c.name; }

class WarCryTest : public TechniqueFixture, public ::testing::WithParamInterface<CryCase> {};

TEST_P(WarCryTest, StrikesWithTheSoulHitTimesSixPerLevelThenRaisesSoulDamage) {
  const CryCase& c = GetParam();
  hero->CurTargets = {monsters[0]};
  // The hit is taken before the run, while soul damage is still unraised, so the expected strike
  // holds nothing of the buff that the cry grants afterwards.
  DMGData hit = hero->DMGCalculator.GetSpartaAttackDMG(*hero, *monsters[0]);
  // The factor is applied before the intake, so the target's defence works on the enlarged hit.
  hit.DMG *= c.times;
  const float expected = monsters[0]->DMGCalculator.TakeBasicAttackDMG(hit);
  const float soul = hero->GetCurAttributeValue(A::斗魂伤害);

  Run(hero->DoShiBaDaAttack(c.lv));

  EXPECT_NEAR(Lost(*monsters[0]), expected, expected * 1e-5f);
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::斗魂伤害), soul + c.buff);
  EXPECT_EQ(Stacks(*hero, B::斯巴达战吼), 1);
}

INSTANTIATE_TEST_SUITE_P(Figures, WarCryTest,
                         ::testing::Values(CryCase{"level 1: hit x6, soul damage +30", 1, 6, 30},
                                           CryCase{"level 2: hit x12, soul damage +60", 2, 12, 60}),
                         testsupport::NameField{});

// ---- Every living enemy, a frame apart, one record

TEST_F(TechniqueFixture, BothEnemiesAreStruckOneFrameApartByOneRecordThatEachIntakeRewrites) {
  // No force is held here, so the HP part is zero and the growth is 1, which leaves the plain sum
  // of counter and spear.
  DMGData counter = hero->DMGCalculator.GetCounterDMG(*hero, *monsters[0]);
  counter.DMG += hero->DMGCalculator.GetSpearDMG(*hero, *monsters[0]).DMG;
  const float first = monsters[0]->DMGCalculator.TakeCounterDMG(counter);
  // The intake writes its result back into the shared record, so the second enemy's damage starts
  // from what the first one took and not from the full hit.
  counter.DMG = first;
  const float second = monsters[1]->DMGCalculator.TakeCounterDMG(counter);

  ASSERT_TRUE(UntilStruck(hero->DoYuanLiZhanAttack(1)));
  EXPECT_NEAR(Lost(*monsters[0]), first, first * 1e-5f);
  EXPECT_FLOAT_EQ(Lost(*monsters[1]), 0);
  StepFrame();
  EXPECT_NEAR(Lost(*monsters[1]), second, second * 1e-5f) << "the record as the first intake left it";
}

TEST_F(TechniqueFixture, TwoTechniquesQueuedAtOneRoundEndBothRunAndTheQueueDrains) {
  hero->AddAction(hero->DoShiBaDaAttack(1));
  hero->AddAction(hero->DoYuanLiZhanAttack(1));
  hero->EnsureDraining();
  // The loop watches the queue's own routine, so it ends once both techniques are through, or
  // after 1200 frames if the drain hangs.
  for (int i = 0; i < 1200 && hero->_curAction.IsRunning(); ++i) StepFrame();
  EXPECT_FALSE(hero->_curAction.IsRunning()) << "the drain is stuck";
  EXPECT_TRUE(hero->_queueActions.empty());
  EXPECT_EQ(Stacks(*hero, B::斯巴达战吼), 1) << "the war cry ran";
  EXPECT_FLOAT_EQ(hero->_character->localPosition().x, 0) << "back in its place";
}

TEST_F(TechniqueFixture, TheDeadAreSkipped) {
  // Only the flag is set and the HP stays full, so it must be the flag that makes the technique
  // pass this enemy by.
  monsters[0]->IsDead = true;
  const float before = Lost(*monsters[0]);
  Run(hero->DoShiBaDaAttack(1));
  EXPECT_FLOAT_EQ(Lost(*monsters[0]), before);
  // The hero's Target is still the dead enemy, yet the living one in CurTargets is struck.
  EXPECT_GT(Lost(*monsters[1]), 0);
}

// ---- The after-skill moment

TEST_F(TechniqueFixture, TheAfterSkillMomentFiresOnceWithTheHitEvenWhenNobodyIsLeft) {
  GiveSkill("原力裁决1");
  // Gaining the skill adds no stack by itself, so from here on the stack count equals the number
  // of firings.
  ASSERT_EQ(Stacks(*hero, B::原力), 0);
  Run(hero->DoShiBaDaAttack(1));
  EXPECT_EQ(Stacks(*hero, B::原力), 1) << "one firing of 33 after both enemies";

  for (MonsterBase* m : monsters) m->IsDead = true;
  Run(hero->DoYuanLiZhanAttack(1));
  // The slash reads the stacks without spending them: the one held plus the one gained makes two.
  EXPECT_EQ(Stacks(*hero, B::原力), 2);
}

TEST_F(TechniqueFixture, WithoutATargetNobodyIsStruckByAnEmptyHitAndTheMomentStillFires) {
  GiveSkill("原力裁决1");
  // CurTargets still lists two living enemies, so the missing Target alone is what leaves them
  // unharmed.
  hero->Target = nullptr;
  const float before[] = {Lost(*monsters[0]), Lost(*monsters[1])};
  Run(hero->DoYuanLiZhanAttack(2));
  EXPECT_FLOAT_EQ(Lost(*monsters[0]), before[0]);
  EXPECT_FLOAT_EQ(Lost(*monsters[1]), before[1]);
  EXPECT_EQ(Stacks(*hero, B::原力), 1);
}

TEST_F(TechniqueFixture, TheWarCryBringsOutIronBloodThroughTheAfterSkillMoment) {
  GiveSkill("铁血觉醒1");
  Run(hero->DoShiBaDaAttack(1));
  EXPECT_EQ(Stacks(*hero, B::铁血觉醒), 1);
  EXPECT_EQ(Stacks(*hero, B::斯巴达战吼), 1);
}

}  // namespace
}  // namespace battletest
