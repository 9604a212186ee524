#pragma once
// The hero's figure in panels (hero screens, new-hero popup).
#include "core/kernel/behaviour_ex.h"

namespace Ostrel {

class UIPlayerItem : public BehaviourEx {};

}  // namespace Ostrel
