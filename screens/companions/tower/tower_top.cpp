/*
 * Answers whether the tower is finished, from a stored flag or from a stored floor past the
 * table's end.
 */
#include "screens/companions/tower/tower_top.h"

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"

namespace Ostrel::TowerTop {

namespace {
constexpr const char* kReachedKey = "ChallengeTowerTopReached";
constexpr const char* kFloorKey = "ChallengeTowerFloor";
}  // namespace

bool IsReached() {
  GameDataManager* store = GameEntry::GameData();
  DataManager* data = GameEntry::Data();
  if (!store || !data) return false;
  const int floors = static_cast<int>(data->GetAllChallengeTowerData().size());
  // An empty table must not count: the default floor 1 would exceed 0 floors and read as finished.
  // With 50 rows, a stored 51 does.
  if (floors > 0 && store->GetInt(kFloorKey, 1) > floors) return true;
  return store->GetBool(kReachedKey, false);
}

void SetReached(bool value) {
  if (GameDataManager* store = GameEntry::GameData()) store->SetBool(kReachedKey, value);
}

}  // namespace Ostrel::TowerTop
