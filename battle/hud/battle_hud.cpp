/*
 * Registers a pooled template for each of eight battle widget types, from skeleton effects to
 * floating damage numbers. RegisterFighterTemplates calls it again later, so the registrations
 * have to bear being repeated.
 */
#include "battle/hud/battle_hud.h"

#include "battle/hud/ui_buff_info.h"
#include "battle/hud/ui_damage_item.h"
#include "battle/hud/ui_effect_widgets.h"
#include "battle/hud/ui_get_skill_item.h"
#include "battle/hud/ui_knife_item.h"
#include "battle/hud/ui_skeleton_vfx.h"
#include "battle/hud/ui_skill_icon_item.h"
#include "core/pool/pool_manager.h"

namespace Ostrel {

void RegisterBattleHudTemplates() {
  RegisterPooledTemplate<UISkeletonVFX>();
  RegisterPooledTemplate<UIPetSkeletonVFX>();
  RegisterPooledTemplate<UIMonsterVFX>();
  RegisterPooledTemplate<UIDamageItem>();
  RegisterPooledTemplate<UIBuffInfo>();
  RegisterPooledTemplate<UIGetSkillItem>();
  RegisterPooledTemplate<UISkillIconItem>();
  RegisterPooledTemplate<UIKnifeItem>();
}

}  // namespace Ostrel
