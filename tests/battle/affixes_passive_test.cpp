// The attribute passives and HP-threshold toggles: what each puts on the
// fighter's sheet when its moment fires, the toggles switching on below the
// threshold and off at or above it without applying twice, the buff stacks
// of the round and combo rows, and the burn settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/sim/hp_bar_base.h"
#include "battle_fixture.h"
#include "data/data_manager.h"
#include "data/formulas/dmg_data.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_affix_registry.h"
#include "support/test_support.h"

namespace battletest {
namespace {

// The base sheet of the hero in every test here. The change columns of the case tables are worked
// out from these numbers by hand: 10 % of 200 attack is 20, 10 % of 50 defence is 5, 10 % of 1000
// HP is 100. Changing one of the three means recomputing those columns.
constexpr float kHp = 1000;
constexpr float kAtk = 200;
constexpr float kDef = 50;

// Drives one affix by hand: Bind makes an instance for a chosen moment and value, Fire runs it,
// and the test compares a Reading from before with one from after. No skill and no fight loop
// stands between, except in the tests that give the hero a whole skill through OnGet.
class PassiveAffixTest : public BattleFixture {
 protected:
  // A failed ASSERT here keeps gtest from running the test body, so the tests may use hero without
  // checking it again.
  void SetUp() override {
    BattleFixture::SetUp();
    hero = SpawnHero({.hp = kHp, .atk = kAtk, .def = kDef});
    ASSERT_NE(hero, nullptr);
    EnterFight(*hero);
  }

  // A fresh instance of affix bound to the hero in a row of moment, with
  // ValueUp set (the row's HP threshold in percent).
  std::shared_ptr<SkillAffixEffectData> Bind(const std::string& affix, SkillLifecycleID moment, float valueUp,
                                             int hpPercent = 50) {
    // The registry finds the effect by its name. A miss is reported by a non-fatal EXPECT because
    // an ASSERT cannot be used in a function that returns a value; the null return below stands in
    // for it.
    auto effect = SkillAffixRegistry::Create(affix);
    EXPECT_NE(effect, nullptr) << affix;
    if (!effect) return nullptr;
    SkillLifecycleData row;
    // The row holds its moment as text, so the enum goes through IdName. The row is a local that
    // lives only until Bind returns.
    row.ID = std::string(IdName(moment));
    row.HP = hpPercent;
    // The name and the value are in place before Init, which gets the hero and the row.
    effect->ID = affix;
    effect->ValueUp = valueUp;
    effect->Init(hero, row);
    return effect;
  }

  // Runs the effect with the arguments its moment brings. A combo row is told of a hit, so it gets
  // a pointer to a blank DMGData that lives just for this call; the other moments get empty
  // arguments. A new moment whose event carries data needs its own branch here.
  void Fire(SkillAffixEffectData& effect) {
    DMGData hit;
    if (effect.LifecycleID == SkillLifecycleID::连击时) effect.DoExecute(MakeEventArgs(&hit));
    else effect.DoExecute(SkillArgs{});
  }

