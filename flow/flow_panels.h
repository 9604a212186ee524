#pragma once
// The panels of flow, and the lists of every subsystem of the game (see
// core/ui/panel_list.h).
#include <span>

#include "core/ui/panel_list.h"

namespace Ostrel {

PanelList FlowPanels();
// Registers them for OpenPanel; the game calls it at start.
void RegisterFlowPanels();

// One list per subsystem, lowest first; the layers above flow add theirs
// when they are installed.
std::span<const PanelList> GamePanelLists();
// Adds the list of a layer above flow (once: a list added again is ignored).
void AddGamePanelList(PanelList list);
// Registers every subsystem's panels (Register<Subsystem>Panels).
void RegisterGamePanels();

}  // namespace Ostrel
