#pragma once
// The affix classes not built yet. Each is a plain SkillAffixEffectData that
// overrides no hook, so its affix is made and does nothing. When the real
// class arrives, delete its line here and include its header from
// battle/sim/affixes/skill_affixes.h (keeping both is a redefinition, keeping
// neither leaves the table naming a class that does not exist).
#include "data/skills/skill_affix_effect_data.h"

namespace Ostrel {

// Marks a stand-in, so that the table can list the affixes still to come
// (PendingSkillAffixes); a real class does not derive from it.
struct PendingAffix {};

#define OSTREL_PENDING_AFFIX(name) \
  struct SkillAffixEffect_##name : SkillAffixEffectData, PendingAffix {};

// None is pending now; a new identifier gets its line here until its class is written.

#undef OSTREL_PENDING_AFFIX

}  // namespace Ostrel
