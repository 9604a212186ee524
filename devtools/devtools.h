#pragma once
// The developer tools put together: InstallDevtools installs the game
// (InstallGame) and then the tools' panels and console commands. Whether
// the tools answer at all is developer mode's (devtools/dev_mode.h).
namespace Ostrel {

void InstallDevtools();

// A key of the developer tools pressed (F12: the console); nothing outside developer mode.
void OnDevConsoleKey();

}  // namespace Ostrel
