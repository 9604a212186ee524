// Damage formulas over hand-made sheets: every outgoing and incoming kind,
// the crit rules, damage over time, and the clamp that keeps hits from
// healing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/formulas/dmg_calculator.h"
#include "engine/core/random.h"

namespace {

using Ostrel::AttributeData;
using Ostrel::AttributeID;
using Ostrel::DMGCalculator;
using Ostrel::DMGColor;
using Ostrel::DMGData;
using Ostrel::DMGFighter;
using Ostrel::DMGType;
using A = AttributeID;

struct Fighter : DMGFighter {
  float atk = 0, def = 0, ignore = 0;
  Fighter(float a, float d, float i = 0) : atk(a), def(d), ignore(i) {}
  float CurAtk() const override { return atk; }
  float CurDef() const override { return def; }
  float CritIgnoreValue() const override { return ignore; }
};

// A fight sheet with every stat at 0 except those given.
std::vector<AttributeData> Sheet(const std::map<AttributeID, float>& values = {}) {
  // One row is pushed for each id from 1 to IdCount, in ascending order, so the sheet has a row
  // even for stats the caller left out. An id outside that range in the map would be dropped
  // without any error.
  std::vector<AttributeData> rows;
  for (int i = 1; i <= Ostrel::IdCount<AttributeID>(); ++i) {
    const auto id = static_cast<AttributeID>(i);
    auto it = values.find(id);
    rows.push_back(AttributeData::FreeStanding(id, it == values.end() ? 0.f : it->second));
  }
  return rows;
}

using Hit = std::function<DMGData(DMGCalculator&, Fighter&, const Fighter&)>;

// One row of the outgoing table. It names the stats that may affect a kind, and the tests also try
// the stats that are not named, so a missing entry fails just as a surplus one does.
struct OutKind {
  const char* name;
  Hit hit;
  DMGType type;
  DMGColor color;
  // Multiplier on the raw hit before any stat applies: 0.4 on a raw hit of 500 gives 200.
  float factor;
  // A listed stat at value X multiplies the hit by 1 + X/100, so 100 doubles it.
  std::vector<AttributeID> up;
  // These stats are summed into one chance, from which the target's crit ignore is taken before
  // the roll.
  std::vector<AttributeID> critChance;
  // A critical hit is multiplied by 2 plus the listed stats over 100, so 50 in one of them gives
  // 2.5 instead of 2.
  std::vector<AttributeID> critDamage;
};

// The member pointer is a template argument, so the lambda captures nothing and each calculator
// method gets its own wrapper with the common Hit signature.
template <auto M>
Hit Plain() {
  return [](DMGCalculator& c, Fighter& k, const Fighter& t) { return (c.*M)(k, t); };
}
// Serves methods with a third crit argument. The value is captured by copy because the parameter
// is gone by the time the stored lambda runs.
template <auto M>
Hit WithTempCrit(float tempCrit) {
  return [tempCrit](DMGCalculator& c, Fighter& k, const Fighter& t) { return (c.*M)(k, t, tempCrit); };
}

// The table is built on the first call and lives until the program ends, so references to its rows
// stay valid. The order of ids inside a row has no effect, since the tests only ask whether an id
// is present.
const std::vector<OutKind>& OutKinds() {
  static const std::vector<OutKind> kinds = {
      {"basic",
       Plain<&DMGCalculator::GetBasicAttackDMG>(),
       DMGType::BasicAtk,
       DMGColor::Physics,
       1,
       {A::普攻伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::普攻暴击率, A::武器暴击率},
       {A::暴击伤害, A::普攻暴击伤害}},
      {"combo",
       Plain<&DMGCalculator::GetComboDMG>(),
       DMGType::BasicAtk,
       DMGColor::Physics,
       1,
       {A::连击伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::普攻暴击率},
       {A::暴击伤害, A::普攻暴击伤害}},
      {"counter",
       Plain<&DMGCalculator::GetCounterDMG>(),
       DMGType::BasicAtk,
       DMGColor::Physics,
       1,
       {A::反击伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::普攻暴击率},
       {A::暴击伤害, A::普攻暴击伤害}},
      {"sparta",
       Plain<&DMGCalculator::GetSpartaAttackDMG>(),
       DMGType::BasicAtk,
       DMGColor::Physics,
       1,
       {A::斗魂伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::普攻暴击率, A::武器暴击率},
       {A::暴击伤害, A::普攻暴击伤害}},
      {"rage",
       Plain<&DMGCalculator::GetRageSkillDMG>(),
       DMGType::Skill,
       DMGColor::Physics,
       1.2f,
       {A::怒气技伤害, A::增伤, A::技能伤害, A::全局伤害},
       {A::暴击率, A::技能暴击率, A::武器暴击率},
       {A::暴击伤害, A::技能暴击伤害}},
      {"lightning",
       Plain<&DMGCalculator::GetLightningDMG>(),
       DMGType::Skill,
       DMGColor::Lightning,
       0.4f,
       {A::技能伤害, A::电系伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::技能暴击率},
       {A::暴击伤害, A::技能暴击伤害}},
      {"thunderstorm",
       Plain<&DMGCalculator::GetThunderstormDMG>(),
       DMGType::Skill,
       DMGColor::Lightning,
       0.2f,
       {A::技能伤害, A::电系伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::技能暴击率},
       {A::暴击伤害, A::技能暴击伤害}},
      {"sword",
       Plain<&DMGCalculator::GetSwordDMG>(),
       DMGType::Skill,
       DMGColor::Physics,
       1.1f,
       {A::技能伤害, A::剑气伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::技能暴击率},
       {A::暴击伤害, A::技能暴击伤害}},
      {"knife",
       Plain<&DMGCalculator::GetKnifeDMG>(),
       DMGType::Skill,
       DMGColor::Physics,
       0.48f,
       {A::技能伤害, A::飞刀伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::技能暴击率},
       {A::暴击伤害, A::技能暴击伤害, A::飞刀暴击伤害}},
      {"spear",
       Plain<&DMGCalculator::GetSpearDMG>(),
       DMGType::Skill,
       DMGColor::Physics,
       0.45f,
       {A::技能伤害, A::光枪伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::技能暴击率},
       {A::暴击伤害, A::技能暴击伤害}},
      {"ice",
       Plain<&DMGCalculator::GetIceDMG>(),
       DMGType::Skill,
       DMGColor::Ice,
       0.4f,
       {A::技能伤害, A::冰系伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::技能暴击率},
       {A::暴击伤害, A::技能暴击伤害}},
      {"fire wave",
       Plain<&DMGCalculator::GetFireDMG>(),
       DMGType::Skill,
       DMGColor::Fire,
       0.4f,
       {A::技能伤害, A::火系伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::技能暴击率},
       {A::暴击伤害, A::技能暴击伤害}},
      {"firecracker",
       Plain<&DMGCalculator::GetFirecrackerDMG>(),
       DMGType::Skill,
       DMGColor::Physics,
       0.6f,
       {A::技能伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::技能暴击率},
       {A::暴击伤害, A::技能暴击伤害}},
      {"pet",
       WithTempCrit<&DMGCalculator::GetPetDMG>(0),
       DMGType::Skill,
       DMGColor::Physics,
       1,
       {A::技能伤害, A::宠物伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::技能暴击率},
       {A::暴击伤害, A::技能暴击伤害}},
      {"artifact",
       WithTempCrit<&DMGCalculator::GetArtifactDMG>(0),
       DMGType::Skill,
       DMGColor::Physics,
       1,
       {A::技能伤害, A::增伤, A::全局伤害},
       {A::暴击率, A::技能暴击率},
       {A::暴击伤害, A::技能暴击伤害}},
  };
  return kinds;
}

// Every stat that raises some outgoing hit, crits one, or adds crit damage.
const std::vector<AttributeID> kUpStats = {A::普攻伤害,     A::连击伤害, A::反击伤害, A::斗魂伤害, A::怒气技伤害,
                                           A::技能伤害,     A::电系伤害, A::剑气伤害, A::飞刀伤害, A::光枪伤害,
                                           A::冰系伤害,     A::火系伤害, A::宠物伤害, A::增伤,     A::全局伤害,
                                           A::持续伤害增伤, A::毒系伤害};
// The last entry belongs to damage over time and appears in no outgoing row, so it checks that a
// tick's crit chance does not leak into ordinary hits.
const std::vector<AttributeID> kCritChanceStats = {A::暴击率, A::武器暴击率, A::普攻暴击率, A::技能暴击率,
                                                   A::持续伤害暴击率};
// Only the knife row lists the last of these, so for the other kinds it must leave the critical
// factor at 2.
const std::vector<AttributeID> kCritDamageStats = {A::暴击伤害, A::普攻暴击伤害, A::技能暴击伤害, A::飞刀暴击伤害};

// Turns a table row into a yes or no for a single stat, which the tests use to choose between the
// changed and the unchanged expected value.
bool Lists(const std::vector<AttributeID>& list, AttributeID id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

class DamageTest : public ::testing::Test {
 protected:
  // Tests that do not call SetRandom roll from the shared source, so seeding it before each test
  // makes their rolls repeatable and independent of test order.
  void SetUp() override { engine::Random::Seed(1234); }
  // raw(1000, 700) = 500
  Fighter killer{1000, 0};
  // Crit ignore stays 0 here. Tests that need a target with ignore build their own Fighter.
  Fighter target{0, 700};
};

// The hit is repeated because a single one could miss a faulty crit by luck. With a chance of 0
// even the lowest draw, 0, must not crit, as 0 > 0 is false.
TEST_F(DamageTest, EveryKindAtZeroStatsIsItsFactorOfTheRawHitAndNeverCrits) {
  for (const OutKind& k : OutKinds()) {
    SCOPED_TRACE(k.name);
    auto rows = Sheet();
    DMGCalculator calc;
    calc.Init(rows);
    for (int i = 0; i < 200; ++i) {
      DMGData d = k.hit(calc, killer, target);
      ASSERT_FLOAT_EQ(d.DMG, 500 * k.factor);
      ASSERT_FALSE(d.IsCrit);
      EXPECT_EQ(d.Type, k.type);
      EXPECT_EQ(d.Color, k.color);
      EXPECT_EQ(d.Killer, &killer);
    }
  }
}

// Runs the full grid of kinds and stats with one stat raised at a time, so a failure points to a
// single pair. A stat at 100 must double the hit if listed and leave it alone if not.
TEST_F(DamageTest, EachKindIsRaisedByItsOwnUpStatsOnly) {
  for (const OutKind& k : OutKinds()) {
    for (AttributeID stat : kUpStats) {
      SCOPED_TRACE(std::string(k.name) + " / " + std::string(Ostrel::IdName(stat)));
      auto rows = Sheet({{stat, 100}});
      DMGCalculator calc;
      calc.Init(rows);
      // For example, lightning with 电系伤害 at 100 gives 500 x 0.4 x 2 = 400, while 冰系伤害 at 100
      // leaves it at 200.
      const float expected = 500 * k.factor * (Lists(k.up, stat) ? 2.f : 1.f);
      EXPECT_FLOAT_EQ(k.hit(calc, killer, target).DMG, expected);
    }
  }
}

TEST_F(DamageTest, EachKindCritsOnItsOwnCritStatsAndAddsItsOwnCritDamage) {
  for (const OutKind& k : OutKinds()) {
    for (AttributeID chance : kCritChanceStats) {
      SCOPED_TRACE(std::string(k.name) + " / " + std::string(Ostrel::IdName(chance)));
      auto rows = Sheet({{chance, 100}});
      DMGCalculator calc;
      calc.Init(rows);
      // A chance of 100 beats even the highest draw, 99, so a listed stat crits on every hit and
      // an unlisted one on none. That makes the result certain whatever the seed.
      const bool crits = Lists(k.critChance, chance);
      for (int i = 0; i < 50; ++i) {
        DMGData d = k.hit(calc, killer, target);
        ASSERT_EQ(d.IsCrit, crits);
        ASSERT_FLOAT_EQ(d.DMG, 500 * k.factor * (crits ? 2.f : 1.f));
      }
    }
    // General crit chance on; each crit damage stat at 50 adds 0.5 only when listed.
    for (AttributeID extra : kCritDamageStats) {
      SCOPED_TRACE(std::string(k.name) + " / " + std::string(Ostrel::IdName(extra)));
      // The general chance is in every row's list, so each kind is sure to crit here and the only
      // open question is whether the extra stat counts.
      auto rows = Sheet({{A::暴击率, 100}, {extra, 50}});
      DMGCalculator calc;
      calc.Init(rows);
      DMGData d = k.hit(calc, killer, target);
      ASSERT_TRUE(d.IsCrit);
      EXPECT_FLOAT_EQ(d.DMG, 500 * k.factor * (Lists(k.critDamage, extra) ? 2.5f : 2.f));
    }
  }
}

TEST_F(DamageTest, BasicAttackOf1000OnDefence700Deals500AndNeverCrits) {
  auto rows = Sheet();
  DMGCalculator calc;
  calc.Init(rows);
  for (int i = 0; i < 1000; ++i) {
    DMGData d = calc.GetBasicAttackDMG(killer, target);
    ASSERT_FLOAT_EQ(d.DMG, 500);
    ASSERT_FALSE(d.IsCrit);
  }
}

// The crit roll is one draw r of 0..99 per hit, critical when the chance sum
// minus the target's ignore is strictly above r; a twin generator with the
// same seed predicts every roll.
TEST_F(DamageTest, CritChanceMinusCritIgnoreAgainstTheDrawStrictly) {
  // The effective column is worked out by hand as crit + weapon + basic - ignore, for example 10 +
  // 10 + 0 - 40 = -20, so the test does not repeat the calculator's sum in its own code.
  struct Case {
    float crit, weapon, basic, ignore;
    float effective;
  };
  const Case cases[] = {
      {60, 0, 0, 20, 40},   {30, 20, 10, 0, 60}, {100, 0, 0, 0, 100}, {50, 0, 0, 50, 0},
      {10, 10, 0, 40, -20}, {0, 0, 0, 0, 0},     {0, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effective);
    auto rows = Sheet({{A::暴击率, c.crit}, {A::武器暴击率, c.weapon}, {A::普攻暴击率, c.basic}});
    DMGCalculator calc;
    // Both generators are created anew for each case, so they start in the same state and a
    // mismatch in one case cannot spread to the next.
    engine::Rng rng(99), twin(99);
    calc.SetRandom(&rng);
    calc.Init(rows);
    Fighter guarded{0, 700, c.ignore};
    int crits = 0;
    for (int i = 0; i < 2000; ++i) {
      // The twin must draw exactly once per hit, also when the chance is 0 or below. One extra or
      // missing draw on either side would shift all later predictions. With an effective chance of
      // 1 only r = 0 crits.
      const int r = twin.Range(0, 100);
      DMGData d = calc.GetBasicAttackDMG(killer, guarded);
      ASSERT_EQ(d.IsCrit, c.effective > r) << "r=" << r;
      crits += d.IsCrit;
    }
    // Totals are checked only at the two ends, where they are certain. Between them the per-roll
    // comparison above already fixes each result.
    if (c.effective >= 100) {
      EXPECT_EQ(crits, 2000);
    }
    if (c.effective <= 0) {
      EXPECT_EQ(crits, 0);
    }
  }
}

// The sheet is all zeros, so the argument is the whole chance. Against an ignore of 30 a temporary
// 30 leaves 0, which cannot beat any draw, so the two negative checks do not depend on the seed.
TEST_F(DamageTest, TempCritAddsToThePetAndArtifactChance) {
  auto rows = Sheet();
  DMGCalculator calc;
  calc.Init(rows);
  Fighter guarded{0, 700, 30};
  EXPECT_TRUE(calc.GetPetDMG(killer, target, 100).IsCrit);
  EXPECT_TRUE(calc.GetArtifactDMG(killer, target, 100).IsCrit);
  EXPECT_FALSE(calc.GetPetDMG(killer, guarded, 30).IsCrit);
  EXPECT_FALSE(calc.GetArtifactDMG(killer, guarded, 30).IsCrit);
}

// Comparing generator states after the call shows both that a draw happened and that there was
// only one. A fixed cost of one draw per hit means a change in a fighter's crit chance does not
// shift the rolls of later hits.
TEST_F(DamageTest, EveryOutgoingHitDrawsOnceEvenWithoutCritChance) {
  for (const OutKind& k : OutKinds()) {
    SCOPED_TRACE(k.name);
    auto rows = Sheet();
    DMGCalculator calc;
    engine::Rng rng(7), twin(7);
    calc.SetRandom(&rng);
    calc.Init(rows);
    k.hit(calc, killer, target);
    twin.Range(0, 100);
    EXPECT_EQ(rng.GetState(), twin.GetState());
  }
  auto rows = Sheet();
  DMGCalculator calc;
  engine::Rng rng(7), twin(7);
  calc.SetRandom(&rng);
  calc.Init(rows);
  // A poison tick and a fire tick each cost one draw as well, so the twin draws twice to match.
  calc.GetPoisonDotDMG(1000, 700, 0);
  calc.GetFireDotDMG(1000, 700, 0);
  twin.Range(0, 100);
  twin.Range(0, 100);
  EXPECT_EQ(rng.GetState(), twin.GetState());
}

TEST_F(DamageTest, CalculatorDrawsFromTheSharedSourceByDefault) {
  auto rows = Sheet({{A::暴击率, 50}});
  DMGCalculator calc;
  calc.Init(rows);
  // Seeding comes after Init and directly before the first hit, so the twin lines up with the
  // shared source from the first roll on. SetRandom is deliberately not called, as the default
  // source is what is being tested.
  engine::Random::Seed(42);
  engine::Rng twin(42);
  for (int i = 0; i < 300; ++i) {
    const int r = twin.Range(0, 100);
    ASSERT_EQ(calc.GetBasicAttackDMG(killer, target).IsCrit, 50 > r);
  }
}

// Negative up-stats (or a crit damage below -200) would make a negative hit,
// that is a heal. Every kind gives 0 instead.
TEST_F(DamageTest, NoOutgoingHitGoesBelowZero) {
  // Each sheet makes a single factor negative, since two negative factors would multiply to a
  // positive hit and hide a missing clamp. The factors are 1 - 3 = -2, 1 - 1.5 = -0.5 and, for the
  // sure crit, 2 - 4 = -2.
  const std::map<AttributeID, float> sheets[] = {
      {{A::增伤, -300}},
      {{A::全局伤害, -150}},
      {{A::暴击率, 100}, {A::暴击伤害, -400}},
  };
  for (const auto& values : sheets) {
    for (const OutKind& k : OutKinds()) {
      SCOPED_TRACE(k.name);
      auto rows = Sheet(values);
      DMGCalculator calc;
      calc.Init(rows);
      EXPECT_EQ(k.hit(calc, killer, target).DMG, 0.f);
    }
  }
  auto rows = Sheet({{A::持续伤害增伤, -300}});
  DMGCalculator calc;
  calc.Init(rows);
  EXPECT_EQ(calc.GetPoisonDotDMG(1000, 700, 0).DMG, 0.f);
  EXPECT_EQ(calc.GetFireDotDMG(1000, 700, 0).DMG, 0.f);
  EXPECT_EQ(calc.GetHpDMG(-100, 0.5f, false), 0.f);
  // A defence of exactly -700 divides by zero: no hit rather than an infinite one.
  EXPECT_EQ(calc.GetBasicDMG(1000, -700), 0.f);
  Fighter broken{0, -700};
  EXPECT_EQ(calc.GetBasicAttackDMG(killer, broken).DMG, 0.f);
}

// A tick is computed from plain attack, defence and ignore numbers instead of two fighters, which
// is why the ignore value is part of the case.
struct DotCase {
  const char* name;
  bool poison;
  std::map<AttributeID, float> stats;
  float ignore;
  // Damage of a single tick, before the defender multiplies it by the stack count.
  float expected;
  bool crit;
};

// Up-stats multiply rather than add: 100 x 2 x 1.5 = 300. A critical tick has no built-in
// doubling, so crit damage 50 gives x 1.5, where an ordinary hit would get x 2.5. Only 持续伤害暴击率 can
// crit a tick, and ignore is taken from it: 100 - 100 = 0.
TEST_F(DamageTest, DamageOverTimeTicks) {
  // 0.2 x raw(1000, 700) = 100 before the up-stats.
  const DotCase cases[] = {
      {"poison plain", true, {}, 0, 100, false},
      {"fire plain", false, {}, 0, 100, false},
      {"poison element and dot up", true, {{A::毒系伤害, 100}, {A::持续伤害增伤, 50}}, 0, 300, false},
      {"fire ignores poison up", false, {{A::毒系伤害, 100}, {A::火系伤害, 50}}, 0, 150, false},
      {"critical poison tick x up(crit damage)", true, {{A::持续伤害暴击率, 100}, {A::暴击伤害, 50}}, 0, 150, true},
      {"critical fire tick", false, {{A::持续伤害暴击率, 100}, {A::暴击伤害, 20}}, 0, 120, true},
      {"general crit does not crit a tick", true, {{A::暴击率, 100}, {A::暴击伤害, 50}}, 0, 100, false},
      {"ignore cancels the tick crit", true, {{A::持续伤害暴击率, 100}, {A::暴击伤害, 50}}, 100, 100, false},
  };
  for (const DotCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto rows = Sheet(c.stats);
    DMGCalculator calc;
    calc.Init(rows);
    DMGData d = c.poison ? calc.GetPoisonDotDMG(1000, 700, c.ignore) : calc.GetFireDotDMG(1000, 700, c.ignore);
    EXPECT_FLOAT_EQ(d.DMG, c.expected);
    EXPECT_EQ(d.IsCrit, c.crit);
    // With no fighter passed in, a tick cannot name its killer, so code that reads this field must
    // expect null.
    EXPECT_EQ(d.Killer, nullptr);
    EXPECT_EQ(d.Type, DMGType::Skill);
    EXPECT_EQ(d.Color, c.poison ? DMGColor::Poison : DMGColor::Fire);
  }
}

TEST_F(DamageTest, CriticalBasicAttackWithCritDamage50IsTwoAndAHalfTimes) {
  auto rows = Sheet({{A::暴击率, 100}, {A::暴击伤害, 50}});
  DMGCalculator calc;
  calc.Init(rows);
  DMGData d = calc.GetBasicAttackDMG(killer, target);
  EXPECT_TRUE(d.IsCrit);
  EXPECT_FLOAT_EQ(d.DMG, 1250);
}

// The caller decides whether a life-based hit is critical, and such a crit uses the tick rule:
// 2000 x 0.1 x 1.5 = 300. The bare defence values fit attack x 700 / (700 + defence): 700 x 700 /
// 2800 = 175. The crit damage on the sheet leaves them unchanged.
TEST_F(DamageTest, LifeProportionalAndBareDefenceHits) {
  auto rows = Sheet({{A::暴击伤害, 50}});
  DMGCalculator calc;
  calc.Init(rows);
  EXPECT_FLOAT_EQ(calc.GetHpDMG(2000, 0.1f, false), 200);
  EXPECT_FLOAT_EQ(calc.GetHpDMG(2000, 0.1f, true), 300);
  EXPECT_FLOAT_EQ(calc.GetBasicDMG(1000, 700), 500);
  EXPECT_FLOAT_EQ(calc.GetBasicDMG(1000, 0), 1000);
  EXPECT_FLOAT_EQ(calc.GetBasicDMG(700, 2100), 175);
}

// ---- incoming ----

using Take = float (DMGCalculator::*)(const DMGData&) const;

// One row of the incoming table: the method that takes the hit and the reduction stats that may
// lower it. Combo and counter list the basic reduction next to their own.
struct InKind {
  const char* name;
  Take take;
  std::vector<AttributeID> reduces;
};

// The value of each reduction stat that halves a hit: q(X, F) = 0.5 at X = F,
// down(X) = 0.5 at X = 50.
float HalvingValue(AttributeID id) {
  // The named cases follow F / (F + X), the rest 1 - X/100. A new stat of the first form needs its
  // own case here, or it falls to 50 and the halving check fails.
  switch (id) {
    case A::普攻伤害减免: return 3;
    case A::连击伤害减免: return 1.5f;
    case A::反击伤害减免: return 1.2f;
    case A::技能伤害减免: return 5;
    default: return 50;
  }
}

// The last two entries concern ticks and are in no incoming row, so they must leave direct hits at
// full size.
const std::vector<AttributeID> kReduceStats = {A::普攻伤害减免,   A::连击伤害减免, A::反击伤害减免, A::技能伤害减免,
                                               A::怒气技伤害减免, A::减伤,         A::全局伤害减免, A::电系伤害减免,
                                               A::飞刀伤害减免,   A::剑气伤害减免, A::光枪伤害减免, A::火系伤害减免,
                                               A::冰系伤害减免,   A::宠物伤害减免, A::持续伤害减免, A::毒系伤害减免};

const std::vector<InKind>& InKinds() {
  static const std::vector<InKind> kinds = {
      {"basic", &DMGCalculator::TakeBasicAttackDMG, {A::普攻伤害减免, A::减伤, A::全局伤害减免}},
      {"combo", &DMGCalculator::TakeComboDMG, {A::连击伤害减免, A::普攻伤害减免, A::减伤, A::全局伤害减免}},
      {"counter", &DMGCalculator::TakeCounterDMG, {A::反击伤害减免, A::普攻伤害减免, A::减伤, A::全局伤害减免}},
      {"rage", &DMGCalculator::TakeRageSkillDMG, {A::技能伤害减免, A::怒气技伤害减免, A::减伤, A::全局伤害减免}},
      {"lightning", &DMGCalculator::TakeLightningDMG, {A::技能伤害减免, A::减伤, A::全局伤害减免, A::电系伤害减免}},
      {"knife", &DMGCalculator::TakeKnifeDMG, {A::技能伤害减免, A::减伤, A::全局伤害减免, A::飞刀伤害减免}},
      {"sword", &DMGCalculator::TakeSwordDMG, {A::技能伤害减免, A::减伤, A::全局伤害减免, A::剑气伤害减免}},
      {"spear", &DMGCalculator::TakeSpearDMG, {A::技能伤害减免, A::减伤, A::全局伤害减免, A::光枪伤害减免}},
      {"fire", &DMGCalculator::TakeFireDMG, {A::技能伤害减免, A::减伤, A::全局伤害减免, A::火系伤害减免}},
      {"ice", &DMGCalculator::TakeIceDMG, {A::技能伤害减免, A::减伤, A::全局伤害减免, A::冰系伤害减免}},
      {"pet", &DMGCalculator::TakePetDMG, {A::技能伤害减免, A::减伤, A::全局伤害减免, A::宠物伤害减免}},
      {"firecracker", &DMGCalculator::TakeFirecrackerDMG, {A::技能伤害减免, A::减伤, A::全局伤害减免}},
      {"artifact", &DMGCalculator::TakeArtifactDMG, {A::技能伤害减免, A::减伤, A::全局伤害减免}},
  };
  return kinds;
}

// Sets only the amount and the crit flag. That is enough because the reductions follow from which
// Take method is called: the same hit gives different results from different methods.
DMGData HitOf(float amount, bool crit = false) {
  DMGData d;
  d.DMG = amount;
  d.IsCrit = crit;
  return d;
}

TEST(IncomingDamageTest, EachKindIsHalvedByItsOwnReductionsOnly) {
  for (const InKind& k : InKinds()) {
    {
      auto rows = Sheet();
      DMGCalculator calc;
      calc.Init(rows);
      // With all stats at 0 the hit must pass through unchanged, which gives the baseline for the
      // 400 or 800 checks below.
      EXPECT_FLOAT_EQ((calc.*k.take)(HitOf(800)), 800) << k.name;
    }
    for (AttributeID stat : kReduceStats) {
      SCOPED_TRACE(std::string(k.name) + " / " + std::string(Ostrel::IdName(stat)));
      auto rows = Sheet({{stat, HalvingValue(stat)}});
      DMGCalculator calc;
      calc.Init(rows);
      EXPECT_FLOAT_EQ((calc.*k.take)(HitOf(800)), Lists(k.reduces, stat) ? 400.f : 800.f);
    }
  }
}

TEST(IncomingDamageTest, SkillReductionFiveHalvesAndMinusTenDoubles) {
  struct Case {
    float reduce;
    float factor;
  };
  // From 0 up the factor is 5 / (5 + X), so 15 gives 5 / 20 = 0.25. The two negative rows fit X /
  // (X + 5): -10 / -5 = 2 and -7.5 / -2.5 = 3. The increase is therefore not steady, as -7.5 costs
  // the defender more than -10.
  const Case cases[] = {{5, 0.5f}, {-10, 2}, {0, 1}, {15, 0.25f}, {-7.5f, 3}};
  for (const Case& c : cases) {
    auto rows = Sheet({{A::技能伤害减免, c.reduce}});
    DMGCalculator calc;
    calc.Init(rows);
    EXPECT_FLOAT_EQ(calc.SkillReduceFactor(), c.factor) << c.reduce;
    for (const InKind& k : InKinds()) {
      // Skips basic, combo and counter, the rows without the skill reduction.
      if (!Lists(k.reduces, A::技能伤害减免)) continue;
      EXPECT_FLOAT_EQ((calc.*k.take)(HitOf(600)), 600 * c.factor) << k.name << " at " << c.reduce;
    }
    // Basic kinds know nothing of the skill reduction.
    EXPECT_FLOAT_EQ(calc.TakeBasicAttackDMG(HitOf(600)), 600);
  }
}

// The reduction depends on the crit flag carried in the hit, so the same sheet halves a critical
// 800 and leaves a normal one alone. For ticks it combines with the stack count: 100 x 2 x 0.5 =
// 100.
TEST(IncomingDamageTest, CriticalHitsAreCutByCritDamageReduction) {
  auto rows = Sheet({{A::暴击伤害减免, 50}});
  DMGCalculator calc;
  calc.Init(rows);
  for (const InKind& k : InKinds()) {
    EXPECT_FLOAT_EQ((calc.*k.take)(HitOf(800, true)), 400) << k.name;
    EXPECT_FLOAT_EQ((calc.*k.take)(HitOf(800, false)), 800) << k.name;
  }
  EXPECT_FLOAT_EQ(calc.TakePosionDotDMG(HitOf(100, true), 2), 100);
  EXPECT_FLOAT_EQ(calc.TakeFireDotDMG(HitOf(100, true), 2), 100);
}

// The tick is multiplied by the stack count and then reduced: 100 x 4 x 0.5 = 200, and fire with
// 75 gives 100 x 2 x 0.25 = 50. Each element's reduction affects only its own ticks. A count of 0
// or below gives 0, so -2 stacks do not heal.
TEST(IncomingDamageTest, DamageOverTimeByStackCount) {
  struct Case {
    std::map<AttributeID, float> stats;
    int count;
    float poison, fire;
  };
  const Case cases[] = {
      {{}, 3, 300, 300},
      {{{A::持续伤害减免, 50}}, 4, 200, 200},
      {{{A::毒系伤害减免, 50}}, 2, 100, 200},
      {{{A::火系伤害减免, 75}}, 2, 200, 50},
      {{{A::减伤, 50}, {A::技能伤害减免, 5}}, 1, 100, 100},  // ticks ignore the hit reductions
      {{}, 0, 0, 0},
      {{}, -2, 0, 0},
  };
  for (const Case& c : cases) {
    auto rows = Sheet(c.stats);
    DMGCalculator calc;
    calc.Init(rows);
    EXPECT_FLOAT_EQ(calc.TakePosionDotDMG(HitOf(100), c.count), c.poison);
    EXPECT_FLOAT_EQ(calc.TakeFireDotDMG(HitOf(100), c.count), c.fire);
  }
}

// Reductions above 100 % would turn a hit into a heal; every kind gives 0.
TEST(IncomingDamageTest, NoIncomingHitGoesBelowZero) {
  const std::map<AttributeID, float> sheets[] = {
      {{A::减伤, 150}},
      {{A::全局伤害减免, 200}},
      {{A::暴击伤害减免, 300}},
  };
  for (const auto& values : sheets) {
    auto rows = Sheet(values);
    DMGCalculator calc;
    calc.Init(rows);
    for (const InKind& k : InKinds()) {
      // The hit is critical so that the third sheet, which holds only crit damage reduction, takes
      // effect: 1 - 3 = -2 would otherwise turn 800 into a heal of 1600.
      EXPECT_EQ((calc.*k.take)(HitOf(800, true)), 0.f) << k.name;
    }
  }
  // Without the clamp this would be 100 x 3 x (1 - 2.5) = -450.
  auto rows = Sheet({{A::持续伤害减免, 250}});
  DMGCalculator calc;
  calc.Init(rows);
  EXPECT_EQ(calc.TakePosionDotDMG(HitOf(100), 3), 0.f);
  EXPECT_EQ(calc.TakeFireDotDMG(HitOf(100), 3), 0.f);
}

// A full exchange: attacker's outgoing step, then the defender's incoming one.
TEST_F(DamageTest, OutgoingThenIncomingCombine) {
  auto atkRows = Sheet({{A::技能伤害, 50}, {A::剑气伤害, 100}, {A::暴击率, 100}, {A::暴击伤害, 100}});
  auto defRows = Sheet({{A::技能伤害减免, 5}, {A::减伤, 20}, {A::暴击伤害减免, 25}});
  // Each side has a calculator of its own, set up from its own sheet: the attacker's holds the
  // up-stats, the defender's the reductions.
  DMGCalculator attacker, defender;
  attacker.Init(atkRows);
  defender.Init(defRows);
  DMGData d = attacker.GetSwordDMG(killer, target);
  // 1.1 x 500 x 1.5 x 2, then x 3 for the crit.
  EXPECT_FLOAT_EQ(d.DMG, 4950);
  // The Take method returns the new amount and leaves the hit itself as it was, so the result has
  // to be written back. The crit flag set by the attacker's roll travels along in d and is what
  // brings in the 0.75.
  d.DMG = defender.TakeSwordDMG(d);
  // x 0.5 (skill) x 0.8 (reduction) x 0.75 (crit reduction)
  EXPECT_FLOAT_EQ(d.DMG, 1485);
}

}  // namespace
