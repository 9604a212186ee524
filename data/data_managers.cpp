// The creators of the managers this library defines.
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/data_managers.h"
#include "data/managers/artifact_manager.h"
#include "data/managers/black_market_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/dungeon_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/managers/gradient_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/mining_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/managers/reward_manager.h"
#include "data/managers/shop_manager.h"
#include "data/managers/skill_manager.h"
#include "data/managers/talent_manager.h"
#include "data/managers/task_manager.h"
#include "data/managers/treasure_chests_manager.h"
#include "data/sdk/sdk_hooks.h"
#include "data/shell/guide_manager.h"
#include "data/shell/navigation_bar_manager.h"

namespace Ostrel {

// Fills the creator table of GameEntry in a fixed order: the core managers first, then one
// SetCreator call for each row of the shared manager list marked as data, and last the SDK hooks.
void RegisterDataManagers() {
  RegisterCoreManagers();
// Pastes the Layer column of a row onto OSTREL_MANAGER_ to pick one of the four macros below. The
// core, battle and flow variants expand to nothing, so those rows leave no code here; a new layer
// name needs its own variant.
#define OSTREL_MANAGER(Slot, Class, Layer) OSTREL_MANAGER_##Layer(Slot, Class)
#define OSTREL_MANAGER_core(Slot, Class)
#define OSTREL_MANAGER_data(Slot, Class) GameEntry::SetCreator<Class>(ManagerSlot::Slot);
#define OSTREL_MANAGER_battle(Slot, Class)
#define OSTREL_MANAGER_flow(Slot, Class)
  OSTREL_MANAGERS(OSTREL_MANAGER)
  InstallSdkHooks();
}

}  // namespace Ostrel
