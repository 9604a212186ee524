#pragma once
#include "core/singleton.h"

namespace Ostrel {

class RewardManager : public Singleton<RewardManager> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