  // Set anew by SetUp for each test; nothing in this class deletes it.
  PlayerInBattle* hero = nullptr;
};

// What a case reads off the hero: attack, defence and maximum HP for the
// sheet's fractions, the attribute itself for the rest.
float Reading(const PlayerInBattle& hero, AttributeID id) {
  // The three sheet values are read as final numbers, so a 10 percent passive shows as +20 attack
  // on a base of 200. The rest come back in the attribute's own points, so a crit passive of 10
  // shows as +10. The expected numbers of a case have to be in the unit its attribute takes here.
  switch (id) {
    case AttributeID::攻击力: return hero.CurAtk();
    case AttributeID::防御: return hero.CurDef();
    case AttributeID::生命: return hero.HpComponent->MaxHp;
    default: return hero.GetCurAttributeValue(id);
  }
}

// ---- On gaining the skill

struct GainCase {
  // The label that ends up in the test's name.
  const char* name;
  const char* affix;
  AttributeID attr;
  // Stands in for the number of the affix table, so a case can give an affix a value its name does
  // not suggest, such as 5 for 攻击力50.
  float valueUp;
  // Signed difference in the unit of Reading, 0 for an affix that must do nothing in a gain row.
  float wantChange;
};

class GainTest : public PassiveAffixTest, public ::testing::WithParamInterface<GainCase> {};

// Fires the affix once in a gain row, then fires a second instance in a round-end row, and both
// times measures against the same baseline. With 攻击力10 attack goes from 200 to 220 and must still
// be 220 after the second firing. The toggles and markers at the end of the table expect 0 both
// times.
TEST_P(GainTest, TheGainMomentMovesOneNumberOnce) {
  const GainCase& c = GetParam();
  // Read before Bind, so a number that moved on binding alone would be counted in the difference
  // too.
  const float before = Reading(*hero, c.attr);
  auto effect = Bind(c.affix, SkillLifecycleID::获得技能时, c.valueUp);
  ASSERT_NE(effect, nullptr);
  Fire(*effect);
  EXPECT_NEAR(Reading(*hero, c.attr) - before, c.wantChange, 1e-3);
  // The other moments leave it alone.
  auto other = Bind(c.affix, SkillLifecycleID::回合结束时, c.valueUp);
  // This is another instance with no memory of the first firing, so a "done already" flag in the
  // first one cannot hide an effect that ignores its moment.
  Fire(*other);
  EXPECT_NEAR(Reading(*hero, c.attr) - before, c.wantChange, 1e-3);
}

// Attack 200, defence 50 and HP 1000 at the base: fractions of those.
INSTANTIATE_TEST_SUITE_P(
    Cases, GainTest,
    ::testing::ValuesIn(std::vector<GainCase>{
        GainCase{"hp 10 adds a tenth of the base", "生命10", AttributeID::生命, 10, 100},
        GainCase{"hp 20", "生命20", AttributeID::生命, 20, 200},
        GainCase{"hp 30", "生命30", AttributeID::生命, 30, 300},
        GainCase{"hp 50", "生命50", AttributeID::生命, 50, 500},
        GainCase{"max hp cut 10 by a negative table value", "生命上限减10", AttributeID::生命, -10, -100},
        GainCase{"max hp cut 20", "生命上限减20", AttributeID::生命, -20, -200},
        GainCase{"defence 10", "防御10", AttributeID::防御, 10, 5},
        GainCase{"defence 20", "防御20", AttributeID::防御, 20, 10},
        GainCase{"defence 30", "防御30", AttributeID::防御, 30, 15},
        GainCase{"defence 50", "防御50", AttributeID::防御, 50, 25},
        GainCase{"attack 10", "攻击力10", AttributeID::攻击力, 10, 20},
        GainCase{"attack 20", "攻击力20", AttributeID::攻击力, 20, 40},
        GainCase{"attack 30", "攻击力30", AttributeID::攻击力, 30, 60},
        GainCase{"attack 40", "攻击力40", AttributeID::攻击力, 40, 80},
        GainCase{"attack 50", "攻击力50", AttributeID::攻击力, 50, 100},
        GainCase{"the table value not the name decides", "攻击力50", AttributeID::攻击力, 5, 10},
        GainCase{"crit rate 10", "暴击率10", AttributeID::暴击率, 10, 10},
        GainCase{"crit rate 20", "暴击率20", AttributeID::暴击率, 20, 20},
        GainCase{"combo rate 10", "连击率10", AttributeID::连击率, 10, 10},
        GainCase{"combo rate 20", "连击率20", AttributeID::连击率, 20, 20},
        GainCase{"combo damage 15", "连击伤害15", AttributeID::连击伤害, 15, 15},
        GainCase{"combo damage 25", "连击伤害25", AttributeID::连击伤害, 25, 25},
        GainCase{"counter rate 10", "反击率10", AttributeID::反击率, 10, 10},
        GainCase{"counter rate 20", "反击率20", AttributeID::反击率, 20, 20},
        GainCase{"counter damage 10", "反击伤害10", AttributeID::反击伤害, 10, 10},
        GainCase{"counter damage 20", "反击伤害20", AttributeID::反击伤害, 20, 20},
        GainCase{"counter damage 25", "反击伤害25", AttributeID::反击伤害, 25, 25},
        GainCase{"damage cut 5 lowers the damage increase", "伤害减5", AttributeID::增伤, -5, -5},
        GainCase{"damage cut 10", "伤害减10", AttributeID::增伤, -10, -10},
        GainCase{"damage cut 30", "伤害减30", AttributeID::增伤, -30, -30},
        GainCase{"damage reduction 10", "减伤10", AttributeID::减伤, 10, 10},
        GainCase{"damage reduction 30", "减伤30", AttributeID::减伤, 30, 30},
        GainCase{"basic attack damage 10", "普攻伤害10", AttributeID::普攻伤害, 10, 10},
        GainCase{"basic attack damage 20", "普攻伤害20", AttributeID::普攻伤害, 20, 20},
        GainCase{"basic attack damage 40", "普攻伤害40", AttributeID::普攻伤害, 40, 40},
        GainCase{"basic attack damage cut 10", "普攻伤害减10", AttributeID::普攻伤害, -10, -10},
        GainCase{"basic attack damage cut 20", "普攻伤害减20", AttributeID::普攻伤害, -20, -20},
        GainCase{"basic attack damage cut 30", "普攻伤害减30", AttributeID::普攻伤害, -30, -30},
        GainCase{"rage skill damage 10", "怒气技伤害10", AttributeID::怒气技伤害, 10, 10},
        GainCase{"rage skill damage 50", "怒气技伤害50", AttributeID::怒气技伤害, 50, 50},
        GainCase{"rage skill damage 100", "怒气技伤害100", AttributeID::怒气技伤害, 100, 100},
        GainCase{"skill damage 10", "技能伤害10", AttributeID::技能伤害, 10, 10},
        GainCase{"skill damage 40", "技能伤害40", AttributeID::技能伤害, 40, 40},
        GainCase{"skill damage cut 10", "技能伤害减10", AttributeID::技能伤害, -10, -10},
        GainCase{"skill damage cut 30", "技能伤害减30", AttributeID::技能伤害, -30, -30},
        GainCase{"burn damage 30 is fire damage", "燃烧伤害30", AttributeID::火系伤害, 30, 30},
        GainCase{"burn damage 60", "燃烧伤害60", AttributeID::火系伤害, 60, 60},
        GainCase{"burn damage 200", "燃烧伤害200", AttributeID::火系伤害, 200, 200},
        GainCase{"burn damage cut 25", "燃烧伤害减25", AttributeID::火系伤害, -25, -25},
        GainCase{"lightning damage 30", "闪电伤害30", AttributeID::电系伤害, 30, 30},
        GainCase{"lightning damage 60", "闪电伤害60", AttributeID::电系伤害, 60, 60},
        GainCase{"light spear damage 30", "光枪伤害30", AttributeID::光枪伤害, 30, 30},
        GainCase{"light spear damage 60", "光枪伤害60", AttributeID::光枪伤害, 60, 60},
        GainCase{"knife damage 20", "飞刀伤害20", AttributeID::飞刀伤害, 20, 20},
        GainCase{"knife damage 30", "飞刀伤害30", AttributeID::飞刀伤害, 30, 30},
        GainCase{"knife damage 60", "飞刀伤害60", AttributeID::飞刀伤害, 60, 60},
        GainCase{"knife damage 150", "飞刀伤害150", AttributeID::飞刀伤害, 150, 150},
        GainCase{"dodge rate 5", "闪避率5", AttributeID::闪避率, 5, 5},
        GainCase{"dodge rate 10", "闪避率10", AttributeID::闪避率, 10, 10},
        GainCase{"recovery rate 5 is the recovery effect", "生命恢复率5", AttributeID::回复效果, 5, 5},
        GainCase{"recovery rate 10", "生命恢复率10", AttributeID::回复效果, 10, 10},
        GainCase{"one more combo whatever the table says", "连击次数加1", AttributeID::连击次数上限, 7, 1},
        GainCase{"ice spike freeze chance", "冰刺触发冰冻", AttributeID::冰冻概率, 15, 15},
        GainCase{"fire wave burn chance", "火焰波触发燃烧", AttributeID::燃烧概率, 25, 25},
        GainCase{"revive count", "复活", AttributeID::复活次数, 1, 1},
        GainCase{"dodge toggle 20 does nothing in a gain row", "闪避率20", AttributeID::闪避率, 20, 0},
        GainCase{"dodge toggle 30 does nothing in a gain row", "闪避率30", AttributeID::闪避率, 30, 0},
        GainCase{"more damage toggle does nothing in a gain row", "增加伤害40", AttributeID::增伤, 40, 0},
        GainCase{"more damage taken toggle does nothing in a gain row", "增加受到伤害30", AttributeID::减伤, 30, 0},
        GainCase{"the rage damage marker does nothing", "怒气技伤害20", AttributeID::怒气技伤害, 20, 0},
        GainCase{"the lightning damage marker does nothing", "闪电伤害25", AttributeID::电系伤害, 25, 0}}),
    testsupport::NameField{});

// Covers the two things the table above cannot show with a hero at base HP: which maximum the
// share is taken of, and the floor of one HP for both the maximum and the current value.
TEST_F(PassiveAffixTest, AMaximumHpCutTakesAShareOfTheCurrentMaximumAndNeverGoesBelowOne) {
  // The maximum is moved away from the base of 1000 on purpose. A cut of 20 percent takes 400 from
  // 2000 but would take 200 if it went by the base, leaving 1800 instead of 1600.
  hero->HpComponent->SetHp(2000, 500);
  auto cut = Bind("生命上限减20", SkillLifecycleID::获得技能时, -20);
  Fire(*cut);
  EXPECT_FLOAT_EQ(hero->HpComponent->MaxHp, 1600) << "a fifth of the maximum of 2000, not of the base";
  // The 400 points lost from the maximum leave the current HP as well: 500 - 400 = 100.
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, 100);
  auto deep = Bind("生命上限减10", SkillLifecycleID::获得技能时, -99);
  // Two cuts of 99 percent would bring 1600 to 16 and then to 0.16, and the current HP of 100
  // below zero on the first. The floor has to catch both.
  Fire(*deep);
  Fire(*deep);
  EXPECT_GE(hero->HpComponent->MaxHp, 1);
  EXPECT_GE(hero->HpComponent->CurHp, 1);
}

// ---- Burn and thunderstorm settings

struct SettingCase {
  const char* name;
  std::vector<const char*> affixes;  // bound in this order
  // A function rather than an attribute ID, since these settings are plain fields of the fighter
  // and one of them sits inside its DMGCalculator.
  std::function<float(const CharacterBase&)> read;
  // The final value of the setting, not a change as in GainCase.
  float want;
};

class SettingTest : public PassiveAffixTest, public ::testing::WithParamInterface<SettingCase> {};

// Fires the listed affixes in order and reads the setting once at the end. A name listed twice
// tells setting from adding: two instances of 触发3层燃烧 must read 3 and not 6, two of 燃烧持续回合数减2 must
// read -2 and not -4. Four stacks followed by three must read 3.
TEST_P(SettingTest, GainRowsSetTheFightersFireAndStormNumbers) {
  const SettingCase& c = GetParam();
  // Every case gets the same value of 50, though 999, -2, 3 and 4 are wanted: those numbers belong
  // to the affixes and not to the table value. The storm case is the one where 50 shows, as 0.5 +
  // 0.5 = 1. The test lets go of each instance after its firing, and the setting has to stay on
  // the hero.
  for (const char* affix : c.affixes) Fire(*Bind(affix, SkillLifecycleID::获得技能时, 50));
  EXPECT_FLOAT_EQ(c.read(*hero), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingTest,
    ::testing::Values(
        SettingCase{
            "burn stacks unlimited", {"燃烧层数无上限"}, [](const CharacterBase& c) { return c.FireMaxCountEx; }, 999},
        SettingCase{"burn two rounds shorter twice is still two",
                    {"燃烧持续回合数减2", "燃烧持续回合数减2"},
                    [](const CharacterBase& c) { return c.FireContinueRoundEx; },
                    -2},
        SettingCase{"three burn stacks from two instances",
                    {"触发3层燃烧", "触发3层燃烧"},
                    [](const CharacterBase& c) { return c.FireAddOnceCount; },
                    3},
        SettingCase{"four burn stacks", {"触发4层燃烧"}, [](const CharacterBase& c) { return c.FireAddOnceCount; }, 4},
        SettingCase{"the stack count bound last wins",
                    {"触发4层燃烧", "触发3层燃烧"},
                    [](const CharacterBase& c) { return c.FireAddOnceCount; },
                    3},
        SettingCase{"thunderstorm grows by half from its half",
                    {"雷暴伤害50"},
                    [](const CharacterBase& c) { return c.DMGCalculator.ThunderstormDMG_Factor; },
                    1.0f}),
    testsupport::NameField{});

// ---- The burn settings on a fire wave

struct BurnCase {
  const char* name;
  std::vector<const char*> affixes;  // bound in this order, with a sure burn chance
  // Fire waves sent one after another; stacks below is this count times the stacks of one wave,
  // for example 3 waves of 4 make 12.
  int waves;
  int stacks;  // laid on in all, kept up to the status's limit unless unlimited
  // Chooses what the final count is held to: the full number of stacks, or that number capped by
  // the status table.
  bool unlimited;
  int wantRounds;  // the burn's length over the status table's
};

class BurnTest : public PassiveAffixTest, public ::testing::WithParamInterface<BurnCase> {};

// Takes the settings through to their effect: the hero sends real fire waves at a monster, and the
// burn found on it afterwards is compared with the status table. The table's own limit and length
// are read at run time, so they can be retuned without touching the cases, as long as the limit
// stays below 12.
TEST_P(BurnTest, FireWavesBurnByTheSettingsOfTheCaster) {
  const BurnCase& c = GetParam();
  // A million HP keeps the monster alive through all the waves, and a dodge rate of 0 lets each of
  // them land, so the stack count depends on the settings alone.
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1, .stats = {{AttributeID::闪避率, 0}}});
  ASSERT_NE(monster, nullptr);
  EnterFight(*monster);
  hero->Target = monster;
  hero->CurTargets = {monster};
  monster->Target = hero;
  // This affix adds its value to the burn chance, so 100 makes each wave burn. Without it the
  // stacks would hang on the dice.
  Fire(*Bind("火焰波触发燃烧", SkillLifecycleID::获得技能时, 100));
  // A value of 0 is enough here, because the stack counts and the round cut do not come from the
  // table value.
  for (const char* affix : c.affixes) Fire(*Bind(affix, SkillLifecycleID::获得技能时, 0));
  for (int i = 0; i < c.waves; ++i) {
    // The routine is started directly and not queued, then given 1.5 seconds to play out before
    // the next wave begins.
    engine::StartRoutine(hero, hero->DoFireWaveAttack());
    StepFixedSeconds(1.5);
  }
  // The largest cases lay on 12 stacks. With a limit of 12 or more, the capped and the unlimited
  // case would both read 12 and prove nothing, hence the check on MaxCount.
  const BattleBuffData* row = GameEntry::Data()->GetBattleBuffData(BattleBuffID::灼烧);
  ASSERT_NE(row, nullptr);
  ASSERT_LT(row->MaxCount, 12) << "the limit must show";
  BuffData* burn = nullptr;
  // Fatal on a miss, since burn would still be null when its count is read below.
  ASSERT_TRUE(monster->TryGetBuffData(BattleBuffID::灼烧, burn));
  EXPECT_EQ(burn->Count, c.unlimited ? c.stacks : std::min(c.stacks, row->MaxCount));
  // Compared as a difference from the table's length: 0 for an unchanged burn, -2 for the one cut
  // by two rounds.
  EXPECT_EQ(burn->ContinueRound - row->ContinueRound, c.wantRounds);
}

