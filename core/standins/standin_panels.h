#pragma once
// Panels of screens still to come, made just far enough for the game flow
// to open, find and close them.
#include "core/standins/ui_battle_scene.h"
#include "core/standins/ui_gradient_rewards.h"
#include "core/standins/ui_navigation_bar.h"
#include "core/standins/ui_new_system.h"
#include "core/standins/ui_shop_draw.h"

namespace Ostrel {

// Registers their templates (a name that already has one keeps it).
void RegisterStandInPanels();

}  // namespace Ostrel
