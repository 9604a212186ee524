// The equipment affixes: the account passives of worn items, the round,
// life and death hooks, and the attack, hit and damage hooks, on a hero and
// a monster of the battle rig. Each case gives the hero the item skill under
// test (and the sibling colours it reads), fires the moment and compares
// what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/sim/hp_bar_base.h"
#include "battle_fixture.h"
#include "core/kernel/event_args.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_affix_registry.h"
#include "data/tables/equipment_tables.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "support/event_log.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using A = AttributeID;
using B = BattleBuffID;
using L = SkillLifecycleID;

// The hero starts every case with this much HP and attack.
constexpr float kHp = 1000;
constexpr float kAtk = 100;

DataManager& DM() { return *GameEntry::Data(); }

// No dodge and no revive by attribute: every hit lands, every death is one.
void Steady(CharacterBase& c) {
  for (AttributeData& row : c.CurAttribute)
    if (row.GetAttributeID() == A::闪避率 || row.GetAttributeID() == A::复活次数) row.SetBattleData(0);
}

class EquipmentAffixTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    hero = SpawnHero({.hp = kHp, .atk = kAtk, .def = 10});
    monster = SpawnMonster("UIMonster_LaoHu", {.hp = kHp, .atk = 50, .def = 0});
    ASSERT_TRUE(hero && monster);
    Steady(*hero);
    Steady(*monster);
    hero->Target = hero->Next = monster;
    monster->Target = monster->Next = hero;
    EnterFight(*hero);
    EnterFight(*monster);
  }

  // The hero gains the catalogue skill; tp >= 0 replaces the chance of its rows.
  void Give(const std::string& name, int tp = -1, int startRound = 0) {
    auto skill = GameEntry::Skill()->GetSkillData(name);
    ASSERT_NE(skill, nullptr) << name;
    for (auto& lc : skill->GetSkillStats(1).SkillLifecycleDatas) {
      if (tp >= 0) lc.TP = tp;
      if (startRound > 0) lc.StartRound = startRound;
    }
    hero->OnGet(skill, true);
    ASSERT_TRUE(hero->CheckHasSkill(ParseIdOr<SkillID>(name))) << name;
  }

  // The names of what the hero queued, emptying its queue. The stat and
  // shield steps run at once (they act on their first step); attacks are
  // only named.
  std::vector<std::string> TakeQueue() {
    static const std::set<std::string> kInstant = {"Shield", "SkillCrit", "BasicAtkCrit", "BasicAtkDMG"};
    std::vector<std::string> names;
    while (!hero->_queueActions.empty()) {
      engine::Routine r = std::move(hero->_queueActions.front());
      hero->_queueActions.pop_front();
      names.push_back(r.name());
      if (kInstant.contains(names.back())) engine::StartRoutine(hero, std::move(r));
    }
    return names;
  }

  PlayerInBattle* hero = nullptr;
  MonsterBase* monster = nullptr;
};

// ------------------------------------------------------------ battle hooks

struct HookCase {
  const char* name;
  // The skill under test first, then the sibling colours held with it.
  std::vector<std::string> skills;
  L moment;
  int round = 1;
  int tp = -1;  // the rows' chance when set
  float heroHpPct = 0.5f;
  float heroShield = 0;
  float targetHpPct = 1;
  B targetHas = B::None;
  B heroHas = B::None;
  // The hit handed to hit moments: the hero's, or the monster's on the hero.
  bool heroIsHit = false;
  bool dotTick = false;  // a hit without an attacker
  DMGType hitType = DMGType::BasicAtk;
  bool crit = false;

  std::vector<std::string> queued{};
  A attr = A::None;
  float attrDelta = 0;
  float atkDelta = 0;
  float hpDelta = 0;
  int rageDelta = 0;
  float shieldAfter = -1;
  B targetGets = B::None;
  int targetRageDelta = 0;
  float targetHpDelta = 0;
  float dmgFactor = 1;
};
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class EquipmentHookTest : public EquipmentAffixTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(EquipmentHookTest, TheMomentChangesWhatTheAffixNames) {
  const HookCase& c = GetParam();
  hero->HpComponent->SetHp(kHp, kHp * c.heroHpPct);
  if (c.heroShield > 0) hero->HpComponent->RecoverShield(c.heroShield);
  monster->HpComponent->SetHp(kHp, kHp * c.targetHpPct);
  monster->RageValue = 50;
  if (c.targetHas != B::None) monster->AddBuffData(c.targetHas);
  if (c.heroHas != B::None) hero->AddBuffData(c.heroHas);
  hero->CurRounds = c.round;

  const float attr0 = c.attr == A::None ? 0 : hero->GetCurAttributeValue(c.attr);
  const float atk0 = hero->CurAtk();
  const float hp0 = hero->HpComponent->CurHp;
  const int rage0 = hero->RageValue;
  const float targetHp0 = monster->HpComponent->CurHp;

  for (std::size_t i = 0; i < c.skills.size(); ++i) Give(c.skills[i], i == 0 ? c.tp : -1);

  DMGData hit;
  hit.Killer = c.dotTick ? nullptr : c.heroIsHit ? static_cast<DMGFighter*>(monster) : hero;
  hit.Type = c.hitType;
  hit.DMG = 100;
  hit.IsCrit = c.crit;
  CharacterBase* struck = c.heroIsHit ? static_cast<CharacterBase*>(hero) : monster;
  switch (c.moment) {
    case L::获得技能时: break;  // the gain itself
    case L::普攻时:
      hero->BeforeBasicAttack(hit);
      hero->DoExecute(c.moment, MakeEventArgs(&hit));
      break;
    case L::连击时:
    case L::反击时:
    case L::受击时: hero->DoExecute(c.moment, MakeEventArgs(&hit)); break;
    case L::结算伤害时: hero->DoExecute(c.moment, MakeEventArgs(&hit, struck)); break;
    case L::释放怒气技时: hero->DoExecute(c.moment, MakeEventArgs(static_cast<EquipmentData*>(nullptr))); break;
    default: hero->DoExecute(c.moment); break;
  }

  EXPECT_EQ(TakeQueue(), c.queued);
  if (c.attr != A::None) {
    EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(c.attr) - attr0, c.attrDelta) << IdName(c.attr);
  }
  EXPECT_FLOAT_EQ(hero->CurAtk() - atk0, c.atkDelta);
  EXPECT_NEAR(hero->HpComponent->CurHp - hp0, c.hpDelta, 1e-3);
  EXPECT_EQ(hero->RageValue - rage0, c.rageDelta);
  if (c.shieldAfter >= 0) {
    EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, c.shieldAfter);
  }
  if (c.targetGets != B::None) {
    EXPECT_TRUE(monster->CheckHasBuffData(c.targetGets)) << IdName(c.targetGets);
  }
  EXPECT_EQ(monster->RageValue - 50, c.targetRageDelta);
  EXPECT_NEAR(targetHp0 - monster->HpComponent->CurHp, c.targetHpDelta, 1e-3);
  EXPECT_FLOAT_EQ(hit.DMG, 100 * c.dmgFactor);
}

