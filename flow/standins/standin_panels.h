#pragma once
// Panels of screens still to come, made just far enough for the game flow
// to open, find and close them.
#include "flow/standins/ui_battle_scene.h"
#include "flow/standins/ui_gradient_rewards.h"
#include "flow/standins/ui_navigation_bar.h"
#include "flow/standins/ui_new_system.h"
#include "flow/standins/ui_shop_draw.h"

namespace Ostrel {

// Registers their templates (a name that already has one keeps it).
void RegisterStandInPanels();

}  // namespace Ostrel
