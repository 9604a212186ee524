#pragma once

namespace Ostrel {

// Gives the battle's pooled widgets their own templates under their names.
// Runs at boot, before the pools fill: the launch preload, which core lists
// by name only, then makes the real widgets. The fighters, whose templates
// come from the tables, follow once the data is loaded (RegisterFighterTemplates).
void RegisterBattleHudTemplates();

}  // namespace Ostrel