// Without a stack affix one wave lays one stack, so two waves make 2. The two cases of 12 stacks
// differ only in 燃烧层数无上限, which makes the limit the one thing that separates their results.
INSTANTIATE_TEST_SUITE_P(
    Cases, BurnTest,
    ::testing::Values(BurnCase{"one stack a wave by default", {}, 2, 2, false, 0},
                      BurnCase{
                          "two instances of three stacks still three", {"触发3层燃烧", "触发3层燃烧"}, 1, 3, false, 0},
                      BurnCase{"four stacks a wave stop at the limit", {"触发4层燃烧"}, 3, 12, false, 0},
                      BurnCase{"unlimited stacks pass the limit", {"触发4层燃烧", "燃烧层数无上限"}, 3, 12, true, 0},
                      BurnCase{"two rounds shorter", {"燃烧持续回合数减2"}, 1, 1, false, -2}),
    testsupport::NameField{});

// ---- HP-threshold toggles

struct ToggleCase {
  const char* name;
  const char* affix;
  AttributeID attr;
  // The positive table value, even where the effect lowers the attribute: 增加受到伤害30 takes 30 and
  // moves the reduction by -30.
  float valueUp;
  float wantOn;  // the change while on
};

class ToggleTest : public PassiveAffixTest, public ::testing::WithParamInterface<ToggleCase> {};

