// The travelers' affixes on the rig: one case per affix and moment (the
// sheet change, the stacks, the strike on the target, the heal or shield,
// what was queued), the chances at their edges, the war cry's rhythm, the
// iron-blood strikes spread over frames, and the black armour's shield bonus.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "battle/sim/buff_data.h"
#include "battle/sim/hp_bar_base.h"
#include "affix_rig.h"
#include "battle_fixture.h"
#include "data/skills/skill_affix_registry.h"
#include "data/skills/skill_lifecycle_data.h"
#include "engine/core/random.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using A = AttributeID;
using B = BattleBuffID;
using L = SkillLifecycleID;

// No crit, no dodge, no combo, no counter, no healing or shield bonus: every
// strike is the same each time.
const std::vector<std::pair<A, float>> kSteadyTravelerStats = {
    {A::暴击率, 0}, {A::普攻暴击率, 0}, {A::武器暴击率, 0}, {A::技能暴击率, 0}, {A::闪避率, 0},    {A::连击率, 0},
    {A::反击率, 0}, {A::免控率, 0},     {A::回复效果, 0},   {A::护盾加成, 0},   {A::反击伤害, 20}, {A::斗魂伤害, 0}};

// A duel with a witness: the hero aims at monsters[0], while monsters[1] stands in the same fight
// so that a strike reaching more than the target shows up as lost HP. Tests bind one affix to the
// hero, fire its moment by hand through Fire, and then read sheets, buffs and HP directly.
class TravelerFixture : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // A fixed seed makes the draws a test does not force come out the same on each run.
    engine::Random::Seed(5);
    hero = SpawnHero({.hp = 10000, .atk = 1000, .def = 10, .stats = kSteadyTravelerStats});
    // A fatal assertion in SetUp makes gtest skip the test body, so the tests can use the pointers
    // without checking them again.
    ASSERT_NE(hero, nullptr);
    // The loop variable is a reference to the pointer, so the spawned monster lands in the member
    // array. A plain copy would leave both entries null.
    for (MonsterBase*& m : monsters) {
      m = SpawnMonster("UIMonster_LaoHu", {.hp = 100000, .atk = 1, .def = 100, .stats = kSteadyTravelerStats});
      ASSERT_NE(m, nullptr);
      EnterFight(*m);
      m->Target = hero;
    }
    EnterFight(*hero);
    hero->Target = monsters[0];
    // Both monsters are listed as current targets although only the first is Target. An affix that
    // struck the whole list instead of Target would therefore hurt monsters[1].
    hero->CurTargets = {monsters[0], monsters[1]};
    hero->CurRounds = 1;
  }

  // A fresh instance of the affix bound to the hero in a row of that moment.
  std::shared_ptr<SkillAffixEffectData> Bind(const char* affix, L moment) { return BindAffix(affix, hero, moment); }

  // Fires the instance's moment with the payload that moment carries.
  void Fire(SkillAffixEffectData& effect, DMGData& hit) {
    // The hit travels as a pointer, so an affix can rewrite its DMG and the test reads the new
    // value from its own variable afterwards. Moments not listed get empty arguments, and the hit
    // passed to Fire is then left out.
    switch (effect.LifecycleID) {
      case L::普攻时:
      case L::连击时:
      case L::反击时:
      case L::反击前:
      case L::技能释放后: effect.DoExecute(MakeEventArgs(&hit)); break;
      // The cast gives the null its pointer type; a bare nullptr would be passed on as
      // std::nullptr_t instead of EquipmentData*.
      case L::释放怒气技时: effect.DoExecute(MakeEventArgs(static_cast<EquipmentData*>(nullptr))); break;
      default: effect.DoExecute({}); break;
    }
  }

  DMGData HitOf(float dmg) const {
    DMGData hit;
    hit.Killer = hero;
    hit.DMG = dmg;
    return hit;
  }

  // Measured from the maximum, so it equals the damage taken only while the character began at
  // full HP. A test that lowers CurHp by hand has to subtract from its own starting value.
  static float Lost(const CharacterBase& c) { return c.HpComponent->MaxHp - c.HpComponent->CurHp; }
  // A missing buff reads as 0, so a case can expect 0 stacks without first checking that the buff
  // exists.
  static int Stacks(const CharacterBase& c, B id) {
    BuffData* data = nullptr;
    return c.TryGetBuffData(id, data) ? data->Count : 0;
  }

  PlayerInBattle* hero = nullptr;
  MonsterBase* monsters[2] = {nullptr, nullptr};
};

