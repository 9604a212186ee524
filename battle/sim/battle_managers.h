#pragma once

namespace Ostrel {

// Registers the creators of the managers of the battle and of every layer
// below, and hands the affix classes to the skill model (which then takes no
// others).
void RegisterBattleManagers();
// The hooks by which the fights count toward the data layer (elite kills for
// the album); RegisterBattleManagers installs them.
void InstallBattleCounts();

}  // namespace Ostrel