INSTANTIATE_TEST_SUITE_P(
    RoundLifeAndDeath, EquipmentHookTest,
    ::testing::Values(HookCase{.name = "heavenfire ring sends a fire wave from its start round",
                               .skills = {"天火之戒蓝"},
                               .moment = L::回合开始时,
                               .queued = {"FireWave"}},
                      HookCase{.name = "guardian ring throws two knives then a shield of 10 percent",
                               .skills = {"守护指环紫"},
                               .moment = L::回合开始时,
                               .queued = {"Knife", "Knife", "Shield"},
                               .shieldAfter = 100},
                      HookCase{.name = "guardian ring with its red colour shields 20 percent",
                               .skills = {"守护指环紫", "守护指环红"},
                               .moment = L::回合开始时,
                               .queued = {"Knife", "Knife", "Shield"},
                               .shieldAfter = 200},
                      HookCase{.name = "guardian ring with its orange colour shields 20 percent",
                               .skills = {"守护指环紫", "守护指环橙"},
                               .moment = L::回合开始时,
                               .queued = {"Knife", "Knife", "Shield"},
                               .shieldAfter = 200},
                      HookCase{.name = "ring of judgement casts two bolts then 10 skill crit",
                               .skills = {"审判之戒蓝"},
                               .moment = L::回合开始时,
                               .queued = {"Lightning", "Lightning", "SkillCrit"},
                               .attr = A::技能暴击率,
                               .attrDelta = 10},
                      HookCase{.name = "ring of judgement with orange gives 20 skill crit",
                               .skills = {"审判之戒蓝", "审判之戒橙"},
                               .moment = L::回合开始时,
                               .queued = {"Lightning", "Lightning", "SkillCrit"},
                               .attr = A::技能暴击率,
                               .attrDelta = 20},
                      HookCase{.name = "meteor ring throws two spears then 10 basic crit",
                               .skills = {"陨石之戒蓝"},
                               .moment = L::回合开始时,
                               .queued = {"Spear", "Spear", "BasicAtkCrit"},
                               .attr = A::普攻暴击率,
                               .attrDelta = 10},
                      HookCase{.name = "crimson ring throws two spears then 25 basic damage",
                               .skills = {"红耀戒指紫"},
                               .moment = L::回合开始时,
                               .queued = {"Spear", "Spear", "BasicAtkDMG"},
                               .attr = A::普攻伤害,
                               .attrDelta = 25},
                      HookCase{.name = "crimson ring with orange gives 35 basic damage",
                               .skills = {"红耀戒指紫", "红耀戒指橙"},
                               .moment = L::回合开始时,
                               .queued = {"Spear", "Spear", "BasicAtkDMG"},
                               .attr = A::普攻伤害,
                               .attrDelta = 35},
                      HookCase{.name = "ring of sorcery sends two bolts at every target",
                               .skills = {"术法之戒紫"},
                               .moment = L::回合开始时,
                               .queued = {"LightningAll", "LightningAll"}},
                      HookCase{.name = "heart of the ocean casts an ice spike",
                               .skills = {"海洋之心蓝"},
                               .moment = L::回合开始时,
                               .queued = {"Ice"}},
                      HookCase{.name = "one palm strike every round is a flying knife",
                               .skills = {"每回合打出一道掌法"},
                               .moment = L::回合开始时,
                               .round = 2,
                               .queued = {"Knife"}},
                      HookCase{.name = "one fire wave every round",
                               .skills = {"每回合释放1道火焰波"},
                               .moment = L::回合开始时,
                               .round = 2,
                               .queued = {"FireWave"}},
                      HookCase{.name = "one lightning bolt every round",
                               .skills = {"每回合释放1道闪电"},
                               .moment = L::回合开始时,
                               .round = 2,
                               .queued = {"Lightning"}},
                      HookCase{.name = "blade of judgement orange fills 75 rage in round 1",
                               .skills = {"裁决之刃橙"},
                               .moment = L::回合开始时,
                               .rageDelta = 75},
                      HookCase{.name = "blade of judgement orange gives nothing in round 2",
                               .skills = {"裁决之刃橙"},
                               .moment = L::回合开始时,
                               .round = 2},
                      HookCase{.name = "infinite armour heals 25 percent of the attack every round",
                               .skills = {"无限战甲蓝"},
                               .moment = L::回合开始时,
                               .round = 3,
                               .hpDelta = 25},
                      HookCase{.name = "infinite armour with orange heals 40 percent of the attack",
                               .skills = {"无限战甲蓝", "无限战甲橙"},
                               .moment = L::回合开始时,
                               .hpDelta = 40},
                      HookCase{.name = "cloth coat adds a tenth of the base attack at round end",
                               .skills = {"布质外衣紫"},
                               .moment = L::回合结束时,
                               .atkDelta = 10},
                      HookCase{.name = "cloth coat with red adds 15 percent of the base attack",
                               .skills = {"布质外衣紫", "布质外衣红", "布质外衣橙"},
                               .moment = L::回合结束时,
                               .atkDelta = 15},
                      HookCase{.name = "infinite armour red heals to full below its threshold",
                               .skills = {"无限战甲红"},
                               .moment = L::血量首次小于指定百分百时,
                               .heroHpPct = 0.2f,
                               .hpDelta = 800},
                      HookCase{.name = "infinite armour red does nothing above its threshold",
                               .skills = {"无限战甲红"},
                               .moment = L::血量首次小于指定百分百时,
                               .heroHpPct = 0.5f},
                      HookCase{.name = "hermit cloak gives 30 damage reduction below its threshold",
                               .skills = {"隐士斗篷紫"},
                               .moment = L::血量首次小于指定百分百时,
                               .heroHpPct = 0.2f,
                               .attr = A::减伤,
                               .attrDelta = 30},
                      HookCase{.name = "hermit cloak with red gives 45 damage reduction",
                               .skills = {"隐士斗篷紫", "隐士斗篷红"},
                               .moment = L::血量首次小于指定百分百时,
                               .heroHpPct = 0.2f,
                               .attr = A::减伤,
                               .attrDelta = 45}),
    testsupport::NameField{});