// ---- Every affix at each of its moments

enum class Strike { None, Soul, SoulScaled, Rage };

// The rows use designated initialisers, which must follow the order of declaration, so moving a
// field here breaks rows that name it. The defaults differ in strength: damage, healing, shield
// and queue length are compared in each case, and their defaults demand that nothing happened.
// Sheet changes, stacks, status, animation and routine are compared only where a row names them.
struct TravelerCase {
  std::string name;
  const char* affix;
  L moment;
  int draw = -1;                              // the first draw, forced when 0..99
  // Differences, not final values: {增伤, 10} means ten more than before the affix was bound.
  std::vector<std::pair<A, float>> hero{};    // the hero's sheet changes
  std::vector<std::pair<A, float>> target{};  // the target's sheet changes
  std::vector<std::pair<B, int>> heroStacks{};
  std::vector<std::pair<B, int>> targetStacks{};
  B targetStatus = B::None;      // a status the target holds afterwards
  // Soul multiplies a soul strike by factor alone, SoulScaled adds the hero's 斗魂伤害 as a percentage
  // to factor, and Rage multiplies a rage hit before the target's intake. None means no separate
  // strike, but hitAfter can still set an expected loss.
  Strike strike = Strike::None;  // what the target took, times factor
  float factor = 0;
  // A negative value means the hit is not looked at. Otherwise, with strike None, the same number
  // is also the HP the target must have lost.
  float hitAfter = -1;  // the fired hit's DMG afterwards, given one of 100
  float healed = 0;     // percent of the maximum HP
  float shield = 0;     // percent of the maximum HP
  const char* anim = nullptr;
  int round = 1;
  int soulStacks = 0;  // 战意 stacks held before
  int queued = 0;
  const char* routine = nullptr;  // what was queued
};

// gtest finds this by argument-dependent lookup and prints the name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const TravelerCase& c, std::ostream* os) { *os << c.name; }

class TravelerAffixTest : public TravelerFixture, public ::testing::WithParamInterface<TravelerCase> {};

