#pragma once

namespace Ostrel {

// Registers the creators of the managers of the whole game and of every layer below.
void RegisterGameManagers();

}  // namespace Ostrel
