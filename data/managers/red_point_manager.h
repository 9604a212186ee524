#pragma once
#include "core/singleton.h"

namespace Ostrel {

class RedPointManager : public Singleton<RedPointManager> {
 public:
  // The red dots of the navigation bar's tabs; none shows until their rules
  // are built.
  bool IsShowShopRedPoint() const { return false; }
  bool IsShowEquipRedPoint() const { return false; }
  bool IsShowHomeRedPoint() const { return false; }
  bool IsShowTalentRedPoint() const { return false; }
  bool IsShowTreasureChestsRedPoint() const { return false; }

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