TEST_P(TravelerAffixTest, ActsAtItsMoment) {
  const TravelerCase& c = GetParam();
  // Given before the sheet is read below, so whatever these stacks add is part of the starting
  // values and not counted as the affix's doing.
  if (c.soulStacks > 0) hero->AddStateBuff(B::战意, c.soulStacks);
  hero->CurRounds = c.round;
  // Half HP leaves room for healing; at full HP a heal could not show. With a maximum of 10000 the
  // hero stands at 5000, and a 6 percent heal must bring him to 5600.
  hero->HpComponent->CurHp = hero->HpComponent->MaxHp / 2;
  // Read before Bind, so a change made while binding would count towards the difference as well as
  // one made by the firing.
  std::vector<float> heroBefore, targetBefore;
  for (const auto& [id, v] : c.hero) heroBefore.push_back(hero->GetCurAttributeValue(id));
  for (const auto& [id, v] : c.target) targetBefore.push_back(monsters[0]->GetCurAttributeValue(id));
  auto effect = Bind(c.affix, c.moment);
  ASSERT_NE(effect, nullptr);
  DMGData hit = HitOf(100);
  // Forced only after binding and just before firing, so that the affix's own roll is the one that
  // meets the forced value.
  if (c.draw >= 0) NextDraws({c.draw});

  Fire(*effect, hit);

  for (std::size_t i = 0; i < c.hero.size(); ++i)
    EXPECT_NEAR(hero->GetCurAttributeValue(c.hero[i].first) - heroBefore[i], c.hero[i].second, 1e-4)
        << IdName(c.hero[i].first);
  for (std::size_t i = 0; i < c.target.size(); ++i)
    EXPECT_NEAR(monsters[0]->GetCurAttributeValue(c.target[i].first) - targetBefore[i], c.target[i].second, 1e-4)
        << IdName(c.target[i].first);
  for (const auto& [id, n] : c.heroStacks) EXPECT_EQ(Stacks(*hero, id), n) << IdName(id);
  for (const auto& [id, n] : c.targetStacks) EXPECT_EQ(Stacks(*monsters[0], id), n) << IdName(id);
  if (c.targetStatus != B::None) {
    EXPECT_TRUE(monsters[0]->CheckHasBuffData(c.targetStatus)) << IdName(c.targetStatus);
  }

  // The strike as a fresh hit of its kind, worked out after the firing (the
  // stacks it gave count), passed through the target's intake.
  float expected = 0;
  // The sheet is read after the firing, so 战神庇佑3 is measured with its new stack: soul damage goes
  // from 0 to 5, which adds 0.05, and a factor of 1.8 becomes 1.85.
  if (c.strike == Strike::Soul || c.strike == Strike::SoulScaled) {
    DMGData d = hero->DMGCalculator.GetSpartaAttackDMG(*hero, *monsters[0]);
    const float scale = c.strike == Strike::SoulScaled ? hero->GetCurAttributeValue(A::斗魂伤害) / 100 : 0;
    expected = d.DMG * (c.factor + scale);
  } else if (c.strike == Strike::Rage) {
    // The factor is applied before the intake, the order that matters if the intake does more than
    // multiply. Lost is read after this call, so the comparison relies on TakeRageSkillDMG working
    // out a number without taking HP.
    DMGData d = hero->DMGCalculator.GetRageSkillDMG(*hero, *monsters[0]);
    d.DMG *= c.factor;
    expected = monsters[0]->DMGCalculator.TakeRageSkillDMG(d);
  } else if (c.hitAfter >= 0) {
    // The extra hit is dealt with the value written back into the fired one: 身强体壮1 turns 100 into
    // 10, and the target must lose 10.
    expected = c.hitAfter;
  }
  // The fixed 1e-3 keeps a margin when nothing is expected, where the relative part is zero. For
  // an expected 10 the margin is 0.0001 + 0.001.
  EXPECT_NEAR(Lost(*monsters[0]), expected, expected * 1e-5 + 1e-3);
  EXPECT_NEAR(Lost(*monsters[1]), 0, 1e-3) << "only the target is struck";
  if (c.hitAfter >= 0) {
    EXPECT_FLOAT_EQ(hit.DMG, c.hitAfter);
  }
  const float maxHp = hero->HpComponent->MaxHp;
  // Runs for cases without healing too, so an affix that unexpectedly healed the hero or cost him
  // HP fails here.
  EXPECT_NEAR(hero->HpComponent->CurHp - maxHp / 2, maxHp * c.healed / 100, 1e-2);
  EXPECT_NEAR(hero->HpComponent->CurShield, maxHp * c.shield / 100, 1e-2);
  if (c.anim) {
    EXPECT_EQ(hero->atkAnimName, c.anim);
  }
  EXPECT_EQ(static_cast<int>(hero->_queueActions.size()), c.queued);
  // The size check above does not stop the test when it fails, and back() on an empty container is
  // undefined, hence the second look.
  if (c.routine && !hero->_queueActions.empty()) {
    EXPECT_EQ(hero->_queueActions.back().name(), c.routine);
  }
}

