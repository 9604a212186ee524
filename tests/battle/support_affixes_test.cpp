// The affixes that heal their fighter, shield it, give it rage, stack buffs
// on it, put statuses on its target, change the target's rage and attack,
// raise damage against targets in a status, or kill a weak monster at once;
// with the once-per-run gates and the paired rage skills.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "affix_rig.h"
#include "battle/sim/buff_data.h"
#include "battle/sim/fight_setup.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "engine/core/log.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using L = SkillLifecycleID;
using A = AttributeID;
using B = BattleBuffID;

// The state before the moment fires (the hero's HP as a share of its 1000).
struct Given {
  // A share from 0 to 1, not a percentage. The default of one half leaves room for a heal to show;
  // at full HP a heal would change nothing.
  float hpPct = 0.5f;
  int round = 1;
  int hitCount = 0;
  std::vector<SkillID> held{};
  std::vector<std::pair<AttributeID, float>> stats{};
  // Put on the monster before the affix is gained; left empty, the monster starts without a
  // status.
  std::optional<BattleBuffID> targetStatus{};
  int targetLightHits = 0;
  int targetRage = 0;
};

// What the moment changed; unset fields are not looked at.
struct Want {
  // An empty optional means that the value isn't checked, not that it should be unchanged. A case
  // that expects no effect has to name the old value, such as an HP of 500.
  std::optional<float> hp{};
  std::optional<float> shield{};
  std::optional<int> rage{};
  std::optional<int> targetRage{};
  std::optional<int> targetLightHits{};
  // Differences from the value just before the skill is gained, not final values, so the cases
  // don't depend on the hero's base stats.
  std::vector<std::pair<AttributeID, float>> statChanges{};
  std::optional<BattleBuffID> heroBuff{};
  std::optional<std::pair<BattleBuffID, int>> targetBuff{};  // with its stacks
  std::optional<float> targetAtk{};
  std::optional<float> dmg{};
};

// One affix in one row at one moment. The row carries the numbers the affix is judged by, such as
// chance, hit count or HP threshold; an empty one keeps the defaults, and kNever sets the chance
// to 0.
struct SupportCase {
  std::string name;
  std::string affix;
  SkillLifecycleID moment;
  RowNumbers row;
  Given given;
  Want want;
};

class SupportAffixTest : public AffixRig, public ::testing::WithParamInterface<SupportCase> {
 protected:
  // Puts one stack with a small attack on the fighter, since only the presence of the status
  // matters. An unknown status fails the test, but FAIL leaves only this helper, so the test body
  // still runs on.
  void PutStatus(CharacterBase& c, BattleBuffID id) {
    switch (id) {
      case B::中毒: c.AddPoison(1, 10); break;
      case B::冰冻: c.AddIce(1, 10); break;
      case B::灼烧: c.AddFire(0, 0, 1, 10); break;
      default: FAIL() << "no way to put " << IdName(id);
    }
  }
};

