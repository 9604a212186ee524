/*
 * Turns battle moments into special attacks on the fighter's queue. Each hook checks that
 * Character is bound, passes its own gate if it has one (a roll, a round condition or a hit
 * count), and gives Queue a lambda that starts the attack. Answers to another special attack or to
 * a hit count go to the front; those to round starts, basic attacks, counters and rage attacks go
 * to the end. The lambdas hold the fighter and plain numbers but not the affix. Lightning and
 * knives also keep their current number in the affix's count.
 */
#include "battle/sim/affixes/special_attack_affixes.h"

#include <memory>

#include "battle/sim/affixes/trigger_rolls.h"
#include "battle/sim/character_base.h"

namespace Ostrel {

using affix::AtStartRound;
using affix::HitCountTriggers;
using affix::OddRound;
using affix::Queue;
using affix::Rolled;

namespace {

// Both flags of DoLightningAttack are false here, while the fly swatter's rage skill passes true
// for the second.
void QueueLightning(CharacterBase& c, int n, bool front) {
  Queue(c, n, front, "Lightning", [&c] { return c.DoLightningAttack(false, false); });
}
void Ice(CharacterBase& c, int n, bool front) {
  Queue(c, n, front, "Ice", [&c] { return c.DoIceAttack(); });
}
void FireWaves(CharacterBase& c, int n, bool front) {
  Queue(c, n, front, "FireWave", [&c] { return c.DoFireWaveAttack(); });
}
void Spears(CharacterBase& c, int n) {
  Queue(c, n, false, "Spear", [&c] { return c.DoSpearAttack(); });
}
// Passes 0 where the sky-rending sword's rage skill passes its weapon factor.
void Sword(CharacterBase& c) {
  Queue(c, 1, false, "Sword", [&c] { return c.DoSwordAttack(0); });
}

}  // namespace

// ---- Lightning

int LightningAffix::Bolts() {
  std::shared_ptr<SkillData> skill;
  // Built from base_ and not from count, so repeated calls do not pile up: base 2 with a level 3
  // skill gives 5 each time. Without the skill, count keeps its last value.
  if (Character->TryGetSkill(SkillID::双重闪电, skill)) count = base_ + skill->Level;
  return count;
}

// Dereferences Character unchecked, so the calling hook must have tested it.
void LightningAffix::QueueBolts(int n, bool front) { QueueLightning(*Character, n, front); }

void SkillAffixEffect_释放1道闪电::OnRoundStart() {
  if (!Character) return;
  QueueBolts(Bolts(), false);
}

void SkillAffixEffect_释放1道闪电::OnKnifeSkill() {
  if (!Character) return;
  // Asked before the roll, so count is brought up to date even when the roll fails.
  const int n = Bolts();
  if (Rolled(*this)) QueueBolts(n, true);
}

void SkillAffixEffect_释放2道闪电::OnBasicAttack(DMGData& data) {
  (void)data;
  if (!Character || !Rolled(*this)) return;
  QueueBolts(Bolts(), false);
}

void SkillAffixEffect_释放2道闪电::OnRoundStart() {
  if (!Character) return;
  QueueBolts(Bolts(), false);
}

void SkillAffixEffect_释放2道闪电::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (!Character) return;
  QueueBolts(Bolts(), false);
}

void SkillAffixEffect_释放2道闪电::OnHitCountAt() {
  if (!Character) return;
  const int n = Bolts();
  // Each trigger casts the full number: two triggers at 5 bolts queue 10, and no trigger queues
  // nothing.
  for (int i = HitCountTriggers(*this); i > 0; --i) QueueBolts(n, true);
}

void SkillAffixEffect_释放3道闪电::OnRoundStart() {
  if (!Character || !AtStartRound(*this)) return;
  QueueBolts(Bolts(), false);
}

void SkillAffixEffect_释放3道闪电::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (!Character) return;
  QueueBolts(Bolts(), false);
}

void SkillAffixEffect_释放5道闪电::OnRoundStart() {
  if (!Character) return;
  const int from = LifecycleData->StartRound;
  // Both ends are included: a StartRound of 3 with a ContinuesRound of 2 casts in rounds 3, 4 and
  // 5.
  if (Character->CurRounds < from || Character->CurRounds > from + LifecycleData->ContinuesRound) return;
  QueueBolts(Bolts(), false);
}

void SkillAffixEffect_产生雷暴::OnLightSkill() {
  if (!Character || !Rolled(*this)) return;
  // Capturing this reference keeps the affix's this pointer out of the lambda, which then depends
  // only on the fighter staying alive.
  CharacterBase& c = *Character;
  Queue(c, 1, true, "Thunderstorm", [&c] { return c.DoThunderstormsAttack(); });
}

// ---- Knives