// Rows with a chance force the last draw that still wins, and TravelerMissTest takes the next one:
// 破绽一击1 acts on 34 and not on 35, so a chance of 35 means a draw below 35. 原力斩1 has both sides
// here, 49 and 50, because its miss still acts and only the animation differs. An affix with
// several moments has a row for each one tested, since its effect can change with the moment.
const TravelerCase kTravelerCases[] = {
    {.name = "QuickStrike basic attack, draw 9: the target is stunned",
     .affix = "快攻猛击",
     .moment = L::普攻时,
     .draw = 9,
     .targetStatus = B::眩晕},
    {.name = "PowerOfDodging dodge: a damage up stack of 10",
     .affix = "闪避之力",
     .moment = L::闪避时,
     .hero = {{A::增伤, 10}},
     .heroStacks = {{B::闪避之力, 1}}},
    {.name = "DefenceStance gain: damage reduction +10",
     .affix = "防御姿态",
     .moment = L::获得技能时,
     .hero = {{A::减伤, 10}}},
    {.name = "UndyingWill basic attack: half a soul strike",
     .affix = "战意不灭",
     .moment = L::普攻时,
     .strike = Strike::Soul,
     .factor = 0.5f},
    {.name = "UndyingWill rage skill: half a soul strike",
     .affix = "战意不灭",
     .moment = L::释放怒气技时,
     .strike = Strike::Soul,
     .factor = 0.5f},
    {.name = "EndlessFighting gain: counter damage +10",
     .affix = "斗战不息",
     .moment = L::获得技能时,
     .hero = {{A::反击伤害, 10}}},
    {.name = "StrongBody1 basic attack: the hit again at a tenth",
     .affix = "身强体壮1",
     .moment = L::普攻时,
     .hitAfter = 10},
    {.name = "StrongBody2 basic attack: the hit again at a fifth",
     .affix = "身强体壮2",
     .moment = L::普攻时,
     .hitAfter = 20},
    {.name = "StrongBody3 basic attack: the hit again at 30 of 100",
     .affix = "身强体壮3",
     .moment = L::普攻时,
     .hitAfter = 30},
    {.name = "ThoroughLearning1 gain: experience rate +0.06",
     .affix = "充分学习1",
     .moment = L::获得技能时,
     .hero = {{A::局内经验获取效率, 0.06f}}},
    {.name = "ThoroughLearning2 gain: experience rate +0.15",
     .affix = "充分学习2",
     .moment = L::获得技能时,
     .hero = {{A::局内经验获取效率, 0.15f}}},
    {.name = "Steadfast1 battle end: heals 6 percent", .affix = "坚毅不倒1", .moment = L::战斗结束时, .healed = 6},
    {.name = "Steadfast2 battle end: heals 15 percent", .affix = "坚毅不倒2", .moment = L::战斗结束时, .healed = 15},
    {.name = "RageAttack1 rage skill: 0.15 of a rage hit",
     .affix = "怒气攻击1",
     .moment = L::释放怒气技时,
     .strike = Strike::Rage,
     .factor = 0.15f},
    {.name = "RageAttack2 rage skill: 0.25 of a rage hit",
     .affix = "怒气攻击2",
     .moment = L::释放怒气技时,
     .strike = Strike::Rage,
     .factor = 0.25f},
    {.name = "RageAttack3 rage skill: 0.35 of a rage hit",
     .affix = "怒气攻击3",
     .moment = L::释放怒气技时,
     .strike = Strike::Rage,
     .factor = 0.35f},
    {.name = "StoredFury1 gain: rage per attack +5",
     .affix = "怒火积蓄1",
     .moment = L::获得技能时,
     .hero = {{A::怒气值回复, 5}}},
    {.name = "StoredFury2 gain: rage per attack +10",
     .affix = "怒火积蓄2",
     .moment = L::获得技能时,
     .hero = {{A::怒气值回复, 10}}},
    {.name = "WeakPoint1 basic attack, draw 34: target skill reduction -10",
     .affix = "破绽一击1",
     .moment = L::普攻时,
     .draw = 34,
     .target = {{A::技能伤害减免, -10}},
     .targetStacks = {{B::破绽一击, 1}}},
    {.name = "WeakPoint2 basic attack, draw 49: target skill reduction -15",
     .affix = "破绽一击2",
     .moment = L::普攻时,
     .draw = 49,
     .target = {{A::技能伤害减免, -15}},
     .targetStacks = {{B::破绽一击, 1}}},
    {.name = "UnceasingWill1 basic attack, draw 59: combo, counter, crit damage +3",
     .affix = "战意不息1",
     .moment = L::普攻时,
     .draw = 59,
     .hero = {{A::连击率, 3}, {A::反击率, 3}, {A::暴击伤害, 3}},
     .heroStacks = {{B::战意不息, 1}}},
    {.name = "UnceasingWill2 basic attack: combo, counter, crit damage +3",
     .affix = "战意不息2",
     .moment = L::普攻时,
     .hero = {{A::连击率, 3}, {A::反击率, 3}, {A::暴击伤害, 3}},
     .heroStacks = {{B::战意不息, 1}}},
    {.name = "UnceasingWill3 basic attack: combo, counter, crit damage +5",
     .affix = "战意不息3",
     .moment = L::普攻时,
     .hero = {{A::连击率, 5}, {A::反击率, 5}, {A::暴击伤害, 5}},
     .heroStacks = {{B::战意不息, 1}}},
    {.name = "GatheredMomentum1 gain: weapon crit, combo, counter +5",
     .affix = "气势凝聚1",
     .moment = L::获得技能时,
     .hero = {{A::武器暴击率, 5}, {A::连击率, 5}, {A::反击率, 5}}},
    {.name = "GatheredMomentum2 gain: weapon crit, combo, counter +11",
     .affix = "气势凝聚2",
     .moment = L::获得技能时,
     .hero = {{A::武器暴击率, 11}, {A::连击率, 11}, {A::反击率, 11}}},
    {.name = "Assault1 combo, draw 79: damage up +2",
     .affix = "强攻之力1",
     .moment = L::连击时,
     .draw = 79,
     .hero = {{A::增伤, 2}},
     .heroStacks = {{B::强攻之力, 1}}},
    {.name = "Assault2 counter: damage up +4",
     .affix = "强攻之力2",
     .moment = L::反击时,
     .hero = {{A::增伤, 4}},
     .heroStacks = {{B::强攻之力, 1}}},
    {.name = "Assault2 basic attack crit: damage up +4",
     .affix = "强攻之力2",
     .moment = L::普攻暴击时,
     .hero = {{A::增伤, 4}},
     .heroStacks = {{B::强攻之力, 1}}},
    {.name = "Blessing1 basic attack: a soul strike of 0.9 and a will stack",
     .affix = "战神庇佑1",
     .moment = L::普攻时,
     .heroStacks = {{B::战意, 1}},
     .strike = Strike::Soul,
     .factor = 0.9f},
    {.name = "Blessing2 rage skill: a soul strike of 1.8 and a will stack",
     .affix = "战神庇佑2",
     .moment = L::释放怒气技时,
     .heroStacks = {{B::战意, 1}},
     .strike = Strike::Soul,
     .factor = 1.8f},
    {.name = "Blessing2 round start: a will stack only",
     .affix = "战神庇佑2",
     .moment = L::回合开始时,
     .heroStacks = {{B::战意, 1}}},
    {.name = "Blessing3 basic attack: soul damage +5, then a strike scaled by it",
     .affix = "战神庇佑3",
     .moment = L::普攻时,
     .hero = {{A::斗魂伤害, 5}},
     .heroStacks = {{B::战意, 1}},
     .strike = Strike::SoulScaled,
     .factor = 1.8f},
    {.name = "Blessing3 rage skill: soul damage +5, then a strike scaled by it",
     .affix = "战神庇佑3",
     .moment = L::释放怒气技时,
     .hero = {{A::斗魂伤害, 5}},
     .heroStacks = {{B::战意, 1}},
     .strike = Strike::SoulScaled,
     .factor = 1.8f},
    {.name = "Blessing3 round start: soul damage +5 only",
     .affix = "战神庇佑3",
     .moment = L::回合开始时,
     .hero = {{A::斗魂伤害, 5}},
     .heroStacks = {{B::战意, 1}}},
    {.name = "WarCry1 round end with 5 will stacks: the war cry is queued",
     .affix = "斯巴达战吼1",
     .moment = L::回合结束时,
     .soulStacks = 5,
     .queued = 1,
     .routine = "WarCry"},
    {.name = "WarCry2 round end with 4 will stacks: nothing",
     .affix = "斯巴达战吼2",
     .moment = L::回合结束时,
     .soulStacks = 4},
    {.name = "ForceSlash1 before counter, draw 49: double, super counter",
     .affix = "原力斩1",
     .moment = L::反击前,
     .draw = 49,
     .anim = "supercounterattack"},
    {.name = "ForceSlash1 before counter, draw 50: double, plain counter",
     .affix = "原力斩1",
     .moment = L::反击前,
     .draw = 50,
     .anim = "counterattack"},
    {.name = "ForceSlash2 before counter: double, super counter",
     .affix = "原力斩2",
     .moment = L::反击前,
     .anim = "supercounterattack"},
    {.name = "ForceSlash3 counter: a shield of 20 percent", .affix = "原力斩3", .moment = L::反击时, .shield = 20},
    {.name = "ForceJudgement1 basic attack: a force stack",
     .affix = "原力裁决1",
     .moment = L::普攻时,
     .heroStacks = {{B::原力, 1}}},
    {.name = "ForceJudgement1 counter: a force stack",
     .affix = "原力裁决1",
     .moment = L::反击时,
     .heroStacks = {{B::原力, 1}}},
    {.name = "ForceJudgement1 rage skill: a force stack",
     .affix = "原力裁决1",
     .moment = L::释放怒气技时,
     .heroStacks = {{B::原力, 1}}},
    {.name = "ForceJudgement1 after a technique: a force stack",
     .affix = "原力裁决1",
     .moment = L::技能释放后,
     .heroStacks = {{B::原力, 1}}},
    {.name = "ForceJudgement1 end of round 6: the force slash is queued",
     .affix = "原力裁决1",
     .moment = L::回合结束时,
     .round = 6,
     .queued = 1,
     .routine = "ForceSlash"},
    {.name = "ForceJudgement1 end of round 4: nothing", .affix = "原力裁决1", .moment = L::回合结束时, .round = 4},
    {.name = "ForceJudgement2 basic attack: two force stacks",
     .affix = "原力裁决2",
     .moment = L::普攻时,
     .heroStacks = {{B::原力, 2}}},
    {.name = "ForceJudgement2 after a technique: two stacks and skill reduction +15",
     .affix = "原力裁决2",
     .moment = L::技能释放后,
     .hero = {{A::技能伤害减免, 15}},
     .heroStacks = {{B::原力, 2}, {B::原力裁决, 1}}},
    {.name = "ForceJudgement2 end of round 4: the force slash is queued",
     .affix = "原力裁决2",
     .moment = L::回合结束时,
     .round = 4,
     .queued = 1,
     .routine = "ForceSlash"},
    {.name = "ForceJudgement2 end of round 3: nothing", .affix = "原力裁决2", .moment = L::回合结束时, .round = 3},
    // The hero's counter damage is 20 before: light spear gains 20 + 100.
    {.name = "BlackArmour1 gain: specials -30, counter +100, light spear + counter",
     .affix = "黑甲增幅1",
     .moment = L::获得技能时,
     .hero = {{A::剑气伤害, -30},
              {A::飞刀伤害, -30},
              {A::火系伤害, -30},
              {A::电系伤害, -30},
              {A::反击伤害, 100},
              {A::光枪伤害, 120}}},
    {.name = "BlackArmour2 gain: as level 1, shield bonus +0.3 and shield to attack +0.3",
     .affix = "黑甲增幅2",
     .moment = L::获得技能时,
     .hero = {{A::剑气伤害, -30},
              {A::反击伤害, 100},
              {A::光枪伤害, 120},
              {A::护盾加成, 0.3f},
              {A::护盾转化35攻击力, 0.3f}}},
};

