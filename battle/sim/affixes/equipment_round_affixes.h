#pragma once
// Equipment affixes of the hero's round phases, of gaining the skill and
// later attribute changes, of the HP threshold and of death. They act on
// the owner's fight only; an upgrade of an item is the owner holding a
// higher colour of the same item, tested each time a hook runs.
#include "data/skills/skill_affix_effect_data.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace Ostrel {

// Acts in the rounds 1, n + 1, 2n + 1, ... of the owner.
class EquipmentCadenceAffix : public SkillAffixEffectData {
 protected:
  // The cadence n this round (1 is every round).
  virtual int Every() const = 0;
  // What the affix queues when its round comes.
  virtual void Act(CharacterBase& owner) = 0;

 public:
  void OnRoundStart() override;
};

struct SkillAffixEffect_天火之戒蓝 : SkillAffixEffectData {
  void OnRoundStart() override;
};

struct SkillAffixEffect_守护指环紫 : EquipmentCadenceAffix {
  int Every() const override;
  void Act(CharacterBase& owner) override;
};

struct SkillAffixEffect_审判之戒蓝 : EquipmentCadenceAffix {
  int Every() const override { return 3; }
  void Act(CharacterBase& owner) override;
};

struct SkillAffixEffect_陨石之戒蓝 : EquipmentCadenceAffix {
  int Every() const override { return 3; }
  void Act(CharacterBase& owner) override;
};

struct SkillAffixEffect_红耀戒指紫 : EquipmentCadenceAffix {
  int Every() const override;
  void Act(CharacterBase& owner) override;
};

struct SkillAffixEffect_术法之戒紫 : EquipmentCadenceAffix {
  int Every() const override;
  void Act(CharacterBase& owner) override;
};

struct SkillAffixEffect_海洋之心蓝 : EquipmentCadenceAffix {
  int Every() const override;
  void Act(CharacterBase& owner) override;
};

struct SkillAffixEffect_每回合打出一道掌法 : EquipmentCadenceAffix {
  int Every() const override { return 1; }
  void Act(CharacterBase& owner) override;
};

struct SkillAffixEffect_每回合释放1道火焰波 : EquipmentCadenceAffix {
  int Every() const override { return 1; }
  void Act(CharacterBase& owner) override;
};

struct SkillAffixEffect_每回合释放1道闪电 : EquipmentCadenceAffix {
  int Every() const override { return 1; }
  void Act(CharacterBase& owner) override;
};

struct SkillAffixEffect_裁决之刃橙 : SkillAffixEffectData {
  void OnRoundStart() override;
};

struct SkillAffixEffect_无限战甲蓝 : SkillAffixEffectData {
  void OnRoundStart() override;
};

struct SkillAffixEffect_布质外衣紫 : SkillAffixEffectData {
  void OnRoundEnd() override;
};

// Crit damage that follows a crit rate at twice its value: the account's
// rate when gained, then every later change of the owner's rate.
class EquipmentCritFollowAffix : public SkillAffixEffectData {
 public:
  void OnGet() override;
  void OnAttributeChanged(AttributeID attributeID, float value) override;

 protected:
  EquipmentCritFollowAffix(AttributeID rate, AttributeID damage) : rate_(rate), damage_(damage) {}

 private:
  AttributeID rate_;
  AttributeID damage_;
};

struct SkillAffixEffect_审判之戒红 : EquipmentCritFollowAffix {
  SkillAffixEffect_审判之戒红() : EquipmentCritFollowAffix(AttributeID::技能暴击率, AttributeID::技能暴击伤害) {}
};

struct SkillAffixEffect_陨石之戒红 : EquipmentCritFollowAffix {
  SkillAffixEffect_陨石之戒红() : EquipmentCritFollowAffix(AttributeID::普攻暴击率, AttributeID::普攻暴击伤害) {}
};

// Acts the first time the owner's HP is below the trigger row's threshold
// on a day; the fighter's day never advances, so that is once per instance.
class EquipmentLowHpAffix : public SkillAffixEffectData {
 public:
  void OnHpLessThanAt() override;
  int Day = 0;

 protected:
  virtual void Act(CharacterBase& owner) = 0;
};

struct SkillAffixEffect_无限战甲红 : EquipmentLowHpAffix {
  void Act(CharacterBase& owner) override;
};

struct SkillAffixEffect_隐士斗篷紫 : EquipmentLowHpAffix {
  void Act(CharacterBase& owner) override;
};

// Revives the owner once in the instance's life (a run for the run's hero).
struct SkillAffixEffect_复活战袍蓝 : SkillAffixEffectData {
  bool isUsed = false;
  void OnGet() override;
  void OnDead() override;
  // Hosted by the game manager, so that nothing the fighter stops cuts it off.
  static engine::Routine Resurrection(engine::Weak<CharacterBase> owner);
};

}  // namespace Ostrel