// HP shares the hook sees in turn against a threshold of 30 %, and whether the
// bonus is on afterwards.
struct Step {
  // Current HP as a share of kHp, so 0.29 means 290 of 1000.
  float hpShare;
  bool on;
};
// The order matters, as each step starts from the state the last one left. Repeating 0.29 and
// going on to 0.10 would expose a bonus added twice; exactly 0.30 must switch off, so the
// comparison is strictly below; repeating 0.30 would expose a bonus taken off twice; and the last
// step shows that the toggle can come on again after it went off.
constexpr Step kSteps[] = {{1.0f, false},  {0.29f, true},  {0.29f, true}, {0.10f, true},
                           {0.30f, false}, {0.30f, false}, {0.5f, false}, {0.2f, true}};

// One toggle instance goes through all the steps, since it has to remember whether its bonus is
// on. Each reading is compared with the one from before the first step and not with the previous
// step, so an error that adds up is seen: 攻击力20 applied twice would read 80 instead of 40.
TEST_P(ToggleTest, OnBelowTheThresholdOffAtOrAboveItNeverTwice) {
  const ToggleCase& c = GetParam();
  auto toggle = Bind(c.affix, SkillLifecycleID::血量首次小于指定百分百时, c.valueUp, 30);
  ASSERT_NE(toggle, nullptr);
  const float before = Reading(*hero, c.attr);
  int i = 0;
  for (const Step& s : kSteps) {
    // The HP is set first and the hook is fired by hand afterwards, so the step judges the toggle
    // by the new share.
    hero->HpComponent->SetHp(kHp, kHp * s.hpShare);
    Fire(*toggle);
    EXPECT_NEAR(Reading(*hero, c.attr) - before, s.on ? c.wantOn : 0, 1e-3) << "step " << i << " at " << s.hpShare;
    ++i;
  }
}

