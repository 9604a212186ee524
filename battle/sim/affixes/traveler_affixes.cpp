/*
 * Applies the travelers' skills at their fighter's trigger moments. An override first runs the
 * base class's hook, then changes the hero's attributes, adds stacks to the hero or its target, or
 * deals a further hit. Hooks that take a DMGData by reference may rewrite it, so the order of
 * affixes within one firing matters. The affixes meet through buff counts on the hero: the
 * blessing hooks add 战意, and the war cry reads that count at round end. Longer attacks do not run
 * inside a hook: the war cry and force slash go to the hero through AddAction, and the iron blood
 * hits run as a routine across frames.
 */
#include "battle/sim/affixes/traveler_affixes.h"

#include <vector>

#include "battle/sim/buff_data.h"
#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/living_fighters.h"
#include "engine/routine/routine.h"

namespace Ostrel {

namespace {

using A = AttributeID;
using B = BattleBuffID;

// A fresh soul strike of the hero on its living target, factor times as hard.
void SoulStrike(CharacterBase& hero, float factor) {
  CharacterBase* target = LiveTarget(&hero);
  if (!target) return;
  // The hit is computed anew on each call, so factor scales this strike alone and leaves the
  // record of the triggering attack untouched.
  DMGData hit = hero.DMGCalculator.GetSpartaAttackDMG(hero, *target);
  hit.DMG *= factor;
  target->TakeDMG(hit);
}

// A missing buff and a lookup that yields no data both count as zero stacks, so callers can
// compare the result directly.
int StackCount(const CharacterBase& hero, BattleBuffID id) {
  BuffData* data = nullptr;
  return hero.TryGetBuffData(id, data) && data ? data->Count : 0;
}

// The rest of 铁血觉醒: every living enemy in turn, a frame apart, each taking
// the same value; then the stack. A free routine, so it does not outlive a
// rebuilt affix; the hero hosts it.
engine::Routine IronBloodHits(CharacterBase* hero, DMGData hit, float buff) {
  // The routine sleeps between victims, and CurTargets may change meanwhile; looping over a copy
  // keeps the iteration valid. For the same reason Alive is asked at each victim's turn and not
  // once up front.
  const std::vector<CharacterBase*> victims = hero->CurTargets;
  for (CharacterBase* victim : victims) {
    if (!Alive(victim)) continue;
    // One copy per victim, so a change made to the record while one enemy takes it cannot reach
    // the next.
    DMGData each = hit;
    victim->TakeBasicAttackDGM(each);
    co_await engine::NextFrame();
  }
  // Added only when the loop is done, so this stack does not count for the hits above. It comes
  // even if no victim was alive.
  hero->AddDMGUpBuff(B::铁血觉醒, buff, 0);
}

}  // namespace

// ---- Passives on gaining the skill

void SkillAffixEffect_防御姿态::OnGet() {
  SkillAffixEffectData::OnGet();
  if (Character) Character->ChangeAttributeData(A::减伤, 10);
}

void SkillAffixEffect_斗战不息::OnGet() {
  SkillAffixEffectData::OnGet();
  if (Character) Character->ChangeAttributeData(A::反击伤害, 10);
}

void SkillAffixEffect_充分学习1::OnGet() {
  SkillAffixEffectData::OnGet();
  // Experience efficiency is given as a fraction, 0.06 here and 0.15 at level 2, while the
  // neighbouring passives pass whole points such as 5 or 10.
  if (Character) Character->ChangeAttributeData(A::局内经验获取效率, 0.06f);
}

void SkillAffixEffect_充分学习2::OnGet() {
  SkillAffixEffectData::OnGet();
  if (Character) Character->ChangeAttributeData(A::局内经验获取效率, 0.15f);
}

void SkillAffixEffect_怒火积蓄1::OnGet() {
  SkillAffixEffectData::OnGet();
  if (Character) Character->ChangeAttributeData(A::怒气值回复, 5);
}

void SkillAffixEffect_怒火积蓄2::OnGet() {
  SkillAffixEffectData::OnGet();
  if (Character) Character->ChangeAttributeData(A::怒气值回复, 10);
}

namespace {
// The null check sits here, so both levels can pass Character on unchecked.
void Momentum(CharacterBase* hero, float value) {
  if (!hero) return;
  hero->ChangeAttributeData(A::武器暴击率, value);
  hero->ChangeAttributeData(A::连击率, value);
  hero->ChangeAttributeData(A::反击率, value);
}

// Special damage for counter damage; light spear damage follows the counter
// damage the hero has after its own raise.
void BlackArmour(CharacterBase& hero) {
  hero.ChangeAttributeData(A::剑气伤害, -30);
  hero.ChangeAttributeData(A::飞刀伤害, -30);
  hero.ChangeAttributeData(A::火系伤害, -30);
  hero.ChangeAttributeData(A::电系伤害, -30);
  hero.ChangeAttributeData(A::反击伤害, 100);
  // Must stay after the 反击伤害 line: with 20 counter damage before, the raise makes it 120 and light
  // spear damage gains 120; read earlier, it would gain only 20. The value is taken once, so later
  // changes of counter damage do not follow through.
  hero.ChangeAttributeData(A::光枪伤害, hero.GetCurAttributeValue(A::反击伤害));
}
}  // namespace

void SkillAffixEffect_气势凝聚1::OnGet() {
  SkillAffixEffectData::OnGet();
  Momentum(Character, 5);
}

void SkillAffixEffect_气势凝聚2::OnGet() {
  SkillAffixEffectData::OnGet();
  Momentum(Character, 11);
}

void SkillAffixEffect_黑甲增幅1::OnGet() {
  SkillAffixEffectData::OnGet();
  if (Character) BlackArmour(*Character);
}

void SkillAffixEffect_黑甲增幅2::OnGet() {
  SkillAffixEffectData::OnGet();
  if (!Character) return;
  BlackArmour(*Character);
  Character->ChangeAttributeData(A::护盾加成, kShieldBonus);
  Character->ChangeAttributeData(A::护盾转化35攻击力, 0.3f);
}

// ---- Basic attacks and rage skills

void SkillAffixEffect_快攻猛击::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  CharacterBase* target = LiveTarget(Character);
  // Draws 0 to 9 pass, ten values out of a roll of 0 to 99. The target is tested first, so no draw
  // is used up when there is nobody to stun.
  if (target && GetRandom() <= 9) target->AddVertigo();
}

