#pragma once
// The panels of the shop (see core/ui/panel_list.h).
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList ShopPanels();

}  // namespace Ostrel