INSTANTIATE_TEST_SUITE_P(
    AttackHitAndDamage, EquipmentHookTest,
    ::testing::Values(HookCase{.name = "proof of radiance adds 5 percent of the hero's HP to the blow",
                               .skills = {"光辉之证蓝"},
                               .moment = L::普攻时,
                               .dmgFactor = 1.25f},
                      HookCase{.name = "proof of radiance with orange adds 10 percent",
                               .skills = {"光辉之证蓝", "光辉之证橙"},
                               .moment = L::普攻时,
                               .dmgFactor = 1.5f},
                      HookCase{.name = "ice bubble casts one ice spike on its chance",
                               .skills = {"寒冰泡泡紫"},
                               .moment = L::普攻时,
                               .tp = 100,
                               .queued = {"Ice"}},
                      HookCase{.name = "ice bubble with red casts two",
                               .skills = {"寒冰泡泡紫", "寒冰泡泡红"},
                               .moment = L::普攻时,
                               .tp = 100,
                               .queued = {"Ice", "Ice"}},
                      HookCase{.name = "ice bubble at chance 0 casts nothing",
                               .skills = {"寒冰泡泡紫"},
                               .moment = L::普攻时,
                               .tp = 0},
                      HookCase{.name = "shadow lance green poisons the target",
                               .skills = {"暗影长枪绿"},
                               .moment = L::普攻时,
                               .tp = 100,
                               .targetGets = B::中毒},
                      HookCase{.name = "life rune heals 10 percent",
                               .skills = {"生命符石紫"},
                               .moment = L::普攻时,
                               .tp = 100,
                               .hpDelta = 100},
                      HookCase{.name = "life rune with red heals 20 percent",
                               .skills = {"生命符石紫", "生命符石红", "生命符石橙"},
                               .moment = L::普攻时,
                               .tp = 100,
                               .hpDelta = 200},
                      HookCase{.name = "eye of greed marks the target",
                               .skills = {"贪婪之眼蓝"},
                               .moment = L::普攻时,
                               .targetGets = B::贪婪之眼},
                      HookCase{.name = "eye of greed raises a crit on a marked target by 40 percent",
                               .skills = {"贪婪之眼蓝"},
                               .moment = L::结算伤害时,
                               .targetHas = B::贪婪之眼,
                               .crit = true,
                               .dmgFactor = 1.4f},
                      HookCase{.name = "eye of greed with red raises it by 60 percent",
                               .skills = {"贪婪之眼蓝", "贪婪之眼红"},
                               .moment = L::结算伤害时,
                               .targetHas = B::贪婪之眼,
                               .crit = true,
                               .dmgFactor = 1.6f},
                      HookCase{.name = "eye of greed leaves a plain hit on a marked target",
                               .skills = {"贪婪之眼蓝"},
                               .moment = L::结算伤害时,
                               .targetHas = B::贪婪之眼},
                      HookCase{.name = "recover 10 rage on a basic attack",
                               .skills = {"普攻额外回复10怒气"},
                               .moment = L::普攻时,
                               .rageDelta = 10},
                      HookCase{.name = "blade of judgement red counts a marked target for 15 combo rate",
                               .skills = {"裁决之刃红"},
                               .moment = L::普攻时,
                               .targetHas = B::裁决之刃,
                               .attr = A::连击率,
                               .attrDelta = 15},
                      HookCase{.name = "warrior long blade adds crit damage on a crit",
                               .skills = {"勇士长刀紫"},
                               .moment = L::普攻暴击时,
                               .attr = A::暴击伤害,
                               .attrDelta = 0.2f},
                      HookCase{.name = "wanderer longbow adds a tenth of the base attack on a crit",
                               .skills = {"流浪长弓红"},
                               .moment = L::普攻暴击时,
                               .atkDelta = 10},
                      HookCase{.name = "iron armour bow green throws two knives on a crit",
                               .skills = {"铁甲弓绿"},
                               .moment = L::普攻暴击时,
                               .queued = {"Knife", "Knife"}},
                      HookCase{.name = "toilet bow takes 10 rage from the target",
                               .skills = {"马桶弓红"},
                               .moment = L::普攻暴击时,
                               .tp = 100,
                               .targetRageDelta = -10},
                      HookCase{.name = "warrior iron sword adds 5 percent attack on a combo",
                               .skills = {"勇士铁剑红"},
                               .moment = L::连击时,
                               .atkDelta = 5},
                      HookCase{.name = "sky rending sword green sends a sword wave on a combo",
                               .skills = {"裂空剑绿"},
                               .moment = L::连击时,
                               .queued = {"Sword"}},
                      HookCase{.name = "knuckle duster adds 3 damage reduction on a counter",
                               .skills = {"指虎红"},
                               .moment = L::反击时,
                               .attr = A::减伤,
                               .attrDelta = 3},
                      HookCase{.name = "star gauntlets green add 25 damage reduction on a counter",
                               .skills = {"星星拳套绿"},
                               .moment = L::反击时,
                               .attr = A::减伤,
                               .attrDelta = 25},
                      HookCase{.name = "pufferfish hammer green shields 10 percent on a counter",
                               .skills = {"河豚锤绿"},
                               .moment = L::反击时,
                               .shieldAfter = 100},
                      HookCase{.name = "red tassel spear heals 5 percent on a counter",
                               .skills = {"红缨枪红"},
                               .moment = L::反击时,
                               .hpDelta = 50},
                      HookCase{.name = "nunchaku heals 15 percent on the rage attack",
                               .skills = {"双节棍红"},
                               .moment = L::释放怒气技时,
                               .hpDelta = 150},
                      HookCase{.name = "giant hammer adds 15 skill damage on the rage attack",
                               .skills = {"巨人锤红"},
                               .moment = L::释放怒气技时,
                               .attr = A::技能伤害,
                               .attrDelta = 15},
                      HookCase{.name = "sky splitting axe red stuns the target",
                               .skills = {"开天斧红"},
                               .moment = L::释放怒气技时,
                               .tp = 100,
                               .targetGets = B::眩晕},
                      HookCase{.name = "sky splitting axe blue takes 10 rage from the target",
                               .skills = {"开天斧蓝"},
                               .moment = L::释放怒气技时,
                               .tp = 100,
                               .targetRageDelta = -10},
                      HookCase{.name = "recover 5 HP on defeating an enemy",
                               .skills = {"击败目标恢复5生命"},
                               .moment = L::击败敌人时,
                               .hpDelta = 50},
                      HookCase{.name = "iron armour bow red adds weapon crit on a flying knife",
                               .skills = {"铁甲弓红"},
                               .moment = L::触发飞刀时,
                               .attr = A::武器暴击率,
                               .attrDelta = 2},
                      HookCase{.name = "star gauntlets red soften a hit on the shielded hero",
                               .skills = {"星星拳套红"},
                               .moment = L::结算伤害时,
                               .heroShield = 50,
                               .heroIsHit = true,
                               .dmgFactor = 0.7f},
                      HookCase{.name = "star gauntlets red leave a hit on the unshielded hero",
                               .skills = {"星星拳套红"},
                               .moment = L::结算伤害时,
                               .heroIsHit = true},
                      HookCase{.name = "star gauntlets red leave the hits the hero deals",
                               .skills = {"星星拳套红"},
                               .moment = L::结算伤害时,
                               .heroShield = 50},
                      HookCase{.name = "pufferfish hammer orange returns a quarter while shielded",
                               .skills = {"河豚锤橙"},
                               .moment = L::受击时,
                               .heroShield = 50,
                               .heroIsHit = true,
                               .targetHpDelta = 25},
                      HookCase{.name = "pufferfish hammer orange with red returns three quarters",
                               .skills = {"河豚锤橙", "河豚锤红"},
                               .moment = L::受击时,
                               .heroShield = 50,
                               .heroIsHit = true,
                               .targetHpDelta = 75},
                      HookCase{.name = "pufferfish hammer orange returns nothing without a shield",
                               .skills = {"河豚锤橙"},
                               .moment = L::受击时,
                               .heroIsHit = true},
                      HookCase{.name = "pufferfish hammer orange skips a tick without an attacker",
                               .skills = {"河豚锤橙"},
                               .moment = L::受击时,
                               .heroShield = 50,
                               .heroIsHit = true,
                               .dotTick = true},
                      HookCase{.name = "silver scale breastplate adds 3 counter rate when hit",
                               .skills = {"银鳞胸甲紫"},
                               .moment = L::受击时,
                               .heroIsHit = true,
                               .attr = A::反击率,
                               .attrDelta = 3},
                      HookCase{.name = "silver scale breastplate with orange adds 5",
                               .skills = {"银鳞胸甲紫", "银鳞胸甲橙"},
                               .moment = L::受击时,
                               .heroIsHit = true,
                               .attr = A::反击率,
                               .attrDelta = 5},
                      HookCase{.name = "pocket watch raises a skill hit on a target at 49 percent by half",
                               .skills = {"时空怀表蓝"},
                               .moment = L::结算伤害时,
                               .targetHpPct = 0.49f,
                               .hitType = DMGType::Skill,
                               .dmgFactor = 1.5f},
                      HookCase{.name = "pocket watch leaves a target at 50 percent",
                               .skills = {"时空怀表蓝"},
                               .moment = L::结算伤害时,
                               .targetHpPct = 0.5f,
                               .hitType = DMGType::Skill},
                      HookCase{.name = "pocket watch never touches a basic attack",
                               .skills = {"时空怀表蓝"},
                               .moment = L::结算伤害时,
                               .targetHpPct = 0.1f},
                      HookCase{.name = "pocket watch with orange raises it 2.1 times",
                               .skills = {"时空怀表蓝", "时空怀表橙"},
                               .moment = L::结算伤害时,
                               .targetHpPct = 0.49f,
                               .hitType = DMGType::Skill,
                               .dmgFactor = 2.1f},
                      HookCase{.name = "pocket watch with red acts below 70 percent",
                               .skills = {"时空怀表蓝", "时空怀表红"},
                               .moment = L::结算伤害时,
                               .targetHpPct = 0.69f,
                               .hitType = DMGType::Skill,
                               .dmgFactor = 2.1f},
                      HookCase{.name = "pocket watch leaves the skill hits the hero takes",
                               .skills = {"时空怀表蓝"},
                               .moment = L::结算伤害时,
                               .heroHpPct = 0.1f,
                               .heroIsHit = true,
                               .hitType = DMGType::Skill},
                      HookCase{.name = "frostwind horn raises a hit on a stunned target by 30 percent",
                               .skills = {"霜风号角紫"},
                               .moment = L::结算伤害时,
                               .targetHas = B::眩晕,
                               .dmgFactor = 1.3f},
                      HookCase{.name = "frostwind horn with orange raises a hit on a frozen target by 40 percent",
                               .skills = {"霜风号角紫", "霜风号角橙"},
                               .moment = L::结算伤害时,
                               .targetHas = B::冻结,
                               .dmgFactor = 1.4f},
                      HookCase{.name = "frostwind horn with red and orange raises it by 60 percent",
                               .skills = {"霜风号角紫", "霜风号角橙", "霜风号角红"},
                               .moment = L::结算伤害时,
                               .targetHas = B::眩晕,
                               .dmgFactor = 1.6f},
                      HookCase{.name = "frostwind horn leaves the hits on the stunned hero",
                               .skills = {"霜风号角紫"},
                               .moment = L::结算伤害时,
                               .heroHas = B::眩晕,
                               .heroIsHit = true},
                      HookCase{.name = "chili nunchaku raises a hit on a burning target by 40 percent",
                               .skills = {"辣椒双节棍红"},
                               .moment = L::结算伤害时,
                               .targetHas = B::灼烧,
                               .dmgFactor = 1.4f},
                      HookCase{.name = "chili nunchaku leaves the burn ticks on the burning hero",
                               .skills = {"辣椒双节棍红"},
                               .moment = L::结算伤害时,
                               .heroHas = B::灼烧,
                               .heroIsHit = true,
                               .dotTick = true}),
    testsupport::NameField{});

