/*
 * Turns a weapon's rage attack into damage scaled by its quality, plus side effects such as a
 * heal, a shield, poison or extra attacks. A hook checks that its fighter is bound and alive and
 * that the weapon has a rage row, then lands a hit at once, queues a routine over the current
 * targets, or queues another attack instead. The virtual Plan is where a weapon changes how its
 * own hits land. Immediate and queued hits both end in Land, the one place that applies damage,
 * mark and poison.
 */
#include "battle/sim/affixes/rage_weapon_affixes.h"

#include <vector>

#include "battle/sim/character_base.h"
#include "data/tables/equipment_tables.h"

namespace Ostrel {

// ---- Shared part

const EquipmentRageSkillData* RageWeaponAffix::RageOf(const EquipmentData* weaponData) {
  return weaponData ? weaponData->RageData() : nullptr;
}

RageWeaponAffix::Numbers RageWeaponAffix::NumbersOf(const EquipmentData& weaponData) {
  const EquipmentRageSkillData* rage = RageOf(&weaponData);
  if (!rage) return {};
  const int quality = weaponData.QualityLv();
  return {rage->GetDMG(quality), rage->GetSpecialValue(quality)};
}

CharacterBase* RageWeaponAffix::Owner() const { return Character && !Character->IsDead ? Character : nullptr; }

// Without a rage row the factor becomes 0, not the 1 that RageHitPlan starts with. Threshold stays
// 0, so LowHpFactor is not used.
RageHitPlan RageWeaponAffix::Plan(const EquipmentData& weaponData) const {
  RageHitPlan plan;
  plan.Factor = NumbersOf(weaponData).Factor;
  return plan;
}

// Both fighters must already be checked as alive; Hit and Strikes do that before calling.
void RageWeaponAffix::Land(CharacterBase& owner, CharacterBase& target, const RageHitPlan& plan) {
  DMGData dmg = owner.DMGCalculator.GetRageSkillDMG(owner, target);
  // The share is read before this hit is taken, and the test is strict: with a threshold of 0.3, a
  // target at 0.25 takes LowHpFactor, while one exactly at the threshold takes Factor.
  const bool low = plan.Threshold > 0 && target.HP_PCT() < plan.Threshold;
  dmg.DMG *= low ? plan.LowHpFactor : plan.Factor;
  if (plan.Plain) target.TakeDMG(dmg);
  else target.TakeRageDGM(dmg);
  // The mark goes on every target struck; poison only on one the hit left alive.
  if (plan.Mark) target.AddStateBuff(BattleBuffID::裁决之刃, 1, 0, 0);
  if (plan.Poison && !target.IsDead) target.AddPoison(1, owner.CurAtk());
}

void RageWeaponAffix::Hit(CharacterBase* target, const EquipmentData& weaponData) const {
  CharacterBase* owner = Owner();
  if (!owner || !target || target->IsDead || !RageOf(&weaponData)) return;
  Land(*owner, *target, Plan(weaponData));
}

// Both parameters are passed by value, so the coroutine frame holds its own plan; the owner is
// only a pointer and must outlive the routine.
engine::Routine RageWeaponAffix::Strikes(CharacterBase* owner, RageHitPlan plan) {
  if (!owner) co_return;
  // Given once and before the targets are read, so an empty target list still yields the shield.
  if (plan.Shield > 0) owner->RecoveryShield(plan.Shield);
  // The targets as the strike begins: a new fight may set other ones while it waits.
  const std::vector<CharacterBase*> targets = owner->CurTargets;
  for (CharacterBase* target : targets) {
    if (!target || target->IsDead) continue;
    // Tested again for each target because the owner can die during a wait; the rest of the strike
    // is then dropped.
    if (owner->IsDead) co_return;
    Land(*owner, *target, plan);
    // Dead or missing targets cost no time, but the last one struck is followed by a gap too:
    // three live targets are hit at about 0, 0.1 and 0.2, and the routine ends at about 0.3.
    co_await engine::WaitSeconds(kTargetGap);
  }
}

// The plan is worked out at this call, not when the queue reaches the routine, so later changes to
// the weapon or the skills do not alter it.
engine::Routine RageWeaponAffix::HitTarget(const EquipmentData& weaponData) const {
  return Strikes(Character, Plan(weaponData)).Named("HitTarget");
}

// True means that an owner and a rage row were found, not that anything was struck: Hit quietly
// skips a missing or dead target.
bool RageWeaponAffix::StandardAnswer(EquipmentData* weaponData) {
  CharacterBase* owner = Owner();
  const EquipmentRageSkillData* rage = RageOf(weaponData);
  if (!owner || !rage) return false;
  if (rage->IsAOE == 1) owner->AddAction(HitTarget(*weaponData), true);
  else Hit(owner->Target, *weaponData);
  return true;
}

bool RageWeaponAffix::SingleAnswer(EquipmentData* weaponData) {
  CharacterBase* owner = Owner();
  if (!owner || !RageOf(weaponData)) return false;
  Hit(owner->Target, *weaponData);
  return true;
}

void RageWeaponAffix::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  StandardAnswer(weaponData);
}