// Several of these names also stand in the gain table with the same numbers: 攻击力20 is worth 40
// attack in either row. The row's moment decides whether the bonus stays for good or follows the
// HP.
INSTANTIATE_TEST_SUITE_P(Cases, ToggleTest,
                         ::testing::ValuesIn(std::vector<ToggleCase>{
                             ToggleCase{"more damage 40", "增加伤害40", AttributeID::增伤, 40, 40},
                             ToggleCase{"more damage taken lowers the reduction", "增加受到伤害30", AttributeID::减伤,
                                        30, -30},
                             ToggleCase{"attack 20 by a fifth of the base", "攻击力20", AttributeID::攻击力, 20, 40},
                             ToggleCase{"attack 30", "攻击力30", AttributeID::攻击力, 30, 60},
                             ToggleCase{"defence 20", "防御20", AttributeID::防御, 20, 10},
                             ToggleCase{"defence 30", "防御30", AttributeID::防御, 30, 15},
                             ToggleCase{"dodge 20", "闪避率20", AttributeID::闪避率, 20, 20},
                             ToggleCase{"dodge 30", "闪避率30", AttributeID::闪避率, 30, 30}}),
                         testsupport::NameField{});

// The same toggle without Fire: a skill with one HP row is given to the hero, and from then on the
// HP changes alone must switch the bonus. This covers the binding done by OnGet and the hook
// behind RecoveryHpByMaxHp, which the table test above goes around.
TEST_F(PassiveAffixTest, AToggleOfAGainedSkillFollowsHitsAndHealsThroughTheFight) {
  auto skill = std::make_shared<SkillData>();
  skill->ID = "背水一战";
  SkillLifecycleData row;
  row.ID = std::string(IdName(SkillLifecycleID::血量首次小于指定百分百时));
  row.HP = 50;
  // A bare entry with nothing but its ID. The test never fills in the value.
  auto entry = std::make_shared<SkillAffixEffectData>();
  entry->ID = "攻击力20";
  row.SkillAffixEffectDatas.push_back(entry);
  // push_back copies the row, so the affix has to be in it by now; one added to the local row
  // later would not reach the skill.
  skill->Lv1Stats.SkillLifecycleDatas.push_back(row);
  hero->OnGet(skill, true);
  // Read after OnGet and through the skill's own row, so the expected attack follows the affix
  // table. With a value of 20 it would be 200 * 1.2 = 240.
  const float valueUp = skill->Lv1Stats.SkillLifecycleDatas[0].SkillAffixEffectDatas.at(0)->ValueUp;
  ASSERT_NE(valueUp, 0) << "the affix table gives 攻击力20 a value";
  EXPECT_FLOAT_EQ(hero->CurAtk(), kAtk) << "gaining it in an HP row adds nothing";

  // A negative percentage takes HP away: 1000 - 600 leaves 400, below the row's 50 percent.
  hero->RecoveryHpByMaxHp(-60);  // to 40 %
  EXPECT_NEAR(hero->CurAtk(), kAtk * (1 + valueUp / 100), 1e-3);
  hero->RecoveryHpByMaxHp(-10);  // still below
  EXPECT_NEAR(hero->CurAtk(), kAtk * (1 + valueUp / 100), 1e-3);
  // From 30 percent up to 80, which must take the bonus off again; the drop of 70 after it goes to
  // 10 percent and must bring it back.
  hero->RecoveryHpByMaxHp(50);  // back over the threshold
  EXPECT_NEAR(hero->CurAtk(), kAtk, 1e-3);
  hero->RecoveryHpByMaxHp(-70);
  EXPECT_NEAR(hero->CurAtk(), kAtk * (1 + valueUp / 100), 1e-3);
}