// ------------------------------------------------------------ round cadences

struct CadenceCase {
  const char* name;
  std::vector<std::string> skills;
  int startRound = 0;       // the row's StartRound when set
  std::vector<int> rounds;  // rounds 1..10 in which the affix acts
};
void PrintTo(const CadenceCase& c, std::ostream* os) { *os << c.name; }

class EquipmentCadenceTest : public EquipmentAffixTest, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(EquipmentCadenceTest, ActsInItsRoundsOnly) {
  const CadenceCase& c = GetParam();
  for (std::size_t i = 0; i < c.skills.size(); ++i) Give(c.skills[i], -1, i == 0 ? c.startRound : 0);
  std::vector<int> acted;
  for (int r = 1; r <= 10; ++r) {
    hero->CurRounds = r;
    hero->DoExecute(L::回合开始时);
    if (!TakeQueue().empty()) acted.push_back(r);
  }
  EXPECT_EQ(acted, c.rounds);
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, EquipmentCadenceTest,
    ::testing::Values(
        CadenceCase{"guardian ring alone every 4th round", {"守护指环紫"}, 0, {1, 5, 9}},
        CadenceCase{"guardian ring with red every 3rd round", {"守护指环紫", "守护指环红"}, 0, {1, 4, 7, 10}},
        CadenceCase{"guardian ring with orange keeps every 4th", {"守护指环紫", "守护指环橙"}, 0, {1, 5, 9}},
        CadenceCase{"crimson ring with red every 3rd round", {"红耀戒指紫", "红耀戒指红"}, 0, {1, 4, 7, 10}},
        CadenceCase{"ring of sorcery alone every 3rd round", {"术法之戒紫"}, 0, {1, 4, 7, 10}},
        CadenceCase{"ring of sorcery with red every odd round", {"术法之戒紫", "术法之戒红"}, 0, {1, 3, 5, 7, 9}},
        CadenceCase{"heart of the ocean with red every 3rd round", {"海洋之心蓝", "海洋之心红"}, 0, {1, 4, 7, 10}},
        CadenceCase{"ring of judgement every 3rd round", {"审判之戒蓝"}, 0, {1, 4, 7, 10}},
        CadenceCase{"heavenfire ring from round 3", {"天火之戒蓝"}, 3, {3, 4, 5, 6, 7, 8, 9, 10}},
        CadenceCase{
            "heavenfire ring with red from round 2", {"天火之戒蓝", "天火之戒红"}, 3, {2, 3, 4, 5, 6, 7, 8, 9, 10}}),
    testsupport::NameField{});

