#pragma once
#include "core/singleton.h"

namespace Ostrel {

class SkillManager : public Singleton<SkillManager> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
