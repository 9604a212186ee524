/*
 * Declares a singleton behaviour whose initialisation hook does nothing.
 */
#pragma once
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class BuffManager : public Singleton<BuffManager, BehaviourEx> {
 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
