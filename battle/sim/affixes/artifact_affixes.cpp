/*
 * Counts sword waves, knives, lightning hits and combos, and turns them into super attacks queued
 * on Character or buffs given to it. Each hook runs its base version first; the counting ones then
 * fetch the account record and stop when it or Character is missing, before any counter moves. The
 * counters live in the affix object, so they last as long as it does.
 */
#include "battle/sim/affixes/artifact_affixes.h"

#include "battle/sim/artifact_base.h"
#include "battle/sim/buff_data.h"
#include "battle/sim/character_base.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/artifact_tables.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {

// The account record of the artifact, looked up once (the store never
// replaces its rows).
const ArtifactData* Record(const ArtifactData*& kept, ArtifactID id) {
  // A failed lookup leaves kept null, so the next call tries again.
  if (!kept)
    if (DataManager* store = GameEntry::Data()) kept = store->GetArtifactData(id);
  return kept;
}

bool FiveStars(const ArtifactData& record) { return record.StarCount() > 4; }

void MoveGlobalAtk(float amount) {
  if (PlayerDataManager* player = GameEntry::PlayerData())
    player->GetAttributeData(AttributeID::全局攻击力百分比).AddRealData(amount);
}

}  // namespace

// Must be paired with OnUnUseArtifact, which adds the same amount negated: two uses in a row would
// add 10.
void SkillAffixEffect_破魔刀技能::OnUseArtifact(ArtifactData& data) {
  SkillAffixEffectData::OnUseArtifact(data);
  MoveGlobalAtk(kGlobalAtk);
}

void SkillAffixEffect_破魔刀技能::OnUnUseArtifact(ArtifactData& data) {
  SkillAffixEffectData::OnUnUseArtifact(data);
  MoveGlobalAtk(-kGlobalAtk);
}

template <ArtifactID kArtifact>
void ArtifactAttackAffix<kArtifact>::OnArtifactAttack(ArtifactBase* data) {
  SkillAffixEffectData::OnArtifactAttack(data);
  if (data && data->ID == kArtifact && Character) Character->AddAction(data->DoAttack().Named("ArtifactAttack"), false);
}

// The member is defined in this source, so each artifact needs its instantiation here for other
// units to link.
template struct ArtifactAttackAffix<ArtifactID::破魔刀>;
template struct ArtifactAttackAffix<ArtifactID::破晓之剑>;
template struct ArtifactAttackAffix<ArtifactID::巨神之握>;
template struct ArtifactAttackAffix<ArtifactID::雷霆裁决>;

void SkillAffixEffect_破晓之剑技能::OnSwordSkill() {
  SkillAffixEffectData::OnSwordSkill();
  const ArtifactData* record = Record(data, ArtifactID::破晓之剑);
  if (!record || !Character) return;
  ++times;
  const bool five = FiveStars(*record);
  if (times < (five ? 3 : 4)) return;
  Character->AddAction(Character->DoSuperSwordAttack(five ? 7.5f : 5.0f).Named("SuperSword"), true);
  times = 0;
}

void SkillAffixEffect_破晓之剑奥义3::OnCombo(DMGData& data) {
  SkillAffixEffectData::OnCombo(data);
  const ArtifactData* record = Record(artifactData, ArtifactID::破晓之剑);
  if (!record || !Character || record->AwakeningLv() <= 3) return;
  if (curRound != Character->CurRounds) {
    curRound = Character->CurRounds;
    times = 0;
  } else if (times > 1) {
    return;
  }
  // Only a successful roll uses up one of the round's two: success, miss, success brings times to
  // 2, and the round's later combos return above.
  if (GetRandom() < 80) {
    ++times;
    Character->AddPoXiaoZhiJianBuff();
  }
}

void SkillAffixEffect_破晓之剑奥义5::OnRoundStart() {
  SkillAffixEffectData::OnRoundStart();
  const ArtifactData* record = Record(artifactData, ArtifactID::破晓之剑);
  if (!record || !Character || record->AwakeningLv() <= 9) return;
  BuffData* stacks = nullptr;
  // The stacks are only read here, not spent; 10 is the least that passes.
  if (Character->TryGetBuffData(BattleBuffID::破晓之剑, stacks) && stacks && stacks->Count > 9)
    Character->AddAction(Character->DoSuperSwordAttack(5).Named("SuperSword"), true);
}

void SkillAffixEffect_巨神之握技能::OnKnifeSkill() {
  SkillAffixEffectData::OnKnifeSkill();
  const ArtifactData* record = Record(data, ArtifactID::巨神之握);
  if (!record || !Character) return;
  if (curRound != Character->CurRounds) {
    curRound = Character->CurRounds;
    // A new round refills the volleys but keeps knifetimes: with 5 knives left over below 5 stars,
    // 3 more bring the next volley.
    triggerTimes = kVolleysPerRound;
  } else if (triggerTimes <= 0) {
    return;
  }
  ++knifetimes;
  const bool five = FiveStars(*record);
  if (knifetimes < (five ? 6 : 8)) return;
  Character->ShowInfoUI("巨神之握", DMGColor::Physics);
  // The upper bound is exclusive, giving 1 to 3; the volley costs one trigger whatever the number.
  const int k = engine::Random::Range(1, 4);
  for (int i = 0; i < k; ++i)
    Character->AddAction(Character->DoSuperKnifeAttack(five ? 3.0f : 2.0f, five ? 0.015f : 0.01f).Named("SuperKnife"),
                         true);
  --triggerTimes;
  knifetimes = 0;
}

void SkillAffixEffect_雷霆裁决技能::OnLightSkill() {
  SkillAffixEffectData::OnLightSkill();
  const ArtifactData* record = Record(data, ArtifactID::雷霆裁决);
  if (!record || !Character) return;
  ++times;
  const bool five = FiveStars(*record);
  if (times < (five ? 5 : 6)) return;
  Character->AddAction(Character->DoSuperLightningAttack(five ? 1.5f : 1.0f).Named("SuperLightning"), true);
  times = 0;
}

void SkillAffixEffect_雷霆裁决奥义3::OnLightSkill() {
  SkillAffixEffectData::OnLightSkill();
  const ArtifactData* record = Record(artifactData, ArtifactID::雷霆裁决);
  if (!record || !Character || record->AwakeningLv() <= 3) return;
  // Compares the count before the increment, so the fifth hit sees 4 and resets. Hits before
  // awakening 4 returned above and were not counted.
  if (count++ == 4) {
    count = 0;
    Character->AddLeiTingCaiJue();
  }
}

}  // namespace Ostrel
