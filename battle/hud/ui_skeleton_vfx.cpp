/*
 * Builds the pool template through the shared effect builder, whose callback attaches
 * UISkeletonVFX and hands it back as a SkeletonEffect.
 */
#include "battle/hud/ui_skeleton_vfx.h"

#include "battle/hud/ui_effect_widgets.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

engine::GameObject* UISkeletonVFX::BuildTemplate(engine::GameObject* parent) {
  return BuildEffectTemplate(
      parent, Name, Name, [](engine::GameObject* go) -> SkeletonEffect* { return go->AddComponent<UISkeletonVFX>(); });
}

}  // namespace Ostrel
