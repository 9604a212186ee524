#pragma once
// The base of every skill affix effect: one virtual hook per trigger moment.
// The same class is the row type of the SkillAffixEffect table, so a row and
// a live effect carry the same three saved fields.
#include <any>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/kernel/event_args.h"
#include "ids/attribute_ids.h"
#include "ids/skill_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

class CharacterBase;
class PetBase;
class ArtifactBase;
struct DMGData;
struct EquipmentData;
struct ArtifactData;
struct SkillLifecycleData;

// The payload of a fired moment. Hits travel as DMGData*, fighters as
// CharacterBase*, PetBase* or ArtifactBase*, the weapon as EquipmentData*
// (may be null), an attribute change as AttributeID and float.
using SkillArgs = EventArgs;

struct SkillAffixEffectData : BaseData {
  float ValueUp = 0;
  int SkillType = 0;

  // Bound by Init; never saved.
  CharacterBase* Character = nullptr;
  // The lifecycle the effect was bound to, as it was then: its ID, numbers,
  // skill and level, without its effects. Held rather than pointed into: the
  // lifecycle sits in a list that may grow, be replaced or go away while the
  // effect lives on (a moment table keeps the effects it fires). An empty
  // lifecycle until bound.
  std::shared_ptr<const SkillLifecycleData> LifecycleData;
  SkillLifecycleID LifecycleID = SkillLifecycleID::None;

  SkillAffixEffectData();
  SkillAffixEffectData(const SkillAffixEffectData&) = default;
  SkillAffixEffectData& operator=(const SkillAffixEffectData&) = default;
  SkillAffixEffectData(SkillAffixEffectData&&) = default;
  SkillAffixEffectData& operator=(SkillAffixEffectData&&) = default;
  virtual ~SkillAffixEffectData() = default;

  virtual void Init(CharacterBase* battleData, const SkillLifecycleData& lifecycleData);
  // Runs the one hook that LifecycleID selects. A payload without the element
  // that hook needs, or with a value of another kind, throws
  // std::invalid_argument and ends the firing.
  virtual void DoExecute(const SkillArgs& param);

  virtual void OnGet() {}
  virtual void OnRoundStart() {}
  virtual void OnCharacterSkill(DMGData& data) { (void)data; }
  virtual void OnCombo(DMGData& data) { (void)data; }
  virtual void OnHitCountAt() {}
  virtual void BeforeCounter(DMGData& data) { (void)data; }
  virtual void OnCounter(DMGData& data) { (void)data; }
  virtual void OnDead() {}
  virtual void OnHpLessThanAt() {}
  virtual void OnRecoveryShield(float curShield, float value) { (void)curShield, (void)value; }
  virtual void OnBasicAttack(DMGData& data) { (void)data; }
  // Not a moment of its own: a basic, combo or counter hit of the fighter on
  // its way to the defender's intake, handed to the effects of basic-attack
  // lifecycles, which may still raise it (OnBasicAttack comes after it landed).
  virtual void BeforeBasicAttack(DMGData& data) { (void)data; }
  virtual void OnBasicAttackCritical() {}
  virtual void OnSkillAttackCritical() {}
  virtual void OnRageSkillAttack(EquipmentData* weaponData) { (void)weaponData; }
  virtual void OnTakeBasicAttack(DMGData& data) { (void)data; }
  virtual void OnDodge() {}
  virtual void OnLightSkill() {}
  virtual void OnLightHitCountAt() {}
  virtual void OnKnifeSkill() {}
  virtual void OnIceSkill() {}
  virtual void OnFireSkill() {}
  virtual void OnSwordSkill() {}
  virtual void OnSpearSkill() {}
  virtual void OnRoundEnd() {}
  virtual void OnBattleEnd() {}
  virtual void OnKillEmeny() {}
  virtual void OnSetEquipment() {}
  virtual void OnUnloadEquipment() {}
  virtual void OnSetPet() {}
  virtual void OnUnloadPet() {}
  virtual void OnDMGResult(DMGData& data, CharacterBase* target) { (void)data, (void)target; }
  virtual void OnAttributeChanged(AttributeID attributeID, float value) { (void)attributeID, (void)value; }
  virtual void OnPetRound(PetBase* data) { (void)data; }
  virtual void OnArtifactAttack(ArtifactBase* data) { (void)data; }
  virtual void OnUseArtifact(ArtifactData& data) { (void)data; }
  virtual void OnUnUseArtifact(ArtifactData& data) { (void)data; }

  // A uniform whole number 0..99, the draw compared with TP and other percents.
  static int GetRandom();
  static std::string GetGreenMsg(std::string_view msg);
};
OSTREL_ROW(SkillAffixEffectData, ID, ValueUp, SkillType)

// Payload access for the hooks: the element at i, or std::invalid_argument
// when it is missing or of another kind.
[[noreturn]] void ThrowBadSkillArg(std::size_t i, std::string_view expected);

template <class T>
T* SkillPointerArg(const SkillArgs& param, std::size_t i, bool nullable) {
  if (i < param.size()) {
    if (auto* p = std::any_cast<T*>(&param[i]); p && (*p || nullable)) return *p;
    if (nullable && param[i].type() == typeid(std::nullptr_t)) return nullptr;
  }
  ThrowBadSkillArg(i, typeid(T*).name());
}
inline DMGData& SkillHitArg(const SkillArgs& param, std::size_t i) {
  return *SkillPointerArg<DMGData>(param, i, false);
}
// A float, double or int element as float.
float SkillFloatArg(const SkillArgs& param, std::size_t i);

}  // namespace Ostrel
