#include "battle/hud/battle_hud.h"

#include "battle/hud/ui_skeleton_vfx.h"
#include "core/pool/pool_manager.h"

namespace Ostrel {

void RegisterBattleHudTemplates() { RegisterPooledTemplate<UISkeletonVFX>(); }

}  // namespace Ostrel
