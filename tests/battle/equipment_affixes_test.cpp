// The equipment affixes at their moments: the round, life and death hooks
// and the attack, hit and damage hooks, on a hero and a monster of the
// battle rig, and the rounds in which the round affixes act. Each case
// gives the hero the item skill under test (and the sibling colours it
// reads), fires the moment and compares what changed.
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
#include "equipment_affix_rig.h"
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

// ------------------------------------------------------------ battle hooks

struct HookCase {
  const char* name;
  // The skill under test first, then the sibling colours held with it.
  std::vector<std::string> skills;
  // The moment also decides which arguments are handed over: the switch in the test body pairs it
  // with a hit, a hit and the one struck, an item pointer, or nothing.
  L moment;
  // Goes into CurRounds before the moment fires. Round 1 is where the cadences of the round
  // affixes begin and where 裁决之刃橙 gives its rage; in round 2 that affix gives nothing.
  int round = 1;
  // Below 0 the chance from the table stays. 100 makes a chance-based affix certain and 0 rules it
  // out, so the outcome does not hang on the random generator. It reaches the first skill only.
  int tp = -1;  // the rows' chance when set
  // Half by default, so that a heal has room to show: from 500 of 1000, even 200 more fits below
  // the maximum. Cases that need a low-HP threshold crossed set 0.2 instead.
  float heroHpPct = 0.5f;
  // 0 gives no shield at all, which is a case of its own for the affixes that act only while one
  // holds.
  float heroShield = 0;
  // Full unless a case needs the target low. The pocket watch cases place it on either side of a
  // limit, such as 0.49 and 0.5.
  float targetHpPct = 1;
  // Present before the moment fires, while targetGets must be there after it.
  B targetHas = B::None;
  // For the cases where the hero carries the state an affix looks for on its target. They show
  // that the affix does not raise the hits the hero takes.
  B heroHas = B::None;
  // The hit handed to hit moments: the hero's, or the monster's on the hero.
  bool heroIsHit = false;
  // Makes the Killer null whatever heroIsHit says. heroIsHit still decides who is struck.
  bool dotTick = false;  // a hit without an attacker
  // Matters to affixes that tell hits apart: the pocket watch raises DMGType::Skill and leaves the
  // default BasicAtk alone.
  DMGType hitType = DMGType::BasicAtk;
  // 贪婪之眼蓝 reads it: on a marked target a hit of 100 becomes 140 with this set and stays 100
  // without it.
  bool crit = false;

  // The fields from here on are expectations. The queue is compared in full and in order, so a
  // case that leaves this empty claims that nothing was queued.
  std::vector<std::string> queued{};
  // None skips the attribute check, so a case without an attribute makes no claim about one.
  A attr = A::None;
  // The difference in the attribute's own unit: 30 for 减伤, but 0.2 for 暴击伤害.
  float attrDelta = 0;
  // Compared in every case, as are the HP, rage and damage expectations below. Left at their
  // defaults they claim that nothing changed, which is how the cases of an affix that must stay
  // idle work.
  float atkDelta = 0;
  float hpDelta = 0;
  int rageDelta = 0;
  // An absolute amount, not a difference. The default is below 0 and skips the check, because 0
  // would be a real claim that no shield is left.
  float shieldAfter = -1;
  // None skips the check, so a buff that a case does not expect goes unnoticed.
  B targetGets = B::None;
  // Measured from the 50 rage the test gives the monster: -10 means it ends at 40.
  int targetRageDelta = 0;
  // Counts HP lost, the opposite direction from hpDelta: 25 means the target fell from 1000 to
  // 975.
  float targetHpDelta = 0;
  // Multiplies the 100 that the hit starts with, so 1.25 stands for a final DMG of 125.
  float dmgFactor = 1;
};
// GoogleTest finds this overload by argument lookup and prints the case by its name instead of
// dumping its bytes.
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds the fixture anew for each case, so SetUp supplies a fresh hero and monster and
// no skill or buff on them carries over.
class EquipmentHookTest : public EquipmentAffixTest, public ::testing::WithParamInterface<HookCase> {};

