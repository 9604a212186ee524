// The whole game: every manager and every panel.
#include "flow/game.h"
#include "support/test_support.h"

void testsupport::RegisterManagersOfTheLayer() { Ostrel::InstallGame(); }
