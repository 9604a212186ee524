#pragma once
// The account-side affix hooks of a skill (a worn item's quality skills, the
// main artifact's skill): fresh effects of the skill's level-1 lifecycles,
// run without a fighter.
#include <functional>

#include "data/skills/skill_data.h"

namespace Ostrel {

// Binds each level-1 lifecycle of skill to fresh effects and calls hook on
// every effect. A lifecycle that cannot be bound is logged and skipped, so
// one bad affix never stops the others.
void ForEachAccountAffix(SkillData& skill, const std::function<void(SkillAffixEffectData&)>& hook);

}  // namespace Ostrel
