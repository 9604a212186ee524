#pragma once
// The panels of the run (see core/ui/panel_list.h).
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList RunPanels();

}  // namespace Ostrel
