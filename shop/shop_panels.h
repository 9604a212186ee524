#pragma once
// The panels of the shop (see core/ui/panel_list.h).
#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList ShopPanels();
// Registers them for OpenPanel; the game calls it at start.
void RegisterShopPanels();

}  // namespace Ostrel
