#pragma once
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class AtlasManager : public Singleton<AtlasManager, BehaviourEx> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
