// The engine knows no managers.
#include "support/test_support.h"

void testsupport::RegisterManagersOfTheLayer() {}
