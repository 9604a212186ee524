#pragma once
// The tutorial guides: a queue of guides run one at a time, each a
// behaviour-tree asset named after its GuideID. The running guide stays at
// the head of the queue until it is completed.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "engine/scene/object.h"

namespace engine::bt {
class TreeAsset;
class TreeRunner;
}  // namespace engine::bt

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
inline constexpr int kGuideCount = 9;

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

  // Appends the guide, then tries to start one. A guide asked for twice runs twice.
  void DoGuide(GuideID id);
  // Starts the head of the queue when no guide runs.
  void DoGuide();
  // Stores the guide's flag and ends the running guide; a queued guide leaves
  // the queue (its first occurrence) and the next one starts.
  void CompleteGuide(GuideID id);
  // Stores the flag and ends the running guide, leaving the queue as it is.
  void JustCompleteGuide(GuideID id);
  // The guide has been completed once (the bool "GuideID" + its name).
  bool IsGuideClear(GuideID id) const;

  // Ends the running guide without its flag, after an error that would leave
  // it waiting for good: the finger and the mask close, the guide leaves the
  // queue and the next one starts. Input is never left blocked.
  void AbortGuide(std::string_view why);

  const std::deque<GuideID>& Queue() const { return _listGuides; }
  // The guide at the head of the queue while one runs.
  bool RunningGuide(GuideID& id) const;
  engine::bt::TreeRunner* Runner() const { return _behavior.Get(); }

  // Where the guide trees come from: the data folder's, unless replaced (tools, tests).
  using TreeSource = std::function<std::shared_ptr<const engine::bt::TreeAsset>(std::string_view name)>;
  static void SetTreeSource(TreeSource source);

  static std::string ClearKey(GuideID id) { return std::string("GuideID").append(GuideName(id)); }

 protected:
  void OnSingletonInit() override;
  void OnDestroyed() override;
  // A tree that ends without completing its guide must not leave the unlocks waiting.
  void Update() override;

 private:
  void Ready2Guide();
  void EndRunning();

  std::deque<GuideID> _listGuides;
  engine::Weak<engine::bt::TreeRunner> _behavior;
};

}  // namespace Ostrel
