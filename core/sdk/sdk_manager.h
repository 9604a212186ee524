#pragma once
#include <functional>

#include "core/singleton.h"

namespace Ostrel {

class SDKManager : public Singleton<SDKManager> {
 public:
  // Starts the publisher SDK; the callback, if any, runs once it is ready.
  void Init(std::function<void()> onReady = {}) {
    initialized_ = true;
    if (onReady) onReady();
  }
  bool IsInitialized() const { return initialized_; }

 protected:
  void OnSingletonInit() override {}

 private:
  bool initialized_ = false;
};

}  // namespace Ostrel
