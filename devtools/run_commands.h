#pragma once
// Console commands for the run screen's developer entry points: TopTest
// (one day of strip progress without playing it), and events 76 and 77 to
// its lucky counter. Each refuses without an open run screen.
#include "devtools/dev_commands.h"

namespace Ostrel {

void AddRunCommands(DevCommands& commands);

}  // namespace Ostrel
