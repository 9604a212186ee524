#pragma once
// The panels of hub (see core/ui/panel_list.h).
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList HubPanels();

}  // namespace Ostrel
