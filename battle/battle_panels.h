#pragma once
// The panels of the battle: its HUD on a stage (see core/ui/panel_list.h).
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList BattlePanels();
// Registers them for OpenPanel; the game calls it at start.
void RegisterBattlePanels();

}  // namespace Ostrel
