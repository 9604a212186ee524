/*
 * Reads the manager's list in place; a returned pointer holds only while that list is unchanged.
 */
#include "run/chapters/chapter_levels.h"

#include <algorithm>

#include "core/kernel/game_entry.h"
#include "data/managers/level_manager.h"

namespace Ostrel::ChapterLevels {

int Count() {
  const LevelManager* levels = GameEntry::Level();
  return levels ? static_cast<int>(levels->LevelDatas.size()) : 0;
}

const LevelData* At(int level) {
  const LevelManager* levels = GameEntry::Level();
  const int count = Count();
  // An empty list must stop here, as count - 1 would be -1.
  if (!levels || level < 0 || count == 0) return nullptr;
  // With 10 levels, 12 gives index 9.
  return &levels->LevelDatas[static_cast<std::size_t>(std::min(level, count - 1))];
}

}  // namespace Ostrel::ChapterLevels
