#include "data/data_managers.h"
#include "support/test_support.h"

void testsupport::RegisterManagersOfTheLayer() { Ostrel::RegisterDataManagers(); }