// ------------------------------------------------------------ single behaviours

TEST_F(EquipmentAffixTest, ProofOfRadianceIsCappedAtTenTimesTheAttack) {
  hero->HpComponent->SetHp(100000, 100000);
  hero->_realAtk = 500;
  Give("光辉之证蓝");
  DMGData plain;
  plain.Killer = hero;
  plain.DMG = 100;
  hero->BeforeBasicAttack(plain);
  EXPECT_FLOAT_EQ(plain.DMG, 5100) << "5 % of 100 000 HP, which is also the cap";
  Give("光辉之证橙");
  DMGData capped;
  capped.Killer = hero;
  capped.DMG = 100;
  hero->BeforeBasicAttack(capped);
  EXPECT_FLOAT_EQ(capped.DMG, 5100) << "10 % would be 10 000; the cap of 10 x 500 holds";
}

// The hit steps that hand their blow to the basic-attack affixes first.
struct BlowCase {
  const char* name;
  void (*strike)(PlayerInBattle& hero);
};
void PrintTo(const BlowCase& c, std::ostream* os) { *os << c.name; }

class EquipmentBlowTest : public EquipmentAffixTest, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(EquipmentBlowTest, TheDefenderTakesTheProofOfRadianceBonus) {
  Give("光辉之证蓝");
  Give("光辉之证橙");
  hero->HpComponent->SetHp(10000, 10000);
  monster->HpComponent->SetHp(100000, 100000);
  GetParam().strike(*hero);
  EXPECT_GT(100000 - monster->HpComponent->CurHp, 900) << "a tenth of the hero's 10 000 HP went into the blow";
}

INSTANTIATE_TEST_SUITE_P(Steps, EquipmentBlowTest,
                         ::testing::Values(BlowCase{"basic attack", [](PlayerInBattle& h) { h.BasicAttackHit(); }},
                                           BlowCase{"combo", [](PlayerInBattle& h) { h.ComboHit(); }},
                                           BlowCase{"counter",
                                                    [](PlayerInBattle& h) {
                                                      h.CounterHit(h.DMGCalculator.GetCounterDMG(h, *h.Target), true);
                                                    }}),
                         testsupport::NameField{});

TEST_F(EquipmentAffixTest, AThornStrikeIsNeverAnsweredByTheAttackersOwnThorns) {
  Give("河豚锤橙");
  monster->OnGet(GameEntry::Skill()->GetSkillData("河豚锤橙"), true);
  hero->HpComponent->RecoverShield(500);
  monster->HpComponent->RecoverShield(500);
  DMGData hit;
  hit.Killer = monster;
  hit.DMG = 100;
  hero->TakeDMG(hit);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, 400) << "the hero took its hit once";
  EXPECT_FLOAT_EQ(monster->HpComponent->CurShield, 475) << "and struck back a quarter once";
}

TEST_F(EquipmentAffixTest, StarGauntletsSoftenTheHitThatTheHpBarTakesWhileTheShieldHolds) {
  Give("星星拳套红");
  hero->HpComponent->SetHp(kHp, kHp);
  hero->HpComponent->RecoverShield(1000);
  monster->_realAtk = 0;
  DMGData hit;
  hit.Killer = monster;
  hit.DMG = 100;
  hero->TakeDMG(hit);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, 930) << "70 of the 100 reached the shield";
}

TEST_F(EquipmentAffixTest, APoisonTickOnAShieldedHeroWithThePufferfishHammerStrikesNoOne) {
  Give("河豚锤橙");
  Give("河豚锤红");
  hero->HpComponent->SetHp(kHp, kHp);
  hero->HpComponent->RecoverShield(500);
  hero->AddPoison(3, 100);
  const float monsterHp = monster->HpComponent->CurHp;
  engine::StartRoutine(hero, hero->ReduceDotDMG());
  StepFixedFrames(5);
  EXPECT_LT(hero->HpComponent->CurShield, 500) << "the tick landed";
  EXPECT_FLOAT_EQ(monster->HpComponent->CurHp, monsterHp) << "no attacker to strike back at";
}

TEST_F(EquipmentAffixTest, TheThornsSparADeadAttacker) {
  Give("河豚锤橙");
  hero->HpComponent->RecoverShield(500);
  monster->IsDead = true;
  DMGData hit;
  hit.Killer = monster;
  hit.DMG = 100;
  const float monsterHp = monster->HpComponent->CurHp;
  hero->DoExecute(L::受击时, MakeEventArgs(&hit));
  EXPECT_FLOAT_EQ(monster->HpComponent->CurHp, monsterHp);
}

