#pragma once
// What the battle scene's source files share.
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"

namespace Ostrel::battle_scene {

// Where the day bar sits during a fight.
inline constexpr float kDayBarFightY = 400;

inline const MonsterData* MonsterRow(MonsterID id) {
  DataManager* tables = GameEntry::Data();
  return tables && id != MonsterID::None ? tables->GetMonsterData(id) : nullptr;
}

}  // namespace Ostrel::battle_scene
