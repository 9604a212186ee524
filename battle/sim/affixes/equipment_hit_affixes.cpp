/*
 * Applies equipment effects at the moments of a fight, each hook running its base version first
 * and then testing that the fighters it needs are there. Some hooks change the passed DMGData in
 * place, so several affixes build on one another's result; the others heal, buff, change rage or
 * queue further attacks through Character or its target. Nearly all keep no state of their own:
 * the exceptions are the list of counted targets in one affix and a file-wide flag that stops
 * thorn strikes from answering each other.
 */
#include "battle/sim/affixes/equipment_hit_affixes.h"

#include <algorithm>
#include <utility>

#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/living_fighters.h"
#include "data/skills/skill_lifecycle_data.h"

namespace Ostrel {

namespace {

using S = SkillID;
using B = BattleBuffID;

bool Chance(int percent) { return SkillAffixEffectData::GetRandom() < percent; }
// LifecycleData is read without a test, so it must be set before a hook that rolls can run.
bool TriggerChance(const SkillAffixEffectData& affix) { return Chance(affix.LifecycleData->TP); }

// A fighter without an HP component counts as unshielded.
bool ShieldHolds(const CharacterBase& c) { return c.HpComponent && c.HpComponent->CurShield > 0; }

// A hit the owner deals (the settle moment also fires on the fighter hit).
bool Deals(const CharacterBase* owner, const CharacterBase* target) { return owner && target && target != owner; }

// Set while a thorn strike is dealt: a strike back never answers another.
bool g_thornsUnderWay = false;

}  // namespace

// ---- Basic attack

void SkillAffixEffect_光辉之证蓝::BeforeBasicAttack(DMGData& data) {
  SkillAffixEffectData::BeforeBasicAttack(data);
  if (!Character || !Character->HpComponent) return;
  const float share = Character->CheckHasSkill(S::光辉之证橙) ? 0.1f : 0.05f;
  // The cap is applied after the critical has gone into the HP damage, so a critical cannot exceed
  // it: with an attack of 100 the blow gains at most 1000.
  const float cap = 10 * Character->CurAtk();
  data.DMG += std::min(Character->DMGCalculator.GetHpDMG(Character->HpComponent->CurHp, share, data.IsCrit), cap);
}

// Red is tested first and replaces the lower colours. One roll decides the whole hit, so red gives
// two spikes or none; with a TP of 20, red and orange roll against 30 and the base colour against
// 20.
void SkillAffixEffect_寒冰泡泡紫::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (!Character) return;
  const int tp = LifecycleData->TP;
  int spikes = 0;
  if (Character->CheckHasSkill(S::寒冰泡泡红)) spikes = Chance(tp + 10) ? 2 : 0;
  else spikes = Chance(Character->CheckHasSkill(S::寒冰泡泡橙) ? tp + 10 : tp) ? 1 : 0;
  for (int i = 0; i < spikes; ++i) Character->AddAction(Character->DoIceAttack().Named("Ice"));
}

void SkillAffixEffect_暗影长枪绿::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  CharacterBase* target = LiveTarget(Character);
  // The poison is given the owner's attack, not the target's. Character is used untested here,
  // which relies on LiveTarget giving null when there is no owner.
  if (target && TriggerChance(*this)) target->AddPoison(1, Character->CurAtk());
}

void SkillAffixEffect_生命符石紫::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (!Character || !TriggerChance(*this)) return;
  // The highest colour held wins; the amounts replace one another and do not add up.
  const float heal = Character->CheckHasSkill(S::生命符石红) ? 20 : Character->CheckHasSkill(S::生命符石橙) ? 15 : 10;
  Character->RecoveryHpByMaxHp(heal);
}

void SkillAffixEffect_贪婪之眼蓝::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (CharacterBase* target = LiveTarget(Character)) target->AddStateBuff(B::贪婪之眼, 1, 0, 0);
}

// Needs the mark that OnBasicAttack puts on the target. A critical of 100 becomes 140, or 160 with
// red; Deals keeps out the hits the owner itself takes.
void SkillAffixEffect_贪婪之眼蓝::OnDMGResult(DMGData& data, CharacterBase* target) {
  SkillAffixEffectData::OnDMGResult(data, target);
  if (!Deals(Character, target) || !data.IsCrit || !target->CheckHasBuffData(B::贪婪之眼)) return;
  data.DMG *= Character->CheckHasSkill(S::贪婪之眼红) ? 1.6f : 1.4f;
}

void SkillAffixEffect_回复10怒气::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (Character) Character->AddRage(10);
}

