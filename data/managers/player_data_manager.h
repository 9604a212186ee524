#pragma once
#include "core/singleton.h"

namespace Ostrel {

class PlayerDataManager : public Singleton<PlayerDataManager> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
