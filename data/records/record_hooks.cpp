/*
 * Runs a caller's hook on the effects of a skill's level-1 lifecycles, binding each lifecycle just
 * before its effects are visited.
 */
#include "data/records/record_hooks.h"

#include <exception>

#include "engine/core/log.h"

namespace Ostrel {

void ForEachAccountAffix(SkillData& skill, const std::function<void(SkillAffixEffectData&)>& hook) {
  for (SkillLifecycleData& lifecycle : skill.GetSkillStats(1).SkillLifecycleDatas) {
    try {
      lifecycle.Init(skill.ID, 1);
    } catch (const std::exception& e) {
      engine::log::Errorf("技能{}的词条无法生效:{}", skill.ID, e.what());
      continue;
    }
    // Outside the try: an exception thrown by hook is not caught here.
    for (const auto& effect : lifecycle.SkillAffixEffectDatas)
      if (effect) hook(*effect);
  }
}

}  // namespace Ostrel