// ---- Stacks of the round and combo rows

struct StackCase {
  const char* name;
  const char* affix;
  // Goes into the row and also decides what Fire passes: the combo cases get a hit, the
  // round-start cases get empty arguments.
  SkillLifecycleID moment;
  // The buff that counts the stacks. Its MaxCount in the table sets how often the test fires.
  BattleBuffID buff;
  AttributeID attr;
  float valueUp;
  float perStack;  // the reading's change per stack taken
};

class StackTest : public PassiveAffixTest, public ::testing::WithParamInterface<StackCase> {};

// Fires twice more than the buff has room for and expects the count and the attribute to stop
// together. With a limit of 5, for example, seven firings of 攻击力10 would leave 5 stacks and 5 * 20
// = 100 attack. Checking the attribute as well as the count catches a bonus that goes on growing
// after the stacks have stopped.
TEST_P(StackTest, EachFiringAddsAStackUpToTheBuffsLimit) {
  const StackCase& c = GetParam();
  const BattleBuffData* row = GameEntry::Data()->GetBattleBuffData(c.buff);
  ASSERT_NE(row, nullptr);
  // With a limit of 0 the expected change would be 0 as well, and an effect that does nothing
  // could pass the last check.
  ASSERT_GT(row->MaxCount, 0);
  auto effect = Bind(c.affix, c.moment, c.valueUp);
  const float before = Reading(*hero, c.attr);
  for (int i = 0; i < row->MaxCount + 2; ++i) Fire(*effect);
  BuffData* stacks = nullptr;
  ASSERT_TRUE(hero->TryGetBuffData(c.buff, stacks));
  EXPECT_EQ(stacks->Count, row->MaxCount);
  EXPECT_NEAR(Reading(*hero, c.attr) - before, c.perStack * static_cast<float>(row->MaxCount), 1e-3);
}

