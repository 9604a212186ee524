#pragma once
// The figure of a hero class, pooled by its traveler row's asset name and
// placed under the hero's "Character" child. Its skeletal graphic is the
// hero's figure; its second child carries the weapon effect.
#include <string_view>

#include "core/pool/pool_obj.h"
#include "engine/anim/skeleton_figure.h"

namespace Ostrel {

class TravelerBase : public PoolObj {
 public:
  // The figure the hero wears when the player has no traveler.
  static constexpr std::string_view kDefaultAssetName = "Traveler_Vossberin";
  static constexpr float kScale = 0.5f;

  engine::anim::SkeletonFigure* Skeleton = nullptr;
  engine::anim::SkeletonFigure* VfxWeapon = nullptr;

  // Second child of its parent, at its origin, at the figure's normal scale;
  // takes its graphics when they were not set.
  void Init();
};

}  // namespace Ostrel
