#pragma once
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class CarnivalManager : public Singleton<CarnivalManager, BehaviourEx> {
 public:
  // ---- Activity points (defined in data/rewards/live_counters.cpp)
  // Reading an absent count stores its default 0.
  int Activity();
  void SetActivity(int value);

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