// gtest needs parameter names that are unique within the suite, so a new row needs a name of its
// own.
INSTANTIATE_TEST_SUITE_P(Affixes, TravelerAffixTest, ::testing::ValuesIn(kTravelerCases), testsupport::NameField{});

// ---- The chances just past their edge

struct MissCase {
  // The rows below fill this struct by position, so the order of its fields matters.
  std::string name;
  const char* affix;
  L moment;
  int draw;
};

void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }

class TravelerMissTest : public TravelerFixture, public ::testing::WithParamInterface<MissCase> {};

// A lost roll must leave no buff on either side. The two attributes are those the stacking affixes
// among these cases would raise, and they catch a sheet change made without a buff.
TEST_P(TravelerMissTest, DoesNothing) {
  const MissCase& c = GetParam();
  const std::vector<float> before = {hero->GetCurAttributeValue(A::增伤), hero->GetCurAttributeValue(A::连击率)};
  auto effect = Bind(c.affix, c.moment);
  ASSERT_NE(effect, nullptr);
  DMGData hit = HitOf(100);
  NextDraws({c.draw});
  Fire(*effect, hit);
  EXPECT_TRUE(hero->CurBuffs.empty());
  EXPECT_TRUE(monsters[0]->CurBuffs.empty());
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::增伤), before[0]);
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::连击率), before[1]);
}

