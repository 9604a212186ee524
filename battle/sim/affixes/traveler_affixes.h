#pragma once
// The travelers' own skills: passives on the hero's sheet, follow-up
// strikes, the fighting-soul (战意) and force (原力) stacks, and the two
// techniques they bring out, the war cry and the force slash. All act on
// the hero's per-fight sheet, never on the account.
#include "data/skills/skill_affix_effect_data.h"

namespace Ostrel {

// 10 %: the target is stunned (its control resistance may refuse).
struct SkillAffixEffect_快攻猛击 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};
// A damage-up stack on every dodge.
struct SkillAffixEffect_闪避之力 : SkillAffixEffectData {
  void OnDodge() override;
};
struct SkillAffixEffect_防御姿态 : SkillAffixEffectData {
  void OnGet() override;
};
// Half a soul strike after every basic attack and rage skill.
struct SkillAffixEffect_战意不灭 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};
struct SkillAffixEffect_斗战不息 : SkillAffixEffectData {
  void OnGet() override;
};

// The basic attack's own hit again, at a tenth per level of what it dealt.
struct StrongBodyAffix : SkillAffixEffectData {
  explicit StrongBodyAffix(float factor) : factor_(factor) {}
  void OnBasicAttack(DMGData& data) override;

 private:
  float factor_;
};
struct SkillAffixEffect_身强体壮1 : StrongBodyAffix {
  SkillAffixEffect_身强体壮1() : StrongBodyAffix(0.1f) {}
};
struct SkillAffixEffect_身强体壮2 : StrongBodyAffix {
  SkillAffixEffect_身强体壮2() : StrongBodyAffix(0.2f) {}
};
struct SkillAffixEffect_身强体壮3 : StrongBodyAffix {
  SkillAffixEffect_身强体壮3() : StrongBodyAffix(0.3f) {}
};

struct SkillAffixEffect_充分学习1 : SkillAffixEffectData {
  void OnGet() override;
};
struct SkillAffixEffect_充分学习2 : SkillAffixEffectData {
  void OnGet() override;
};

// A heal after every fight won on the run screen.
struct SkillAffixEffect_坚毅不倒1 : SkillAffixEffectData {
  void OnBattleEnd() override;
};
struct SkillAffixEffect_坚毅不倒2 : SkillAffixEffectData {
  void OnBattleEnd() override;
};

// A share of a rage hit again after every rage skill.
struct RageAttackAffix : SkillAffixEffectData {
  explicit RageAttackAffix(float factor) : factor_(factor) {}
  void OnRageSkillAttack(EquipmentData* weaponData) override;

 private:
  float factor_;
};
struct SkillAffixEffect_怒气攻击1 : RageAttackAffix {
  SkillAffixEffect_怒气攻击1() : RageAttackAffix(0.15f) {}
};
struct SkillAffixEffect_怒气攻击2 : RageAttackAffix {
  SkillAffixEffect_怒气攻击2() : RageAttackAffix(0.25f) {}
};
struct SkillAffixEffect_怒气攻击3 : RageAttackAffix {
  SkillAffixEffect_怒气攻击3() : RageAttackAffix(0.35f) {}
};

struct SkillAffixEffect_怒火积蓄1 : SkillAffixEffectData {
  void OnGet() override;
};
struct SkillAffixEffect_怒火积蓄2 : SkillAffixEffectData {
  void OnGet() override;
};

// By chance, a stack on the target that lowers its skill damage reduction.
struct SkillAffixEffect_破绽一击1 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};
struct SkillAffixEffect_破绽一击2 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};

// Stacks of combo rate, counter rate and crit damage.
struct SkillAffixEffect_战意不息1 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};
struct SkillAffixEffect_战意不息2 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};
struct SkillAffixEffect_战意不息3 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
};

struct SkillAffixEffect_气势凝聚1 : SkillAffixEffectData {
  void OnGet() override;
};
struct SkillAffixEffect_气势凝聚2 : SkillAffixEffectData {
  void OnGet() override;
};