void SkillAffixEffect_闪避之力::OnDodge() {
  SkillAffixEffectData::OnDodge();
  if (Character) Character->AddDMGUpBuff(B::闪避之力, 10, 0);
}

void SkillAffixEffect_战意不灭::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (Character) SoulStrike(*Character, 0.5f);
}

void SkillAffixEffect_战意不灭::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  if (Character) SoulStrike(*Character, 0.5f);
}

void StrongBodyAffix::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  CharacterBase* target = LiveTarget(Character);
  // Without a living target the record keeps its value. Otherwise it is scaled in place: at factor
  // 0.1 a hit of 200 strikes again for 20, and data.DMG stays 20 after the hook.
  if (!target) return;
  // The record itself, as dealt: later affixes of this firing see the share.
  data.DMG *= factor_;
  target->TakeDMG(data);
}

void SkillAffixEffect_坚毅不倒1::OnBattleEnd() {
  SkillAffixEffectData::OnBattleEnd();
  if (Character) Character->RecoveryHpByMaxHp(6);
}

void SkillAffixEffect_坚毅不倒2::OnBattleEnd() {
  SkillAffixEffectData::OnBattleEnd();
  if (Character) Character->RecoveryHpByMaxHp(15);
}

void RageAttackAffix::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  CharacterBase* target = LiveTarget(Character);
  if (!target) return;
  // This hook receives no damage record, so unlike StrongBodyAffix it works out a full rage hit
  // itself and takes its share of that; at factor 0.15 a hit of 1000 lands as 150.
  DMGData hit = Character->DMGCalculator.GetRageSkillDMG(*Character, *target);
  hit.DMG *= factor_;
  target->TakeRageDGM(hit);
}

void SkillAffixEffect_破绽一击1::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  // Draws 0 to 34 go on, which is 35 values and not 34; level 2 below lets 0 to 49 through. The
  // draw is made before the target is looked up, so it is spent even when no target lives.
  if (GetRandom() > 34) return;
  if (CharacterBase* target = LiveTarget(Character)) target->AddSkillReduceByBuff(B::破绽一击, -10, 0, 0);
}

void SkillAffixEffect_破绽一击2::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (GetRandom() >= 50) return;
  if (CharacterBase* target = LiveTarget(Character)) target->AddSkillReduceByBuff(B::破绽一击, -15, 0, 0);
}

void SkillAffixEffect_战意不息1::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (Character && GetRandom() < 60) Character->AddComboAndCounterAndCritDMG(3, 0);
}

void SkillAffixEffect_战意不息2::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (Character) Character->AddComboAndCounterAndCritDMG(3, 0);
}

