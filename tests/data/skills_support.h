/*
 * The hooks here append to one shared list, so a test can compare which hooks ran, for which
 * affix, with which object and in what order. RecordingAffixes swaps a maker for the recording
 * class into the registry and empties the list, so affixes have to be made while that guard lives
 * for their hooks to be noted. Its destructor puts the former makers back and empties the list
 * again, which keeps one test's calls out of the next. NoAffixClass uses the same swap with a null
 * maker.
 */
#pragma once
// Stand-in affix classes that record every hook they run, and a guard that
// puts them into the affix registry for one test.
#include <string>
#include <utility>
#include <vector>

#include "data/skills/skill_affix_registry.h"

namespace testsupport {

// Affixes with table rows, for tests that stand recording classes in for them.
inline constexpr const char* kA = "暴击率10";
inline constexpr const char* kB = "反击率20";
inline constexpr const char* kC = "防御10";

// Equality compares the address in arg, not the object behind it, so two hits with equal contents
// still count as different calls. The pointer is not owned and is only good for comparison once
// the object is gone.
struct HookCall {
  std::string hook;
  std::string affix;
  const void* arg = nullptr;  // the hit, fighter or weapon handed over
  bool operator==(const HookCall&) const = default;
};

// The static inside an inline function gives one list to all source files that include this
// header, built at its first use.
inline std::vector<HookCall>& HookCalls() {
  static std::vector<HookCall> calls;
  return calls;
}

struct RecordingAffix : Ostrel::SkillAffixEffectData {
  // ID is read when the hook runs, so the entry carries whatever the affix's row holds at that
  // moment.
  void Note(const char* hook, const void* arg = nullptr) { HookCalls().push_back({hook, ID, arg}); }
  void OnGet() override { Note("OnGet"); }
  void OnRoundStart() override { Note("OnRoundStart"); }
  void OnCombo(Ostrel::DMGData& d) override { Note("OnCombo", &d); }
  void OnCounter(Ostrel::DMGData& d) override { Note("OnCounter", &d); }
  void BeforeCounter(Ostrel::DMGData& d) override { Note("BeforeCounter", &d); }
  void OnBasicAttack(Ostrel::DMGData& d) override { Note("OnBasicAttack", &d); }
  void OnTakeBasicAttack(Ostrel::DMGData& d) override { Note("OnTakeBasicAttack", &d); }
  void OnCharacterSkill(Ostrel::DMGData& d) override { Note("OnCharacterSkill", &d); }
  void OnRageSkillAttack(Ostrel::EquipmentData* w) override { Note("OnRageSkillAttack", w); }
  // One call adds two entries, first the hit and then the target, because an entry has room for a
  // single address. Expected lists and counts must allow for both.
  void OnDMGResult(Ostrel::DMGData& d, Ostrel::CharacterBase* target) override {
    Note("OnDMGResult", &d);
    Note("OnDMGResult.target", target);
  }
  // There is no field for numbers, so both go into the hook text. The value is cut toward zero: id
  // 3 with value 2.9 is noted as "OnAttributeChanged:3:2".
  void OnAttributeChanged(Ostrel::AttributeID id, float value) override {
    HookCalls().push_back(
        {"OnAttributeChanged:" + std::to_string(static_cast<int>(id)) + ":" + std::to_string(static_cast<int>(value)),
         ID, nullptr});
  }
  void OnPetRound(Ostrel::PetBase* p) override { Note("OnPetRound", p); }
  void OnArtifactAttack(Ostrel::ArtifactBase* a) override { Note("OnArtifactAttack", a); }
  void OnRoundEnd() override { Note("OnRoundEnd"); }
  void OnKillEmeny() override { Note("OnKillEmeny"); }
  void OnHitCountAt() override { Note("OnHitCountAt"); }
  void OnDead() override { Note("OnDead"); }
  void OnHpLessThanAt() override { Note("OnHpLessThanAt"); }
  // The two amounts are dropped, so a test can see that the hook ran but not with what figures.
  void OnRecoveryShield(float, float) override { Note("OnRecoveryShield"); }
  void OnBasicAttackCritical() override { Note("OnBasicAttackCritical"); }
  void OnSkillAttackCritical() override { Note("OnSkillAttackCritical"); }
  void OnDodge() override { Note("OnDodge"); }
  void OnLightSkill() override { Note("OnLightSkill"); }
  void OnLightHitCountAt() override { Note("OnLightHitCountAt"); }
  void OnKnifeSkill() override { Note("OnKnifeSkill"); }
  void OnIceSkill() override { Note("OnIceSkill"); }
  void OnFireSkill() override { Note("OnFireSkill"); }
  void OnSwordSkill() override { Note("OnSwordSkill"); }
  void OnSpearSkill() override { Note("OnSpearSkill"); }
  void OnBattleEnd() override { Note("OnBattleEnd"); }
  void OnSetEquipment() override { Note("OnSetEquipment"); }
  void OnUnloadEquipment() override { Note("OnUnloadEquipment"); }
  void OnSetPet() override { Note("OnSetPet"); }
  void OnUnloadPet() override { Note("OnUnloadPet"); }
  void OnUseArtifact(Ostrel::ArtifactData& a) override { Note("OnUseArtifact", &a); }
  void OnUnUseArtifact(Ostrel::ArtifactData& a) override { Note("OnUnUseArtifact", &a); }
};

// Registers RecordingAffix under each name for the guard's life and puts
// back whatever was there before.
class RecordingAffixes {
 public:
  // previous_ is filled in the order of names_, and the destructor relies on that pairing by
  // index. The names must differ, since a second swap of the same name would get the recording
  // maker back as the previous one.
  explicit RecordingAffixes(std::vector<std::string> names) : names_(std::move(names)) {
    for (const auto& n : names_)
      previous_.push_back(Ostrel::SkillAffixRegistry::SwapForTests(
          n, [] { return std::shared_ptr<Ostrel::SkillAffixEffectData>(std::make_shared<RecordingAffix>()); }));
    HookCalls().clear();
  }
  ~RecordingAffixes() {
    for (std::size_t i = 0; i < names_.size(); ++i) Ostrel::SkillAffixRegistry::SwapForTests(names_[i], previous_[i]);
    HookCalls().clear();
  }
  // A copy would put the old makers back a second time, possibly over a registration made since.
  RecordingAffixes(const RecordingAffixes&) = delete;
  RecordingAffixes& operator=(const RecordingAffixes&) = delete;

 private:
  std::vector<std::string> names_;
  std::vector<Ostrel::SkillAffixRegistry::Maker> previous_;
};

// Makes sure no class is registered under a name while it lives.
class NoAffixClass {
 public:
  // Members are initialised in the order they are declared, so name_ has to stay above previous_:
  // the swap already reads it.
  explicit NoAffixClass(std::string name)
      : name_(std::move(name)), previous_(Ostrel::SkillAffixRegistry::SwapForTests(name_, nullptr)) {}
  ~NoAffixClass() { Ostrel::SkillAffixRegistry::SwapForTests(name_, previous_); }
  NoAffixClass(const NoAffixClass&) = delete;
  NoAffixClass& operator=(const NoAffixClass&) = delete;

 private:
  std::string name_;
  Ostrel::SkillAffixRegistry::Maker previous_;
};

}  // namespace testsupport
