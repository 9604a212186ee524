#pragma once
// The affixes that make their fighter cast special attacks: lightning, the
// thunderstorm, flying knives, ice spikes, fire waves, sword waves, light
// spears, the firecracker and the attack doubling. They never strike at the
// moment itself; they queue the attack routine on their fighter.
#include "data/skills/skill_affix_effect_data.h"

namespace Ostrel {

// The lightning classes cast their base number of bolts plus the level of
// the double-lightning skill; once they have seen it they keep the raised
// number, also in hooks that do not look again.
struct LightningAffix : SkillAffixEffectData {
  int count;

 protected:
  explicit LightningAffix(int base) : count(base), base_(base) {}
  // The number of bolts now; kept in count when the fighter holds the skill.
  int Bolts();
  void QueueBolts(int n, bool front);

 private:
  int base_;
};

struct SkillAffixEffect_释放1道闪电 : LightningAffix {
  SkillAffixEffect_释放1道闪电() : LightningAffix(1) {}
  void OnRoundStart() override;
  void OnKnifeSkill() override;
};

struct SkillAffixEffect_释放2道闪电 : LightningAffix {
  SkillAffixEffect_释放2道闪电() : LightningAffix(2) {}
  void OnBasicAttack(DMGData& data) override;
  void OnRoundStart() override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
  void OnHitCountAt() override;
};

struct SkillAffixEffect_释放3道闪电 : LightningAffix {
  SkillAffixEffect_释放3道闪电() : LightningAffix(3) {}
  void OnRoundStart() override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

struct SkillAffixEffect_释放5道闪电 : LightningAffix {
  SkillAffixEffect_释放5道闪电() : LightningAffix(5) {}
  void OnRoundStart() override;
};

struct SkillAffixEffect_产生雷暴 : SkillAffixEffectData {
  void OnLightSkill() override;
};

// The knife classes set their count afresh at every round start: doubled by
// the rapid-palm skill, thrown every round with the palm-cooldown skill and
// in odd rounds without it.
struct KnifeAffix : SkillAffixEffectData {
  int count;
  void OnRoundStart() override;

 protected:
  explicit KnifeAffix(int base) : count(base), base_(base) {}

 private:
  int base_;
};

struct SkillAffixEffect_射出1只飞刀 : KnifeAffix {
  SkillAffixEffect_射出1只飞刀() : KnifeAffix(1) {}
};

struct SkillAffixEffect_射出2只飞刀 : KnifeAffix {
  SkillAffixEffect_射出2只飞刀() : KnifeAffix(2) {}
};

struct SkillAffixEffect_触发1道冰刺 : SkillAffixEffectData {
  void OnRoundStart() override;
  void OnBasicAttack(DMGData& data) override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
  void OnHitCountAt() override;
};

struct SkillAffixEffect_触发1道火焰波 : SkillAffixEffectData {
  void OnRoundStart() override;
  void OnTakeBasicAttack(DMGData& data) override;
  void OnSpearSkill() override;
};

struct SkillAffixEffect_触发2道火焰波 : SkillAffixEffectData {
  void OnRoundStart() override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

struct SkillAffixEffect_触发3道火焰波 : SkillAffixEffectData {
  void OnRoundStart() override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

struct SkillAffixEffect_触发5道火焰波 : SkillAffixEffectData {
  void OnRoundStart() override;
};

struct SkillAffixEffect_触发1道剑气 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

struct SkillAffixEffect_召唤1把光枪 : SkillAffixEffectData {
  void OnRoundStart() override;
  void OnCounter(DMGData& data) override;
};

struct SkillAffixEffect_召唤2把光枪 : SkillAffixEffectData {
  void OnCounter(DMGData& data) override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

struct SkillAffixEffect_召唤3把光枪 : SkillAffixEffectData {
  void OnRoundStart() override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

struct SkillAffixEffect_召唤5把光枪 : SkillAffixEffectData {
  void OnRoundStart() override;
};

struct SkillAffixEffect_发射一枚鞭炮 : SkillAffixEffectData {
  void OnRoundStart() override;
};

struct SkillAffixEffect_攻击翻倍 : SkillAffixEffectData {
  void OnRoundStart() override;
};

}  // namespace Ostrel