void SkillAffixEffect_战意不息3::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (Character) Character->AddComboAndCounterAndCritDMG(5, 5);
}

void AssaultAffix::Stack() {
  // The strict comparison makes chance_ the number of passing draws: 80 accepts 0 to 79, and 100
  // accepts every draw of a 0 to 99 roll. Each hook calls this separately, so a blow that fires
  // two of them rolls twice and can add two stacks.
  if (Character && GetRandom() < chance_) Character->AddDMGUpBuff(B::强攻之力, value_, 0);
}

void AssaultAffix::OnCombo(DMGData& data) {
  SkillAffixEffectData::OnCombo(data);
  Stack();
}

void AssaultAffix::OnCounter(DMGData& data) {
  SkillAffixEffectData::OnCounter(data);
  Stack();
}

void AssaultAffix::OnBasicAttackCritical() {
  SkillAffixEffectData::OnBasicAttackCritical();
  Stack();
}

// ---- 战意: the war god's blessing and the war cry

void SkillAffixEffect_战神庇佑1::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (!Character) return;
  // The strike precedes the stack, so it is dealt without the 战意 it earns. Level 3 reverses this
  // order in BlessingThree.
  SoulStrike(*Character, 0.9f);
  Character->AddStateBuff(B::战意, 1, 0, 0);
}

void SkillAffixEffect_战神庇佑1::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  if (!Character) return;
  SoulStrike(*Character, 0.9f);
  Character->AddStateBuff(B::战意, 1, 0, 0);
}

void SkillAffixEffect_战神庇佑2::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (!Character) return;
  SoulStrike(*Character, 1.8f);
  Character->AddStateBuff(B::战意, 1, 0, 0);
}

void SkillAffixEffect_战神庇佑2::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  if (!Character) return;
  SoulStrike(*Character, 1.8f);
  Character->AddStateBuff(B::战意, 1, 0, 0);
}

void SkillAffixEffect_战神庇佑2::OnRoundStart() {
  SkillAffixEffectData::OnRoundStart();
  if (Character) Character->AddStateBuff(B::战意, 1, 0, 0);
}

namespace {
void BlessingThree(CharacterBase& hero) {
  // The stack has to come first, because the next line reads 斗魂伤害 to set the factor. With the
  // attribute at 40 after the stack, the strike is 40 / 100 + 1.8 = 2.2 times a soul strike.
  hero.AddDouHunAtkDMG(B::战意, 5);
  SoulStrike(hero, hero.GetCurAttributeValue(A::斗魂伤害) / 100 + 1.8f);
}
}  // namespace

void SkillAffixEffect_战神庇佑3::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  if (Character) BlessingThree(*Character);
}

void SkillAffixEffect_战神庇佑3::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  if (Character) BlessingThree(*Character);
}

void SkillAffixEffect_战神庇佑3::OnRoundStart() {
  SkillAffixEffectData::OnRoundStart();
  // Round start brings the stack alone, without the strike that BlessingThree adds.
  if (Character) Character->AddDouHunAtkDMG(B::战意, 5);
}

void SpartanWarCryAffix::OnRoundEnd() {
  SkillAffixEffectData::OnRoundEnd();
  // StackCount takes a reference, so the null test must stand first. Below 5 stacks the hook
  // leaves before touching round, so the rhythm starts only at a round end that has enough.
  if (!Character || StackCount(*Character, B::战意) < 5) return;
  if (round == -1) round = Character->CurRounds;
  // If round was set to 4, the cry comes at the ends of rounds 4, 6 and 8. A round end missed for
  // lack of stacks does not shift the beat. In a later fight the difference may be negative, and
  // the test still holds: 2 - 4 = -2 passes, 1 - 4 = -3 does not.
  if ((Character->CurRounds - round) % 2 == 0)
    Character->AddAction(Character->DoShiBaDaAttack(lv_).Named("WarCry"), false);
}

// ---- After a technique

void IronBloodAffix::OnCharacterSkill(DMGData& data) {
  SkillAffixEffectData::OnCharacterSkill(data);
  if (!Character) return;
  CharacterBase& hero = *Character;
  // A missing HP component, or no target at all, counts as 0 HP and only drops that share; the
  // hook still goes on to the hits and the stack.
  const float maxHp = hero.HpComponent ? hero.HpComponent->MaxHp : 0.0f;
  const float targetHp = hero.Target && hero.Target->HpComponent ? hero.Target->HpComponent->CurHp : 0.0f;
  // Replaces the technique's damage instead of adding to it. The crit flag goes only to the
  // maximum HP share; the target's share is always computed as a non-crit.
  data.DMG = hero.DMGCalculator.GetHpDMG(maxHp, factor_, data.IsCrit) +
             hero.DMGCalculator.GetHpDMG(targetHp, factor_, false);
  // The record is passed by value because the routine runs on after this hook has returned, when
  // the caller's data may be gone.
  engine::StartRoutine(&hero, IronBloodHits(&hero, data, buff_));
}

