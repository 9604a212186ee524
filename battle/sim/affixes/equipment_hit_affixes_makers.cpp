// The makers the affix table calls, one per class of this family; apart from
// the classes' code, so that a change to a hook does not rebuild them.
#include "battle/sim/affixes/equipment_hit_affixes.h"

#include "battle/sim/affixes/affix_makers.h"

namespace Ostrel {

OSTREL_AFFIX_MAKER(回复10怒气)
OSTREL_AFFIX_MAKER(回复生命5)
OSTREL_AFFIX_MAKER(寒冰泡泡紫)
OSTREL_AFFIX_MAKER(霜风号角紫)
OSTREL_AFFIX_MAKER(生命符石紫)
OSTREL_AFFIX_MAKER(银鳞胸甲紫)
OSTREL_AFFIX_MAKER(开天斧蓝)
OSTREL_AFFIX_MAKER(开天斧红)
OSTREL_AFFIX_MAKER(双节棍红)
OSTREL_AFFIX_MAKER(巨人锤红)
OSTREL_AFFIX_MAKER(马桶弓红)
OSTREL_AFFIX_MAKER(流浪长弓红)
OSTREL_AFFIX_MAKER(红缨枪红)
OSTREL_AFFIX_MAKER(指虎红)
OSTREL_AFFIX_MAKER(勇士长刀紫)
OSTREL_AFFIX_MAKER(勇士铁剑红)
OSTREL_AFFIX_MAKER(时空怀表蓝)
OSTREL_AFFIX_MAKER(贪婪之眼蓝)
OSTREL_AFFIX_MAKER(光辉之证蓝)
OSTREL_AFFIX_MAKER(辣椒双节棍红)
OSTREL_AFFIX_MAKER(铁甲弓绿)
OSTREL_AFFIX_MAKER(铁甲弓红)
OSTREL_AFFIX_MAKER(河豚锤绿)
OSTREL_AFFIX_MAKER(河豚锤橙)
OSTREL_AFFIX_MAKER(星星拳套绿)
OSTREL_AFFIX_MAKER(星星拳套红)
OSTREL_AFFIX_MAKER(暗影长枪绿)
OSTREL_AFFIX_MAKER(裂空剑绿)
OSTREL_AFFIX_MAKER(裁决之刃红)

}  // namespace Ostrel