TEST_P(SupportAffixTest, ChangesTheFightAtItsMoment) {
  const SupportCase& c = GetParam();
  const Given& g = c.given;
  const Want& w = c.want;
  // The whole starting state has to be in place before OnGet, because an affix that acts on
  // gaining its skill reads it there.
  for (SkillID id : g.held) Hold(*hero, id);
  // The drain cases show why the stats matter: the fighter's own chance of 100 is enough with a
  // row chance of 0, and the row's chance is enough without the stat. With neither, the HP stays
  // at 500.
  for (const auto& [id, value] : g.stats) SetStat(*hero, id, value);
  // The thresholds are strict. At 0.4 the counter heal and the shield with a threshold of 50 act;
  // at exactly 0.5 neither does. The heal over time likewise starts at 0.2 but not at 0.3.
  hero->HpComponent->CurHp = g.hpPct * kHeroHp;
  // Matters to affixes tied to a round: rage 50 gives nothing in round 2, and the counter rate
  // acts in the round that its row names as the start.
  hero->CurRounds = g.round;
  // The count must meet the row's number: with a row of 3, a count of 3 heals and 6 doesn't.
  // Holding 双重连招 doubles the number needed, and then 6 heals.
  hero->HitCount = g.hitCount;
  if (g.targetStatus) PutStatus(*monster, *g.targetStatus);
  monster->LightHitCount = g.targetLightHits;
  monster->AddRage(g.targetRage);
  // Taken after the given stats are set and before the skill is gained, so only the affix can make
  // the difference.
  std::vector<float> before;
  for (const auto& [id, delta] : w.statChanges) before.push_back(hero->GetCurAttributeValue(id));

  hero->OnGet(RowSkill("测试技能", c.moment, {c.affix}, c.row), true);
  // Gaining the skill already fires this one moment inside OnGet; firing it again would run the
  // affix twice.
  if (c.moment != L::获得技能时) Fire(*hero, c.moment);

  // The base of a heal depends on the moment. Ten percent on a rage skill is taken from the 1000
  // maximum, 500 to 600, but on a knife from the attack of 200, 500 to 520. The counter heal gives
  // half the attack: 400 to 500.
  if (w.hp) {
    EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, *w.hp);
  }
  // Shields are a share of the maximum HP and not of the current HP: 30 percent is 300 even though
  // the hero is at 400.
  if (w.shield) {
    EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, *w.shield);
  }
  if (w.rage) {
    EXPECT_EQ(hero->RageValue, *w.rage);
  }
  // At the third lightning hit the target goes from 80 rage to 30. At the second it keeps 80.
  if (w.targetRage) {
    EXPECT_EQ(monster->RageValue, *w.targetRage);
  }
  // The count goes back to 0 when the affix acts and stays at 2 when it doesn't. This reset is
  // what lets the affix act again later.
  if (w.targetLightHits) {
    EXPECT_EQ(monster->LightHitCount, *w.targetLightHits);
  }
  // The units depend on the attribute: crit damage rises by 0.1 for ten percent, while rage damage
  // falls by 25 as a plain number.
  for (std::size_t i = 0; i < w.statChanges.size(); ++i) {
    const auto& [id, delta] = w.statChanges[i];
    EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(id) - before[i], delta) << IdName(id);
  }
  if (w.heroBuff) {
    EXPECT_TRUE(hero->CheckHasBuffData(*w.heroBuff)) << IdName(*w.heroBuff);
  }
  if (w.targetBuff) {
    BuffData* buff = nullptr;
    // An assert and not an expect, because the pointer is read on the next line and stays null
    // when the buff is missing.
    ASSERT_TRUE(monster->TryGetBuffData(w.targetBuff->first, buff)) << IdName(w.targetBuff->first);
    EXPECT_EQ(buff->Count, w.targetBuff->second);
  }
  // The monster starts with an attack of 50, so shrinking by 30 percent leaves 35, and the ice
  // spike affixes leave 45 and 40.
  if (w.targetAtk) {
    EXPECT_FLOAT_EQ(monster->CurAtk(), *w.targetAtk);
  }
  // The rig's hit starts at 100 and is changed in place, so 30 percent more reads as 130. A status
  // of another kind leaves it at 100.
  if (w.dmg) {
    EXPECT_FLOAT_EQ(hit.DMG, *w.dmg);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Affixes, SupportAffixTest,
    ::testing::ValuesIn(std::vector<SupportCase>{
        // Heals: 500 of 1000 HP, 200 attack.
        SupportCase{
            "life 10 on a rage skill heals a tenth of the maximum", "回复生命10", L::释放怒气技时, {}, {}, {.hp = 600}},
        SupportCase{"life 10 at the round end", "回复生命10", L::回合结束时, {}, {}, {.hp = 600}},
        SupportCase{"life 10 at the round end, chance 0", "回复生命10", L::回合结束时, kNever, {}, {.hp = 500}},
        SupportCase{"life 10 at the hit count",
                    "回复生命10",
                    L::伤害达到指定次数时,
                    {.HitCount = 3},
                    {.hitCount = 3},
                    {.hp = 600}},
        SupportCase{"life 10 at twice the hit count with the double combo",
                    "回复生命10",
                    L::伤害达到指定次数时,
                    {.HitCount = 3},
                    {.hitCount = 6, .held = {SkillID::双重连招}},
                    {.hp = 600}},
        SupportCase{"life 10 not at another hit count",
                    "回复生命10",
                    L::伤害达到指定次数时,
                    {.HitCount = 3},
                    {.hitCount = 6},
                    {.hp = 500}},
        SupportCase{"life 10 on a knife heals a tenth of the attack", "回复生命10", L::触发飞刀时, {}, {}, {.hp = 520}},
        SupportCase{"life 20 on a rage skill", "回复生命20", L::释放怒气技时, {}, {}, {.hp = 700}},
        SupportCase{"life 20 at the round end", "回复生命20", L::回合结束时, {}, {}, {.hp = 700}},
        SupportCase{
            "life 20 on a sword wave heals a fifth of the attack", "回复生命20", L::触发剑气时, {}, {}, {.hp = 540}},
        SupportCase{"life 35 on a sword wave", "回复生命35", L::触发剑气时, {}, {}, {.hp = 570}},
        SupportCase{"life 35 on a sword wave, chance 0", "回复生命35", L::触发剑气时, kNever, {}, {.hp = 500}},
        SupportCase{"life 100 on gain fills the HP", "回复生命100", L::获得技能时, {}, {.hpPct = 0.1f}, {.hp = 1000}},
        SupportCase{"below half on a counter heals half the attack",
                    "生命小于50时回复生命",
                    L::反击时,
                    {},
                    {.hpPct = 0.4f},
                    {.hp = 500}},
        SupportCase{
            "at half on a counter no heal", "生命小于50时回复生命", L::反击时, {}, {.hpPct = 0.5f}, {.hp = 500}},
        SupportCase{"heal over time starts below 30 percent",
                    "生命小于30每回合恢复10生命持续3回合",
                    L::回合开始时,
                    {},
                    {.hpPct = 0.2f},
                    {.hp = 230}},
        SupportCase{"heal over time not at 30 percent",
                    "生命小于30每回合恢复15生命持续3回合",
                    L::回合开始时,
                    {},
                    {.hpPct = 0.3f},
                    {.hp = 300}},
        SupportCase{"drain acts on the fighter's own chance with a row chance of 0",
                    "汲取生命值10",
                    L::普攻时,
                    kNever,
                    {.stats = {{A::汲取生命概率, 100}}},
                    {.hp = 520}},
        SupportCase{"drain with no chance at all", "汲取生命值10", L::普攻时, kNever, {}, {.hp = 500}},
        SupportCase{"drain on the row chance alone", "汲取生命值10", L::普攻时, {}, {}, {.hp = 520}},
        SupportCase{"drain rate 10 on a counter",
                    "汲取生命率10",
                    L::反击时,
                    {},
                    {},
                    {.statChanges = {{A::汲取生命概率, 10}}, .heroBuff = B::反击恢复生命值}},
        SupportCase{"drain rate 20 on a counter",
                    "汲取生命率20",
                    L::反击时,
                    {},
                    {},
                    {.statChanges = {{A::汲取生命概率, 20}}, .heroBuff = B::反击恢复生命值}},
        // Shields: percent of the maximum HP.
        SupportCase{"shield 10 on a rage skill", "获得护盾10", L::释放怒气技时, {}, {}, {.shield = 100}},
        SupportCase{"shield 10 on a light spear", "获得护盾10", L::触发光枪时, {}, {}, {.shield = 100}},
        SupportCase{"shield 10 on a light spear, chance 0", "获得护盾10", L::触发光枪时, kNever, {}, {.shield = 0}},
        SupportCase{"shield 15 on a basic attack", "获得护盾15", L::普攻时, {}, {}, {.shield = 150}},
        SupportCase{"shield 15 on a rage skill", "获得护盾15", L::释放怒气技时, {}, {}, {.shield = 150}},
        SupportCase{"shield 5 on a basic attack", "获得护盾5", L::普攻时, {}, {}, {.shield = 50}},
        SupportCase{"shield 5 on a basic attack, chance 0", "获得护盾5", L::普攻时, kNever, {}, {.shield = 0}},
        SupportCase{"shield 5 on a rage skill", "获得护盾5", L::释放怒气技时, {}, {}, {.shield = 50}},
        SupportCase{"shield 30 below the row's threshold",
                    "获得护盾30",
                    L::血量首次小于指定百分百时,
                    {.HP = 50},
                    {.hpPct = 0.4f},
                    {.shield = 300}},
        SupportCase{"shield 30 not at the threshold",
                    "获得护盾30",
                    L::血量首次小于指定百分百时,
                    {.HP = 50},
                    {.hpPct = 0.5f},
                    {.shield = 0}},
        SupportCase{"shield 45 below the row's threshold",
                    "获得护盾45",
                    L::血量首次小于指定百分百时,
                    {.HP = 30},
                    {.hpPct = 0.2f},
                    {.shield = 450}},
        // Rage
        SupportCase{"rage 50 in the first round", "怒气50", L::回合开始时, {}, {.round = 1}, {.rage = 50}},
        SupportCase{"rage 50 not in the second", "怒气50", L::回合开始时, {}, {.round = 2}, {.rage = 0}},
        SupportCase{"rage 100 in the first round", "怒气100", L::回合开始时, {}, {.round = 1}, {.rage = 100}},
        SupportCase{"25 rage on a basic attack", "回复25怒气", L::普攻时, kNever, {}, {.rage = 25}},
        SupportCase{"15 rage on a knife", "回复15怒气", L::触发飞刀时, {}, {}, {.rage = 15}},
        SupportCase{"15 rage on a knife, chance 0", "回复15怒气", L::触发飞刀时, kNever, {}, {.rage = 0}},
        SupportCase{
            "rage twice refills on the first rage skill", "怒气技释放2次", L::释放怒气技时, {}, {}, {.rage = 100}},
        SupportCase{"rage minus 50 at the target's third lightning hit",
                    "怒气值减50",
                    L::闪电达到指定次数时,
                    {.LightHitCount = 3},
                    {.targetLightHits = 3, .targetRage = 80},
                    {.targetRage = 30, .targetLightHits = 0}},
        SupportCase{"rage minus 50 not at the second",
                    "怒气值减50",
                    L::闪电达到指定次数时,
                    {.LightHitCount = 3},
                    {.targetLightHits = 2, .targetRage = 80},
                    {.targetRage = 80, .targetLightHits = 2}},
        SupportCase{"rage damage minus 25 on a rage skill",
                    "怒气技伤害减25",
                    L::释放怒气技时,
                    {},
                    {},
                    {.statChanges = {{A::怒气技伤害, -25}}, .heroBuff = B::怒气技伤害降低}},
        SupportCase{"rage damage minus 30 on a rage skill",
                    "怒气技伤害减30",
                    L::释放怒气技时,
                    {},
                    {},
                    {.statChanges = {{A::怒气技伤害, -30}}, .heroBuff = B::怒气技伤害降低}},
        // Buffs on the hero
        SupportCase{"crit damage 10 on a basic crit",
                    "暴击伤害10",
                    L::普攻暴击时,
                    {},
                    {},
                    {.statChanges = {{A::暴击伤害, 0.1f}}, .heroBuff = B::暴击精通}},
        SupportCase{"crit damage 20 on a basic crit",
                    "暴击伤害20",
                    L::普攻暴击时,
                    {},
                    {},
                    {.statChanges = {{A::暴击伤害, 0.2f}}, .heroBuff = B::暴击精通}},
        SupportCase{"knife damage grows on each knife",
                    "飞刀伤害逐渐递增",
                    L::触发飞刀时,
                    {},
                    {},
                    {.statChanges = {{A::飞刀伤害, 1}}, .heroBuff = B::飞刀伤害}},
        SupportCase{"counter 100 at the start round",
                    "反击率100",
                    L::回合开始时,
                    {.StartRound = 2, .ContinuesRound = 2},
                    {.round = 2},
                    {.statChanges = {{A::反击率, 100}}, .heroBuff = B::反击率100}},
        SupportCase{"counter 100 not in another round",
                    "反击率100",
                    L::回合开始时,
                    {.StartRound = 2},
                    {.round = 1},
                    {.statChanges = {{A::反击率, 0}}}},
        // Statuses on the target
        SupportCase{"poison on a basic attack", "使敌人中毒", L::普攻时, {}, {}, {.targetBuff = {{B::中毒, 1}}}},
        SupportCase{"poison on a knife", "使敌人中毒", L::触发飞刀时, {}, {}, {.targetBuff = {{B::中毒, 1}}}},
        SupportCase{
            "two poison stacks on a basic attack", "使敌人中毒2层", L::普攻时, {}, {}, {.targetBuff = {{B::中毒, 2}}}},
        SupportCase{"shrinking on a basic attack takes 30 percent of the attack",
                    "使敌人缩小",
                    L::普攻时,
                    {},
                    {},
                    {.targetBuff = {{B::变小, 1}}, .targetAtk = 35}},
        SupportCase{"attack minus 10 on an ice spike",
                    "攻击减10",
                    L::触发冰刺时,
                    {},
                    {},
                    {.targetBuff = {{B::降低攻击, 1}}, .targetAtk = 45}},
        SupportCase{"attack minus 20 on an ice spike",
                    "攻击减20",
                    L::触发冰刺时,
                    {},
                    {},
                    {.targetBuff = {{B::降低攻击, 1}}, .targetAtk = 40}},
        // Damage against a target in a status: a hit of 100.
        SupportCase{"plus 30 against a poisoned target",
                    "对于中毒状态的敌人伤害加30",
                    L::结算伤害时,
                    {},
                    {.targetStatus = B::中毒},
                    {.dmg = 130}},
        SupportCase{"plus 45 against a poisoned target",
                    "对于中毒状态的敌人伤害加45",
                    L::结算伤害时,
                    {},
                    {.targetStatus = B::中毒},
                    {.dmg = 145}},
        SupportCase{"nothing against a target not poisoned",
                    "对于中毒状态的敌人伤害加30",
                    L::结算伤害时,
                    {},
                    {.targetStatus = B::灼烧},
                    {.dmg = 100}},
        SupportCase{"plus 10 against a frozen target",
                    "对于冰霜状态的敌人伤害加10",
                    L::结算伤害时,
                    {},
                    {.targetStatus = B::冰冻},
                    {.dmg = 110}},
        SupportCase{"plus 20 against a frozen target",
                    "对于冰霜状态的敌人伤害加20",
                    L::结算伤害时,
                    {},
                    {.targetStatus = B::冰冻},
                    {.dmg = 120}},
        SupportCase{"plus 10 against a burning target",
                    "对于燃烧状态的敌人伤害加10",
                    L::结算伤害时,
                    {},
                    {.targetStatus = B::灼烧},
                    {.dmg = 110}},
        SupportCase{"plus 20 against a burning target",
                    "对于燃烧状态的敌人伤害加20",
                    L::结算伤害时,
                    {},
                    {.targetStatus = B::灼烧},
                    {.dmg = 120}},
        SupportCase{"nothing against a burning target from the frost affix",
                    "对于冰霜状态的敌人伤害加20",
                    L::结算伤害时,
                    {},
                    {.targetStatus = B::灼烧},
                    {.dmg = 100}}}),
    testsupport::NameField{});

