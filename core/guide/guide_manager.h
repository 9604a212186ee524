#pragma once
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class GuideManager : public Singleton<GuideManager, BehaviourEx> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
