#pragma once
// Every affix effect class, SkillAffixEffect_<name>: the headers of the
// classes built so far, and the list of those still to come.
#include "battle/sim/affixes/pending_affixes.h"
