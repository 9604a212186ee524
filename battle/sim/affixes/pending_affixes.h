#pragma once
// The affix classes not built yet. Each is a plain SkillAffixEffectData that
// overrides no hook, so its affix is made and does nothing. A new identifier
// gets a line OSTREL_PENDING_AFFIX(name) in the source of the family it will
// belong to, which defines the stand-in and its maker; when the real class
// arrives, the line gives way to the class and its OSTREL_AFFIX_MAKER line.
#include "battle/sim/affixes/affix_makers.h"

namespace Ostrel {

// Marks a stand-in, so that the table can list the affixes still to come
// (PendingSkillAffixes); a real class does not derive from it.
struct PendingAffix {};

#define OSTREL_PENDING_AFFIX(name)                                        \
  struct SkillAffixEffect_##name : SkillAffixEffectData, PendingAffix {}; \
  OSTREL_AFFIX_MAKER(name)

}  // namespace Ostrel
