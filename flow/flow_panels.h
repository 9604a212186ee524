#pragma once
// The panels of flow, and the lists of every subsystem of the game (see
// core/ui/panel_list.h).
#include <span>

#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList FlowPanels();

// One list per subsystem, lowest first.
std::span<const PanelList> GamePanelLists();

}  // namespace Ostrel
