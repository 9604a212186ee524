#pragma once
// Equipment affixes that act on the account while their item is worn, and
// the equipment markers. A passive adds its amount to one row of the
// account's attribute sheet when the item goes on and takes the same amount
// off when it comes off; it has no battle hook, its effect reaches a fight
// through the fight's copy of the sheet. Markers have no hook at all: a
// sibling colour of the same item, a weapon's rage affix or a special
// attack tests for the skill of the same name.
#include "data/skills/skill_affix_effect_data.h"

namespace Ostrel {

class EquipmentPassiveAffix : public SkillAffixEffectData {
 public:
  void OnSetEquipment() override;
  void OnUnloadEquipment() override;

 protected:
  // The amount is the affix's ValueUp unless the class fixes its own.
  explicit EquipmentPassiveAffix(AttributeID attribute) : attribute_(attribute) {}
  EquipmentPassiveAffix(AttributeID attribute, float amount) : attribute_(attribute), fixed_(true), amount_(amount) {}

 private:
  void Move(int sign) const;

  AttributeID attribute_;
  bool fixed_ = false;
  float amount_ = 0;
};

#define OSTREL_EQUIPMENT_PASSIVE(name, ...)                           \
  struct SkillAffixEffect_##name : EquipmentPassiveAffix {            \
    SkillAffixEffect_##name() : EquipmentPassiveAffix(__VA_ARGS__) {} \
  };

OSTREL_EQUIPMENT_PASSIVE(全局攻击10, AttributeID::全局攻击力百分比)
OSTREL_EQUIPMENT_PASSIVE(全局攻击15, AttributeID::全局攻击力百分比)
OSTREL_EQUIPMENT_PASSIVE(全局攻击25, AttributeID::全局攻击力百分比)
OSTREL_EQUIPMENT_PASSIVE(全局生命10, AttributeID::全局生命值百分比)
OSTREL_EQUIPMENT_PASSIVE(全局生命15, AttributeID::全局生命值百分比)
OSTREL_EQUIPMENT_PASSIVE(全局生命25, AttributeID::全局生命值百分比)
OSTREL_EQUIPMENT_PASSIVE(冰刺伤害25, AttributeID::冰系伤害)
OSTREL_EQUIPMENT_PASSIVE(反击伤害30, AttributeID::反击伤害)
OSTREL_EQUIPMENT_PASSIVE(怒气技伤害35, AttributeID::怒气技伤害, 35)
OSTREL_EQUIPMENT_PASSIVE(技能伤害25, AttributeID::技能伤害)
OSTREL_EQUIPMENT_PASSIVE(技能伤害35, AttributeID::技能伤害)
OSTREL_EQUIPMENT_PASSIVE(火系伤害25, AttributeID::火系伤害)
OSTREL_EQUIPMENT_PASSIVE(燃烧伤害35, AttributeID::火系伤害)
OSTREL_EQUIPMENT_PASSIVE(连击伤害30, AttributeID::连击伤害)
OSTREL_EQUIPMENT_PASSIVE(闪电伤害35, AttributeID::电系伤害)
OSTREL_EQUIPMENT_PASSIVE(光辉之证红, AttributeID::减伤, 25)
// The shield bonus is a plain factor: 0.15 makes every shield 15 % larger.
OSTREL_EQUIPMENT_PASSIVE(星星拳套橙, AttributeID::护盾加成, 0.15f)
OSTREL_EQUIPMENT_PASSIVE(暗影长枪橙, AttributeID::汲取生命概率, 15)
OSTREL_EQUIPMENT_PASSIVE(暗影长枪红, AttributeID::回复效果, 30)
OSTREL_EQUIPMENT_PASSIVE(裁决之刃绿, AttributeID::连击伤害, 45)
OSTREL_EQUIPMENT_PASSIVE(裂空剑橙, AttributeID::剑气伤害, 60)
OSTREL_EQUIPMENT_PASSIVE(贪婪之眼红, AttributeID::增伤, 25)

#undef OSTREL_EQUIPMENT_PASSIVE

#define OSTREL_EQUIPMENT_MARKER(name) \
  struct SkillAffixEffect_##name : SkillAffixEffectData {};

// Read through the skill of the same name by the item's lower colour.
OSTREL_EQUIPMENT_MARKER(寒冰泡泡橙)
OSTREL_EQUIPMENT_MARKER(寒冰泡泡红)
OSTREL_EQUIPMENT_MARKER(霜风号角橙)
OSTREL_EQUIPMENT_MARKER(霜风号角红)
OSTREL_EQUIPMENT_MARKER(生命符石橙)
OSTREL_EQUIPMENT_MARKER(生命符石红)
OSTREL_EQUIPMENT_MARKER(术法之戒红)
OSTREL_EQUIPMENT_MARKER(红耀戒指橙)
OSTREL_EQUIPMENT_MARKER(红耀戒指红)
OSTREL_EQUIPMENT_MARKER(守护指环橙)
OSTREL_EQUIPMENT_MARKER(守护指环红)
OSTREL_EQUIPMENT_MARKER(银鳞胸甲橙)
OSTREL_EQUIPMENT_MARKER(银鳞胸甲红)
OSTREL_EQUIPMENT_MARKER(隐士斗篷橙)
OSTREL_EQUIPMENT_MARKER(隐士斗篷红)
OSTREL_EQUIPMENT_MARKER(布质外衣橙)
OSTREL_EQUIPMENT_MARKER(布质外衣红)
OSTREL_EQUIPMENT_MARKER(勇士长刀红)
OSTREL_EQUIPMENT_MARKER(时空怀表橙)
OSTREL_EQUIPMENT_MARKER(时空怀表红)
OSTREL_EQUIPMENT_MARKER(光辉之证橙)
OSTREL_EQUIPMENT_MARKER(陨石之戒橙)
OSTREL_EQUIPMENT_MARKER(天火之戒红)
OSTREL_EQUIPMENT_MARKER(审判之戒橙)
OSTREL_EQUIPMENT_MARKER(海洋之心红)
OSTREL_EQUIPMENT_MARKER(复活战袍橙)
OSTREL_EQUIPMENT_MARKER(复活战袍红)
OSTREL_EQUIPMENT_MARKER(无限战甲橙)
OSTREL_EQUIPMENT_MARKER(河豚锤红)
// Read by the weapon's rage affix.
OSTREL_EQUIPMENT_MARKER(咸鱼剑红)
OSTREL_EQUIPMENT_MARKER(怒气技增伤50)
// Read by the knife, fire-wave, lightning and sword attacks.
OSTREL_EQUIPMENT_MARKER(天使弓橙)
OSTREL_EQUIPMENT_MARKER(天火之戒橙)
OSTREL_EQUIPMENT_MARKER(电蚊拍红)
OSTREL_EQUIPMENT_MARKER(裂空剑红)
// Read by nothing: their skills bring only what their other affixes bring.
OSTREL_EQUIPMENT_MARKER(暴击伤害30)
OSTREL_EQUIPMENT_MARKER(电系伤害25)
OSTREL_EQUIPMENT_MARKER(飞刀伤害35)
OSTREL_EQUIPMENT_MARKER(初始怒气加50)
OSTREL_EQUIPMENT_MARKER(天使弓红)
OSTREL_EQUIPMENT_MARKER(贪婪之眼橙)

#undef OSTREL_EQUIPMENT_MARKER

}  // namespace Ostrel
