#pragma once
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class DungeonManager : public Singleton<DungeonManager, BehaviourEx> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