TEST_F(EquipmentAffixTest, BladeOfJudgementCountsEachMarkedTargetOnceAndTakesItBackWhenTheMarkGoes) {
  Give("裁决之刃红");
  const float base = hero->GetCurAttributeValue(A::连击率);
  DMGData hit;
  hit.Killer = hero;
  auto attack = [&] { hero->DoExecute(L::普攻时, MakeEventArgs(&hit)); };
  attack();
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::连击率), base) << "no mark yet";
  monster->AddStateBuff(B::裁决之刃, 1);
  attack();
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::连击率), base + 15);
  attack();
  hero->DoExecute(L::连击时, MakeEventArgs(&hit));
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::连击率), base + 15) << "later hits on the same mark change nothing";
  monster->RemoveBuff(B::裁决之刃);
  attack();
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::连击率), base);
  attack();
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::连击率), base);
}

TEST_F(EquipmentAffixTest, RingOfJudgementRedFollowsTheSkillCritRateAtTwiceItsValue) {
  GameEntry::PlayerData()->Sheet().Find(A::技能暴击率)->SetBattleData(10);
  const float dmg0 = hero->GetCurAttributeValue(A::技能暴击伤害);
  Give("审判之戒红");
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::技能暴击伤害) - dmg0, 20) << "twice the account's 10 when gained";
  Give("审判之戒蓝");
  hero->CurRounds = 1;
  hero->DoExecute(L::回合开始时);
  TakeQueue();
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::技能暴击伤害) - dmg0, 40) << "a 10-point stack adds 20 more";
  hero->ChangeAttributeData(A::技能暴击伤害, 5);
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::技能暴击伤害) - dmg0, 45)
      << "a change of the damage does not feed back";
}

TEST_F(EquipmentAffixTest, MeteorRingRedFollowsTheBasicCritRate) {
  const float dmg0 = hero->GetCurAttributeValue(A::普攻暴击伤害);
  const float rate = GameEntry::PlayerData()->Sheet().Find(A::普攻暴击率)->BattleData();
  Give("陨石之戒红");
  hero->ChangeAttributeData(A::普攻暴击率, -3);
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::普攻暴击伤害) - dmg0, 2 * rate - 6);
}

TEST_F(EquipmentAffixTest, InfiniteArmourRedHealsToFullOnceInTheHerosLife) {
  Give("无限战甲红");
  hero->HpComponent->SetHp(kHp, 100);
  hero->OnHpLessThanAt();
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, kHp);
  hero->HpComponent->SetHp(kHp, 100);
  hero->OnHpLessThanAt();
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, 100) << "never again for the same hero";
}

TEST_F(EquipmentAffixTest, TheRobeRevivesOnceAndTheSecondDeathIsADefeat) {
  Give("复活战袍蓝");
  Give("复活战袍橙");
  Give("复活战袍红");
  hero->_reviveByAdsTimes = 0;
  const float def0 = hero->CurDef();
  hero->HpComponent->SetHp(kHp, 0.5f);
  hero->CheckIsDead();
  EXPECT_FALSE(hero->IsDead) << "the robe takes the death";
  ASSERT_TRUE(RunUntil([&] { return hero->HpComponent->CurHp >= 1; }, 240)) << "risen within 4 s";
  EXPECT_NEAR(hero->HpComponent->CurHp, 500, 1) << "half the HP with the orange colour";
  ASSERT_TRUE(RunUntil([&] { return hero->CurDef() > def0; }, 60));
  EXPECT_FLOAT_EQ(hero->CurDef() - def0, 2.5f) << "a quarter of the base defence with the red colour";

  hero->HpComponent->SetHp(kHp, 0.5f);
  hero->CheckIsDead();
  EXPECT_TRUE(hero->IsDead) << "spent for the rest of the run";
  StepFixedSeconds(2);
  EXPECT_LT(hero->HpComponent->CurHp, 1);
}

TEST_F(EquipmentAffixTest, TheRobeAloneRevivesWithAFifth) {
  Give("复活战袍蓝");
  hero->_reviveByAdsTimes = 0;
  hero->HpComponent->SetHp(kHp, 0.5f);
  hero->CheckIsDead();
  ASSERT_TRUE(RunUntil([&] { return hero->HpComponent->CurHp >= 1; }, 240));
  EXPECT_NEAR(hero->HpComponent->CurHp, 200, 1);
}

TEST_F(EquipmentAffixTest, TheInertMarkersChangeNothingOnTheHeroOrTheAccount) {
  const auto before = hero->CurAttribute;
  std::vector<float> account;
  for (const AttributeData& row : GameEntry::PlayerData()->AttributeDatas()) account.push_back(row.RealData());
  for (const char* name : {"初始怒气加50", "暴击伤害30", "电系伤害25", "飞刀伤害35", "天使弓红", "贪婪之眼橙"}) {
    auto affix = SkillAffixRegistry::Create(name);
    ASSERT_NE(affix, nullptr) << name;
    affix->OnSetEquipment();
  }
  std::vector<float> after;
  for (const AttributeData& row : GameEntry::PlayerData()->AttributeDatas()) after.push_back(row.RealData());
  EXPECT_EQ(after, account);
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(hero->CurAttribute[i].BattleData(), before[i].BattleData()) << before[i].ID;
}

// ------------------------------------------------------------ account passives

struct PassiveCase {
  const char* name;
  const char* affix;  // carried by the skill of the same name
  const char* item;   // an item one of whose quality slots grants that skill
  A attr;
  float amount;
};
void PrintTo(const PassiveCase& c, std::ostream* os) { *os << c.name; }

class EquipmentPassiveTest : public EquipmentAffixTest, public ::testing::WithParamInterface<PassiveCase> {
 protected:
  static std::vector<double> Sheet() {
    std::vector<double> values;
    for (const AttributeData& row : GameEntry::PlayerData()->AttributeDatas()) values.push_back(row.RealData());
    return values;
  }
  static float Real(A id) { return GameEntry::PlayerData()->Sheet().Find(id)->RealData(); }
};

