// The whole game: every manager and every panel, the developer tools'
// included (developer mode stays off unless a test sets it).
#include "devtools/devtools.h"
#include "support/test_support.h"

void testsupport::RegisterManagersOfTheLayer() { Ostrel::InstallDevtools(); }