TEST_F(AffixRig, LifeHundredFillsTheHpWhenGainedBetweenFights) {
  // Outside a fight the heal must still work, because a skill can be gained between two fights.
  hero->IsInBattle = false;
  hero->HpComponent->CurHp = 50;
  hero->OnGet(RowSkill("超级恢复", L::获得技能时, {"回复生命100"}), true);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, kHeroHp);
}

TEST_F(AffixRig, TheRaisedHitIsWhatTheTargetTakes) {
  hero->OnGet(RowSkill("五毒", L::结算伤害时, {"对于中毒状态的敌人伤害加30"}), true);
  // Enough HP for two blows of 1000 without reaching zero, where the loss would be cut short.
  monster->HpComponent->SetHp(1e6f, 1e6f);
  auto lost = [this] {
    const float before = monster->HpComponent->CurHp;
    // The blow names the hero as its killer, which is how the hero's affix comes to act on damage
    // that the monster takes.
    DMGData blow{.Killer = hero, .Type = DMGType::BasicAtk, .DMG = 1000};
    monster->TakeDMG(blow);
    return before - monster->HpComponent->CurHp;
  };
  const float plain = lost();
  // Poison with an attack of 0 puts the status on without bringing damage of its own into the
  // comparison.
  monster->AddPoison(1, 0);
  const float raised = lost();
  ASSERT_GT(plain, 0);
  // The ratio cancels what the monster's defence does to both blows, so the factor of 1.3 can be
  // checked without knowing the intake.
  EXPECT_NEAR(raised / plain, 1.3f, 0.001f);
}

