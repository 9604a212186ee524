#include "battle/hud/battle_hud.h"
#include "battle/sim/battle_managers.h"
#include "support/test_support.h"

void testsupport::RegisterManagersOfTheLayer() {
  Ostrel::RegisterBattleManagers();
  Ostrel::RegisterBattleHudTemplates();
}
