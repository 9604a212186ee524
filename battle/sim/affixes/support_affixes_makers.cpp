// The makers the affix table calls, one per class of this family; apart from
// the classes' code, so that a change to a hook does not rebuild them.
#include "battle/sim/affixes/support_affixes.h"

#include "battle/sim/affixes/affix_makers.h"

namespace Ostrel {

OSTREL_AFFIX_MAKER(暴击伤害10)
OSTREL_AFFIX_MAKER(暴击伤害20)
OSTREL_AFFIX_MAKER(反击率100)
OSTREL_AFFIX_MAKER(回复15怒气)
OSTREL_AFFIX_MAKER(回复25怒气)
OSTREL_AFFIX_MAKER(回复生命10)
OSTREL_AFFIX_MAKER(回复生命100)
OSTREL_AFFIX_MAKER(回复生命20)
OSTREL_AFFIX_MAKER(回复生命35)
OSTREL_AFFIX_MAKER(获得护盾30)
OSTREL_AFFIX_MAKER(获得护盾45)
OSTREL_AFFIX_MAKER(获得护盾10)
OSTREL_AFFIX_MAKER(获得护盾15)
OSTREL_AFFIX_MAKER(汲取生命率10)
OSTREL_AFFIX_MAKER(汲取生命率20)
OSTREL_AFFIX_MAKER(汲取生命值10)
OSTREL_AFFIX_MAKER(攻击减20)
OSTREL_AFFIX_MAKER(怒气技伤害减25)
OSTREL_AFFIX_MAKER(怒气技伤害减30)
OSTREL_AFFIX_MAKER(怒气值减50)
OSTREL_AFFIX_MAKER(攻击减10)
OSTREL_AFFIX_MAKER(生命小于30每回合恢复10生命持续3回合)
OSTREL_AFFIX_MAKER(生命小于30每回合恢复15生命持续3回合)
OSTREL_AFFIX_MAKER(对于中毒状态的敌人伤害加30)
OSTREL_AFFIX_MAKER(对于中毒状态的敌人伤害加45)
OSTREL_AFFIX_MAKER(生命小于50时回复生命)
OSTREL_AFFIX_MAKER(对于冰霜状态的敌人伤害加10)
OSTREL_AFFIX_MAKER(对于冰霜状态的敌人伤害加20)
OSTREL_AFFIX_MAKER(对于燃烧状态的敌人伤害加10)
OSTREL_AFFIX_MAKER(对于燃烧状态的敌人伤害加20)
OSTREL_AFFIX_MAKER(获得护盾5)
OSTREL_AFFIX_MAKER(怒气50)
OSTREL_AFFIX_MAKER(怒气100)
OSTREL_AFFIX_MAKER(怒气技释放2次)
OSTREL_AFFIX_MAKER(使敌人中毒)
OSTREL_AFFIX_MAKER(使敌人中毒2层)
OSTREL_AFFIX_MAKER(飞刀伤害逐渐递增)
OSTREL_AFFIX_MAKER(冰刺秒杀小怪)
OSTREL_AFFIX_MAKER(使敌人缩小)

}  // namespace Ostrel
