#pragma once
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class MiningManager : public Singleton<MiningManager, BehaviourEx> {
 public:
  // ---- Pickaxes (defined in data/rewards/live_counters.cpp)
  // Pickaxes held; MaxCount while nothing is stored.
  int NowCount() const;
  // Stores the value as it is (no cap) and sends CheckRedPoint.
  void SetNowCount(int value);
  // 100 with the mining card, else 60.
  int MaxCount() const;

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