TEST_P(EquipmentPassiveTest, WearingAddsTheAmountAndTakingOffRestoresTheSheetExactly) {
  const PassiveCase& c = GetParam();
  // The affix on its own, as the wear hook runs it on a fresh instance.
  SkillLifecycleData row;
  row.ID = IdName(L::装备穿戴时);
  auto listed = std::make_shared<SkillAffixEffectData>();
  listed->ID = c.affix;
  row.SkillAffixEffectDatas.push_back(listed);
  row.Init(c.affix, 1);
  ASSERT_EQ(row.SkillAffixEffectDatas.size(), 1u);
  SkillAffixEffectData& affix = *row.SkillAffixEffectDatas[0];
  const auto start = Sheet();
  const float v0 = Real(c.attr);
  affix.OnSetEquipment();
  EXPECT_FLOAT_EQ(Real(c.attr) - v0, c.amount);
  affix.OnUnloadEquipment();
  EXPECT_EQ(Sheet(), start);

  // The item worn at its highest quality and taken off again.
  auto item = DM().GetEquipmentData(std::string_view(c.item));
  ASSERT_NE(item, nullptr);
  bool carried = false;
  for (const std::string* slot :
       {&item->GreenSkillID, &item->BlueSkillID, &item->PurpleSkillID, &item->GoldSkillID, &item->RedSkillID})
    carried = carried || *slot == c.affix;
  EXPECT_TRUE(carried) << c.item << " has no slot of " << c.affix;
  auto owned = GameEntry::Equipment()->GetNewEquipment(*item, 14);
  owned->DoEquip();
  EXPECT_GE(Real(c.attr) - v0, c.amount - 1e-4f);
  owned->DoUnEquip();
  EXPECT_EQ(Sheet(), start);
}

INSTANTIATE_TEST_SUITE_P(
    Passives, EquipmentPassiveTest,
    ::testing::Values(PassiveCase{"global attack 10", "全局攻击10", "红耀戒指", A::全局攻击力百分比, 10},
                      PassiveCase{"global attack 15", "全局攻击15", "术法之戒", A::全局攻击力百分比, 15},
                      PassiveCase{"global attack 25", "全局攻击25", "银鳞胸甲", A::全局攻击力百分比, 25},
                      PassiveCase{"global HP 10", "全局生命10", "霜风号角", A::全局生命值百分比, 10},
                      PassiveCase{"global HP 15", "全局生命15", "生命符石", A::全局生命值百分比, 15},
                      PassiveCase{"global HP 25", "全局生命25", "生命符石", A::全局生命值百分比, 25},
                      PassiveCase{"ice spike damage 25", "冰刺伤害25", "寒冰泡泡", A::冰系伤害, 25},
                      PassiveCase{"counter damage 30", "反击伤害30", "守护指环", A::反击伤害, 30},
                      PassiveCase{"rage skill damage 35", "怒气技伤害35", "开天斧", A::怒气技伤害, 35},
                      PassiveCase{"skill damage 25", "技能伤害25", "勇士长刀", A::技能伤害, 25},
                      PassiveCase{"skill damage 35", "技能伤害35", "审判之戒", A::技能伤害, 35},
                      PassiveCase{"fire damage 25", "火系伤害25", "天火之戒", A::火系伤害, 25},
                      PassiveCase{"burn damage 35", "燃烧伤害35", "辣椒双节棍", A::火系伤害, 35},
                      PassiveCase{"combo damage 30", "连击伤害30", "双节棍", A::连击伤害, 30},
                      PassiveCase{"lightning damage 35", "闪电伤害35", "电蚊拍", A::电系伤害, 35},
                      PassiveCase{"proof of radiance red", "光辉之证红", "光辉之证", A::减伤, 25},
                      PassiveCase{"star gauntlets orange", "星星拳套橙", "星星拳套", A::护盾加成, 0.15f},
                      PassiveCase{"shadow lance orange", "暗影长枪橙", "暗影长枪", A::汲取生命概率, 15},
                      PassiveCase{"shadow lance red", "暗影长枪红", "暗影长枪", A::回复效果, 30},
                      PassiveCase{"blade of judgement green", "裁决之刃绿", "裁决之刃", A::连击伤害, 45},
                      PassiveCase{"sky rending sword orange", "裂空剑橙", "裂空剑", A::剑气伤害, 60},
                      PassiveCase{"eye of greed red", "贪婪之眼红", "贪婪之眼", A::增伤, 25}),
    testsupport::NameField{});

TEST_F(EquipmentAffixTest, AQualityRiseFromNineToTenAddsTheRedPassiveAndAFallRemovesIt) {
  auto row = DM().GetEquipmentData(std::string_view("光辉之证"));
  ASSERT_NE(row, nullptr);
  auto item = GameEntry::Equipment()->GetNewEquipment(*row, 9);
  const float v0 = GameEntry::PlayerData()->Sheet().Find(A::减伤)->RealData();
  item->DoEquip();
  EXPECT_FLOAT_EQ(GameEntry::PlayerData()->Sheet().Find(A::减伤)->RealData(), v0) << "no red slot at 9";
  item->OnValueChanged([&] { item->SetQualityLv(10); });
  EXPECT_FLOAT_EQ(GameEntry::PlayerData()->Sheet().Find(A::减伤)->RealData(), v0 + 25);
  item->OnValueChanged([&] { item->SetQualityLv(9); });
  EXPECT_FLOAT_EQ(GameEntry::PlayerData()->Sheet().Find(A::减伤)->RealData(), v0);
}

TEST_F(EquipmentAffixTest, TheStarGauntletsShieldBonusMakesEveryShieldFifteenPercentLarger) {
  auto affix = SkillAffixRegistry::Create("星星拳套橙");
  ASSERT_NE(affix, nullptr);
  affix->OnSetEquipment();
  PlayerInBattle* worn = SpawnHero({.hp = kHp});
  ASSERT_NE(worn, nullptr);
  worn->RecoveryShield(10);
  EXPECT_FLOAT_EQ(worn->HpComponent->CurShield, 115);
  affix->OnUnloadEquipment();
}

// ------------------------------------------------------------ the default data

