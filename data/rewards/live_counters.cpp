// The carnival-point count that granting adds to.
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "ids/core_ids.h"
#include "data/managers/carnival_manager.h"

namespace Ostrel {

namespace {
constexpr const char* kActivityKey = "CarnivalManager_Activity";
}  // namespace

int CarnivalManager::Activity() {
  // The first read stores a zero, so the key exists in the store from then on.
  if (!Store().HasKey(kActivityKey)) Store().SetInt(kActivityKey, 0);
  return Store().GetInt(kActivityKey, 0);
}
// Replaces the stored total; to add points, read Activity() first and pass the sum.
void CarnivalManager::SetActivity(int value) { Store().SetInt(kActivityKey, value); }

}  // namespace Ostrel
