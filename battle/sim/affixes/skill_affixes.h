#pragma once
// Every affix effect class, SkillAffixEffect_<name>: the headers of the
// classes built so far, and the list of those still to come.

// Weapon rage skills, attribute passives and toggles.

// Special-attack triggers; heals, shields, rage, statuses and damage.

// Pets, artifacts and travelers.

// Equipment.
#include "battle/sim/affixes/equipment_hit_affixes.h"
#include "battle/sim/affixes/equipment_passive_affixes.h"
#include "battle/sim/affixes/equipment_round_affixes.h"

#include "battle/sim/affixes/pending_affixes.h"
