#pragma once
// The panels of the run (see core/ui/panel_list.h).
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList RunPanels();
// Registers them for OpenPanel; the game calls it at start.
void RegisterRunPanels();

}  // namespace Ostrel
