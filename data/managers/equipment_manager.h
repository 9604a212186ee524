#pragma once
#include "core/singleton.h"

namespace Ostrel {

class EquipmentManager : public Singleton<EquipmentManager> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
