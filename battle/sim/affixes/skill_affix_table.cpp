#include "battle/sim/affixes/skill_affix_table.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>

#include "battle/sim/affixes/skill_affixes.h"

namespace Ostrel {

namespace {

template <class T>
std::shared_ptr<SkillAffixEffectData> MakeAffix() {
  static_assert(std::is_base_of_v<SkillAffixEffectData, T> && std::is_default_constructible_v<T>);
  return std::make_shared<T>();
}

// Generated from the identifier list, so an identifier whose class is
// neither built nor pending does not compile.
// The list macro expands to entries the formatter cannot see.
// clang-format off
#define OSTREL_AFFIX_TABLE_ENTRY(ident, text) {text, &MakeAffix<SkillAffixEffect_##ident>},
constexpr SkillAffixRegistry::Entry kTable[] = {
    OSTREL_SKILL_AFFIX_EFFECT_IDS(OSTREL_AFFIX_TABLE_ENTRY)
    {SkillAffixRegistry::kStanceName, &MakeAffix<SkillAffixEffect_战斗姿态>},
};
#undef OSTREL_AFFIX_TABLE_ENTRY
// clang-format on
static_assert(std::size(kTable) == static_cast<std::size_t>(IdCount<SkillAffixEffectID>()) + 1);

}  // namespace

std::span<const SkillAffixRegistry::Entry> SkillAffixTable() { return kTable; }

void InstallSkillAffixes() { SkillAffixRegistry::Install(kTable); }

}  // namespace Ostrel
