#pragma once
// What the traveler files share: the count of blessing slots and the
// catalogue kinds a skill gains or loses while its slot is in use.
#include <vector>

#include "data/skills/skill_data.h"

namespace Ostrel {

inline constexpr int kTravelerSlotCount = 3;

inline void AddKind(SkillData& skill, SkillType type) {
  if (!skill.HasType(type)) skill.Types.push_back(type);
}
inline void RemoveKind(SkillData& skill, SkillType type) { std::erase(skill.Types, type); }

}  // namespace Ostrel
