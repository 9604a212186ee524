// The makers the affix table calls, one per class of this family; apart from
// the classes' code, so that a change to a hook does not rebuild them.
#include "battle/sim/affixes/special_attack_affixes.h"

#include "battle/sim/affixes/affix_makers.h"

namespace Ostrel {

OSTREL_AFFIX_MAKER(攻击翻倍)
OSTREL_AFFIX_MAKER(释放2道闪电)
OSTREL_AFFIX_MAKER(释放3道闪电)
OSTREL_AFFIX_MAKER(产生雷暴)
OSTREL_AFFIX_MAKER(释放5道闪电)
OSTREL_AFFIX_MAKER(释放1道闪电)
OSTREL_AFFIX_MAKER(射出1只飞刀)
OSTREL_AFFIX_MAKER(射出2只飞刀)
OSTREL_AFFIX_MAKER(触发1道冰刺)
OSTREL_AFFIX_MAKER(触发1道火焰波)
OSTREL_AFFIX_MAKER(触发2道火焰波)
OSTREL_AFFIX_MAKER(触发3道火焰波)
OSTREL_AFFIX_MAKER(触发5道火焰波)
OSTREL_AFFIX_MAKER(触发1道剑气)
OSTREL_AFFIX_MAKER(召唤1把光枪)
OSTREL_AFFIX_MAKER(召唤2把光枪)
OSTREL_AFFIX_MAKER(召唤3把光枪)
OSTREL_AFFIX_MAKER(召唤5把光枪)
OSTREL_AFFIX_MAKER(发射一枚鞭炮)

}  // namespace Ostrel
