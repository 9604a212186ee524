#pragma once
#include "core/singleton.h"

namespace Ostrel {

class PetManager : public Singleton<PetManager> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
