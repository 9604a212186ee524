/*
 * Registers the battle managers, the HUD and run templates, and installs UIAdvTreasure as the
 * run's chest, without registering panels.
 */
#include "battle/hud/battle_hud.h"
#include "battle/sim/battle_managers.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/events/run_templates.h"
#include "support/test_support.h"

void testsupport::RegisterManagersOfTheLayer() {
  Ostrel::RegisterBattleManagers();
  Ostrel::RegisterBattleHudTemplates();
  Ostrel::RegisterRunTemplates();
  Ostrel::UIAdvTreasure::InstallAsRunChest();
}
