/*
 * Changes the owning fighter's numbers when a skill is gained, when its HP crosses a threshold, or
 * by buffs each round or combo. The template bodies live here, not in the header, so a header
 * class links only if its attribute is in the instantiation list below. The templates scale
 * ValueUp through SheetAmount; the buff hooks divide by 100 themselves or use a fixed amount.
 */
#include "battle/sim/affixes/passive_affixes.h"

#include "battle/sim/character_base.h"

namespace Ostrel {

template <AttributeID Attr>
void AttributePassiveAffix<Attr>::OnGet() {
  // A ValueUp of 20 adds 0.2 to attack but 20 to crit rate.
  if (Character) Character->ChangeAttributeData(Attr, SheetAmount<Attr>(ValueUp));
}

template <AttributeID Attr, int Sign>
void HpToggleAffix<Attr, Sign>::OnHpLessThanAt() {
  if (!this->Character) return;
  const bool below = this->Character->HP_PCT() < static_cast<float>(this->LifecycleData->HP) / 100;
  // Acts only on a crossing; repeated calls on the same side of the threshold change nothing.
  if (below == HasAdd) return;
  HasAdd = below;
  // Computed anew both times, so ValueUp must stay the same between putting on and taking off.
  // With Sign -1, a ValueUp of 30 gives -30 below the threshold and +30 on the way back.
  const float amount = Sign * SheetAmount<Attr>(this->ValueUp);
  this->Character->ChangeAttributeData(Attr, below ? amount : -amount);
}

template <AttributeID Attr>
void PassiveToggleAffix<Attr>::OnGet() {
  // Leaves HasAdd alone, so the toggle never takes this amount off.
  if (this->Character) this->Character->ChangeAttributeData(Attr, SheetAmount<Attr>(this->ValueUp));
}

// Every attribute the classes of the header use.
template struct AttributePassiveAffix<AttributeID::生命>;
template struct AttributePassiveAffix<AttributeID::防御>;
template struct AttributePassiveAffix<AttributeID::攻击力>;
template struct AttributePassiveAffix<AttributeID::暴击率>;
template struct AttributePassiveAffix<AttributeID::连击率>;
template struct AttributePassiveAffix<AttributeID::连击伤害>;
template struct AttributePassiveAffix<AttributeID::反击率>;
template struct AttributePassiveAffix<AttributeID::反击伤害>;
template struct AttributePassiveAffix<AttributeID::增伤>;
template struct AttributePassiveAffix<AttributeID::减伤>;
template struct AttributePassiveAffix<AttributeID::普攻伤害>;
template struct AttributePassiveAffix<AttributeID::怒气技伤害>;
template struct AttributePassiveAffix<AttributeID::技能伤害>;
template struct AttributePassiveAffix<AttributeID::火系伤害>;
template struct AttributePassiveAffix<AttributeID::电系伤害>;
template struct AttributePassiveAffix<AttributeID::光枪伤害>;
template struct AttributePassiveAffix<AttributeID::飞刀伤害>;
template struct AttributePassiveAffix<AttributeID::闪避率>;
template struct AttributePassiveAffix<AttributeID::回复效果>;
template struct AttributePassiveAffix<AttributeID::冰冻概率>;
template struct AttributePassiveAffix<AttributeID::燃烧概率>;
template struct AttributePassiveAffix<AttributeID::复活次数>;
template struct HpToggleAffix<AttributeID::增伤>;
// Sign is part of the type, so the negative toggle needs its own line.
template struct HpToggleAffix<AttributeID::减伤, -1>;
template struct HpToggleAffix<AttributeID::闪避率>;
// This toggle and the next serve only as bases of the two PassiveToggleAffix lines.
template struct HpToggleAffix<AttributeID::攻击力>;
template struct HpToggleAffix<AttributeID::防御>;
template struct PassiveToggleAffix<AttributeID::攻击力>;
template struct PassiveToggleAffix<AttributeID::防御>;

void SkillAffixEffect_连击次数加1::OnGet() {
  if (Character) Character->ChangeAttributeData(AttributeID::连击次数上限, 1);
}

void SkillAffixEffect_攻击力10::OnCombo(DMGData& data) {
  (void)data;
  if (Character) Character->AddAtkByBuff(BattleBuffID::连击精通, ValueUp / 100, 0);
}

void SkillAffixEffect_攻击力20::OnRoundStart() {
  if (Character) Character->AddAtkByBuff(BattleBuffID::越战越勇, ValueUp / 100, 0);
}

void SkillAffixEffect_攻击力20::OnCombo(DMGData& data) {
  (void)data;
  // The same buff ID as the combo hook of 攻击力10, so both affixes feed one buff.
  if (Character) Character->AddAtkByBuff(BattleBuffID::连击精通, ValueUp / 100, 0);
}

void SkillAffixEffect_防御20::OnRoundStart() {
  // Passed in points, not divided by 100 as the attack buffs are.
  if (Character) Character->AddDMGReduceByBuff(BattleBuffID::越战越硬, kHardeningPoints, 0, 0);
}

void SkillAffixEffect_燃烧层数无上限::OnGet() {
  if (Character) Character->FireMaxCountEx = kUnlimited;
}

void SkillAffixEffect_燃烧持续回合数减2::OnGet() {
  if (Character) Character->FireContinueRoundEx = kRoundsOff;
}

void SkillAffixEffect_触发3层燃烧::OnGet() {
  if (Character) Character->FireAddOnceCount = 3;
}

void SkillAffixEffect_触发4层燃烧::OnGet() {
  if (Character) Character->FireAddOnceCount = 4;
}

void SkillAffixEffect_雷暴伤害50::OnGet() {
  // Added rather than assigned, so several such affixes sum up: a ValueUp of 50 adds 0.5 each
  // time.
  if (Character) Character->DMGCalculator.ThunderstormDMG_Factor += ValueUp / 100;
}

}  // namespace Ostrel
