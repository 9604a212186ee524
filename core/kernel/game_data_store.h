#pragma once
// The running game's saved values, for the files that read and write them
// (the registry fills the slot before any manager runs).
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"

namespace Ostrel {

inline GameDataManager& Store() { return *GameEntry::GameData(); }

}  // namespace Ostrel
