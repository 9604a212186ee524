#pragma once
// Read-only lookups of the level list for the chapter screens, which must
// not ready a level for a run as GetLevelData does.
#include "data/levels/level_data.h"

namespace Ostrel::ChapterLevels {

// The levels in the list (0 without a level manager).
int Count();
// As GetLevelData picks it: none below 0, the last level from the count on.
const LevelData* At(int level);

}  // namespace Ostrel::ChapterLevels
