// The creators of the managers this library defines, and its affix classes.
#include "battle/sim/affixes/skill_affix_table.h"
#include "battle/sim/battle_managers.h"
#include "battle/sim/buff_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_managers.h"

namespace Ostrel {

void RegisterBattleManagers() {
  RegisterDataManagers();
#define OSTREL_MANAGER(Slot, Class, Layer) OSTREL_MANAGER_##Layer(Slot, Class)
#define OSTREL_MANAGER_core(Slot, Class)
#define OSTREL_MANAGER_data(Slot, Class)
#define OSTREL_MANAGER_battle(Slot, Class) GameEntry::SetCreator<Class>(ManagerSlot::Slot);
#define OSTREL_MANAGER_flow(Slot, Class)
  OSTREL_MANAGERS(OSTREL_MANAGER)
  InstallSkillAffixes();
}

}  // namespace Ostrel