// The combo rate moves only when the mark's state differs from what was last counted for this
// target. Three attacks on a marked target add 15 once, and the first attack that finds the mark
// gone takes 15 back; without the list every attack would add again.
void SkillAffixEffect_裁决之刃红::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  CharacterBase* target = Character ? Character->Target : nullptr;
  if (!target) return;
  // target is not null here, so a handle whose fighter is gone cannot match it.
  const auto it = std::find_if(_list.begin(), _list.end(), [target](const auto& w) { return w.Get() == target; });
  const bool counted = it != _list.end();
  const bool marked = target->CheckHasBuffData(B::裁决之刃);
  if (marked && !counted) {
    _list.emplace_back(target);
    Character->ChangeAttributeData(AttributeID::连击率, 15);
  } else if (!marked && counted) {
    // The iterator is still valid, since the list grows only in the other branch.
    _list.erase(it);
    Character->ChangeAttributeData(AttributeID::连击率, -15);
  }
}

// ---- Basic attack critical

void SkillAffixEffect_勇士长刀紫::OnBasicAttackCritical() {
  SkillAffixEffectData::OnBasicAttackCritical();
  if (Character) Character->AddCritDMGByBuff(B::勇士长刀, 0.2f, Character->CheckHasSkill(S::勇士长刀红) ? 5 : 0, 0);
}

void SkillAffixEffect_流浪长弓红::OnBasicAttackCritical() {
  SkillAffixEffectData::OnBasicAttackCritical();
  if (Character) Character->AddAtkByBuff(B::流浪长弓, 0.1f, 0);
}

void SkillAffixEffect_铁甲弓绿::OnBasicAttackCritical() {
  SkillAffixEffectData::OnBasicAttackCritical();
  if (!Character) return;
  for (int i = 0; i < 2; ++i) Character->AddAction(Character->DoKnifeAttack(false).Named("Knife"));
}

void SkillAffixEffect_马桶弓红::OnBasicAttackCritical() {
  SkillAffixEffectData::OnBasicAttackCritical();
  CharacterBase* target = LiveTarget(Character);
  // The rage is taken from the target, and the roll is made only when there is one.
  if (target && TriggerChance(*this)) target->AddRage(-10);
}

// ---- Combo

void SkillAffixEffect_勇士铁剑红::OnCombo(DMGData& data) {
  SkillAffixEffectData::OnCombo(data);
  if (Character) Character->AddAtkByBuff(B::勇士铁剑, 0.05f, 0);
}

void SkillAffixEffect_裂空剑绿::OnCombo(DMGData& data) {
  SkillAffixEffectData::OnCombo(data);
  if (Character) Character->AddAction(Character->DoSwordAttack(0).Named("Sword"));
}

// ---- Counter

void SkillAffixEffect_指虎红::OnCounter(DMGData& data) {
  SkillAffixEffectData::OnCounter(data);
  if (Character) Character->AddDMGReduceByBuff(B::指虎, 3, 0, 0);
}

void SkillAffixEffect_星星拳套绿::OnCounter(DMGData& data) {
  SkillAffixEffectData::OnCounter(data);
  if (Character) Character->AddDMGReduceByBuff(B::星星拳套, 25, 0, 0);
}

void SkillAffixEffect_河豚锤绿::OnCounter(DMGData& data) {
  SkillAffixEffectData::OnCounter(data);
  if (Character) Character->RecoveryShield(10);
}

void SkillAffixEffect_红缨枪红::OnCounter(DMGData& data) {
  SkillAffixEffectData::OnCounter(data);
  if (Character) Character->RecoveryHpByMaxHp(5);
}

// ---- Rage attack

void SkillAffixEffect_双节棍红::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  if (Character) Character->RecoveryHpByMaxHp(15);
}

void SkillAffixEffect_巨人锤红::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  if (Character) Character->AddSkillDMGByBuff(B::巨人锤红, 15, 0, 0);
}

void SkillAffixEffect_开天斧红::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  CharacterBase* target = LiveTarget(Character);
  if (target && TriggerChance(*this)) target->AddVertigo();
}

void SkillAffixEffect_开天斧蓝::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  CharacterBase* target = LiveTarget(Character);
  if (target && TriggerChance(*this)) target->AddRage(-10);
}

void SkillAffixEffect_回复生命5::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  if (Character) Character->RecoveryHpByMaxHp(5);
}

// Independent of the rage hook: when a rage attack also brings a kill, each hook heals its own 5.
void SkillAffixEffect_回复生命5::OnKillEmeny() {
  SkillAffixEffectData::OnKillEmeny();
  if (Character) Character->RecoveryHpByMaxHp(5);
}

