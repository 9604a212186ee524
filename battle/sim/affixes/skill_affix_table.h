#pragma once
// The maker of every affix effect class, one entry per SkillAffixEffectID
// value in value order, then 战斗姿态.
#include <span>
#include <string_view>

#include "data/skills/skill_affix_registry.h"

namespace Ostrel {

std::span<const SkillAffixRegistry::Entry> SkillAffixTable();

// Hands the table to the skill model's registry and freezes it; again, it
// changes nothing.
void InstallSkillAffixes();

// The affixes whose class is still a do-nothing stand-in, in table order.
std::span<const std::string_view> PendingSkillAffixes();

// The affixes whose class overrides no hook on purpose: their effect, where
// they have one, is coded where their skill or record is tested.
std::span<const std::string_view> MarkerSkillAffixes();

}  // namespace Ostrel
