// The creators of the managers this library defines, and its affix classes.
#include "battle/sim/battle_managers.h"
#include "battle/sim/affixes/skill_affix_table.h"
#include "battle/sim/buff_manager.h"
#include "battle/sim/monster_base.h"
#include "core/kernel/game_entry.h"
#include "data/data_managers.h"
#include "data/managers/collection_manager.h"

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
  InstallBattleCounts();
}

void InstallBattleCounts() {
  // Elite and boss deaths count toward the album's hunter achievement.
  MonsterBase::SetEliteKillHook([](const MonsterBase&) {
    if (CollectionManager* collection = GameEntry::Collection())
      collection->CompleteAchievement(CollectionAchievement::击败精英首领, 1);
  });
}

}  // namespace Ostrel
