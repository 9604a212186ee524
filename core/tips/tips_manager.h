#pragma once
#include "core/singleton.h"

namespace Ostrel {

class TipsManager : public Singleton<TipsManager> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