// ---- Flying knife

void SkillAffixEffect_铁甲弓红::OnKnifeSkill() {
  SkillAffixEffectData::OnKnifeSkill();
  if (Character) Character->AddCritAndCritDMG(2, 5);
}

// ---- Hits taken

void SkillAffixEffect_星星拳套红::OnDMGResult(DMGData& data, CharacterBase* target) {
  SkillAffixEffectData::OnDMGResult(data, target);
  // The reverse of Deals: only hits landing on the owner are softened, 100 becoming 70. The shield
  // is read anew for each hit.
  if (Character && target == Character && ShieldHolds(*Character)) data.DMG *= 0.7f;
}

void SkillAffixEffect_河豚锤橙::OnTakeBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnTakeBasicAttack(data);
  // The flag is tested before anything is dealt: the thorn is itself of type BasicAtk, so two
  // shielded fighters with this affix could otherwise strike each other back without end.
  if (!Character || !ShieldHolds(*Character) || g_thornsUnderWay) return;
  // Damage over time has no attacker to strike back at.
  auto* attacker = dynamic_cast<CharacterBase*>(data.Killer);
  if (!attacker || attacker == Character || attacker->IsDead) return;
  DMGData thorn;
  thorn.Killer = Character;
  thorn.Type = DMGType::BasicAtk;
  thorn.Color = DMGColor::Physics;
  // A share of the blow as it stands in this hook: 200 returns 50, or 150 with red.
  thorn.DMG = data.DMG * (Character->CheckHasSkill(S::河豚锤红) ? 0.75f : 0.25f);
  g_thornsUnderWay = true;
  // The destructor clears the flag on leaving the function, even by an exception, and so after
  // TakeDMG has returned. A flag left set would silence the thorns of every fighter, as it is
  // shared by all.
  struct Reset {
    ~Reset() { g_thornsUnderWay = false; }
  } reset;
  attacker->TakeDMG(thorn);
}

void SkillAffixEffect_银鳞胸甲紫::OnTakeBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnTakeBasicAttack(data);
  if (!Character) return;
  // Red is tested first, as it alone passes 2 as the last argument; orange shares its 5 but passes
  // 0 there.
  if (Character->CheckHasSkill(S::银鳞胸甲红)) Character->AddCounterByBuff(B::银鳞胸甲, 5, 2);
  else Character->AddCounterByBuff(B::银鳞胸甲, Character->CheckHasSkill(S::银鳞胸甲橙) ? 5 : 3, 0);
}

// ---- Damage settled

void SkillAffixEffect_时空怀表蓝::OnDMGResult(DMGData& data, CharacterBase* target) {
  SkillAffixEffectData::OnDMGResult(data, target);
  if (!Deals(Character, target) || data.Type != DMGType::Skill) return;
  const float hp = target->HP_PCT();
  // Red widens the HP limit as well as keeping orange's factor. For a target at 60 percent, a
  // skill hit of 100 becomes 210 with red and stays 100 otherwise; at 40 percent it becomes 210
  // with red or orange and 150 without. A target exactly on the limit gets nothing.
  if (Character->CheckHasSkill(S::时空怀表红)) {
    if (hp < 0.7f) data.DMG *= 2.1f;
  } else if (hp < 0.5f) {
    data.DMG *= Character->CheckHasSkill(S::时空怀表橙) ? 2.1f : 1.5f;
  }
}

void SkillAffixEffect_霜风号角紫::OnDMGResult(DMGData& data, CharacterBase* target) {
  SkillAffixEffectData::OnDMGResult(data, target);
  if (!Deals(Character, target)) return;
  // Either state is enough, and having both does not raise the hit twice.
  if (!target->CheckHasBuffData(B::眩晕) && !target->CheckHasBuffData(B::冻结)) return;
  data.DMG *= Character->CheckHasSkill(S::霜风号角红) ? 1.6f : Character->CheckHasSkill(S::霜风号角橙) ? 1.4f : 1.3f;
}

// Multiplies whatever earlier hooks left in DMG: on a target both burning and frozen, this and the
// red horn's 1.6 together turn 100 into about 224.
void SkillAffixEffect_辣椒双节棍红::OnDMGResult(DMGData& data, CharacterBase* target) {
  SkillAffixEffectData::OnDMGResult(data, target);
  if (Deals(Character, target) && target->CheckHasBuffData(B::灼烧)) data.DMG *= 1.4f;
}

}  // namespace Ostrel
