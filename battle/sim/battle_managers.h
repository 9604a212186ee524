#pragma once

namespace Ostrel {

// Registers the creators of the managers of the battle and of every layer below.
void RegisterBattleManagers();

}  // namespace Ostrel
