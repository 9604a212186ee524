/*
 * Answers a fighter's hooks with queued attacks and direct buffs. Most round-start classes share
 * one gate that picks the round and calls Act, which lines its routines up in the owner's action
 * queue in call order. The crit, low-HP and revival hooks act outside that queue, and the last two
 * keep a member that stops a repeat. Each hook runs its base first and does no more without a
 * Character.
 */
#include "battle/sim/affixes/equipment_round_affixes.h"

#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/skills/skill_lifecycle_data.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

namespace {

using S = SkillID;

// Queued at the end of the owner's action queue, named for the logs.
void Queue(CharacterBase& owner, engine::Routine r, const char* name) { owner.AddAction(std::move(r).Named(name)); }

// Calls the attack afresh for each entry, because a routine is moved into the queue and cannot be
// queued twice.
void TwoKnives(CharacterBase& owner) {
  for (int i = 0; i < 2; ++i) Queue(owner, owner.DoKnifeAttack(false), "Knife");
}
void TwoSpears(CharacterBase& owner) {
  for (int i = 0; i < 2; ++i) Queue(owner, owner.DoSpearAttack(), "Spear");
}
void TwoBolts(CharacterBase& owner, bool isAll) {
  for (int i = 0; i < 2; ++i) Queue(owner, owner.DoLightningAttack(isAll, false), isAll ? "LightningAll" : "Lightning");
}

}  // namespace

// ---- Round start

void EquipmentCadenceAffix::OnRoundStart() {
  SkillAffixEffectData::OnRoundStart();
  if (!Character) return;
  // Asked only after the Character test, since several overrides of Every() use Character
  // unchecked.
  const int n = Every();
  // The n > 1 test lets a cadence of 1 through, as a remainder by 1 is 0 and would never equal 1.
  // With n = 3, rounds 1, 4 and 7 pass.
  if (n > 1 && Character->CurRounds % n != 1) return;
  Act(*Character);
}

void SkillAffixEffect_天火之戒蓝::OnRoundStart() {
  SkillAffixEffectData::OnRoundStart();
  if (!Character) return;
  // A StartRound of 3 acts from round 3, or from round 2 with the red item, and then in each later
  // round.
  const int from = LifecycleData->StartRound - (Character->CheckHasSkill(S::天火之戒红) ? 1 : 0);
  if (Character->CurRounds >= from) Queue(*Character, Character->DoFireWaveAttack(), "FireWave");
}

int SkillAffixEffect_守护指环紫::Every() const { return Character->CheckHasSkill(S::守护指环红) ? 3 : 4; }
void SkillAffixEffect_守护指环紫::Act(CharacterBase& owner) {
  TwoKnives(owner);
  // Red counts as well as orange, so an owner with red alone still gets the larger shield.
  const bool up = owner.CheckHasSkill(S::守护指环红) || owner.CheckHasSkill(S::守护指环橙);
  Queue(owner, owner.Delay2RecoveryShield(up ? 20 : 10), "Shield");
}

void SkillAffixEffect_审判之戒蓝::Act(CharacterBase& owner) {
  TwoBolts(owner, false);
  Queue(owner, owner.AddSkillCrit(owner.CheckHasSkill(S::审判之戒橙) ? 20 : 10), "SkillCrit");
}

void SkillAffixEffect_陨石之戒蓝::Act(CharacterBase& owner) {
  TwoSpears(owner);
  Queue(owner, owner.AddBasicAtkCrit(owner.CheckHasSkill(S::陨石之戒橙) ? 20 : 10), "BasicAtkCrit");
}

int SkillAffixEffect_红耀戒指紫::Every() const { return Character->CheckHasSkill(S::红耀戒指红) ? 3 : 4; }
void SkillAffixEffect_红耀戒指紫::Act(CharacterBase& owner) {
  TwoSpears(owner);
  const bool up = owner.CheckHasSkill(S::红耀戒指红) || owner.CheckHasSkill(S::红耀戒指橙);
  Queue(owner, owner.AddBasicAtkDMG(up ? 35 : 25), "BasicAtkDMG");
}

// Rounds 1, 4, 7 without the red item, and 1, 3, 5 with it.
int SkillAffixEffect_术法之戒紫::Every() const { return Character->CheckHasSkill(S::术法之戒红) ? 2 : 3; }
void SkillAffixEffect_术法之戒紫::Act(CharacterBase& owner) { TwoBolts(owner, true); }

int SkillAffixEffect_海洋之心蓝::Every() const { return Character->CheckHasSkill(S::海洋之心红) ? 3 : 4; }
void SkillAffixEffect_海洋之心蓝::Act(CharacterBase& owner) { Queue(owner, owner.DoIceAttack(), "Ice"); }

// The palm strike is the flying-knife attack.
void SkillAffixEffect_每回合打出一道掌法::Act(CharacterBase& owner) {
  Queue(owner, owner.DoKnifeAttack(false), "Knife");
}
void SkillAffixEffect_每回合释放1道火焰波::Act(CharacterBase& owner) {
  Queue(owner, owner.DoFireWaveAttack(), "FireWave");
}
void SkillAffixEffect_每回合释放1道闪电::Act(CharacterBase& owner) {
  Queue(owner, owner.DoLightningAttack(false, false), "Lightning");
}

