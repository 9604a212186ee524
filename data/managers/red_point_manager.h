#pragma once
#include "core/singleton.h"

namespace Ostrel {

class RedPointManager : public Singleton<RedPointManager> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
