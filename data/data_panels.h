#pragma once
// The panels of data: the reward popups and the shell (the bars and the
// guides; see core/ui/panel_list.h).
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList DataPanels();
// Registers them for OpenPanel; the game calls it at start.
void RegisterDataPanels();

}  // namespace Ostrel
