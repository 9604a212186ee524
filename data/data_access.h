#pragma once
// The game's tables and wallet, for the files that read them.
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"

namespace Ostrel {

inline DataManager& Data() { return *GameEntry::Data(); }

}  // namespace Ostrel
