/*
 * Registers the data managers, then the core and data panels.
 */
#include "core/core_panels.h"
#include "data/data_managers.h"
#include "data/data_panels.h"
#include "support/test_support.h"

void testsupport::RegisterManagersOfTheLayer() {
  Ostrel::RegisterDataManagers();
  Ostrel::RegisterCorePanels();
  Ostrel::RegisterDataPanels();
}