TEST_F(AffixRig, ABonusAgainstBurningEnemiesDoesNotRaiseWhatItsBurningOwnerTakes) {
  hero->HpComponent->SetHp(1e6f, 1e6f);
  // The owner burns from the start, so the plain blow is measured in the same state and gaining
  // the affix is the only difference between the two.
  hero->AddFire(0, 0, 1, 0);
  auto lost = [this] {
    const float before = hero->HpComponent->CurHp;
    DMGData blow{.Killer = monster, .Type = DMGType::BasicAtk, .DMG = 1000};
    hero->TakeDMG(blow);
    return before - hero->HpComponent->CurHp;
  };
  const float plain = lost();
  hero->OnGet(RowSkill("燃烧易伤", L::结算伤害时, {"对于燃烧状态的敌人伤害加20"}), true);
  ASSERT_GT(plain, 0);
  // The affix asks about the victim of its owner's hits. If it looked at its owner's status or ran
  // for the one who is hit, this loss would be a fifth larger.
  EXPECT_FLOAT_EQ(lost(), plain);
}

// ---- Once per run

TEST_F(AffixRig, TheHealOverTimeGivesThreeHealsOnceInAWholeRun) {
  hero->OnGet(RowSkill("濒危", L::回合开始时, {"生命小于30每回合恢复10生命持续3回合"}), true);
  std::vector<float> hp;
  // Sets the round and the HP before firing and records the HP after it, so each entry depends
  // only on the series and not on the heals before it.
  auto roundStart = [&](int round, float startHp) {
    hero->CurRounds = round;
    hero->HpComponent->CurHp = startHp;
    Fire(*hero, L::回合开始时);
    hp.push_back(hero->HpComponent->CurHp);
  };
  roundStart(1, 500);  // not low: nothing
  roundStart(2, 200);  // low: the first of three
  roundStart(3, 900);  // the other two come whatever the HP
  roundStart(4, 900);
  roundStart(5, 100);  // low again: the series does not restart
  // The next fight, same hero.
  roundStart(1, 100);
  // Rounds 2, 3 and 4 add 30 each: 200 to 230, and then 900 to 930 twice, although 900 is far
  // above the threshold. Round 5 and the new fight stay at 100, so the series is spent for good
  // and not just for one fight.
  EXPECT_EQ(hp, (std::vector<float>{500, 230, 930, 930, 100, 100}));
}