// The moments at which each battle class acts; a class in a row of any
// other moment would never act.
const std::map<std::string, std::set<L>>& BattleMoments() {
  static const std::map<std::string, std::set<L>> moments = [] {
    std::map<std::string, std::set<L>> m;
    for (const char* n :
         {"天火之戒蓝", "守护指环紫", "审判之戒蓝", "陨石之戒蓝", "红耀戒指紫", "术法之戒紫", "海洋之心蓝",
          "每回合打出一道掌法", "每回合释放1道火焰波", "每回合释放1道闪电", "裁决之刃橙", "无限战甲蓝"})
      m[n] = {L::回合开始时};
    m["布质外衣紫"] = {L::回合结束时};
    m["审判之戒红"] = m["陨石之戒红"] = {L::获得技能时, L::属性改变时};
    m["无限战甲红"] = m["隐士斗篷紫"] = {L::血量首次小于指定百分百时};
    m["复活战袍蓝"] = {L::获得技能时, L::死亡时};
    for (const char* n : {"光辉之证蓝", "寒冰泡泡紫", "暗影长枪绿", "生命符石紫", "回复10怒气", "裁决之刃红"})
      m[n] = {L::普攻时};
    m["贪婪之眼蓝"] = {L::普攻时, L::结算伤害时};
    for (const char* n : {"勇士长刀紫", "流浪长弓红", "铁甲弓绿", "马桶弓红"}) m[n] = {L::普攻暴击时};
    for (const char* n : {"勇士铁剑红", "裂空剑绿"}) m[n] = {L::连击时};
    for (const char* n : {"指虎红", "星星拳套绿", "河豚锤绿", "红缨枪红"}) m[n] = {L::反击时};
    for (const char* n : {"双节棍红", "巨人锤红", "开天斧红", "开天斧蓝"}) m[n] = {L::释放怒气技时};
    m["回复生命5"] = {L::释放怒气技时, L::击败敌人时};
    m["铁甲弓红"] = {L::触发飞刀时};
    for (const char* n : {"河豚锤橙", "银鳞胸甲紫"}) m[n] = {L::受击时};
    for (const char* n : {"星星拳套红", "时空怀表蓝", "霜风号角紫", "辣椒双节棍红"}) m[n] = {L::结算伤害时};
    return m;
  }();
  return moments;
}

TEST_F(EquipmentAffixTest, EveryBattleAffixOfTheItemsSitsInAMomentItActsOnOfASkillAnItemGrants) {
  // The skills the items grant, by quality slot.
  std::set<std::string> granted;
  for (const EquipmentData& row : DM().GetAllEquipmentData())
    for (const std::string* slot :
         {&row.GreenSkillID, &row.BlueSkillID, &row.PurpleSkillID, &row.GoldSkillID, &row.RedSkillID})
      if (!slot->empty()) granted.insert(*slot);
  std::map<std::string, std::set<L>> seen;
  for (const auto& skill : GameEntry::Skill()->SkillDatas) {
    if (!granted.contains(skill->ID)) continue;
    for (const auto& lc : skill->GetSkillStats(1).SkillLifecycleDatas)
      for (const auto& affix : lc.SkillAffixEffectDatas) seen[affix->ID].insert(lc.LifecycleID());
  }
  for (const auto& [name, moments] : BattleMoments()) {
    ASSERT_TRUE(seen.contains(name)) << name << " is on no skill an item grants";
    for (L m : seen.at(name)) EXPECT_TRUE(moments.contains(m)) << name << " sits in " << IdName(m);
  }
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// ------------------------------------------------------------ whole fights

class EquipmentFightTest : public BattleFixture {
 protected:
  void TearDown() override {
    engine::log::SetConsoleLevel(engine::log::Level::Info);
    BattleFixture::TearDown();
  }
};

TEST_F(EquipmentFightTest, AHeroHoldingEveryItemSkillFinishesEverySeededFight) {
  std::vector<std::string> skills;
  for (const EquipmentData& row : GameEntry::Data()->GetAllEquipmentData())
    for (const std::string* slot :
         {&row.GreenSkillID, &row.BlueSkillID, &row.PurpleSkillID, &row.GoldSkillID, &row.RedSkillID})
      if (!slot->empty() && std::find(skills.begin(), skills.end(), *slot) == skills.end()) skills.push_back(*slot);
  engine::log::SetConsoleLevel(engine::log::Level::Error);
  // Counters that crit queue knives and ice spikes, and the robe revives.
  int won = 0, lost = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    engine::Random::Seed(static_cast<std::uint64_t>(seed));
    PlayerInBattle* hero = SpawnHero({.hp = static_cast<float>(engine::Random::Range(500, 3000)),
                                      .atk = static_cast<float>(engine::Random::Range(50, 300)),
                                      .def = 10,
                                      .maxRound = 15});
    ASSERT_NE(hero, nullptr);
    for (const std::string& name : skills) hero->OnGet(GameEntry::Skill()->GetSkillData(name), true);
    const int count = 1 + seed % 2;
    std::vector<MonsterBase*> monsters;
    std::vector<MonsterBase*> reports;
    for (int i = 0; i < count; ++i)
      monsters.push_back(SpawnMonster(i ? "UIMonster_XiYiBing" : "UIMonster_LaoHu",
                                      {.hp = static_cast<float>(engine::Random::Range(2000, 20000)),
                                       .atk = static_cast<float>(engine::Random::Range(100, 4000)),
                                       .def = 5}));
    hero->Target = hero->Next = monsters.front();
    hero->CurTargets.assign(monsters.begin(), monsters.end());
    for (std::size_t i = 0; i < monsters.size(); ++i) {
      MonsterBase* m = monsters[i];
      m->Target = hero;
      m->Next = i + 1 < monsters.size() ? static_cast<CharacterBase*>(monsters[i + 1]) : hero;
      m->Other = monsters.size() == 2 ? monsters[1 - i] : nullptr;
      m->_onDead = [&reports](MonsterBase* dead) { reports.push_back(dead); };
    }
    testsupport::EventLog over(EventID::GameOver);
    engine::log::Capture logs;
    hero->DoFight(true);
    for (MonsterBase* m : monsters) m->DoFight(false);
    if (!RunUntil([&] { return reports.size() == monsters.size() || !over.events.empty(); }, 60 * 900)) {
      std::string tail;
      const auto& entries = logs.Entries();
      for (std::size_t i = entries.size() > 150 ? entries.size() - 150 : 0; i < entries.size(); ++i)
        tail += entries[i].message + "\n";
      FAIL() << "seed " << seed << " did not end; its last lines:\n" << tail;
    }
    (over.events.empty() ? won : lost) += 1;
    hero->RecycleSelf(true);
    for (MonsterBase* m : monsters) m->RecycleSelf(true);
  }
  EXPECT_GT(won, 0);
  EXPECT_GT(lost, 0);
}

TEST_F(EquipmentFightTest, AFighterKilledWhilePausedKeepsItsDeathWhenResumed) {
  // A counter's follow-up (knives of a crit) kills the fighter the counter
  // paused; the counter's end then resumes it.
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 100});
  ASSERT_NE(monster, nullptr);
  EnterFight(*monster);
  monster->StopAction();
  monster->IsDead = true;
  monster->PlayAnim("die", false);
  monster->ContinueAction();
  EXPECT_FALSE(monster->IsStop);
  EXPECT_EQ(monster->CurAnimName(), "die") << "the death animation, whose end ends the fight, goes on";
}

}  // namespace
}  // namespace battletest
