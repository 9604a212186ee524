#pragma once
// The attribute passives and HP-threshold toggles: affixes that change one
// number of the fighter owning the skill, on its per-fight sheet, when the
// skill is gained, while its HP is below the row's threshold, or a stack of
// a battle buff each round or combo; and the fighter's burn settings.
#include "data/skills/skill_affix_effect_data.h"

namespace Ostrel {

// HP, defence and attack move by a fraction of the base; the rest by points.
constexpr bool IsSheetFraction(AttributeID id) {
  return id == AttributeID::生命 || id == AttributeID::防御 || id == AttributeID::攻击力;
}

// The amount an affix of ValueUp puts on attribute Attr.
template <AttributeID Attr>
float SheetAmount(float valueUp) {
  return IsSheetFraction(Attr) ? valueUp / 100 : valueUp;
}

// On gaining the skill: the amount onto Attr, once per binding.
template <AttributeID Attr>
struct AttributePassiveAffix : SkillAffixEffectData {
  void OnGet() override;
};

// While the fighter's HP share is below the row's HP percent: Sign times the
// amount on Attr, taken back once it is not. HasAdd keeps it from being put
// on or taken off twice.
template <AttributeID Attr, int Sign = 1>
struct HpToggleAffix : SkillAffixEffectData {
  bool HasAdd = false;
  void OnHpLessThanAt() override;
};

// Both: a passive in a row of the gain moment, a toggle in a row of the HP moment.
template <AttributeID Attr>
struct PassiveToggleAffix : HpToggleAffix<Attr> {
  void OnGet() override;
};

#define OSTREL_PASSIVE_AFFIX(name, attr) \
  struct SkillAffixEffect_##name : AttributePassiveAffix<AttributeID::attr> {};

OSTREL_PASSIVE_AFFIX(生命10, 生命)
OSTREL_PASSIVE_AFFIX(生命20, 生命)
OSTREL_PASSIVE_AFFIX(生命30, 生命)
OSTREL_PASSIVE_AFFIX(生命50, 生命)
OSTREL_PASSIVE_AFFIX(生命上限减10, 生命)
OSTREL_PASSIVE_AFFIX(生命上限减20, 生命)
OSTREL_PASSIVE_AFFIX(防御10, 防御)
OSTREL_PASSIVE_AFFIX(防御50, 防御)
OSTREL_PASSIVE_AFFIX(攻击力40, 攻击力)
OSTREL_PASSIVE_AFFIX(攻击力50, 攻击力)
OSTREL_PASSIVE_AFFIX(暴击率10, 暴击率)
OSTREL_PASSIVE_AFFIX(暴击率20, 暴击率)
OSTREL_PASSIVE_AFFIX(连击率10, 连击率)
OSTREL_PASSIVE_AFFIX(连击率20, 连击率)
OSTREL_PASSIVE_AFFIX(连击伤害15, 连击伤害)
OSTREL_PASSIVE_AFFIX(连击伤害25, 连击伤害)
OSTREL_PASSIVE_AFFIX(反击率10, 反击率)
OSTREL_PASSIVE_AFFIX(反击率20, 反击率)
OSTREL_PASSIVE_AFFIX(反击伤害10, 反击伤害)
OSTREL_PASSIVE_AFFIX(反击伤害20, 反击伤害)
OSTREL_PASSIVE_AFFIX(反击伤害25, 反击伤害)
OSTREL_PASSIVE_AFFIX(伤害减5, 增伤)
OSTREL_PASSIVE_AFFIX(伤害减10, 增伤)
OSTREL_PASSIVE_AFFIX(伤害减30, 增伤)
OSTREL_PASSIVE_AFFIX(减伤10, 减伤)
OSTREL_PASSIVE_AFFIX(减伤30, 减伤)
OSTREL_PASSIVE_AFFIX(普攻伤害10, 普攻伤害)
OSTREL_PASSIVE_AFFIX(普攻伤害20, 普攻伤害)
OSTREL_PASSIVE_AFFIX(普攻伤害40, 普攻伤害)
OSTREL_PASSIVE_AFFIX(普攻伤害减10, 普攻伤害)
OSTREL_PASSIVE_AFFIX(普攻伤害减20, 普攻伤害)
OSTREL_PASSIVE_AFFIX(普攻伤害减30, 普攻伤害)
OSTREL_PASSIVE_AFFIX(怒气技伤害10, 怒气技伤害)
OSTREL_PASSIVE_AFFIX(怒气技伤害50, 怒气技伤害)
OSTREL_PASSIVE_AFFIX(怒气技伤害100, 怒气技伤害)
OSTREL_PASSIVE_AFFIX(技能伤害10, 技能伤害)
OSTREL_PASSIVE_AFFIX(技能伤害40, 技能伤害)
OSTREL_PASSIVE_AFFIX(技能伤害减10, 技能伤害)
OSTREL_PASSIVE_AFFIX(技能伤害减30, 技能伤害)
OSTREL_PASSIVE_AFFIX(燃烧伤害30, 火系伤害)
OSTREL_PASSIVE_AFFIX(燃烧伤害60, 火系伤害)
OSTREL_PASSIVE_AFFIX(燃烧伤害200, 火系伤害)
OSTREL_PASSIVE_AFFIX(燃烧伤害减25, 火系伤害)
OSTREL_PASSIVE_AFFIX(闪电伤害30, 电系伤害)
OSTREL_PASSIVE_AFFIX(闪电伤害60, 电系伤害)
OSTREL_PASSIVE_AFFIX(光枪伤害30, 光枪伤害)
OSTREL_PASSIVE_AFFIX(光枪伤害60, 光枪伤害)
OSTREL_PASSIVE_AFFIX(飞刀伤害20, 飞刀伤害)
OSTREL_PASSIVE_AFFIX(飞刀伤害30, 飞刀伤害)
OSTREL_PASSIVE_AFFIX(飞刀伤害60, 飞刀伤害)
OSTREL_PASSIVE_AFFIX(飞刀伤害150, 飞刀伤害)
OSTREL_PASSIVE_AFFIX(闪避率5, 闪避率)
OSTREL_PASSIVE_AFFIX(闪避率10, 闪避率)
OSTREL_PASSIVE_AFFIX(生命恢复率5, 回复效果)
OSTREL_PASSIVE_AFFIX(生命恢复率10, 回复效果)
OSTREL_PASSIVE_AFFIX(冰刺触发冰冻, 冰冻概率)
OSTREL_PASSIVE_AFFIX(火焰波触发燃烧, 燃烧概率)
OSTREL_PASSIVE_AFFIX(复活, 复活次数)

#undef OSTREL_PASSIVE_AFFIX

// One more combo per turn, whatever the table says.
struct SkillAffixEffect_连击次数加1 : SkillAffixEffectData {
  void OnGet() override;
};

// Toggles only: in a gain row they do nothing.
struct SkillAffixEffect_增加伤害40 : HpToggleAffix<AttributeID::增伤> {};
struct SkillAffixEffect_增加受到伤害30 : HpToggleAffix<AttributeID::减伤, -1> {};
struct SkillAffixEffect_闪避率20 : HpToggleAffix<AttributeID::闪避率> {};
struct SkillAffixEffect_闪避率30 : HpToggleAffix<AttributeID::闪避率> {};

// Passive and toggle.
struct SkillAffixEffect_攻击力30 : PassiveToggleAffix<AttributeID::攻击力> {};
struct SkillAffixEffect_防御30 : PassiveToggleAffix<AttributeID::防御> {};

// Attack 10 also stacks the combo buff in a combo row.
struct SkillAffixEffect_攻击力10 : AttributePassiveAffix<AttributeID::攻击力> {
  void OnCombo(DMGData& data) override;
};

// Attack 20: passive, toggle, a stack of the round buff each round, a stack
// of the combo buff each combo, by the row it sits in.
struct SkillAffixEffect_攻击力20 : PassiveToggleAffix<AttributeID::攻击力> {
  void OnRoundStart() override;
  void OnCombo(DMGData& data) override;
};

// Defence 20: passive, toggle, and a stack of the hardening buff each round.
struct SkillAffixEffect_防御20 : PassiveToggleAffix<AttributeID::防御> {
  // Damage reduction points per stack, fixed whatever ValueUp is.
  static constexpr float kHardeningPoints = 4;
  void OnRoundStart() override;
};

// The burn settings: assignments, so a second such affix changes nothing
// and of the two stack counts the one bound last wins.
struct SkillAffixEffect_燃烧层数无上限 : SkillAffixEffectData {
  static constexpr int kUnlimited = 999;
  void OnGet() override;
};
struct SkillAffixEffect_燃烧持续回合数减2 : SkillAffixEffectData {
  static constexpr int kRoundsOff = -2;
  void OnGet() override;
};
struct SkillAffixEffect_触发3层燃烧 : SkillAffixEffectData {
  void OnGet() override;
};
struct SkillAffixEffect_触发4层燃烧 : SkillAffixEffectData {
  void OnGet() override;
};

// The thunderstorm's damage factor grows by ValueUp percent.
struct SkillAffixEffect_雷暴伤害50 : SkillAffixEffectData {
  void OnGet() override;
};

// Markers: no hook, and nothing reads them.
struct SkillAffixEffect_怒气技伤害20 : SkillAffixEffectData {};
struct SkillAffixEffect_闪电伤害25 : SkillAffixEffectData {};
struct SkillAffixEffect_全局技能伤害减免15 : SkillAffixEffectData {};
struct SkillAffixEffect_剑气飞刀火电系伤害减30 : SkillAffixEffectData {};
struct SkillAffixEffect_反击伤害100 : SkillAffixEffectData {};
struct SkillAffixEffect_护盾量30 : SkillAffixEffectData {};

}  // namespace Ostrel