// Damage-up stacks on combos, counters and basic-attack crits.
struct AssaultAffix : SkillAffixEffectData {
  AssaultAffix(int chance, float value) : chance_(chance), value_(value) {}
  void OnCombo(DMGData& data) override;
  void OnCounter(DMGData& data) override;
  void OnBasicAttackCritical() override;

 private:
  void Stack();
  int chance_;
  float value_;
};
struct SkillAffixEffect_强攻之力1 : AssaultAffix {
  SkillAffixEffect_强攻之力1() : AssaultAffix(80, 2) {}
};
struct SkillAffixEffect_强攻之力2 : AssaultAffix {
  SkillAffixEffect_强攻之力2() : AssaultAffix(100, 4) {}
};

// A soul strike after every basic attack and rage skill, then a 战意 stack
// (also at round start from level 2).
struct SkillAffixEffect_战神庇佑1 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};
struct SkillAffixEffect_战神庇佑2 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
  void OnRoundStart() override;
};
// The stack first (raising fighting-soul damage), then a strike that grows with it.
struct SkillAffixEffect_战神庇佑3 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
  void OnRoundStart() override;
};

// From the first round that ends with 5 战意 stacks, the war cry every
// second round end while the stacks stay. The rhythm is set once per
// instance, so later fights keep the first fight's parity.
struct SpartanWarCryAffix : SkillAffixEffectData {
  explicit SpartanWarCryAffix(int lv) : lv_(lv) {}
  int round = -1;
  void OnRoundEnd() override;

 private:
  int lv_;
};
struct SkillAffixEffect_斯巴达战吼1 : SpartanWarCryAffix {
  SkillAffixEffect_斯巴达战吼1() : SpartanWarCryAffix(1) {}
};
struct SkillAffixEffect_斯巴达战吼2 : SpartanWarCryAffix {
  SkillAffixEffect_斯巴达战吼2() : SpartanWarCryAffix(2) {}
};

// After a technique: the hit becomes a share of the hero's maximum HP plus
// a share of the target's current HP and strikes every living enemy again,
// one a frame (the hook returns after the first), then a damage-up stack.
struct IronBloodAffix : SkillAffixEffectData {
  IronBloodAffix(float factor, float buff) : factor_(factor), buff_(buff) {}
  void OnCharacterSkill(DMGData& data) override;

 private:
  float factor_;
  float buff_;
};
struct SkillAffixEffect_铁血觉醒1 : IronBloodAffix {
  SkillAffixEffect_铁血觉醒1() : IronBloodAffix(0.1f, 30) {}
};
struct SkillAffixEffect_铁血觉醒2 : IronBloodAffix {
  SkillAffixEffect_铁血觉醒2() : IronBloodAffix(0.2f, 60) {}
};

// Counters hit harder and play the super counter animation.
struct SkillAffixEffect_原力斩1 : SkillAffixEffectData {
  void BeforeCounter(DMGData& data) override;
};
struct SkillAffixEffect_原力斩2 : SkillAffixEffectData {
  void BeforeCounter(DMGData& data) override;
};
struct SkillAffixEffect_原力斩3 : SkillAffixEffectData {
  void BeforeCounter(DMGData& data) override;
  void OnCounter(DMGData& data) override;
};

// 原力 stacks on hits and techniques; the force slash at round end.
struct SkillAffixEffect_原力裁决1 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
  void OnCounter(DMGData& data) override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
  void OnCharacterSkill(DMGData& data) override;
  void OnRoundEnd() override;
};
struct SkillAffixEffect_原力裁决2 : SkillAffixEffectData {
  void OnBasicAttack(DMGData& data) override;
  void OnCounter(DMGData& data) override;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
  void OnCharacterSkill(DMGData& data) override;
  void OnRoundEnd() override;
};

// The black armour: special damage traded for counter damage, which then
// also raises light spear damage; level 2 adds shields and shield-to-attack.
struct SkillAffixEffect_黑甲增幅1 : SkillAffixEffectData {
  void OnGet() override;
};
struct SkillAffixEffect_黑甲增幅2 : SkillAffixEffectData {
  // Shield bonus is a fraction (a shield is x (1 + bonus)): +30 %, not x31.
  static constexpr float kShieldBonus = 0.3f;
  void OnGet() override;
};

}  // namespace Ostrel
