#pragma once
// Read-only lookups of the level list for the chapter screens. The level
// manager's GetLevelData also readies the level for a run (clears the run's
// used events, resets its refresh counts), which a screen that only shows
// the chapters must not do.
#include "data/levels/level_data.h"

namespace Ostrel::ChapterLevels {

// The levels in the list (0 without a level manager).
int Count();
// As GetLevelData picks it: none below 0, the last level from the count on.
const LevelData* At(int level);

}  // namespace Ostrel::ChapterLevels