// The order of the phases matters. State the case starts from is set first, so that it belongs to
// the baselines. The skills come after the baselines, because some affixes already act when
// gained. Then the moment fires, and the queue is emptied before anything else is compared.
TEST_P(EquipmentHookTest, TheMomentChangesWhatTheAffixNames) {
  const HookCase& c = GetParam();
  // The maximum stays at 1000 and only the current HP moves, so percentages of the maximum come
  // out the same in every case.
  hero->HpComponent->SetHp(kHp, kHp * c.heroHpPct);
  if (c.heroShield > 0) hero->HpComponent->RecoverShield(c.heroShield);
  monster->HpComponent->SetHp(kHp, kHp * c.targetHpPct);
  // Starting at 50 leaves room both ways. From 0, an affix that takes 10 rage could not show its
  // effect.
  monster->RageValue = 50;
  // The buffs are added before the baselines are read, so what a buff itself changes is not taken
  // for the work of the affix.
  if (c.targetHas != B::None) monster->AddBuffData(c.targetHas);
  if (c.heroHas != B::None) hero->AddBuffData(c.heroHas);
  hero->CurRounds = c.round;

  // Baselines are taken before the skills are given. What an affix does at the gain itself then
  // counts into the expected difference.
  const float attr0 = c.attr == A::None ? 0 : hero->GetCurAttributeValue(c.attr);
  const float atk0 = hero->CurAtk();
  const float hp0 = hero->HpComponent->CurHp;
  const int rage0 = hero->RageValue;
  const float targetHp0 = monster->HpComponent->CurHp;

  // Only the skill under test gets the chance of the case. The siblings are held because the affix
  // looks for them, and they keep the chance of their own rows.
  for (std::size_t i = 0; i < c.skills.size(); ++i) Give(c.skills[i], i == 0 ? c.tp : -1);

  DMGData hit;
  // The three sources in order of precedence: nobody for a tick, the monster when the hero is hit,
  // otherwise the hero. The cast gives the arms a common pointer type.
  hit.Killer = c.dotTick ? nullptr : c.heroIsHit ? static_cast<DMGFighter*>(monster) : hero;
  hit.Type = c.hitType;
  // A round 100, so that factors and percentages can be read straight off the result.
  hit.DMG = 100;
  hit.IsCrit = c.crit;
  // Independent of the Killer: a tick on the hero has no attacker but still has a victim.
  CharacterBase* struck = c.heroIsHit ? static_cast<CharacterBase*>(hero) : monster;
  switch (c.moment) {
    case L::获得技能时: break;  // the gain itself
    case L::普攻时:
      // The blow bonus of 光辉之证 is added by this call and not by the moment, so both run on the
      // same hit as in a real attack. The expected 125 also shows that the bonus is added once and
      // not by each of the two.
      hero->BeforeBasicAttack(hit);
      hero->DoExecute(c.moment, MakeEventArgs(&hit));
      break;
    case L::连击时:
    case L::反击时:
    // The hit goes in by pointer, so what an affix does to its DMG is seen in the final
    // comparison.
    case L::受击时: hero->DoExecute(c.moment, MakeEventArgs(&hit)); break;
    // This moment also needs the one struck. Affixes such as 星星拳套红 and 霜风号角紫 have to tell a hit on
    // the hero from a hit by the hero.
    case L::结算伤害时: hero->DoExecute(c.moment, MakeEventArgs(&hit, struck)); break;
    // The cast fixes the type of the argument as a pointer to EquipmentData. A bare nullptr would
    // be passed on as a type of its own.
    case L::释放怒气技时: hero->DoExecute(c.moment, MakeEventArgs(static_cast<EquipmentData*>(nullptr))); break;
    // The round, threshold, crit, kill and knife moments are fired without arguments.
    default: hero->DoExecute(c.moment); break;
  }

  // Has to come before the checks below: TakeQueue also runs the queued shield and stat steps.
  // Until then 审判之戒蓝 has only queued its SkillCrit, and the rate would still show a difference of
  // 0.
  EXPECT_EQ(TakeQueue(), c.queued);
  if (c.attr != A::None) {
    EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(c.attr) - attr0, c.attrDelta) << IdName(c.attr);
  }
  EXPECT_FLOAT_EQ(hero->CurAtk() - atk0, c.atkDelta);
  // HP is compared with a small tolerance, because 1000 x 0.2 and similar products are not exact
  // in float.
  EXPECT_NEAR(hero->HpComponent->CurHp - hp0, c.hpDelta, 1e-3);
  EXPECT_EQ(hero->RageValue - rage0, c.rageDelta);
  if (c.shieldAfter >= 0) {
    EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, c.shieldAfter);
  }
  // Asks for presence only. How long the buff lasts or how many stacks it has is not compared.
  if (c.targetGets != B::None) {
    EXPECT_TRUE(monster->CheckHasBuffData(c.targetGets)) << IdName(c.targetGets);
  }
  EXPECT_EQ(monster->RageValue - 50, c.targetRageDelta);
  // The operands are swapped against the hero's check, so a loss comes out positive.
  EXPECT_NEAR(targetHp0 - monster->HpComponent->CurHp, c.targetHpDelta, 1e-3);
  // Read from the hit itself: the moments do not deal it to anyone, so the factor is what the
  // affixes alone made of the 100.
  EXPECT_FLOAT_EQ(hit.DMG, 100 * c.dmgFactor);
}

