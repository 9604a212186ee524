#pragma once
// The rage skills of the weapons: one affix per weapon, answering the rage
// attack (moment 11) with the weapon's rage damage, scaled by its quality,
// and the weapon's side effect.
#include "data/skills/skill_affix_effect_data.h"
#include "engine/routine/routine.h"

namespace Ostrel {

struct EquipmentRageSkillData;

// How one weapon's rage hits land, worked out from the weapon when the hook
// runs. The queued routine keeps a copy rather than the affix, which may be
// rebuilt while the routine waits.
struct RageHitPlan {
  float Factor = 1;
  // Below this HP share (0: never) a target takes LowHpFactor instead.
  float Threshold = 0;
  float LowHpFactor = 1;
  // Through the plain intake, past the defender's rage-skill reductions.
  bool Plain = false;
  // One stack of the verdict mark on each target struck.
  bool Mark = false;
  // One poison stack of the owner's attack on each target struck.
  bool Poison = false;
  // A shield of this percent of the owner's HP before the first hit (0: none).
  float Shield = 0;
};

// The shared part: the weapon's numbers, one hit, and the routine that
// strikes every current target in turn.
struct RageWeaponAffix : SkillAffixEffectData {
  // The gap after each target of an area strike, in game time.
  static constexpr double kTargetGap = 0.1;

  // The standard answer: an area strike queued at the front when the
  // weapon's row says IsAOE, else one hit on the current target now.
  void OnRageSkillAttack(EquipmentData* weaponData) override;

  // One rage hit on target (nothing on a missing or dead one).
  void Hit(CharacterBase* target, const EquipmentData& weaponData) const;
  // The area strike as a routine for the owner's queue.
  engine::Routine HitTarget(const EquipmentData& weaponData) const;

  // The weapon's rage row, or null (no weapon, or no row).
  static const EquipmentRageSkillData* RageOf(const EquipmentData* weaponData);
  // The damage factor F(q) and the special value S(q) at the weapon's
  // quality (both 0 without a rage row); the quality is read once.
  struct Numbers {
    float Factor = 0;
    float Special = 0;
  };
  static Numbers NumbersOf(const EquipmentData& weaponData);

 protected:
  // The owner when it can strike: bound and alive.
  CharacterBase* Owner() const;
  // How this weapon's hits land.
  virtual RageHitPlan Plan(const EquipmentData& weaponData) const;
  // The standard answer; false when there was nothing to strike with.
  bool StandardAnswer(EquipmentData* weaponData);
  // One hit on the current target at once, IsAOE not read; false likewise.
  bool SingleAnswer(EquipmentData* weaponData);

  static void Land(CharacterBase& owner, CharacterBase& target, const RageHitPlan& plan);
  static engine::Routine Strikes(CharacterBase* owner, RageHitPlan plan);
};

#define OSTREL_RAGE_AFFIX(name) \
  struct SkillAffixEffect_##name : RageWeaponAffix {};

// Standard weapons.
OSTREL_RAGE_AFFIX(开天斧怒气)
OSTREL_RAGE_AFFIX(双节棍怒气)
OSTREL_RAGE_AFFIX(巨人锤怒气)
OSTREL_RAGE_AFFIX(指虎怒气)
OSTREL_RAGE_AFFIX(勇士长刀怒气)
OSTREL_RAGE_AFFIX(勇士铁剑怒气)
OSTREL_RAGE_AFFIX(树杈怒气)

#undef OSTREL_RAGE_AFFIX

// Single-target weapons: they strike the current target whatever IsAOE says.
struct SingleTargetRageAffix : RageWeaponAffix {
  void OnRageSkillAttack(EquipmentData* weaponData) override { SingleAnswer(weaponData); }
};
struct SkillAffixEffect_马桶弓怒气 : SingleTargetRageAffix {};
struct SkillAffixEffect_流浪长弓怒气 : SingleTargetRageAffix {};
struct SkillAffixEffect_红缨枪怒气 : SingleTargetRageAffix {};
struct SkillAffixEffect_辣椒双节棍怒气 : SingleTargetRageAffix {};

// The angel bow: its hit, then an angel knife at the end of the queue.
struct SkillAffixEffect_天使弓怒气 : RageWeaponAffix {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

// The iron-armour bow: its hit, then three knives at the front of the queue.
struct SkillAffixEffect_铁甲弓怒气 : RageWeaponAffix {
  static constexpr int kKnives = 3;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

// The salted-fish sword: plain-intake hits, harder on a target whose HP is
// below the threshold its upgrades set.
struct SkillAffixEffect_咸鱼剑怒气 : RageWeaponAffix {
  static constexpr float kRedThreshold = 0.6f;
  static constexpr float kUpgradeThreshold = 0.3f;
  static constexpr float kLowHpBonus = 0.5f;

 protected:
  RageHitPlan Plan(const EquipmentData& weaponData) const override;
};

// The electric fly swatter: no hit of its own, three death lightnings that
// run before anything already waiting.
struct SkillAffixEffect_电蚊拍怒气 : RageWeaponAffix {
  static constexpr int kLightnings = 3;
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

// The pufferfish hammer heals and the star gauntlets shield the owner by
// S(q) percent, inside the hook, so before any queued hit lands.
struct SkillAffixEffect_河豚锤怒气 : RageWeaponAffix {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};
struct SkillAffixEffect_星星拳套怒气 : RageWeaponAffix {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

// The shadow lance: always the area routine, at the end of the queue; a
// shield first, then plain-intake hits that each leave one poison stack.
struct SkillAffixEffect_暗影长枪怒气 : RageWeaponAffix {
  void OnRageSkillAttack(EquipmentData* weaponData) override;

 protected:
  RageHitPlan Plan(const EquipmentData& weaponData) const override;
};

// The sky-rending sword: no hit of its own, a sword wave F(q) times as hard.
struct SkillAffixEffect_裂空剑怒气 : RageWeaponAffix {
  void OnRageSkillAttack(EquipmentData* weaponData) override;
};

// The blade of judgement: the standard answer, each target struck marked.
struct SkillAffixEffect_裁决之刃怒气 : RageWeaponAffix {
 protected:
  RageHitPlan Plan(const EquipmentData& weaponData) const override;
};

}  // namespace Ostrel
