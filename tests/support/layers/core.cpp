/*
 * Registers the core managers and then the core panels.
 */
#include "core/core_panels.h"
#include "core/kernel/game_entry.h"
#include "support/test_support.h"

void testsupport::RegisterManagersOfTheLayer() {
  Ostrel::RegisterCoreManagers();
  Ostrel::RegisterCorePanels();
}
