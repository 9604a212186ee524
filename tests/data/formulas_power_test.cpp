// Final stats, combat power and monster power over hand-made sheets, and a
// sheet that lacks some of the stats the formulas read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/formulas/dmg_calculator.h"
#include "engine/core/random.h"

namespace {

using Ostrel::AttributeData;
using Ostrel::AttributeID;
using Ostrel::DMGCalculator;
using A = AttributeID;

// The weight defaults to 0, so a row written as {id, value} adds nothing to the weighted sum,
// while {攻击力, 200, 1} adds 200 x 1 to it.
struct StatRow {
  AttributeID id;
  float value;
  float weight = 0;
};

// A sheet holding only the given rows (real and battle values alike).
std::vector<AttributeData> Rows(const std::vector<StatRow>& stats) {
  std::vector<AttributeData> rows;
  for (const StatRow& s : stats) {
    AttributeData a;
    a.ID = std::string(Ostrel::IdName(s.id));
    a.Power = s.weight;
    a.SetRealData(s.value);
    rows.push_back(a);
  }
  return rows;
}

// The expected power is final HP x 1.75 + final defence x 7 + attack sum x 7. The attack sum is
// the base attack plus value x weight of each row, and the attack percents and strength then scale
// that whole sum.
struct PowerCase {
  const char* name;
  std::vector<StatRow> stats;
  float finalHp, finalAtk, finalDef, power;
};

TEST(PowerTest, FinalStatsAndCombatPower) {
  // Multipliers 1 and percents 0 unless a case says otherwise.
  auto base = [](std::vector<StatRow> extra) {
    // The three multiplier rows must be present at 1, because a missing stat reads 0 and would
    // turn its product into 0.
    std::vector<StatRow> s = {{A::生命, 1000}, {A::防御, 100}, {A::攻击力, 200, 1},
                              {A::力量, 1},    {A::体质, 1},   {A::耐力, 1}};
    // Extra rows go behind the base rows, and the first row of an identifier is the one bound. A
    // case that needs another strength therefore has to spell out its whole sheet.
    s.insert(s.end(), extra.begin(), extra.end());
    return s;
  };
  const PowerCase cases[] = {
      // 1000 x 1.75 + 100 x 7 + (200 + 200 x 1) x 7
      {"only the attack row weighs", base({}), 1000, 200, 100, 1750 + 700 + 2800},
      {"attack percent scales the weighted attack", base({{A::攻击力百分比, 50}}), 1000, 300, 100,
       1750 + 700 + 600 * 7},
      {"global attack percent on top", base({{A::攻击力百分比, 50}, {A::全局攻击力百分比, 100}}), 1000, 600, 100,
       1750 + 700 + 1200 * 7},
      {"hp percents", base({{A::生命值百分比, 20}, {A::全局生命值百分比, 50}}), 1800, 200, 100,
       1800 * 1.75f + 700 + 2800},
      {"defence percents", base({{A::防御百分比, 100}, {A::全局防御百分比, 50}}), 1000, 200, 300, 1750 + 2100 + 2800},
      {"a weighted crit row adds to the attack sum", base({{A::暴击率, 10, 5}}), 1000, 200, 100,
       1750 + 700 + (200 + 200 + 50) * 7},
      {"strength multiplies the attack, weights included",
       {{A::生命, 1000},
        {A::防御, 100},
        {A::攻击力, 200, 1},
        {A::力量, 2},
        {A::体质, 1},
        {A::耐力, 1},
        {A::暴击率, 10, 5}},
       1000,
       400,
       100,
       1750 + 700 + (200 + 200 + 50) * 2 * 7},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The calculator points into these rows, so they have to outlive it and must not be
    // reallocated after Init.
    auto rows = Rows(c.stats);
    DMGCalculator calc;
    calc.Init(rows);
    EXPECT_FLOAT_EQ(calc.FinalHp(), c.finalHp);
    EXPECT_FLOAT_EQ(calc.FinalAtk(), c.finalAtk);
    EXPECT_FLOAT_EQ(calc.FinalDef(), c.finalDef);
    EXPECT_FLOAT_EQ(calc.Power(), c.power);
  }
}

TEST(PowerTest, ConstitutionAndStaminaMultiplyHpAndDefence) {
  // Constitution gives 1000 x 2, stamina 100 x 3 and strength 200 x 1.5. The attack row has no
  // weight here, so the attack sum in the power is just the final attack of 300.
  auto rows = Rows({{A::生命, 1000}, {A::防御, 100}, {A::攻击力, 200}, {A::力量, 1.5f}, {A::体质, 2}, {A::耐力, 3}});
  DMGCalculator calc;
  calc.Init(rows);
  EXPECT_FLOAT_EQ(calc.FinalHp(), 2000);
  EXPECT_FLOAT_EQ(calc.FinalDef(), 300);
  EXPECT_FLOAT_EQ(calc.FinalAtk(), 300);
  EXPECT_FLOAT_EQ(calc.Power(), 2000 * 1.75f + 300 * 7 + 300 * 7);
}

TEST(PowerTest, BattleStatsReadBattleValuesAndRealStatsDoNot) {
  auto rows = Rows({{A::生命, 1000}, {A::防御, 100}, {A::攻击力, 200}, {A::力量, 1}, {A::体质, 1}, {A::耐力, 1}});
  DMGCalculator calc;
  calc.Init(rows);
  // The multiplier rows are doubled too, so each battle stat grows fourfold: attack is (200 x 2) x
  // (1 x 2) = 800. No second Init is needed, since the calculator reads through its bound rows.
  for (AttributeData& r : rows) r.SetBattleData(r.RealData() * 2);
  EXPECT_FLOAT_EQ(calc.BattleHp(), 4000);  // 2000 x 2
  EXPECT_FLOAT_EQ(calc.BattleAtk(), 800);
  EXPECT_FLOAT_EQ(calc.BattleDef(), 400);
  EXPECT_FLOAT_EQ(calc.FinalHp(), 1000);
  EXPECT_FLOAT_EQ(calc.FinalAtk(), 200);
}

TEST(PowerTest, MonsterPowerUsesBattleValuesWithoutDefenceOrMultipliers) {
  struct Case {
    std::vector<StatRow> stats;
    float power;
  };
  // In the second case HP gives 1000 x 1.75 plus 1000 x 0.1 x 7 through its weight. Attack enters
  // once, as 200 x 1 x 7 = 1400, where Power would count it twice.
  const Case cases[] = {
      {{{A::生命, 1000}}, 1750},
      {{{A::生命, 1000, 0.1f}, {A::攻击力, 200, 1}}, 1750 + 700 + 1400},
      // Defence counts only through its weight; multipliers do nothing.
      {{{A::生命, 1000}, {A::防御, 100, 1}, {A::力量, 5}, {A::攻击力百分比, 100}}, 1750 + 700},
  };
  for (const Case& c : cases) {
    auto rows = Rows(c.stats);
    DMGCalculator calc;
    calc.Init(rows);
    EXPECT_FLOAT_EQ(calc.MonsterPower(), c.power);
    for (AttributeData& r : rows) r.SetRealData(0);  // battle values stay
    EXPECT_FLOAT_EQ(calc.MonsterPower(), c.power);
  }
}

// A sheet without some stats still works; those stats read 0.
TEST(PowerTest, MissingStatsReadZero) {
  auto rows = Rows({{A::生命, 1000}, {A::攻击力, 200}, {A::力量, 1}});
  DMGCalculator calc;
  calc.Init(rows);
  // A stat without a row is bound to a placeholder with an empty ID, not to null, so the formulas
  // can read it without a check.
  EXPECT_EQ(calc.CRIT->RealData(), 0);
  EXPECT_EQ(calc.CRIT->BattleData(), 0);
  EXPECT_TRUE(calc.CRIT->ID.empty());
  EXPECT_EQ(calc.BasicHp, &rows[0]);
  // No Constitution row: the HP product is 0, and so is defence.
  EXPECT_EQ(calc.FinalHp(), 0);
  EXPECT_EQ(calc.FinalDef(), 0);
  EXPECT_FLOAT_EQ(calc.FinalAtk(), 200);
  AttributeData* standIn = calc.GetAttribute(A::暴击率);
  EXPECT_NE(standIn, nullptr);
  EXPECT_EQ(standIn->BattleData(), 0);
  EXPECT_EQ(calc.GetAttribute(A::攻击力), &rows[1]);

  struct F : Ostrel::DMGFighter {
    float CurAtk() const override { return 1000; }
    float CurDef() const override { return 700; }
    float CritIgnoreValue() const override { return 0; }
  } f;
  // With no crit row the crit rate reads 0, so none of the hundred seeded rolls may crit and the
  // damage has to stay the same.
  engine::Random::Seed(5);
  for (int i = 0; i < 100; ++i) {
    Ostrel::DMGData d = calc.GetKnifeDMG(f, f);
    ASSERT_FLOAT_EQ(d.DMG, 240);
    ASSERT_FALSE(d.IsCrit);
  }
  EXPECT_FLOAT_EQ(calc.TakeKnifeDMG(Ostrel::DMGData{nullptr, Ostrel::DMGType::Skill, {}, 240, true}), 240);

  // An empty calculator is safe to use.
  DMGCalculator empty;
  // Init was not called on this one, so HP, attack and defence read 0 and both powers come out as
  // 0.
  EXPECT_EQ(empty.Power(), 0);
  EXPECT_EQ(empty.MonsterPower(), 0);
  EXPECT_EQ(empty.GetBasicAttackDMG(f, f).DMG, 500);
}

TEST(PowerTest, FirstRowOfAnIdentifierIsTheOneBound) {
  // With a duplicate row the later 999 is ignored, neither replacing the first value nor adding to
  // it.
  auto rows = Rows({{A::攻击力, 200}, {A::攻击力, 999}, {A::力量, 1}});
  DMGCalculator calc;
  calc.Init(rows);
  EXPECT_EQ(calc.BasicAtk, &rows[0]);
  EXPECT_FLOAT_EQ(calc.FinalAtk(), 200);
}

}  // namespace
