#pragma once
#include "core/singleton.h"

namespace Ostrel {

class UIManager : public Singleton<UIManager> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
