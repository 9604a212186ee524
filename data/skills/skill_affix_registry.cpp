#include "data/skills/skill_affix_registry.h"

#include "engine/core/log.h"

namespace Ostrel {

namespace {
constexpr int kStanceSlot = IdCount<SkillAffixEffectID>() + 1;

std::string_view BareName(std::string_view name) {
  if (name.starts_with(SkillAffixRegistry::kClassPrefix)) name.remove_prefix(SkillAffixRegistry::kClassPrefix.size());
  return name;
}
}  // namespace

std::vector<SkillAffixRegistry::Maker>& SkillAffixRegistry::Slots() {
  static std::vector<Maker> slots(static_cast<std::size_t>(kStanceSlot) + 1, nullptr);
  return slots;
}

int SkillAffixRegistry::SlotOf(std::string_view name) {
  name = BareName(name);
  if (name == kStanceName) return kStanceSlot;
  auto id = ParseId<SkillAffixEffectID>(name);
  if (!id || *id == SkillAffixEffectID::None) return -1;
  return static_cast<int>(*id);
}

bool SkillAffixRegistry::Register(std::string_view name, Maker maker) {
  const int slot = SlotOf(name);
  if (slot < 0) {
    engine::log::Errorf("词条效果{}不是SkillAffixEffectID的值, 不能注册", name);
    return false;
  }
  if (!maker) {
    engine::log::Errorf("词条效果{}的构造函数为空", name);
    return false;
  }
  Maker& s = Slots()[static_cast<std::size_t>(slot)];
  if (s) {
    engine::log::Errorf("词条效果{}已注册过", name);
    return false;
  }
  s = maker;
  return true;
}

bool SkillAffixRegistry::Unregister(std::string_view name) {
  const int slot = SlotOf(name);
  if (slot < 0) return false;
  Maker& s = Slots()[static_cast<std::size_t>(slot)];
  const bool had = s != nullptr;
  s = nullptr;
  return had;
}

SkillAffixRegistry::Maker SkillAffixRegistry::Swap(std::string_view name, Maker maker) {
  const int slot = SlotOf(name);
  if (slot < 0) return nullptr;
  Maker& s = Slots()[static_cast<std::size_t>(slot)];
  Maker old = s;
  s = maker;
  return old;
}

std::shared_ptr<SkillAffixEffectData> SkillAffixRegistry::Create(std::string_view name) {
  const int slot = SlotOf(name);
  if (slot < 0) return nullptr;
  Maker m = Slots()[static_cast<std::size_t>(slot)];
  return m ? m() : nullptr;
}

bool SkillAffixRegistry::Contains(std::string_view name) {
  const int slot = SlotOf(name);
  return slot >= 0 && Slots()[static_cast<std::size_t>(slot)] != nullptr;
}

std::size_t SkillAffixRegistry::Count() {
  std::size_t n = 0;
  for (Maker m : Slots()) n += m != nullptr;
  return n;
}

std::vector<std::string> SkillAffixRegistry::Names() {
  std::vector<std::string> names;
  const auto& slots = Slots();
  for (int i = 1; i <= IdCount<SkillAffixEffectID>(); ++i)
    if (slots[static_cast<std::size_t>(i)]) names.emplace_back(IdName(static_cast<SkillAffixEffectID>(i)));
  if (slots[kStanceSlot]) names.emplace_back(kStanceName);
  return names;
}

void SkillAffixRegistry::Clear() {
  for (Maker& m : Slots()) m = nullptr;
}

}  // namespace Ostrel