// Each draw equals the affix's chance in percent, the first value that must fail.
INSTANTIATE_TEST_SUITE_P(Edges, TravelerMissTest,
                         ::testing::Values(MissCase{"QuickStrike draw 10", "快攻猛击", L::普攻时, 10},
                                           MissCase{"WeakPoint1 draw 35", "破绽一击1", L::普攻时, 35},
                                           MissCase{"WeakPoint2 draw 50", "破绽一击2", L::普攻时, 50},
                                           MissCase{"UnceasingWill1 draw 60", "战意不息1", L::普攻时, 60},
                                           MissCase{"Assault1 draw 80", "强攻之力1", L::普攻暴击时, 80}),
                         testsupport::NameField{});

// Checks the multiplied number, which the table's rows for this moment leave out. Each row binds a
// new instance to a new hit of 100, so the multipliers cannot build on each other.
TEST_F(TravelerFixture, TheForceSlashesMultiplyTheCounterBeforeItIsDealt) {
  struct Row {
    const char* affix;
    int draw;
    float times;
  };
  // 原力斩3 turns 100 into 400 on a draw of 44 and into 200 on 45, so its quadruple has a chance of
  // 45 percent and the double is what remains on a miss.
  for (const Row& r : {Row{"原力斩1", 0, 2}, Row{"原力斩2", 0, 2}, Row{"原力斩3", 44, 4}, Row{"原力斩3", 45, 2}}) {
    auto effect = Bind(r.affix, L::反击前);
    DMGData hit = HitOf(100);
    NextDraws({r.draw});
    Fire(*effect, hit);
    EXPECT_FLOAT_EQ(hit.DMG, 100 * r.times) << r.affix << " draw " << r.draw;
  }
  EXPECT_FLOAT_EQ(Lost(*monsters[0]), 0) << "the counter itself deals it";
}

