#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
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

// The value's name.
constexpr std::string_view GuideName(GuideID id) {
  constexpr std::string_view kNames[] = {"TalentSystem",         "ShopSystem",     "EquipmentSystem",
                                         "ChestSystem",          "PetSystem",      "ChallengeTowerSystem",
                                         "GradientRewardSystem", "ArtifactSystem", "TravelerSystem"};
  const auto i = static_cast<std::size_t>(id);
  return i < std::size(kNames) ? kNames[i] : std::string_view();
}

class GuideManager : public Singleton<GuideManager, BehaviourEx> {
 public:
  // A guide is running; the unlock announcements wait while it is set.
  bool IsInGuide = false;
  // Until the guide runner exists, asking for a guide only records it.
  void DoGuide(GuideID id) { Requested.push_back(id); }
  std::vector<GuideID> Requested;

  // The guide has been completed once (the bool "GuideID" + its name).
  bool IsGuideClear(GuideID id) const {
    const GameDataManager* store = GameEntry::GameData();
    return store && store->GetBool(std::string("GuideID").append(GuideName(id)));
  }

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