TEST_F(AffixRig, TheLowHpShieldComesOncePerRun) {
  hero->OnGet(RowSkill("濒危护盾", L::血量首次小于指定百分百时, {"获得护盾30"}, {.HP = 50}), true);
  hero->HpComponent->CurHp = 400;
  Fire(*hero, L::血量首次小于指定百分百时);
  ASSERT_FLOAT_EQ(hero->HpComponent->CurShield, 300);
  // Emptied so that a second shield would show; otherwise the old 300 would still be there and
  // prove nothing.
  hero->HpComponent->CurShield = 0;
  hero->CurRounds = 1;  // a later fight
  // Lower than the first time, so the threshold is clearly met and only the gate of once per run
  // can hold the shield back.
  hero->HpComponent->CurHp = 100;
  Fire(*hero, L::血量首次小于指定百分百时);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, 0);
}

TEST_F(AffixRig, TheLowHpShieldComesWhenAHitTakesTheHeroBelowTheThreshold) {
  hero->OnGet(RowSkill("濒危护盾", L::血量首次小于指定百分百时, {"获得护盾45"}, {.HP = 50}), true);
  hero->HpComponent->CurHp = 600;
  // The hero starts at 600 with a threshold of 50 percent, so the blow has to take more than 100.
  // The test doesn't fire the moment itself; TakeDMG has to do so.
  DMGData blow{.Killer = monster, .DMG = 400};
  hero->TakeDMG(blow);
  // The full 45 percent of 1000 is left, so the shield comes after the damage and absorbs none of
  // the blow that triggered it.
  EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, 450);
}

