#pragma once
// The panels of hub (see core/ui/panel_list.h).
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList HubPanels();
// Registers them for OpenPanel; the game calls it at start.
void RegisterHubPanels();

}  // namespace Ostrel
