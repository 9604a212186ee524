// The makers the affix table calls, one per class of this family; apart from
// the classes' code, so that a change to a hook does not rebuild them.
#include "battle/sim/affixes/pet_affixes.h"

#include "battle/sim/affixes/affix_makers.h"

namespace Ostrel {

OSTREL_AFFIX_MAKER(浅蓝猫咪技能)
OSTREL_AFFIX_MAKER(小鹦鹉技能)
OSTREL_AFFIX_MAKER(熊猫达达技能)
OSTREL_AFFIX_MAKER(粉红猫咪技能)
OSTREL_AFFIX_MAKER(小黄鸭技能)
OSTREL_AFFIX_MAKER(萝卜侠技能)
OSTREL_AFFIX_MAKER(水晶蟹技能)
OSTREL_AFFIX_MAKER(双刀螳螂技能)
OSTREL_AFFIX_MAKER(白菜拳手技能)
OSTREL_AFFIX_MAKER(小幽灵技能)
OSTREL_AFFIX_MAKER(飞天豚技能)
OSTREL_AFFIX_MAKER(水母宝宝技能)
OSTREL_AFFIX_MAKER(小木乃伊技能)
OSTREL_AFFIX_MAKER(寒冰雪宝技能)
OSTREL_AFFIX_MAKER(火焰火宝技能)
OSTREL_AFFIX_MAKER(泡泡蝾螈技能)
OSTREL_AFFIX_MAKER(招财猫技能)
OSTREL_AFFIX_MAKER(神话小宝技能)
OSTREL_AFFIX_MAKER(极电飞鸟技能)
OSTREL_AFFIX_MAKER(舞狮小猪技能)
OSTREL_AFFIX_MAKER(菲尔技能)
OSTREL_AFFIX_MAKER(艾拉技能)
OSTREL_AFFIX_MAKER(神话小宝雕像技能0)
OSTREL_AFFIX_MAKER(极电飞鸟雕像技能0)
OSTREL_AFFIX_MAKER(舞狮小猪雕像技能0)
OSTREL_AFFIX_MAKER(菲尔雕像技能0)
OSTREL_AFFIX_MAKER(艾拉雕像技能0)

}  // namespace Ostrel
