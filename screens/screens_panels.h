#pragma once
// The panels of screens (see core/ui/panel_list.h).
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList ScreensPanels();

}  // namespace Ostrel
