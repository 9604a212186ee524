/*
 * Finds out whether the hero holds a skill and, by that answer, sends one of two events.
 */
#include "run/skills/skill_pick.h"

#include "battle/sim/character_base.h"
#include "core/kernel/event_manager.h"

namespace Ostrel {

bool HoldsSkill(const CharacterBase* hero, const SkillData& skill) {
  if (skill.HasGet) return true;
  if (!hero) return false;
  // Compares IDs and not pointers, since the hero's list may hold another object for the same
  // skill.
  for (const auto& owned : hero->CurSkills())
    if (owned && owned->ID == skill.ID) return true;
  return false;
}

void SendSkillPick(const CharacterBase* hero, const std::shared_ptr<SkillData>& skill, bool withCard) {
  if (!skill) return;
  if (HoldsSkill(hero, *skill)) {
    EventManager::Send(EventID::SkillLevelUp, MakeEventArgs(skill));
    return;
  }
  if (withCard) EventManager::Send(EventID::GetNewSkill, MakeEventArgs(skill));
  else EventManager::Send(EventID::GetNewSkill, MakeEventArgs(skill, false));
}

}  // namespace Ostrel
