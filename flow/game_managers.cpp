// The creators of every manager of the game: those of the game flow itself,
// and through the layers below, all others.
#include "flow/game_managers.h"
#include "battle/sim/battle_managers.h"
#include "core/kernel/game_entry.h"
#include "flow/game_flow.h"

namespace Ostrel {

void RegisterGameManagers() {
  RegisterBattleManagers();
#define OSTREL_MANAGER(Slot, Class, Layer) OSTREL_MANAGER_##Layer(Slot, Class)
#define OSTREL_MANAGER_core(Slot, Class)
#define OSTREL_MANAGER_data(Slot, Class)
#define OSTREL_MANAGER_battle(Slot, Class)
#define OSTREL_MANAGER_flow(Slot, Class) GameEntry::SetCreator<Class>(ManagerSlot::Slot);
  OSTREL_MANAGERS(OSTREL_MANAGER)
}

}  // namespace Ostrel
