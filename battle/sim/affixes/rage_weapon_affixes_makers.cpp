// The makers the affix table calls, one per class of this family; apart from
// the classes' code, so that a change to a hook does not rebuild them.
#include "battle/sim/affixes/rage_weapon_affixes.h"

#include "battle/sim/affixes/affix_makers.h"

namespace Ostrel {

OSTREL_AFFIX_MAKER(开天斧怒气)
OSTREL_AFFIX_MAKER(双节棍怒气)
OSTREL_AFFIX_MAKER(巨人锤怒气)
OSTREL_AFFIX_MAKER(马桶弓怒气)
OSTREL_AFFIX_MAKER(流浪长弓怒气)
OSTREL_AFFIX_MAKER(红缨枪怒气)
OSTREL_AFFIX_MAKER(指虎怒气)
OSTREL_AFFIX_MAKER(勇士长刀怒气)
OSTREL_AFFIX_MAKER(勇士铁剑怒气)
OSTREL_AFFIX_MAKER(树杈怒气)
OSTREL_AFFIX_MAKER(咸鱼剑怒气)
OSTREL_AFFIX_MAKER(电蚊拍怒气)
OSTREL_AFFIX_MAKER(辣椒双节棍怒气)
OSTREL_AFFIX_MAKER(天使弓怒气)
OSTREL_AFFIX_MAKER(铁甲弓怒气)
OSTREL_AFFIX_MAKER(河豚锤怒气)
OSTREL_AFFIX_MAKER(星星拳套怒气)
OSTREL_AFFIX_MAKER(暗影长枪怒气)
OSTREL_AFFIX_MAKER(裂空剑怒气)
OSTREL_AFFIX_MAKER(裁决之刃怒气)

}  // namespace Ostrel
