#pragma once
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class LevelManager : public Singleton<LevelManager, BehaviourEx> {
 public:
  // A run is being played (set by whoever opens the run screen, cleared when it closes).
  bool IsInBattle = false;

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