// The attack cases take a share of the base per stack, 10 percent of 200 being 20. The defence
// case differs in two ways: it is read on 减伤 and not on the defence, and its value of 25 is there
// to differ from the 4 points wanted.
INSTANTIATE_TEST_SUITE_P(
    Cases, StackTest,
    ::testing::Values(StackCase{"attack 10 in a combo row", "攻击力10", SkillLifecycleID::连击时,
                                BattleBuffID::连击精通, AttributeID::攻击力, 10, 20},
                      StackCase{"attack 20 in a combo row", "攻击力20", SkillLifecycleID::连击时,
                                BattleBuffID::连击精通, AttributeID::攻击力, 20, 40},
                      StackCase{"attack 20 in a round start row", "攻击力20", SkillLifecycleID::回合开始时,
                                BattleBuffID::越战越勇, AttributeID::攻击力, 20, 40},
                      StackCase{"defence 20 hardens by four points whatever its value", "防御20",
                                SkillLifecycleID::回合开始时, BattleBuffID::越战越硬, AttributeID::减伤, 25, 4}),
    testsupport::NameField{});

// ---- Through the skill's levels

TEST_F(PassiveAffixTest, TheSecondLevelAddsItsPassivesToThoseOfTheFirst) {
  // Level 2 has to add to level 1 and not replace it. The gain of the first level is measured on
  // the hero, that of the second is summed from the skill's rows, and the total must be both
  // together.
  auto skill = GameEntry::Skill()->GetSkillData("连击");
  ASSERT_NE(skill, nullptr);
  const float before = hero->GetCurAttributeValue(AttributeID::连击率);
  hero->OnGet(skill, true);
  const float first = hero->GetCurAttributeValue(AttributeID::连击率) - before;
  // With nothing gained at level 1, adding and replacing would give the same total.
  ASSERT_GT(first, 0) << "the first level's passive";
  hero->OnSkillLevelUp("连击");
  // The sum takes every affix of the level-2 rows as combo rate. A passive of another kind added
  // to that level of 连击 would break this expectation without anything being wrong in the fight.
  float second = 0;
  for (const SkillLifecycleData& row : skill->GetSkillStats(2).SkillLifecycleDatas)
    for (const auto& affix : row.SkillAffixEffectDatas) second += affix->ValueUp;
  ASSERT_GT(second, 0);
  EXPECT_NEAR(hero->GetCurAttributeValue(AttributeID::连击率) - before, first + second, 1e-3);
}

// ---- The shipped catalogue

