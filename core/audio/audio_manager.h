#pragma once
#include "core/singleton.h"

namespace Ostrel {

class AudioManager : public Singleton<AudioManager> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
