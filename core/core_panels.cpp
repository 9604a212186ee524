#include "core/core_panels.h"

namespace Ostrel {

// None yet: the framework's pop-ups, toast and bars join as they become panels.
PanelList CorePanels() { return {}; }

}  // namespace Ostrel
