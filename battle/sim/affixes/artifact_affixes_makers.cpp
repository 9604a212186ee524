// The makers the affix table calls, one per class of this family; apart from
// the classes' code, so that a change to a hook does not rebuild them.
#include "battle/sim/affixes/artifact_affixes.h"

#include "battle/sim/affixes/affix_makers.h"

namespace Ostrel {

OSTREL_AFFIX_MAKER(破魔刀技能)
OSTREL_AFFIX_MAKER(破魔刀奥义1)
OSTREL_AFFIX_MAKER(破魔刀奥义2)
OSTREL_AFFIX_MAKER(破魔刀奥义3)
OSTREL_AFFIX_MAKER(破魔刀奥义4)
OSTREL_AFFIX_MAKER(破魔刀奥义5)
OSTREL_AFFIX_MAKER(破晓之剑技能)
OSTREL_AFFIX_MAKER(破晓之剑技能1)
OSTREL_AFFIX_MAKER(破晓之剑奥义1)
OSTREL_AFFIX_MAKER(破晓之剑奥义2)
OSTREL_AFFIX_MAKER(破晓之剑奥义3)
OSTREL_AFFIX_MAKER(破晓之剑奥义4)
OSTREL_AFFIX_MAKER(破晓之剑奥义5)
OSTREL_AFFIX_MAKER(巨神之握技能)
OSTREL_AFFIX_MAKER(巨神之握技能1)
OSTREL_AFFIX_MAKER(巨神之握奥义1)
OSTREL_AFFIX_MAKER(巨神之握奥义2)
OSTREL_AFFIX_MAKER(巨神之握奥义3)
OSTREL_AFFIX_MAKER(巨神之握奥义4)
OSTREL_AFFIX_MAKER(巨神之握奥义5)
OSTREL_AFFIX_MAKER(雷霆裁决技能)
OSTREL_AFFIX_MAKER(雷霆裁决技能1)
OSTREL_AFFIX_MAKER(雷霆裁决奥义1)
OSTREL_AFFIX_MAKER(雷霆裁决奥义2)
OSTREL_AFFIX_MAKER(雷霆裁决奥义3)
OSTREL_AFFIX_MAKER(雷霆裁决奥义4)
OSTREL_AFFIX_MAKER(雷霆裁决奥义5)

}  // namespace Ostrel
