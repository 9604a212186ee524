#pragma once
// The pooled skeletal-animation effect of the battle. A fighter takes one
// from the pool, plays a named effect at a bone's world position, and a
// one-shot effect gives itself back to the pool when its animation completes
// (a looping one, such as a lasting status, is given back by its owner); the
// behaviour is SkeletonEffect's, which the fight drives. Its template carries
// its class name and the effects' figure data; the battle registers it at
// boot, so the launch preload makes these too.
#include <string_view>

#include "battle/sim/skeleton_effect.h"

namespace Ostrel {

class UISkeletonVFX : public SkeletonEffect {
 public:
  static constexpr std::string_view Name = "UISkeletonVFX";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
