#pragma once
// Every affix effect class, SkillAffixEffect_<name>: the headers of the
// classes built so far, and the list of those still to come.

// Weapon rage skills, attribute passives and toggles.
#include "battle/sim/affixes/passive_affixes.h"
#include "battle/sim/affixes/rage_weapon_affixes.h"

// Special-attack triggers; heals, shields, rage, statuses and damage.
#include "battle/sim/affixes/special_attack_affixes.h"
#include "battle/sim/affixes/support_affixes.h"

// Pets, artifacts and travelers.
#include "battle/sim/affixes/artifact_affixes.h"
#include "battle/sim/affixes/pet_affixes.h"
#include "battle/sim/affixes/traveler_affixes.h"

// Equipment.
#include "battle/sim/affixes/equipment_hit_affixes.h"
#include "battle/sim/affixes/equipment_passive_affixes.h"
#include "battle/sim/affixes/equipment_round_affixes.h"

#include "battle/sim/affixes/pending_affixes.h"

namespace Ostrel {

// The stance, the one class without an identifier: a marker that acts in no moment.
struct SkillAffixEffect_战斗姿态 : SkillAffixEffectData {};

}  // namespace Ostrel
