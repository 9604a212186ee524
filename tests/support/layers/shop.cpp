// The managers of run and below (this layer has none of its own), and the
// panels of run and below and of this layer, for OpenPanel.
#include "battle/battle_panels.h"
#include "battle/hud/battle_hud.h"
#include "battle/sim/battle_managers.h"
#include "core/core_panels.h"
#include "data/data_panels.h"
#include "run/events/run_templates.h"
#include "run/run_panels.h"
#include "shop/shop_panels.h"
#include "support/test_support.h"

void testsupport::RegisterManagersOfTheLayer() {
  Ostrel::RegisterBattleManagers();
  Ostrel::RegisterBattleHudTemplates();
  Ostrel::RegisterRunTemplates();
  Ostrel::RegisterCorePanels();
  Ostrel::RegisterDataPanels();
  Ostrel::RegisterBattlePanels();
  Ostrel::RegisterRunPanels();
  Ostrel::RegisterShopPanels();
}