TEST_F(TravelerFixture, TheBlessingStacksItsWillEvenWhenTheTargetIsDead) {
  // Only the flag is set and HP stays full, so a loss of zero shows that no strike landed, not
  // that there was no HP left to take.
  monsters[0]->IsDead = true;
  auto effect = Bind("战神庇佑1", L::普攻时);
  DMGData hit = HitOf(100);
  Fire(*effect, hit);
  EXPECT_EQ(Stacks(*hero, B::战意), 1);
  EXPECT_FLOAT_EQ(Lost(*monsters[0]), 0);
}

TEST_F(TravelerFixture, StrongBodysSecondHitPassesThroughTheIntakeAndLaterAffixesSeeTheShare) {
  // Two affixes of one basic-attack row: the second sees the first's share.
  SkillLifecycleData row;
  // Both affixes are created and initialised by hand because they must share one row; Bind would
  // give each its own.
  row.ID = std::string(IdName(L::普攻时));
  auto strong = SkillAffixRegistry::Create("身强体壮3");
  auto again = SkillAffixRegistry::Create("身强体壮1");
  strong->Init(hero, row);
  again->Init(hero, row);
  monsters[0]->AddStateBuff(B::冰冻, 1);
  // One hundred percent extra against iced targets doubles what passes through the intake, which
  // makes it visible whether a share went through it.
  hero->ChangeAttributeData(A::对冰冻目标额外伤害, 100);
  DMGData hit = HitOf(100);
  strong->DoExecute(MakeEventArgs(&hit));
  EXPECT_FLOAT_EQ(hit.DMG, 60) << "30, doubled on the iced target by the intake";
  again->DoExecute(MakeEventArgs(&hit));
  EXPECT_FLOAT_EQ(hit.DMG, 12) << "a tenth of 60, doubled";
  // Both shares are really dealt: 60 from the first affix and 12 from the second.
  EXPECT_FLOAT_EQ(Lost(*monsters[0]), 72);
}

// ---- The war cry's rhythm

TEST_F(TravelerFixture, TheWarCryComesEverySecondRoundEndFromTheFirstWithFiveStacksAndKeepsItsParity) {
  // One instance serves every round below. Binding a new one per round would not show whether the
  // rhythm survives from one firing to the next.
  auto effect = Bind("斯巴达战吼1", L::回合结束时);
  // The queue is emptied before each firing, so a size of one means this round end queued exactly
  // one action. No frame is stepped in between, so the queued cry never runs and cannot touch the
  // stacks.
  auto endRound = [&](int round) {
    hero->CurRounds = round;
    hero->_queueActions.clear();
    DMGData none;
    Fire(*effect, none);
    return hero->_queueActions.size() == 1;
  };
  EXPECT_FALSE(endRound(1)) << "no stack yet";
  hero->AddStateBuff(B::战意, 4);
  EXPECT_FALSE(endRound(2)) << "four stacks";
  hero->AddStateBuff(B::战意, 1);
  std::vector<int> cries;
  // The fifth stack arrives before round 3, so round 3 is the first cry and rounds 4, 6 and 8 stay
  // silent although the stacks are still there.
  for (int r = 3; r <= 8; ++r)
    if (endRound(r)) cries.push_back(r);
  EXPECT_EQ(cries, (std::vector<int>{3, 5, 7}));
  // A new fight: rounds restart at 1, the rhythm set in round 3 stays odd.
  cries.clear();
  for (int r = 1; r <= 4; ++r)
    if (endRound(r)) cries.push_back(r);
  EXPECT_EQ(cries, (std::vector<int>{1, 3}));
  hero->RemoveBuff(B::战意);
  // Round 5 is odd and would fit the rhythm, so the missing stacks are the only reason for
  // silence.
  EXPECT_FALSE(endRound(5)) << "the stacks are gone";
}

