#pragma once
// The hero shown outside battle (home, hero, equipment, talent, travel and
// artifact screens, the in-run skill choice): the traveler figure with its
// weapon, the deployed pets and the main artifact, all pooled figures of
// the battle. Each Init replaces the figure; each CheckPet and
// CheckArtifact replaces the companions; they go back to their pools when
// the widget goes.
#include <array>
#include <string_view>
#include <vector>

#include "battle/sim/weapon_dressing.h"
#include "core/kernel/behaviour_ex.h"

namespace engine::anim {
class SkeletonFigure;
}

namespace Ostrel {

class UINode;
class PetBase;
class ArtifactBase;
class TravelerBase;
struct TravelerData;
struct EquipmentData;

class UIPlayerItem : public BehaviourEx {
 public:
  static constexpr std::string_view Name = "UIPlayerItem";
  // A rare-4 traveler greets with this before it idles.
  static constexpr int kOpeningRare = 4;

  // Builds the widget on node: the figure's parent "Character" and the three pet anchors.
  static UIPlayerItem* BuildWidget(UINode& node);
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::anim::SkeletonFigure* SpAnim = nullptr;
  engine::RectTransform* _character = nullptr;
  std::array<engine::RectTransform*, 3> PetPos{};
  std::vector<PetBase*> Pets;
  ArtifactBase* MainArtifact = nullptr;
  TravelerBase* Traveler = nullptr;
  const TravelerData* _lastData = nullptr;
  WeaponDressing _dressing;

  // Shows that traveler (nothing changes when it is the one shown by the last call).
  void Init(const TravelerData* travelerData);
  // Shows the traveler in use (or the default figure), walking with its pets when showPet.
  void Init(bool showPet);
  void ChangeWeapon(const EquipmentData* weaponData);
  void CheckPet();
  void CheckArtifact();

 protected:
  void OnDestroyed() override;

 private:
  void ShowFigure(std::string_view assetName);
  void ReleaseFigure();
  void ReleasePets();
  void ReleaseArtifact();
};

}  // namespace Ostrel
