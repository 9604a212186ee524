#pragma once
// The maker of every affix effect class, one entry per SkillAffixEffectID
// value in value order, then 战斗姿态.
#include <span>

#include "data/skills/skill_affix_registry.h"

namespace Ostrel {

std::span<const SkillAffixRegistry::Entry> SkillAffixTable();

// Hands the table to the skill model's registry and freezes it; again, it
// changes nothing.
void InstallSkillAffixes();

}  // namespace Ostrel