TEST_F(PassiveAffixTest, EveryShippedRowOfTheseAffixesIsOfAMomentTheyActOn) {
  using L = SkillLifecycleID;
  const std::vector<L> gain = {L::获得技能时};
  // Maps an affix to the moments it acts on, which is wider than a single one for those that serve
  // as passive, toggle and stack. 怒气技伤害20 and 闪电伤害25 are left out because they do nothing by
  // themselves. An affix that learns a new moment needs it added here, or the first skill to use
  // it is reported.
  std::map<std::string, std::vector<L>> acts;
  for (const char* name : {"生命10",
                           "生命20",
                           "生命30",
                           "生命50",
                           "生命上限减10",
                           "生命上限减20",
                           "防御10",
                           "防御50",
                           "攻击力40",
                           "攻击力50",
                           "暴击率10",
                           "暴击率20",
                           "连击率10",
                           "连击率20",
                           "连击伤害15",
                           "连击伤害25",
                           "反击率10",
                           "反击率20",
                           "反击伤害10",
                           "反击伤害20",
                           "反击伤害25",
                           "伤害减5",
                           "伤害减10",
                           "伤害减30",
                           "减伤10",
                           "减伤30",
                           "普攻伤害10",
                           "普攻伤害20",
                           "普攻伤害40",
                           "普攻伤害减10",
                           "普攻伤害减20",
                           "普攻伤害减30",
                           "怒气技伤害10",
                           "怒气技伤害50",
                           "怒气技伤害100",
                           "技能伤害10",
                           "技能伤害40",
                           "技能伤害减10",
                           "技能伤害减30",
                           "燃烧伤害30",
                           "燃烧伤害60",
                           "燃烧伤害200",
                           "燃烧伤害减25",
                           "闪电伤害30",
                           "闪电伤害60",
                           "光枪伤害30",
                           "光枪伤害60",
                           "飞刀伤害20",
                           "飞刀伤害30",
                           "飞刀伤害60",
                           "飞刀伤害150",
                           "闪避率5",
                           "闪避率10",
                           "生命恢复率5",
                           "生命恢复率10",
                           "冰刺触发冰冻",
                           "火焰波触发燃烧",
                           "复活",
                           "连击次数加1",
                           "燃烧层数无上限",
                           "燃烧持续回合数减2",
                           "触发3层燃烧",
                           "触发4层燃烧",
                           "雷暴伤害50"})
    acts[name] = gain;
  // The pure toggles: in a gain row these four do nothing, as the gain table shows, so a skill
  // that carried one there would have a dead row.
  for (const char* name : {"增加伤害40", "增加受到伤害30", "闪避率20", "闪避率30"})
    acts[name] = {L::血量首次小于指定百分百时};
  acts["攻击力10"] = {L::获得技能时, L::连击时};
  acts["攻击力20"] = {L::获得技能时, L::血量首次小于指定百分百时, L::回合开始时, L::连击时};
  acts["攻击力30"] = {L::获得技能时, L::血量首次小于指定百分百时};
  acts["防御20"] = {L::获得技能时, L::血量首次小于指定百分百时, L::回合开始时};
  acts["防御30"] = {L::获得技能时, L::血量首次小于指定百分百时};

  // Findings are gathered and reported at the end, so a single run lists every bad row and not
  // just the first.
  std::vector<std::string> wrong;
  std::set<std::string> carried;
  for (const auto& skill : GameEntry::Skill()->SkillDatas) {
    for (int lv : {1, 2}) {
      for (const SkillLifecycleData& row : skill->GetSkillStats(lv).SkillLifecycleDatas) {
        for (const auto& affix : row.SkillAffixEffectDatas) {
          auto it = acts.find(affix->ID);
          // Affixes without an entry in the map are passed over, not judged.
          if (it == acts.end()) continue;
          // Noted before the moment is checked, so an affix used in a wrong row is reported for
          // that and not as unused too.
          carried.insert(affix->ID);
          if (std::find(it->second.begin(), it->second.end(), row.LifecycleID()) == it->second.end())
            wrong.push_back(skill->ID + " Lv" + std::to_string(lv) + " " + row.ID + ": " + affix->ID);
        }
      }
    }
  }
  // The other direction: a name that no skill uses at level 1 or 2 is an error as well, which
  // catches a misspelt entry that would otherwise match nothing and pass.
  for (const auto& [name, moments] : acts)
    if (!carried.count(name)) wrong.push_back("no skill carries " + name);
  for (const std::string& w : wrong) ADD_FAILURE() << w;
}

}  // namespace
}  // namespace battletest
