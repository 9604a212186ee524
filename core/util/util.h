#pragma once
// Shared helpers of the game: a plain object, not a scene component.
#include <memory>

#include "core/singleton.h"

namespace Ostrel {

class Util {
 public:
  static Util* Instance() {
    if (!instance_) {
      static bool registered = false;
      if (!registered) {
        registered = true;
        detail::RegisterSingletonReset([] { instance_.reset(); });
      }
      instance_.reset(new Util());
    }
    return instance_.get();
  }
  static bool HasInstance() { return instance_ != nullptr; }

 private:
  Util() = default;
  static inline std::unique_ptr<Util> instance_;
};

}  // namespace Ostrel
