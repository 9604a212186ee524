#pragma once
// Makers of the affix effect classes by affix name. The battle code registers
// one class per SkillAffixEffectID value (plus 战斗姿态, which has no
// identifier); the skill model asks it for fresh objects. Lookups take the
// bare affix name or the full class name "Ostrel.SkillAffixEffect_<name>".
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/skills/skill_affix_effect_data.h"

namespace Ostrel {

class SkillAffixRegistry {
 public:
  using Maker = std::shared_ptr<SkillAffixEffectData> (*)();

  static constexpr std::string_view kClassPrefix = "Ostrel.SkillAffixEffect_";
  // The one class name that is not an affix identifier.
  static constexpr std::string_view kStanceName = "战斗姿态";

  // Adds the maker of one class. Refused, with an error, for a name that is
  // neither an affix identifier nor 战斗姿态, for a null maker, and for a name
  // already registered (the first registration stays).
  static bool Register(std::string_view name, Maker maker);
  template <class T>
  static bool Register(std::string_view name) {
    return Register(name, [] { return std::static_pointer_cast<SkillAffixEffectData>(std::make_shared<T>()); });
  }
  static bool Unregister(std::string_view name);
  // Puts maker (null allowed) in the place of a name's maker and returns the
  // one it replaces, without any check of its own beyond the name (tests
  // stand in their own classes this way and put the real ones back).
  static Maker Swap(std::string_view name, Maker maker);

  // A new, unbound object of the class, or null when none is registered.
  static std::shared_ptr<SkillAffixEffectData> Create(std::string_view name);
  static bool Contains(std::string_view name);
  static std::size_t Count();
  // Names registered, identifiers first in value order, then 战斗姿态.
  static std::vector<std::string> Names();
  // Forgets every maker (tests).
  static void Clear();

 private:
  // Slot of a name: the identifier's value, or the slot after the last one
  // for 战斗姿态; -1 for anything else.
  static int SlotOf(std::string_view name);
  static std::vector<Maker>& Slots();
};

}  // namespace Ostrel