// ---- Counters: 原力斩

void SkillAffixEffect_原力斩1::BeforeCounter(DMGData& data) {
  SkillAffixEffectData::BeforeCounter(data);
  data.DMG *= 2;
  // Level 1 picks the super animation on draws 0 to 49, about half the time; the damage is doubled
  // either way. Levels 2 and 3 always use it.
  if (Character) Character->atkAnimName = GetRandom() < 50 ? "supercounterattack" : "counterattack";
}

void SkillAffixEffect_原力斩2::BeforeCounter(DMGData& data) {
  SkillAffixEffectData::BeforeCounter(data);
  data.DMG *= 2;
  if (Character) Character->atkAnimName = "supercounterattack";
}

void SkillAffixEffect_原力斩3::BeforeCounter(DMGData& data) {
  SkillAffixEffectData::BeforeCounter(data);
  // Draws 0 to 44 quadruple the counter and the rest double it: a hit of 100 becomes 400 or 200.
  data.DMG *= GetRandom() < 45 ? 4 : 2;
  if (Character) Character->atkAnimName = "supercounterattack";
}

void SkillAffixEffect_原力斩3::OnCounter(DMGData& data) {
  SkillAffixEffectData::OnCounter(data);
  if (Character) Character->RecoveryShield(20);
}

// ---- 原力: the force judgement

namespace {
void Force(CharacterBase* hero, int count) {
  if (hero) hero->AddStateBuff(B::原力, count, 0, 0);
}
void JudgementTwo(CharacterBase* hero) {
  if (!hero) return;
  Force(hero, 2);
  // The same call with a negative value weakens the target in 破绽一击; here the positive 15 goes to
  // the hero. Only techniques reach this helper, while the other level 2 triggers add just the two
  // 原力.
  hero->AddSkillReduceByBuff(B::原力裁决, 15, 0, 0);
}
}  // namespace

void SkillAffixEffect_原力裁决1::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  Force(Character, 1);
}

void SkillAffixEffect_原力裁决1::OnCounter(DMGData& data) {
  SkillAffixEffectData::OnCounter(data);
  Force(Character, 1);
}

void SkillAffixEffect_原力裁决1::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  Force(Character, 1);
}

void SkillAffixEffect_原力裁决1::OnCharacterSkill(DMGData& data) {
  SkillAffixEffectData::OnCharacterSkill(data);
  Force(Character, 1);
}

void SkillAffixEffect_原力裁决1::OnRoundEnd() {
  SkillAffixEffectData::OnRoundEnd();
  // Gives the same result as CurRounds % 3 == 0, so the slash comes at the ends of rounds 3, 6 and
  // 9. Unlike the war cry, this hook does not look at the number of stacks.
  if (Character && (Character->CurRounds - 3) % 3 == 0)
    Character->AddAction(Character->DoYuanLiZhanAttack(1).Named("ForceSlash"), false);
}

void SkillAffixEffect_原力裁决2::OnBasicAttack(DMGData& data) {
  SkillAffixEffectData::OnBasicAttack(data);
  Force(Character, 2);
}

void SkillAffixEffect_原力裁决2::OnCounter(DMGData& data) {
  SkillAffixEffectData::OnCounter(data);
  Force(Character, 2);
}

void SkillAffixEffect_原力裁决2::OnRageSkillAttack(EquipmentData* weaponData) {
  SkillAffixEffectData::OnRageSkillAttack(weaponData);
  Force(Character, 2);
}

void SkillAffixEffect_原力裁决2::OnCharacterSkill(DMGData& data) {
  SkillAffixEffectData::OnCharacterSkill(data);
  JudgementTwo(Character);
}

void SkillAffixEffect_原力裁决2::OnRoundEnd() {
  SkillAffixEffectData::OnRoundEnd();
  // Level 2 slashes at every even round end, 2, 4, 6, and passes its own level to the attack.
  if (Character && Character->CurRounds % 2 == 0)
    Character->AddAction(Character->DoYuanLiZhanAttack(2).Named("ForceSlash"), false);
}

}  // namespace Ostrel
