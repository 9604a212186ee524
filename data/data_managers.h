#pragma once

namespace Ostrel {

// Registers the creators of the managers of the data layer and of every layer
// below, and installs the hooks through which the core reaches this layer.
void RegisterDataManagers();

}  // namespace Ostrel
