#pragma once
// The panels of the developer tools. flow cannot name this layer, so
// RegisterDevtoolsPanels also adds the list to the game's lists.
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList DevtoolsPanels();
void RegisterDevtoolsPanels();

}  // namespace Ostrel
