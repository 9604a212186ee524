#pragma once
// Every affix effect class, SkillAffixEffect_<name>: the headers of the
// classes built so far, and the list of those still to come.

// Weapon rage skills, attribute passives and toggles.

// Special-attack triggers; heals, shields, rage, statuses and damage.
#include "battle/sim/affixes/special_attack_affixes.h"
#include "battle/sim/affixes/support_affixes.h"

// Pets, artifacts and travelers.
#include "battle/sim/affixes/artifact_affixes.h"
#include "battle/sim/affixes/pet_affixes.h"
#include "battle/sim/affixes/traveler_affixes.h"

// Equipment.

#include "battle/sim/affixes/pending_affixes.h"
