#pragma once
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class BlackMarketManager : public Singleton<BlackMarketManager, BehaviourEx> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
