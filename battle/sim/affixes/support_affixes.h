#pragma once
// The affixes that support their fighter at its trigger moments: heals,
// shields, rage, stacked buffs, statuses on its target, changes of the
// target's rage and attack, damage against targets in a status, and the
// ice spike that kills an ordinary monster outright.
#include "data/skills/skill_affix_effect_data.h"

namespace Ostrel {

// ---- Heals

struct SkillAffixEffect_回复生命10 : SkillAffixEffectData {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
  void OnRoundEnd() override;
  void OnHitCountAt() override;
  void OnKnifeSkill() override;
};

struct SkillAffixEffect_回复生命20 : SkillAffixEffectData {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
  void OnRoundEnd() override;
  void OnSwordSkill() override;
};

struct SkillAffixEffect_回复生命35 : SkillAffixEffectData {
  void OnSwordSkill() override;
};

struct SkillAffixEffect_回复生命100 : SkillAffixEffectData {
  void OnGet() override;
};

struct SkillAffixEffect_生命小于50时回复生命 : SkillAffixEffectData {
  void OnCounter(DMGData& data) override;
};

// Once per day, below 30 % HP at a round start: three heals, that round and
// the next two. The fighter's day never moves, so the series comes once.
struct HealOverTimeAffix : SkillAffixEffectData {
  int Day = 0;
  int RecoveryTimes = 0;
  void OnRoundStart() override;
};

struct SkillAffixEffect_生命小于30每回合恢复10生命持续3回合 : HealOverTimeAffix {};
struct SkillAffixEffect_生命小于30每回合恢复15生命持续3回合 : HealOverTimeAffix {};

struct SkillAffixEffect_汲取生命值10 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};

struct SkillAffixEffect_汲取生命率10 : SkillAffixEffectData {
  void OnCounter(DMGData& data) override;
};

struct SkillAffixEffect_汲取生命率20 : SkillAffixEffectData {
  void OnCounter(DMGData& data) override;
};

// ---- Shields

struct SkillAffixEffect_获得护盾10 : SkillAffixEffectData {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
  void OnSpearSkill() override;
};

struct HitShieldAffix : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

struct SkillAffixEffect_获得护盾15 : HitShieldAffix {};
struct SkillAffixEffect_获得护盾5 : HitShieldAffix {};

// Once per day below the row's HP threshold.
struct LowHpShieldAffix : SkillAffixEffectData {
  int Day = 0;
  void OnHpLessThanAt() override;
};

struct SkillAffixEffect_获得护盾30 : LowHpShieldAffix {};
struct SkillAffixEffect_获得护盾45 : LowHpShieldAffix {};

// ---- Rage

struct SkillAffixEffect_怒气50 : SkillAffixEffectData {
  void OnRoundStart() override;
};

struct SkillAffixEffect_怒气100 : SkillAffixEffectData {
  void OnRoundStart() override;
};

struct SkillAffixEffect_回复25怒气 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};

struct SkillAffixEffect_回复15怒气 : SkillAffixEffectData {
  void OnKnifeSkill() override;
};

// Refills the rage after every odd rage skill of a round, so that they come
// in pairs.
struct SkillAffixEffect_怒气技释放2次 : SkillAffixEffectData {
  int Times = 0;
  int curRound = -1;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

struct SkillAffixEffect_怒气值减50 : SkillAffixEffectData {
  void OnLightHitCountAt() override;
};

struct RageDMGAffix : SkillAffixEffectData {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

struct SkillAffixEffect_怒气技伤害减25 : RageDMGAffix {};
struct SkillAffixEffect_怒气技伤害减30 : RageDMGAffix {};

// ---- Buffs on the fighter

struct CritDMGAffix : SkillAffixEffectData {
  void OnBasicAttackCritical() override;
};

struct SkillAffixEffect_暴击伤害10 : CritDMGAffix {};
struct SkillAffixEffect_暴击伤害20 : CritDMGAffix {};

struct SkillAffixEffect_飞刀伤害逐渐递增 : SkillAffixEffectData {
  void OnKnifeSkill() override;
};

struct SkillAffixEffect_反击率100 : SkillAffixEffectData {
  void OnRoundStart() override;
};

// ---- Statuses on the target

struct SkillAffixEffect_使敌人中毒 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
  void OnKnifeSkill() override;
};

struct SkillAffixEffect_使敌人中毒2层 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};

struct SkillAffixEffect_使敌人缩小 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};

struct ReduceAtkAffix : SkillAffixEffectData {
  void OnIceSkill() override;
};

struct SkillAffixEffect_攻击减10 : ReduceAtkAffix {};
struct SkillAffixEffect_攻击减20 : ReduceAtkAffix {};

// ---- Damage against a target in a status

template <BattleBuffID Status>
struct StatusDMGAffix : SkillAffixEffectData {
  void OnDMGResult(DMGData& data, CharacterBase* target) override;
};

struct SkillAffixEffect_对于中毒状态的敌人伤害加30 : StatusDMGAffix<BattleBuffID::中毒> {};
struct SkillAffixEffect_对于中毒状态的敌人伤害加45 : StatusDMGAffix<BattleBuffID::中毒> {};
struct SkillAffixEffect_对于冰霜状态的敌人伤害加10 : StatusDMGAffix<BattleBuffID::冰冻> {};
struct SkillAffixEffect_对于冰霜状态的敌人伤害加20 : StatusDMGAffix<BattleBuffID::冰冻> {};
struct SkillAffixEffect_对于燃烧状态的敌人伤害加10 : StatusDMGAffix<BattleBuffID::灼烧> {};
struct SkillAffixEffect_对于燃烧状态的敌人伤害加20 : StatusDMGAffix<BattleBuffID::灼烧> {};

extern template struct StatusDMGAffix<BattleBuffID::中毒>;
extern template struct StatusDMGAffix<BattleBuffID::冰冻>;
extern template struct StatusDMGAffix<BattleBuffID::灼烧>;

// ---- The instant kill

struct SkillAffixEffect_冰刺秒杀小怪 : SkillAffixEffectData {
  void OnIceSkill() override;
};

}  // namespace Ostrel
