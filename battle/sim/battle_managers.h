#pragma once

namespace Ostrel {

// Registers the creators of the managers of the battle and of every layer
// below, and hands the affix classes to the skill model (which then takes no
// others).
void RegisterBattleManagers();
}  // namespace Ostrel
