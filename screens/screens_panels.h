#pragma once
// The panels of screens (see core/ui/panel_list.h).
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList ScreensPanels();
// Registers them for OpenPanel; the game calls it at start.
void RegisterScreensPanels();

}  // namespace Ostrel
