#include "battle/sim/player_in_battle.h"

#include "core/kernel/event_manager.h"

namespace Ostrel {

void PlayerInBattle::DeadEvent() {
  CharacterBase::DeadEvent();
  EventManager::Send(EventID::GameOver, EventArgs{});
}

}  // namespace Ostrel
