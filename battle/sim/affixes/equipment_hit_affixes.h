#pragma once
// Equipment affixes of the owner's attacks and of the hits it deals or
// takes: basic attacks (with every combo and counter hit when they sit in a
// basic-attack lifecycle), their criticals, combos, counters, rage attacks,
// flying knives, hits taken, the settling of a hit and kills. They act on
// the fight only; an upgrade is the owner holding a higher colour of the
// same item, tested each time a hook runs.
#include <vector>

#include "data/skills/skill_affix_effect_data.h"
#include "engine/scene/object.h"

namespace Ostrel {

// ---- Basic attack

// Adds a share of the owner's HP to the blow before the defender takes it.
struct SkillAffixEffect_光辉之证蓝 : SkillAffixEffectData {
  void BeforeBasicAttack(DMGData& data) override;
};
struct SkillAffixEffect_寒冰泡泡紫 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};
struct SkillAffixEffect_暗影长枪绿 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};
struct SkillAffixEffect_生命符石紫 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};
// Marks the target, then makes criticals on a marked target hit harder.
struct SkillAffixEffect_贪婪之眼蓝 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
  void OnDMGResult(DMGData& data, CharacterBase* target) override;
};
struct SkillAffixEffect_回复10怒气 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};
// Combo rate while the current target carries the blade's mark.
struct SkillAffixEffect_裁决之刃红 : SkillAffixEffectData {
  // The targets whose mark has been counted.
  std::vector<engine::Weak<CharacterBase>> _list;
  void OnBasicAttack(DMGData& data) override;
};

// ---- Basic attack critical

struct SkillAffixEffect_勇士长刀紫 : SkillAffixEffectData {
  void OnBasicAttackCritical() override;
};
struct SkillAffixEffect_流浪长弓红 : SkillAffixEffectData {
  void OnBasicAttackCritical() override;
};
struct SkillAffixEffect_铁甲弓绿 : SkillAffixEffectData {
  void OnBasicAttackCritical() override;
};
struct SkillAffixEffect_马桶弓红 : SkillAffixEffectData {
  void OnBasicAttackCritical() override;
};

// ---- Combo

struct SkillAffixEffect_勇士铁剑红 : SkillAffixEffectData {
  void OnCombo(DMGData& data) override;
};
struct SkillAffixEffect_裂空剑绿 : SkillAffixEffectData {
  void OnCombo(DMGData& data) override;
};

// ---- Counter

struct SkillAffixEffect_指虎红 : SkillAffixEffectData {
  void OnCounter(DMGData& data) override;
};
struct SkillAffixEffect_星星拳套绿 : SkillAffixEffectData {
  void OnCounter(DMGData& data) override;
};
struct SkillAffixEffect_河豚锤绿 : SkillAffixEffectData {
  void OnCounter(DMGData& data) override;
};
struct SkillAffixEffect_红缨枪红 : SkillAffixEffectData {
  void OnCounter(DMGData& data) override;
};

// ---- Rage attack

struct SkillAffixEffect_双节棍红 : SkillAffixEffectData {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};
struct SkillAffixEffect_巨人锤红 : SkillAffixEffectData {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};
struct SkillAffixEffect_开天斧红 : SkillAffixEffectData {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};
struct SkillAffixEffect_开天斧蓝 : SkillAffixEffectData {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};
// Heals on the rage attack and on every kill.
struct SkillAffixEffect_回复生命5 : SkillAffixEffectData {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
  void OnKillEmeny() override;
};

// ---- Flying knife

struct SkillAffixEffect_铁甲弓红 : SkillAffixEffectData {
  void OnKnifeSkill() override;
};

// ---- Hits taken

// Softens the hits the owner takes while its shield holds, in the settling
// of the hit, before the HP bar takes it.
struct SkillAffixEffect_星星拳套红 : SkillAffixEffectData {
  void OnDMGResult(DMGData& data, CharacterBase* target) override;
};
// While the shield holds, strikes back at a living attacker.
struct SkillAffixEffect_河豚锤橙 : SkillAffixEffectData {
  void OnTakeBasicAttack(DMGData& data) override;
};
struct SkillAffixEffect_银鳞胸甲紫 : SkillAffixEffectData {
  void OnTakeBasicAttack(DMGData& data) override;
};

// ---- Damage settled: these raise only the hits the owner deals

struct SkillAffixEffect_时空怀表蓝 : SkillAffixEffectData {
  void OnDMGResult(DMGData& data, CharacterBase* target) override;
};
struct SkillAffixEffect_霜风号角紫 : SkillAffixEffectData {
  void OnDMGResult(DMGData& data, CharacterBase* target) override;
};
struct SkillAffixEffect_辣椒双节棍红 : SkillAffixEffectData {
  void OnDMGResult(DMGData& data, CharacterBase* target) override;
};

}  // namespace Ostrel
