#pragma once
// The artifacts' affixes: the first ultimate of each artifact makes it
// attack in its turn, the artifact's skill builds up to a super version of
// one special attack (sooner with 5 stars), a few ultimates add buffs, and
// the rest only mark the skill for the artifact's own attack. Stars and
// awakening are read from the account record (kept from the first use) at
// every use, so what was gained between fights counts at once.
#include "data/skills/skill_affix_effect_data.h"
#include "ids/artifact_ids.h"

namespace Ostrel {

// 破魔刀: while it is the main artifact, +5 global attack percent on the account.
struct SkillAffixEffect_破魔刀技能 : SkillAffixEffectData {
  static constexpr float kGlobalAtk = 5;
  void OnUseArtifact(ArtifactData& data) override;
  void OnUnUseArtifact(ArtifactData& data) override;
};

// The first ultimates: the artifact of this kind attacks in its turn.
template <ArtifactID kArtifact>
struct ArtifactAttackAffix : SkillAffixEffectData {
  void OnArtifactAttack(ArtifactBase* data) override;
};
struct SkillAffixEffect_破魔刀奥义1 : ArtifactAttackAffix<ArtifactID::破魔刀> {};
struct SkillAffixEffect_破晓之剑奥义1 : ArtifactAttackAffix<ArtifactID::破晓之剑> {};
struct SkillAffixEffect_巨神之握奥义1 : ArtifactAttackAffix<ArtifactID::巨神之握> {};
struct SkillAffixEffect_雷霆裁决奥义1 : ArtifactAttackAffix<ArtifactID::雷霆裁决> {};

// Every 4th sword wave (3rd with 5 stars), counted across fights, brings a super sword.
struct SkillAffixEffect_破晓之剑技能 : SkillAffixEffectData {
  const ArtifactData* data = nullptr;  // fetched on first use
  int times = 0;
  void OnSwordSkill() override;
};

// From awakening 4: combos give up to two sword-wave stacks a round.
struct SkillAffixEffect_破晓之剑奥义3 : SkillAffixEffectData {
  const ArtifactData* artifactData = nullptr;
  int curRound = -1;
  int times = 0;
  void OnCombo(DMGData& data) override;
};

// From awakening 10: more than 9 sword-wave stacks bring a super sword each round.
struct SkillAffixEffect_破晓之剑奥义5 : SkillAffixEffectData {
  const ArtifactData* artifactData = nullptr;
  void OnRoundStart() override;
};

// Every 8th knife (6th with 5 stars) brings one to three super knives, at
// most three volleys a round; knives of a round whose volleys are spent do
// not count.
struct SkillAffixEffect_巨神之握技能 : SkillAffixEffectData {
  static constexpr int kVolleysPerRound = 3;
  const ArtifactData* data = nullptr;
  int curRound = -1;
  int triggerTimes = 0;
  int knifetimes = 0;
  void OnKnifeSkill() override;
};

// Every 6th lightning hit (5th with 5 stars), counted across fights, brings super lightning.
struct SkillAffixEffect_雷霆裁决技能 : SkillAffixEffectData {
  const ArtifactData* data = nullptr;
  int times = 0;
  void OnLightSkill() override;
};

// From awakening 4: every 5th lightning hit adds a charge the judgement's attack spends.
struct SkillAffixEffect_雷霆裁决奥义3 : SkillAffixEffectData {
  const ArtifactData* artifactData = nullptr;
  int count = 0;
  void OnLightSkill() override;
};

// Markers: the artifact's own attack grows by its awakening, and the
// 5-star branches live in the skills above.
struct SkillAffixEffect_破魔刀奥义2 : SkillAffixEffectData {};
struct SkillAffixEffect_破魔刀奥义3 : SkillAffixEffectData {};
struct SkillAffixEffect_破魔刀奥义4 : SkillAffixEffectData {};
struct SkillAffixEffect_破魔刀奥义5 : SkillAffixEffectData {};
struct SkillAffixEffect_破晓之剑技能1 : SkillAffixEffectData {};
struct SkillAffixEffect_破晓之剑奥义2 : SkillAffixEffectData {};
struct SkillAffixEffect_破晓之剑奥义4 : SkillAffixEffectData {};
struct SkillAffixEffect_巨神之握技能1 : SkillAffixEffectData {};
struct SkillAffixEffect_巨神之握奥义2 : SkillAffixEffectData {};
struct SkillAffixEffect_巨神之握奥义3 : SkillAffixEffectData {};
struct SkillAffixEffect_巨神之握奥义4 : SkillAffixEffectData {};
struct SkillAffixEffect_巨神之握奥义5 : SkillAffixEffectData {};
struct SkillAffixEffect_雷霆裁决技能1 : SkillAffixEffectData {};
struct SkillAffixEffect_雷霆裁决奥义2 : SkillAffixEffectData {};
struct SkillAffixEffect_雷霆裁决奥义4 : SkillAffixEffectData {};
struct SkillAffixEffect_雷霆裁决奥义5 : SkillAffixEffectData {};

}  // namespace Ostrel
