/*
 * Applies heals, shields, rage, buffs, statuses and damage bonuses directly inside the hook, by
 * calling the fighter or its target rather than queuing a routine. ValueUp usually gives the
 * strength, but its scale depends on the call: some take it as it stands, others need it divided
 * by 100 or cut to whole points. Where a chance applies, the hook rolls before acting. A few
 * classes remember a day or a round on the affix to limit how often they act, so rebuilding such
 * an affix would lose that memory.
 */
#include "battle/sim/affixes/support_affixes.h"

#include "battle/sim/affixes/trigger_rolls.h"
#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"

namespace Ostrel {

using affix::HitCountTriggers;
using affix::Rolled;

namespace {

// Rage comes in whole points.
int RagePoints(float value) { return static_cast<int>(value); }

// Turns a percentage into a multiplier: 25 gives 1.25.
float DMGFactor(float valueUp) { return 1 + valueUp / 100; }

}  // namespace

// ---- Heals

void SkillAffixEffect_回复生命10::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (Character) Character->RecoveryHpByMaxHp(ValueUp);
}

void SkillAffixEffect_回复生命10::OnRoundEnd() {
  if (Character && Rolled(*this)) Character->RecoveryHpByMaxHp(ValueUp);
}

void SkillAffixEffect_回复生命10::OnHitCountAt() {
  if (!Character) return;
  // Each trigger is a separate heal, so two triggers at a ValueUp of 10 make two heals of 10, not
  // one of 20.
  for (int i = HitCountTriggers(*this); i > 0; --i) Character->RecoveryHpByMaxHp(ValueUp);
}

void SkillAffixEffect_回复生命10::OnKnifeSkill() {
  // After a knife the heal is measured by attack, while the other hooks of this class measure the
  // same ValueUp by maximum HP.
  if (Character && Rolled(*this)) Character->RecoveryHpByATK(ValueUp);
}

void SkillAffixEffect_回复生命20::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (Character) Character->RecoveryHpByMaxHp(ValueUp);
}

void SkillAffixEffect_回复生命20::OnRoundEnd() {
  if (Character && Rolled(*this)) Character->RecoveryHpByMaxHp(ValueUp);
}

void SkillAffixEffect_回复生命20::OnSwordSkill() {
  if (Character && Rolled(*this)) Character->RecoveryHpByATK(ValueUp);
}

void SkillAffixEffect_回复生命35::OnSwordSkill() {
  if (Character && Rolled(*this)) Character->RecoveryHpByATK(ValueUp);
}

void SkillAffixEffect_回复生命100::OnGet() {
  // The whole maximum, whatever the table says.
  if (Character) Character->RecoveryHpByMaxHp(100);
}

void SkillAffixEffect_生命小于50时回复生命::OnCounter(DMGData& data) {
  (void)data;
  // Strictly below half: at exactly 50 % nothing is healed.
  if (Character && Character->HP_PCT() < 0.5f) Character->RecoveryHpByATK(ValueUp);
}

// Falling below the threshold starts a course of three heals, at most once per CurDay. The first
// comes in this same call and the others at the next two round starts.
void HealOverTimeAffix::OnRoundStart() {
  if (!Character) return;
  // A fixed 30 %, not the row's threshold.
  if (Character->HP_PCT() < 0.3f && Day != Character->CurDay) {
    Day = Character->CurDay;
    RecoveryTimes = 3;
  }
  // Outside the HP test on purpose of the course: heals already granted are paid out even if the
  // fighter has climbed back above the threshold.
  if (RecoveryTimes > 0) {
    Character->RecoveryHpByMaxHp(ValueUp);
    --RecoveryTimes;
  }
}

void SkillAffixEffect_汲取生命值10::OnBasicAttack(DMGData& data) {
  (void)data;
  if (!Character) return;
  // The fighter's own drain chance adds to the row's.
  const int r = GetRandom();
  // The sum must exceed the random number: a drain chance of 5 and a TP of 20 heal on 24 but not
  // on 25. Rolled is not used because it is given no way to add the fighter's own chance.
  if (Character->GetCurAttributeValue(AttributeID::汲取生命概率) + static_cast<float>(LifecycleData->TP) >
      static_cast<float>(r))
    Character->RecoveryHpByATK(ValueUp);
}

void SkillAffixEffect_汲取生命率10::OnCounter(DMGData& data) {
  (void)data;
  if (Character) Character->AddLifeRecovery(ValueUp);
}

void SkillAffixEffect_汲取生命率20::OnCounter(DMGData& data) {
  (void)data;
  if (Character) Character->AddLifeRecovery(ValueUp);
}

// ---- Shields

void SkillAffixEffect_获得护盾10::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (Character) Character->RecoveryShield(ValueUp);
}

void SkillAffixEffect_获得护盾10::OnSpearSkill() {
  if (Character && Rolled(*this)) Character->RecoveryShield(ValueUp);
}

void HitShieldAffix::OnBasicAttack(DMGData& data) {
  (void)data;
  if (Character && Rolled(*this)) Character->RecoveryShield(ValueUp);
}

void HitShieldAffix::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (Character) Character->RecoveryShield(ValueUp);
}

void LowHpShieldAffix::OnHpLessThanAt() {
  if (!Character) return;
  // The row holds a whole percentage, so 30 is compared as 0.3; the cast keeps the division from
  // being done in integers. At or above that share nothing happens, and the day's shield is not
  // used up.
  if (Character->HP_PCT() >= static_cast<float>(LifecycleData->HP) / 100 || Day == Character->CurDay) return;
  // Marked before the shield is given, so a repeat of this moment on the same day is turned away.
  Day = Character->CurDay;
  Character->RecoveryShield(ValueUp);
}

