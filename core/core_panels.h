#pragma once
// The panels of core (see core/ui/panel_list.h).
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList CorePanels();
// Registers them for OpenPanel; the game calls it at start.
void RegisterCorePanels();

}  // namespace Ostrel
