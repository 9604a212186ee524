#pragma once
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class NavigationBarManager : public Singleton<NavigationBarManager, BehaviourEx> {
 public:
  // Re-checks the tabs' locks; the navigation bar brings the real one.
  void RefreshNavigationBar() { ++RefreshCount; }
  int RefreshCount = 0;

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