// ---- The weapons with a side effect

void SkillAffixEffect_天使弓怒气::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  // A true answer also proves that Character is set, so it is used here without a check of its
  // own.
  if (SingleAnswer(weaponData)) Character->AddAction(Character->DoKnifeAttack(true).Named("DoKnifeAttack"), false);
}

void SkillAffixEffect_铁甲弓怒气::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  if (!SingleAnswer(weaponData)) return;
  for (int i = 0; i < kKnives; ++i) Character->AddAction(Character->DoKnifeAttack(false).Named("DoKnifeAttack"), true);
}

// The special value is a percentage added to the factor: a Factor of 1.5 and a Special of 20 give
// 1.7, or 2.2 below the threshold.
RageHitPlan SkillAffixEffect_咸鱼剑怒气::Plan(const EquipmentData& weaponData) const {
  RageHitPlan plan;
  const Numbers n = NumbersOf(weaponData);
  plan.Factor = n.Factor + n.Special / 100;
  plan.LowHpFactor = n.Factor + kLowHpBonus + n.Special / 100;
  plan.Plain = true;
  if (!Character) return plan;
  // The red-quality skill's threshold wins over the upgrade's.
  if (Character->CheckHasSkill(SkillID::咸鱼剑红)) plan.Threshold = kRedThreshold;
  else if (Character->CheckHasSkill(SkillID::怒气技增伤50)) plan.Threshold = kUpgradeThreshold;
  return plan;
}

void SkillAffixEffect_电蚊拍怒气::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  CharacterBase* owner = Owner();
  if (!owner || !RageOf(weaponData)) return;
  for (int i = 0; i < kLightnings; ++i)
    owner->AddAction(owner->DoLightningAttack(false, true).Named("DoLightningAttack"), true);
}

void SkillAffixEffect_河豚锤怒气::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  // The weapon is dereferenced only after a true answer, which rules out a null one.
  if (StandardAnswer(weaponData)) Character->RecoveryHpByMaxHp(NumbersOf(*weaponData).Special);
}

void SkillAffixEffect_星星拳套怒气::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  if (StandardAnswer(weaponData)) Character->RecoveryShield(NumbersOf(*weaponData).Special);
}

void SkillAffixEffect_暗影长枪怒气::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  CharacterBase* owner = Owner();
  if (owner && RageOf(weaponData)) owner->AddAction(HitTarget(*weaponData), false);
}

// The special value pays for the shield here and adds nothing to the damage.
RageHitPlan SkillAffixEffect_暗影长枪怒气::Plan(const EquipmentData& weaponData) const {
  const Numbers n = NumbersOf(weaponData);
  RageHitPlan plan;
  plan.Factor = n.Factor;
  plan.Plain = true;
  plan.Poison = true;
  plan.Shield = n.Special;
  return plan;
}

void SkillAffixEffect_裂空剑怒气::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  CharacterBase* owner = Owner();
  if (owner && RageOf(weaponData))
    owner->AddAction(owner->DoSwordAttack(NumbersOf(*weaponData).Factor).Named("DoSwordAttack"), true);
}

RageHitPlan SkillAffixEffect_裁决之刃怒气::Plan(const EquipmentData& weaponData) const {
  RageHitPlan plan = RageWeaponAffix::Plan(weaponData);
  plan.Mark = true;
  return plan;
}

}  // namespace Ostrel
