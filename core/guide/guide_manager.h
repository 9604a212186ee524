#pragma once
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

// The tutorial guides; the value's name is also its behaviour-tree asset.
enum class GuideID : int {
  TalentSystem = 0,
  ShopSystem,
  EquipmentSystem,
  ChestSystem,
  PetSystem,
  ChallengeTowerSystem,
  GradientRewardSystem,
  ArtifactSystem,
  TravelerSystem,
};

class GuideManager : public Singleton<GuideManager, BehaviourEx> {
 public:
  // A guide is running; the unlock announcements wait while it is set.
  bool IsInGuide = false;
  // Until the guide runner exists, asking for a guide only records it.
  void DoGuide(GuideID id) { Requested.push_back(id); }
  std::vector<GuideID> Requested;

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