// ---- Iron-blood awakening spans frames

TEST_F(TravelerFixture, IronBloodStrikesEveryLivingEnemyWithOneValueAFrameApartThenStacks) {
  // The hero's maximum and the target's current HP are moved away from their spawn values so the
  // formula shows which ones it reads. With the target's maximum of 100000 the result would be
  // 4000 + 20000 = 24000 instead of 14000.
  hero->HpComponent->MaxHp = 20000;
  monsters[0]->HpComponent->CurHp = 50000;
  auto effect = Bind("铁血觉醒2", L::技能释放后);
  // An arbitrary value that the affix must replace, not scale.
  DMGData hit = HitOf(999);
  Fire(*effect, hit);
  // 0.2 of 20,000 plus 0.2 of the target's 50,000.
  EXPECT_FLOAT_EQ(hit.DMG, 14000);
  DMGData probe = HitOf(14000);
  // The expected loss for both monsters: they were spawned with the same stats, so the same hit
  // should cost each the same.
  const float each = monsters[0]->DMGCalculator.TakeBasicAttackDMG(probe);
  EXPECT_NEAR(50000 - monsters[0]->HpComponent->CurHp, each, 1e-2) << "the first hit comes at once";
  EXPECT_FLOAT_EQ(Lost(*monsters[1]), 0) << "the second waits a frame";
  EXPECT_EQ(Stacks(*hero, B::铁血觉醒), 0);
  StepFrame();
  // monsters[1] is at full HP, so a value worked out for each enemy would be 24000 before the
  // intake. Matching the first loss proves the value is computed once, from the target.
  EXPECT_NEAR(Lost(*monsters[1]), each, 1e-2) << "the same value";
  EXPECT_EQ(Stacks(*hero, B::铁血觉醒), 0);
  // The stack needs a further frame after the last strike, so it does not strengthen any hit of
  // its own volley.
  StepFrame();
  EXPECT_EQ(Stacks(*hero, B::铁血觉醒), 1);
  // Extra frames would reveal a second stack arriving late, such as one for each enemy struck.
  StepFixedFrames(5);
  EXPECT_EQ(Stacks(*hero, B::铁血觉醒), 1) << "one stack for the whole strike";
}

// With nobody to strike there is no frame to wait for, so the stack is checked straight after the
// firing without a StepFrame.
TEST_F(TravelerFixture, IronBloodWithNoLivingEnemyGivesItsStackAtOnce) {
  for (MonsterBase* m : monsters) m->IsDead = true;
  const float before = hero->GetCurAttributeValue(A::增伤);
  auto effect = Bind("铁血觉醒1", L::技能释放后);
  DMGData hit = HitOf(1);
  Fire(*effect, hit);
  EXPECT_EQ(Stacks(*hero, B::铁血觉醒), 1);
  // One stack of 铁血觉醒1 is worth 30 points of damage up.
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::增伤), before + 30);
}

// ---- The black armour's shield bonus is a fraction

TEST_F(TravelerFixture, AfterTheBlackArmourAShieldIsThirtyPercentLargerNotThirtyOneTimes) {
  // The steady stats start the shield bonus at 0, so the whole bonus in this test comes from the
  // affix.
  auto effect = Bind("黑甲增幅2", L::获得技能时);
  DMGData none;
  Fire(*effect, none);
  hero->RecoveryShield(20);
  // RecoveryShield takes a percentage of maximum HP, while the bonus is a fraction: with 10000 HP,
  // 20 gives 2000, and a bonus of 0.3 makes it 2600. A bonus stored as 30 would multiply by 31 and
  // give 62000.
  EXPECT_NEAR(hero->HpComponent->CurShield, 0.2f * hero->HpComponent->MaxHp * 1.3f, 1e-2);
}

}  // namespace
}  // namespace battletest