void KnifeAffix::OnRoundStart() {
  if (!Character) return;
  CharacterBase& c = *Character;
  // Set before the round test, so count is also right in rounds that throw nothing. A base of 2
  // becomes 4 with the rapid-palm skill, and is worked out from base_ so it cannot double again
  // next round.
  count = c.CheckHasSkill(SkillID::掌法连发) ? 2 * base_ : base_;
  if (!c.CheckHasSkill(SkillID::掌法冷却) && !OddRound(c)) return;
  Queue(c, count, false, "Knife", [&c] { return c.DoKnifeAttack(false); });
}

// ---- Ice spikes

void SkillAffixEffect_触发1道冰刺::OnRoundStart() {
  if (Character && OddRound(*Character)) Ice(*Character, 1, false);
}

void SkillAffixEffect_触发1道冰刺::OnBasicAttack(DMGData& data) {
  (void)data;
  if (Character && Rolled(*this)) Ice(*Character, 1, false);
}

void SkillAffixEffect_触发1道冰刺::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (Character) Ice(*Character, 1, false);
}

void SkillAffixEffect_触发1道冰刺::OnHitCountAt() {
  // Each trigger is worth one spike, so the trigger count is itself the number to queue; lightning
  // loops because a trigger there is worth several bolts.
  if (Character) Ice(*Character, HitCountTriggers(*this), true);
}

// ---- Fire waves

void SkillAffixEffect_触发1道火焰波::OnRoundStart() {
  if (Character) FireWaves(*Character, 1, false);
}

void SkillAffixEffect_触发1道火焰波::OnTakeBasicAttack(DMGData& data) {
  (void)data;
  if (Character && Rolled(*this)) FireWaves(*Character, 1, false);
}

void SkillAffixEffect_触发1道火焰波::OnSpearSkill() {
  // Queued at the front, so the wave runs ahead of attacks already waiting, unlike the one that
  // answers a basic attack taken.
  if (Character && Rolled(*this)) FireWaves(*Character, 1, true);
}

void SkillAffixEffect_触发2道火焰波::OnRoundStart() {
  if (Character) FireWaves(*Character, 2, false);
}

void SkillAffixEffect_触发2道火焰波::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (Character) FireWaves(*Character, 2, false);
}

void SkillAffixEffect_触发3道火焰波::OnRoundStart() {
  // Also gated by AtStartRound, whereas the one-wave and two-wave classes cast at every round
  // start.
  if (Character && AtStartRound(*this)) FireWaves(*Character, 3, false);
}

void SkillAffixEffect_触发3道火焰波::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (Character) FireWaves(*Character, 3, false);
}

void SkillAffixEffect_触发5道火焰波::OnRoundStart() {
  if (Character && AtStartRound(*this)) FireWaves(*Character, 5, false);
}

// ---- Sword waves

void SkillAffixEffect_触发1道剑气::OnBasicAttack(DMGData& data) {
  (void)data;
  if (Character && Rolled(*this)) Sword(*Character);
}

void SkillAffixEffect_触发1道剑气::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  // No roll here: in these classes rage attacks cast outright, while basic attacks, counters and
  // the skill moments must pass Rolled first.
  if (Character) Sword(*Character);
}

// ---- Light spears

void SkillAffixEffect_召唤1把光枪::OnRoundStart() {
  if (Character) Spears(*Character, 1);
}

void SkillAffixEffect_召唤1把光枪::OnCounter(DMGData& data) {
  (void)data;
  // Character is tested first, so no roll is made for an unbound affix.
  if (Character && Rolled(*this)) Spears(*Character, 1);
}

void SkillAffixEffect_召唤2把光枪::OnCounter(DMGData& data) {
  (void)data;
  if (Character && Rolled(*this)) Spears(*Character, 2);
}

void SkillAffixEffect_召唤2把光枪::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (Character) Spears(*Character, 2);
}

void SkillAffixEffect_召唤3把光枪::OnRoundStart() {
  if (Character && AtStartRound(*this)) Spears(*Character, 3);
}

void SkillAffixEffect_召唤3把光枪::OnRageSkillAttack(EquipmentData* weaponData) {
  (void)weaponData;
  if (Character) Spears(*Character, 3);
}

void SkillAffixEffect_召唤5把光枪::OnRoundStart() {
  if (Character && AtStartRound(*this)) Spears(*Character, 5);
}

// ---- The firecracker and the doubling

void SkillAffixEffect_发射一枚鞭炮::OnRoundStart() {
  if (!Character || !AtStartRound(*this)) return;
  CharacterBase& c = *Character;
  Queue(c, 1, false, "Firecracker", [&c] { return c.DoFirecrackerAttack(); });
}

void SkillAffixEffect_攻击翻倍::OnRoundStart() {
  if (!Character || !AtStartRound(*this)) return;
  CharacterBase& c = *Character;
  // Read now and captured by value, so the lambda needs neither the affix nor its LifecycleData
  // when it is called.
  const int start = LifecycleData->StartRound, rounds = LifecycleData->ContinuesRound;
  Queue(c, 1, false, "DoubleAtk", [&c, start, rounds] { return c.DoubleAtk(start, rounds); });
}

}  // namespace Ostrel
