#include "run/chapters/chapter_levels.h"

#include "core/kernel/game_entry.h"
#include "data/managers/level_manager.h"

namespace Ostrel::ChapterLevels {

int Count() {
  const LevelManager* levels = GameEntry::Level();
  return levels ? static_cast<int>(levels->LevelDatas.size()) : 0;
}

const LevelData* At(int level) {
  const LevelManager* levels = GameEntry::Level();
  return levels ? levels->FindLevelData(level) : nullptr;
}

}  // namespace Ostrel::ChapterLevels
