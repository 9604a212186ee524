#pragma once
// How a skill panel hands a picked skill to the run screen: as an upgrade
// (SkillLevelUp) when the hero holds that skill already, as a new skill
// (GetNewSkill) otherwise. Holding is read from the hero's own list as well
// as from the skill's HasGet: a hero's default skills are copies, so the
// shared catalogue entry of one of them still reads HasGet false.
#include <memory>

#include "data/skills/skill_data.h"

namespace Ostrel {

class CharacterBase;

// The hero holds a skill of that ID (or the skill says it is taken).
bool HoldsSkill(const CharacterBase* hero, const SkillData& skill);

// Sends the pick; an empty skill sends nothing. withCard false adds a
// second payload entry, which tells the run screen to add the skill without
// its card (panels that show the gain themselves).
void SendSkillPick(const CharacterBase* hero, const std::shared_ptr<SkillData>& skill, bool withCard = true);

}  // namespace Ostrel
