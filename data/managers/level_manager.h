#pragma once
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class LevelManager : public Singleton<LevelManager, BehaviourEx> {
 public:
  // A run is being played (set by whoever opens the run screen, cleared when it closes).
  bool IsInBattle = false;

  // The best day reached in the level ("LevelMaxDay_" + level; 0 while never played).
  int GetLevelMaxDay(int level) const;
  // Keeps the best: a day no greater than the stored one changes nothing.
  void SetLevelMaxDay(int level, int day);

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
