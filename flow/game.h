#pragma once

namespace Ostrel {

// Puts the whole game together before GameEntry::Boot: registers every
// manager, every subsystem's panels for OpenPanel (through which a lower
// layer opens the screens above it: a short purse opens its pop-up, say)
// and the templates the fights and runs pool. Calling it again changes
// nothing.
void InstallGame();

}  // namespace Ostrel
