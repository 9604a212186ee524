#pragma once
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class CarnivalManager : public Singleton<CarnivalManager, BehaviourEx> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