// ---- Rage skills in pairs

TEST_F(AffixRig, RageSkillsComeInPairsWithinARound) {
  hero->OnGet(RowSkill("怒气连发", L::释放怒气技时, {"怒气技释放2次"}), true);
  // The rage is spent by each rage skill; then the affix may refill it.
  auto rageSkill = [&](int round) {
    hero->CurRounds = round;
    // Stands for the rage that a real rage skill spends. Without it the value would stay at 100,
    // and a missing refill would look like a refill.
    hero->RageValue = 0;
    Fire(*hero, L::释放怒气技时);
    return hero->RageValue == 100;
  };
  std::vector<bool> refilled;
  for (int round : {1, 1, 1, 1, 2, 2, 3}) refilled.push_back(rageSkill(round));
  // The first, third and fifth entries begin a pair and refill, and the second and fourth complete
  // one. The count starts again with each new round, which is why the single skill of round 3
  // refills too.
  EXPECT_EQ(refilled, (std::vector<bool>{true, false, true, false, true, false, true}));
}

// The count is tied to the round number and not to the fight. A change that resets it for each
// fight would alter this result, so the behaviour is pinned down here.
TEST_F(AffixRig, ANewFightInRoundOneGoesOnCountingWhenTheLastRageSkillWasInRoundOne) {
  hero->OnGet(RowSkill("怒气连发", L::释放怒气技时, {"怒气技释放2次"}), true);
  hero->CurRounds = 1;
  Fire(*hero, L::释放怒气技时);
  ASSERT_EQ(hero->RageValue, 100);
  // Spends the refill from the first skill, so that a second one would be visible.
  hero->RageValue = 0;
  // The next fight starts at round 1 again: this counts as the pair's second.
  Fire(*hero, L::释放怒气技时);
  EXPECT_EQ(hero->RageValue, 0);
}

struct PairCase {
  std::string name;
  // Whether the hero gets the shipped skill; want is the number of rage skills over the four
  // rounds.
  bool twice;
  int want;
};

class RagePairFightTest : public AffixRig, public ::testing::WithParamInterface<PairCase> {};