// ---- Rage

void SkillAffixEffect_怒气50::OnRoundStart() {
  // A fixed amount in the first round only; ValueUp is not read.
  if (Character && Character->CurRounds == 1) Character->AddRage(50);
}

void SkillAffixEffect_怒气100::OnRoundStart() {
  if (Character && Character->CurRounds == 1) Character->AddRage(100);
}

void SkillAffixEffect_回复25怒气::OnBasicAttack(DMGData& data) {
  (void)data;
  // Paid on every basic attack without a roll. RagePoints drops the fraction, so 12.7 adds 12.
  if (Character) Character->AddRage(RagePoints(ValueUp));
}

void SkillAffixEffect_回复15怒气::OnKnifeSkill() {
  if (Character && Rolled(*this)) Character->AddRage(RagePoints(ValueUp));
}

// Counts the rage skills within one round and refills on the odd ones: the first sets Times to 1
// and refills, the second makes it 2 and returns, a third would refill again. A new round starts
// over at 1.
void SkillAffixEffect_怒气技释放2次::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (!Character) return;
  if (curRound == Character->CurRounds) {
    // The second of a pair does not refill.
    if (++Times % 2 == 0) return;
  } else {
    Times = 1;
    curRound = Character->CurRounds;
  }
  Character->AddRage(100);
}

void SkillAffixEffect_怒气值减50::OnLightHitCountAt() {
  if (!Character) return;
  CharacterBase* target = Character->Target;
  // The count must match exactly; a target already past the row's number does not set this off.
  if (!target || target->LightHitCount != LifecycleData->LightHitCount) return;
  // The counter lives on the target, so the next trigger needs a full new run of hits, and
  // anything else reading it sees the reset as well.
  target->LightHitCount = 0;
  target->AddRage(RagePoints(ValueUp));
}

void RageDMGAffix::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (Character) Character->AddRageDMG(ValueUp);
}

// ---- Buffs on the fighter

void CritDMGAffix::OnBasicAttackCritical() {
  // The buff takes a fraction, so a ValueUp of 30 is passed as 0.3.
  if (Character) Character->AddCritDMGByBuff(BattleBuffID::暴击精通, ValueUp / 100, 0, 0);
}

void SkillAffixEffect_飞刀伤害逐渐递增::OnKnifeSkill() {
  if (Character) Character->AddKnifeDMG(ValueUp);
}

void SkillAffixEffect_反击率100::OnRoundStart() {
  // Acts in the starting round alone; the length is handed over with it, so later rounds do not
  // add the buff again.
  if (Character && Character->CurRounds == LifecycleData->StartRound)
    Character->AddCounter100(LifecycleData->StartRound, LifecycleData->ContinuesRound);
}

// ---- Statuses on the target

void SkillAffixEffect_使敌人中毒::OnBasicAttack(DMGData& data) {
  (void)data;
  // The target is tested before the roll, so no roll is made without one. The poison gets the
  // fighter's attack as it is at this moment.
  if (Character && Character->Target && Rolled(*this)) Character->Target->AddPoison(1, Character->CurAtk());
}

void SkillAffixEffect_使敌人中毒::OnKnifeSkill() {
  if (Character && Character->Target && Rolled(*this)) Character->Target->AddPoison(1, Character->CurAtk());
}

void SkillAffixEffect_使敌人中毒2层::OnBasicAttack(DMGData& data) {
  (void)data;
  if (Character && Character->Target && Rolled(*this)) Character->Target->AddPoison(2, Character->CurAtk());
}

void SkillAffixEffect_使敌人缩小::OnBasicAttack(DMGData& data) {
  (void)data;
  if (Character && Character->Target && Rolled(*this)) Character->Target->AddWeakness();
}

void ReduceAtkAffix::OnIceSkill() {
  if (Character && Character->Target) Character->Target->ReduceAtk(ValueUp / 100);
}

// ---- Damage against a target in a status

template <BattleBuffID Status>
void StatusDMGAffix<Status>::OnDMGResult(DMGData& data, CharacterBase* target) {
  // The moment also fires on the fighter hit, with itself as the target: a
  // bonus against enemies in the status must not raise what its owner takes.
  if (!target || target == Character || !target->CheckHasBuffData(Status)) return;
  // Changes the damage in place, so several such bonuses multiply: two of 20 give 1.44, not 1.4.
  data.DMG *= DMGFactor(ValueUp);
}

// The hook's body is defined in this source file, so each status in use needs its own
// instantiation here, or the program will not link.
template struct StatusDMGAffix<BattleBuffID::中毒>;
template struct StatusDMGAffix<BattleBuffID::冰冻>;
template struct StatusDMGAffix<BattleBuffID::灼烧>;

// ---- The instant kill

void SkillAffixEffect_冰刺秒杀小怪::OnIceSkill() {
  if (!Character || !Rolled(*this)) return;
  // The cast gives null both for a missing target and for one that is not a monster, so one test
  // below covers both.
  auto* monster = dynamic_cast<MonsterBase*>(Character->Target);
  // Elites and bosses stand; a monster already down is left to its death.
  if (!monster || monster->Rare > 0 || monster->IsDead || !monster->HpComponent) return;
  HpBarBase& bar = *monster->HpComponent;
  // Negative amounts remove exactly what the bar holds, shield and then HP. CheckIsDead must
  // follow, so that it sees the emptied bar.
  bar.RecoverShield(-bar.CurShield);
  bar.RecoverHp(-bar.CurHp);
  monster->CheckIsDead();
  monster->ShowInfoUI("秒杀", DMGColor::Ice);
}

}  // namespace Ostrel
