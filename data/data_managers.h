#pragma once

namespace Ostrel {

// Registers the creators of the managers of the data layer and of every layer below.
void RegisterDataManagers();

}  // namespace Ostrel