TEST_P(RagePairFightTest, EveryRoundOfAFightHasItsRageSkillsInPairs) {
  // Each basic attack fills the rage, so every round has one rage skill of its own.
  hero->MaxRound = 4;
  SetStat(*hero, A::怒气值回复, 100);
  // The monster has to outlast all the rounds, or the fight would end early with fewer rage
  // skills.
  monster->HpComponent->SetHp(1e9f, 1e9f);
  if (GetParam().twice) {
    std::shared_ptr<SkillData> skill;
    ASSERT_TRUE(GameEntry::Skill()->TryGetSkillData(IdName(SkillID::怒气连发), skill));
    // A clone goes to the hero, so what happens to the skill in this fight doesn't reach the
    // shared record in the skill manager.
    hero->OnGet(skill->Clone(), true);
  }
  // Added before the fight starts, so the end can't be missed; the loop below waits for its
  // counter.
  auto* end = stage()->AddComponent<FightEnd>();
  hero->Target = hero->Next = monster;
  monster->Next = hero;
  engine::log::Capture logs;
  hero->DoFight(true);
  monster->DoFight(false);
  // The step limit makes a fight that never ends fail the test instead of hanging it.
  ASSERT_TRUE(RunUntil([end] { return end->gameOvers > 0; }, 60 * 600));
  // Four rounds with one rage skill each give 4. With the affix each is followed by a second,
  // which gives 8; that one doesn't refill, so the chain stops there.
  EXPECT_EQ(logs.Count(engine::log::Level::Info, "Player释放怒气技"), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Fights, RagePairFightTest,
                         ::testing::Values(PairCase{"with rage twice two a round", true, 8},
                                           PairCase{"without it one a round", false, 4}),
                         testsupport::NameField{});

TEST_F(AffixRig, AWornWeaponsRageSkillsComeInPairsToo) {
  auto table = GameEntry::Data()->GetEquipmentData(std::string_view("开天斧"));
  ASSERT_NE(table, nullptr);
  // The weapon has to be worn before the hero is spawned, because the hero's skills are taken from
  // the equipment at that point. The check for 开天斧怒气 below confirms it.
  ASSERT_TRUE(GameEntry::PlayerData()->SetEquipment(GameEntry::Equipment()->GetNewEquipment(*table, 0), false));
  // This uses the game's own spawn, not the helper of the other tests, so the hero is built from
  // the player's data and its stats have to be steadied afterwards. The 3 is the number of rounds.
  PlayerInBattle* armed = Ostrel::SpawnHero(stage()->transform(), 3);
  ASSERT_NE(armed, nullptr);
  ASSERT_TRUE(armed->CheckHasSkill(SkillID::开天斧怒气));
  for (const auto& [id, value] : SteadyStats()) SetStat(*armed, id, value);
  SetStat(*armed, A::怒气值回复, 100);
  std::shared_ptr<SkillData> twice;
  ASSERT_TRUE(GameEntry::Skill()->TryGetSkillData(IdName(SkillID::怒气连发), twice));
  armed->OnGet(twice->Clone(), true);
  monster->HpComponent->SetHp(1e9f, 1e9f);
  auto* end = stage()->AddComponent<FightEnd>();
  engine::log::Capture logs;
  // Targets and turn order are not set by hand here as in the test above; StartFight is given both
  // sides and links them.
  Ostrel::StartFight(*armed, {monster});
  ASSERT_TRUE(RunUntil([end] { return end->gameOvers > 0; }, 60 * 600));
  EXPECT_EQ(logs.Count(engine::log::Level::Info, "Player释放怒气技"), 6) << "two in each of the three rounds";
}

// ---- The lightning count on the target

TEST_F(AffixRig, RageMinus50ActsAtEveryThirdLightningHitOfTheTarget) {
  hero->OnGet(RowSkill("闪电撕裂", L::闪电达到指定次数时, {"怒气值减50"}, {.LightHitCount = 3}), true);
  std::vector<int> rage;
  for (int hitNo = 1; hitNo <= 9; ++hitNo) {
    // Refilled before each hit, so each entry shows one step on its own: 80 if the affix did
    // nothing and 30 if it took 50.
    monster->RageValue = 80;
    // No lightning is cast, so the test raises the count itself. The affix puts it back to 0 at
    // three, which makes hits 3, 6 and 9 act.
    ++monster->LightHitCount;
    Fire(*hero, L::闪电达到指定次数时);
    rage.push_back(monster->RageValue);
  }
  EXPECT_EQ(rage, (std::vector<int>{80, 80, 30, 80, 80, 30, 80, 80, 30}));
}

struct NoTargetCase {
  std::string name;
  std::string affix;
  SkillLifecycleID moment;
};

class NoTargetTest : public AffixRig, public ::testing::WithParamInterface<NoTargetCase> {};

TEST_P(NoTargetTest, AnAffixOnTheTargetDoesNothingWithoutOne) {
  // Rage to lose, so that an affix reaching the monster in spite of the missing target would show
  // in the checks below.
  monster->AddRage(80);
  hero->OnGet(RowSkill("测试技能", GetParam().moment, {GetParam().affix}), true);
  // Cleared after the skill is gained and before the moment fires, so the affix has to look its
  // target up when it acts.
  hero->Target = nullptr;
  Fire(*hero, GetParam().moment);
  // The three checks together cover the cases: statuses and the attack reduction leave a buff, one
  // affix takes rage and one kills.
  EXPECT_TRUE(monster->CurBuffs.empty());
  EXPECT_EQ(monster->RageValue, 80);
  EXPECT_FALSE(monster->IsDead);
}

INSTANTIATE_TEST_SUITE_P(Affixes, NoTargetTest,
                         ::testing::Values(NoTargetCase{"poison", "使敌人中毒", L::普攻时},
                                           NoTargetCase{"two poison stacks", "使敌人中毒2层", L::普攻时},
                                           NoTargetCase{"shrinking", "使敌人缩小", L::普攻时},
                                           NoTargetCase{"attack minus", "攻击减20", L::触发冰刺时},
                                           NoTargetCase{"rage minus 50", "怒气值减50", L::闪电达到指定次数时},
                                           NoTargetCase{"instant kill", "冰刺秒杀小怪", L::触发冰刺时}),
                         testsupport::NameField{});

// ---- Damage factors stack

TEST_F(AffixRig, TwoDamageAffixesOnOneStatusMultiplyTheSameHit) {
  auto first = RowSkill("五毒", L::结算伤害时, {"对于中毒状态的敌人伤害加30"});
  // A different skill name from the first, so the hero holds two skills and not one that was
  // replaced or levelled up.
  auto second = RowSkill("五毒二", L::结算伤害时, {"对于中毒状态的敌人伤害加45"});
  hero->OnGet(first, true);
  hero->OnGet(second, true);
  monster->AddPoison(1, 10);
  Fire(*hero, L::结算伤害时);
  // The factors multiply: 100 becomes 130 and then 188.5. Adding the percentages would give 175.
  EXPECT_FLOAT_EQ(hit.DMG, 100 * 1.3f * 1.45f);
}

TEST_F(AffixRig, ADamageAffixWithoutATargetLeavesTheHit) {
  hero->OnGet(RowSkill("五毒", L::结算伤害时, {"对于中毒状态的敌人伤害加30"}), true);
  // Called directly instead of through Fire, so that the victim can be null; the cast gives that
  // null the pointer type the affix expects.
  hero->DoExecute(L::结算伤害时, MakeEventArgs(&hit, static_cast<CharacterBase*>(nullptr)));
  EXPECT_FLOAT_EQ(hit.DMG, 100);
}

// ---- The instant kill

struct SupportKillCase {
  std::string name;
  // The monster's rank: the cases use 0 for ordinary, 1 for elite and 2 for boss. Only rank 0 can
  // be killed this way, and then only if the chance in tp allows it.
  int rare;
  int tp;
  bool killed;
};

class IceKillTest : public AffixRig, public ::testing::WithParamInterface<SupportKillCase> {};

TEST_P(IceKillTest, KillsOnlyOrdinaryMonsters) {
  const SupportKillCase& c = GetParam();
  monster->Rare = c.rare;
  // A shield on top of the HP shows that the kill goes through it: both end at 0 when it works,
  // and both stay untouched at 1000 and 300 when it doesn't.
  monster->HpComponent->RecoverShield(300);
  hero->OnGet(RowSkill("极寒冰刺", L::触发冰刺时, {"冰刺秒杀小怪"}, {.TP = c.tp}), true);
  Fire(*hero, L::触发冰刺时);
  EXPECT_EQ(monster->IsDead, c.killed);
  EXPECT_FLOAT_EQ(monster->HpComponent->CurHp, c.killed ? 0 : 1000);
  EXPECT_FLOAT_EQ(monster->HpComponent->CurShield, c.killed ? 0 : 300);
}

INSTANTIATE_TEST_SUITE_P(Ranks, IceKillTest,
                         ::testing::Values(SupportKillCase{"ordinary", 0, 100, true},
                                           SupportKillCase{"elite", 1, 100, false},
                                           SupportKillCase{"boss", 2, 100, false},
                                           SupportKillCase{"ordinary with chance 0", 0, 0, false}),
                         testsupport::NameField{});

TEST_F(AffixRig, IceSpikesKillingOrdinaryMonstersEndTheFight) {
  MonsterBase* second = SpawnMonster("UIMonster_XiYiBing", {.hp = 1e6f, .atk = 1, .def = 10, .stats = SteadyStats()});
  ASSERT_NE(second, nullptr);
  // With a million HP on both monsters, ordinary damage can't finish them within the rounds, so
  // their deaths have to come from the instant kill.
  monster->HpComponent->SetHp(1e6f, 1e6f);
  hero->OnGet(RowSkill("冰刺", L::回合开始时, {"触发1道冰刺"}), true);
  // The two skills form a chain: the first casts an ice spike at the round start, and the spike
  // fires the moment at which this one kills.
  hero->OnGet(RowSkill("极寒冰刺", L::触发冰刺时, {"冰刺秒杀小怪"}), true);
  std::vector<MonsterBase*> dead;
  std::vector<MonsterBase*> monsters = {monster, second};
  hero->Target = hero->Next = monster;
  hero->CurTargets = {monster, second};
  for (std::size_t i = 0; i < 2; ++i) {
    monsters[i]->Target = hero;
    // Closes the turn ring from the hero over the first monster and the second back to the hero.
    // The cast is needed because the two branches are pointers to different classes, which have no
    // common type of their own.
    monsters[i]->Next = i == 0 ? static_cast<CharacterBase*>(second) : hero;
    // Each monster points to the other one: index 0 gets 1 and index 1 gets 0.
    monsters[i]->Other = monsters[1 - i];
    // The list is captured by reference and has to outlive the fight. The loop below ends when
    // both deaths have been reported.
    monsters[i]->_onDead = [&dead](MonsterBase* m) { dead.push_back(m); };
  }
  hero->DoFight(true);
  for (MonsterBase* m : monsters) m->DoFight(false);
  ASSERT_TRUE(RunUntil([&dead] { return dead.size() == 2; }, 60 * 120));
  EXPECT_TRUE(monster->IsDead && second->IsDead);
  // The first monster falls in round 1 and the second in round 3 at the latest, so a kill also has
  // to pass the hero's aim on to the one still alive.
  EXPECT_LE(hero->CurRounds, 3) << "one kill per odd round";
}

TEST_F(AffixRig, TheInstantKillLeavesAHeroTargetAlone) {
  // The monster owns the affix here and its target is the hero, so the kill has to depend on what
  // the target is and not just on having one.
  monster->OnGet(RowSkill("极寒冰刺", L::触发冰刺时, {"冰刺秒杀小怪"}), true);
  Fire(*monster, L::触发冰刺时);
  EXPECT_FALSE(hero->IsDead);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, kHeroHp);
}

}  // namespace
}  // namespace battletest
