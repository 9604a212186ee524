/*
 * Registers the battle managers and HUD templates, then the core, data and battle panels, for the
 * tests of this layer.
 */
#include "battle/battle_panels.h"
#include "battle/hud/battle_hud.h"
#include "battle/sim/battle_managers.h"
#include "core/core_panels.h"
#include "data/data_panels.h"
#include "support/test_support.h"

void testsupport::RegisterManagersOfTheLayer() {
  Ostrel::RegisterBattleManagers();
  Ostrel::RegisterBattleHudTemplates();
  Ostrel::RegisterCorePanels();
  Ostrel::RegisterDataPanels();
  Ostrel::RegisterBattlePanels();
}