// The figures come from 1000 maximum HP and a base attack of 100. The guardian ring shields 10 %
// of 1000 = 100. Infinite armour heals from the attack and not from the HP: 25 % of 100 = 25, or
// 40 with orange. The cloth coat adds 10 % of 100 = 10. For the low-HP moment the hero starts at
// 200, so a heal to full is 800; at 500 the same affix must stay idle, which places its threshold
// between the two. Where no round is named, round 1 applies, in which every cadence here acts.
INSTANTIATE_TEST_SUITE_P(RoundLifeAndDeath, EquipmentHookTest,
                         ::testing::ValuesIn(std::vector<HookCase>{
                             HookCase{.name = "heavenfire ring sends a fire wave from its start round",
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
                                      .attrDelta = 45}}),
                         testsupport::NameField{});

// Two kinds of percentage meet here. 光辉之证 works on the current HP: the hero stands at 500, so 5 %
// adds 25 and 10 % adds 50, far from the cap of 10 x 100. The heals work on the maximum: 10 % of
// 1000 is 100. The limits of the pocket watch are strict, so 49 % acts and exactly 50 % does not;
// with red, 69 % still does. Several cases differ from a neighbour in a single condition, such as
// the shield, the crit, the hit type or the side that is struck, and expect no change.
INSTANTIATE_TEST_SUITE_P(
    AttackHitAndDamage, EquipmentHookTest,
    ::testing::ValuesIn(std::vector<HookCase>{
        HookCase{.name = "proof of radiance adds 5 percent of the hero's HP to the blow",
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
        HookCase{
            .name = "ice bubble at chance 0 casts nothing", .skills = {"寒冰泡泡紫"}, .moment = L::普攻时, .tp = 0},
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
                 .dotTick = true}}),
    testsupport::NameField{});

// ------------------------------------------------------------ round cadences

struct CadenceCase {
  // Names the test in the output. The fields are filled by position in the table below, so their
  // order here must not change.
  const char* name;
  // The ring under test comes first, and only that one gets startRound. A sibling colour after it
  // is there to change the cadence.
  std::vector<std::string> skills;
  // 0 leaves the StartRound of the table in place, because Give replaces it only for values above
  // 0.
  int startRound = 0;       // the row's StartRound when set
  // Complete, not a sample: a round missing from the list is a claim that the affix stays idle in
  // it.
  std::vector<int> rounds;  // rounds 1..10 in which the affix acts
};
void PrintTo(const CadenceCase& c, std::ostream* os) { *os << c.name; }

class EquipmentCadenceTest : public EquipmentAffixTest, public ::testing::WithParamInterface<CadenceCase> {};

// One hero lives through all ten rounds, so a cadence that depended on when the affix last acted
// would be tested just like one computed from the round number.
TEST_P(EquipmentCadenceTest, ActsInItsRoundsOnly) {
  const CadenceCase& c = GetParam();
  // The -1 keeps the chance of the table, so these cases also rely on the rows under test acting
  // without a failed roll.
  for (std::size_t i = 0; i < c.skills.size(); ++i) Give(c.skills[i], -1, i == 0 ? c.startRound : 0);
  std::vector<int> acted;
  for (int r = 1; r <= 10; ++r) {
    // The round is set by hand before the moment fires, since no fight is running that would count
    // it up.
    hero->CurRounds = r;
    hero->DoExecute(L::回合开始时);
    // TakeQueue also clears what this round queued. Without that, one action in round 1 would make
    // every later round look active. Only what goes through the queue is seen, so this test suits
    // affixes that attack or queue a step, and not those that heal or give rage at once.
    if (!TakeQueue().empty()) acted.push_back(r);
  }
  EXPECT_EQ(acted, c.rounds);
}

// The cadences count from round 1, not from 0. A period of 4 acts when (round - 1) is a multiple
// of 4: 1, 5, 9. A period of 3 gives 1, 4, 7, 10, and a period of 2 the odd rounds. Red is the
// colour that shortens the period; the guardian ring with orange is listed to show that it keeps
// 4. The heavenfire ring has no period but a first round: with StartRound 3 it acts from 3 on, and
// red moves that one round earlier, to 2. Ten rounds are enough to see each period repeat at least
// twice.
INSTANTIATE_TEST_SUITE_P(
    Rounds, EquipmentCadenceTest,
    ::testing::ValuesIn(std::vector<CadenceCase>{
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
            "heavenfire ring with red from round 2", {"天火之戒蓝", "天火之戒红"}, 3, {2, 3, 4, 5, 6, 7, 8, 9, 10}}}),
    testsupport::NameField{});

}  // namespace
}  // namespace battletest
