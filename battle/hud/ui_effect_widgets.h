#pragma once
// The pooled skeletal effects of pets and of monsters' hits. Both play once
// and give themselves back when their animation completes; the monster's
// plays an animation of the monster's own skeleton data.
#include <string_view>
#include <utility>

#include "battle/sim/skeleton_effect.h"

namespace Ostrel {

class UIPetSkeletonVFX : public SkeletonEffect {
 public:
  static constexpr std::string_view Name = "UIPetSkeletonVFX";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::anim::TrackEntryPtr Play(engine::Vec3 pos, std::string_view vfxName, RecycleAction onRecycle = {}) {
    return SkeletonEffect::Play(pos, vfxName, false, std::move(onRecycle));
  }
};

class UIMonsterVFX : public SkeletonEffect {
 public:
  static constexpr std::string_view Name = "UIMonsterVFX";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  using SkeletonEffect::Play;

 protected:
  bool LogsPlay() const override { return false; }
};

// The template of a skeletal effect widget: root with T, and an inactive
// child "Skeleton" showing the effects of skeleton data `skeleton`.
engine::GameObject* BuildEffectTemplate(engine::GameObject* parent, std::string_view name, std::string_view skeleton,
                                        SkeletonEffect* (*add)(engine::GameObject*));

}  // namespace Ostrel
