#pragma once

namespace Ostrel {

// Puts the whole game together before GameEntry::Boot: registers every
// manager and connects the layers below to the screens above them (a short
// purse opens its pop-up, say). Calling it again changes nothing.
void InstallGame();

}  // namespace Ostrel
