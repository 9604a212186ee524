// The whole game: every manager, and the hooks between the layers.
#include "flow/game.h"
#include "support/test_support.h"

void testsupport::RegisterManagersOfTheLayer() { Ostrel::InstallGame(); }
