// The makers the affix table calls, one per class of this family; apart from
// the classes' code, so that a change to a hook does not rebuild them.
#include "battle/sim/affixes/equipment_round_affixes.h"

#include "battle/sim/affixes/affix_makers.h"

namespace Ostrel {

OSTREL_AFFIX_MAKER(术法之戒紫)
OSTREL_AFFIX_MAKER(红耀戒指紫)
OSTREL_AFFIX_MAKER(守护指环紫)
OSTREL_AFFIX_MAKER(隐士斗篷紫)
OSTREL_AFFIX_MAKER(布质外衣紫)
OSTREL_AFFIX_MAKER(陨石之戒蓝)
OSTREL_AFFIX_MAKER(陨石之戒红)
OSTREL_AFFIX_MAKER(天火之戒蓝)
OSTREL_AFFIX_MAKER(审判之戒蓝)
OSTREL_AFFIX_MAKER(审判之戒红)
OSTREL_AFFIX_MAKER(海洋之心蓝)
OSTREL_AFFIX_MAKER(复活战袍蓝)
OSTREL_AFFIX_MAKER(无限战甲蓝)
OSTREL_AFFIX_MAKER(无限战甲红)
OSTREL_AFFIX_MAKER(裁决之刃橙)
OSTREL_AFFIX_MAKER(每回合打出一道掌法)
OSTREL_AFFIX_MAKER(每回合释放1道火焰波)
OSTREL_AFFIX_MAKER(每回合释放1道闪电)

}  // namespace Ostrel