void SkillAffixEffect_裁决之刃橙::OnRoundStart() {
  SkillAffixEffectData::OnRoundStart();
  if (Character && Character->CurRounds == 1) Character->AddRage(75);
}

void SkillAffixEffect_无限战甲蓝::OnRoundStart() {
  SkillAffixEffectData::OnRoundStart();
  if (Character) Character->RecoveryHpByATK(Character->CheckHasSkill(S::无限战甲橙) ? 40 : 25);
}

// ---- Round end

void SkillAffixEffect_布质外衣紫::OnRoundEnd() {
  SkillAffixEffectData::OnRoundEnd();
  if (!Character) return;
  // Highest colour first, so an owner of both gets one call with 0.15. Orange gives the same 0.1
  // as the plain item and differs only in the last argument.
  if (Character->CheckHasSkill(S::布质外衣红)) Character->AddAtkByBuff(BattleBuffID::布质外衣, 0.15f, 2);
  else if (Character->CheckHasSkill(S::布质外衣橙)) Character->AddAtkByBuff(BattleBuffID::布质外衣, 0.1f, 2);
  else Character->AddAtkByBuff(BattleBuffID::布质外衣, 0.1f, 0);
}

// ---- Crit damage from crit rate

void EquipmentCritFollowAffix::OnGet() {
  SkillAffixEffectData::OnGet();
  if (!Character) return;
  // The account's shared row, not the fight's copy.
  PlayerDataManager* player = GameEntry::PlayerData();
  // Without player data or the row nothing is added; a rate of 15 adds 30.
  const AttributeData* row = player ? player->Sheet().Find(rate_) : nullptr;
  if (row) Character->ChangeAttributeData(damage_, 2 * row->BattleData());
}

void EquipmentCritFollowAffix::OnAttributeChanged(AttributeID attributeID, float value) {
  SkillAffixEffectData::OnAttributeChanged(attributeID, value);
  // Takes value as the size of the change, so a rate falling by 5 takes 10 off the damage. The
  // test also keeps a change of damage_ from feeding back into this hook.
  if (Character && attributeID == rate_) Character->ChangeAttributeData(damage_, 2 * value);
}

// ---- HP threshold

void EquipmentLowHpAffix::OnHpLessThanAt() {
  SkillAffixEffectData::OnHpLessThanAt();
  if (!Character || Character->CurDay == Day) return;
  // The row holds a percent and HP_PCT a share: 30 becomes 0.3, and an HP of exactly that share
  // does not trigger.
  if (!(Character->HP_PCT() < static_cast<float>(LifecycleData->HP) / 100)) return;
  // Marked before Act, so that a hook raised by Act's own HP change finds the day already used.
  Day = Character->CurDay;
  Act(*Character);
}

void SkillAffixEffect_无限战甲红::Act(CharacterBase& owner) { owner.RecoveryHpByMaxHp(100); }

void SkillAffixEffect_隐士斗篷紫::Act(CharacterBase& owner) {
  if (owner.CheckHasSkill(S::隐士斗篷红)) owner.AddDMGReduceByBuff(BattleBuffID::隐士斗篷, 45, 0, 1);
  else if (owner.CheckHasSkill(S::隐士斗篷橙)) owner.AddDMGReduceByBuff(BattleBuffID::隐士斗篷, 30, 0, 1);
  else owner.AddDMGReduceByBuff(BattleBuffID::隐士斗篷, 30, 0, 0);
}

// ---- Revival

void SkillAffixEffect_复活战袍蓝::OnGet() {
  SkillAffixEffectData::OnGet();
  isUsed = false;
}

void SkillAffixEffect_复活战袍蓝::OnDead() {
  SkillAffixEffectData::OnDead();
  if (isUsed || !Character) return;
  // Spent before the routine starts, so a second death during the rise is not caught again.
  isUsed = true;
  // The death handling sees the flag cleared and stops there.
  Character->IsDead = false;
  engine::Routine rise = Resurrection(Character);
  if (GameManager* gm = GameEntry::GM()) engine::StartRoutine(gm, std::move(rise));
  else engine::StartTask(std::move(rise));
}

// Static and given only a weak reference, so it needs neither the affix nor the fighter to outlive
// the waits; the pointer is fetched again after each one.
engine::Routine SkillAffixEffect_复活战袍蓝::Resurrection(engine::Weak<CharacterBase> owner) {
  if (CharacterBase* c = owner.Get()) c->PlayAnim("die", false);
  co_await engine::WaitSeconds(0.75);
  CharacterBase* c = owner.Get();
  // Recycled with its fight meanwhile: nothing is left to revive.
  if (!c || !c->gameObject()->activeInHierarchy()) co_return;
  const engine::RoutineHandle rising = engine::StartRoutine(
      c, c->DoResurrection(c->CheckHasSkill(S::复活战袍橙) ? 50 : 20));
  // Waits for the rise to end, so the defence buff goes only to a fighter that is still there and
  // alive.
  co_await rising;
  c = owner.Get();
  if (!c || c->IsDead) co_return;
  if (c->CheckHasSkill(S::复活战袍红)) c->AddDefBuff(BattleBuffID::复活战甲, 0.25f);
}

}  // namespace Ostrel
