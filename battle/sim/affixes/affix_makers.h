#pragma once
// The maker of each affix class is defined in its family's source, beside
// the class's code, and the affix table (skill_affix_table.cpp) sees only
// their declarations: a new affix rebuilds its own family's source and a
// table of pointers, not one unit that instantiates every class. An
// identifier whose maker no family defines fails the link; a maker defined
// for a name that is no identifier fails to compile.
#include <memory>

#include "data/skills/skill_affix_effect_data.h"
#include "ids/skill_ids.h"

namespace Ostrel {

#define OSTREL_DECLARE_AFFIX_MAKER(ident, text) std::shared_ptr<SkillAffixEffectData> MakeSkillAffix_##ident();
OSTREL_SKILL_AFFIX_EFFECT_IDS(OSTREL_DECLARE_AFFIX_MAKER)
#undef OSTREL_DECLARE_AFFIX_MAKER

// Defines the maker of SkillAffixEffect_<ident>, in the source of its family.
#define OSTREL_AFFIX_MAKER(ident)                                       \
  static_assert(SkillAffixEffectID::ident != SkillAffixEffectID::None); \
  std::shared_ptr<SkillAffixEffectData> MakeSkillAffix_##ident() {      \
    return std::make_shared<SkillAffixEffect_##ident>();                \
  }

}  // namespace Ostrel
