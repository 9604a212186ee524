#include "data/managers/level_manager.h"

#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"

namespace Ostrel {

namespace {
std::string MaxDayKey(int level) { return "LevelMaxDay_" + std::to_string(level); }
}  // namespace

int LevelManager::GetLevelMaxDay(int level) const { return GameEntry::GameData()->GetInt(MaxDayKey(level), 0); }

void LevelManager::SetLevelMaxDay(int level, int day) {
  if (day > GetLevelMaxDay(level)) GameEntry::GameData()->SetInt(MaxDayKey(level), day);
}

}  // namespace Ostrel
