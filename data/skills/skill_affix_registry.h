#pragma once
// Makers of the affix effect classes by affix name: one per SkillAffixEffectID
// value, plus 战斗姿态, which has no identifier. The classes live in the
// battle, which hands its table over once at boot (Install); from then on the
// registry is frozen. Lookups take the bare affix name or the full class name
// "Ostrel.SkillAffixEffect_<name>".
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/skills/skill_affix_effect_data.h"

namespace Ostrel {

class SkillAffixRegistry {
 public:
  using Maker = std::shared_ptr<SkillAffixEffectData> (*)();
  struct Entry {
    std::string_view name;  // the bare affix name
    Maker maker;
  };

  static constexpr std::string_view kClassPrefix = "Ostrel.SkillAffixEffect_";
  // The one class name that is not an affix identifier.
  static constexpr std::string_view kStanceName = "战斗姿态";

  // Registers every entry of the table, then freezes the registry. Names that
  // are left without a maker are logged as one error. Installing the same
  // table again changes nothing; any other table is refused once frozen.
  static bool Install(std::span<const Entry> table);

  // Adds the maker of one class. Refused, with an error, once frozen, for a
  // name that is neither an affix identifier nor 战斗姿态, for a null maker,
  // and for a name already registered (the first registration stays).
  static bool Register(std::string_view name, Maker maker);
  template <class T>
  static bool Register(std::string_view name) {
    return Register(name, [] { return std::static_pointer_cast<SkillAffixEffectData>(std::make_shared<T>()); });
  }
  static void Freeze();
  static bool Frozen();

  // A new, unbound object of the class, or null when none is registered.
  static std::shared_ptr<SkillAffixEffectData> Create(std::string_view name);
  static bool Contains(std::string_view name);
  static std::size_t Count();
  // Names registered, identifiers first in value order, then 战斗姿态.
  static std::vector<std::string> Names();
  // Names without a maker, in the same order.
  static std::vector<std::string> Missing();

  // Tests only. Puts maker (null allowed) in the place of a name's maker,
  // frozen or not, and returns the one it replaces (a test stands in its own
  // class this way and puts the real one back).
  static Maker SwapForTests(std::string_view name, Maker maker);

  // Tests only. While one lives the registry is empty and open, as before
  // boot; on destruction it is back as it was.
  class ScopeForTests {
   public:
    ScopeForTests();
    ~ScopeForTests();
    ScopeForTests(const ScopeForTests&) = delete;
    ScopeForTests& operator=(const ScopeForTests&) = delete;

   private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
  };

 private:
  // Slot of a name: the identifier's value, or the slot after the last one
  // for 战斗姿态; -1 for anything else.
  static int SlotOf(std::string_view name);
};

}  // namespace Ostrel
