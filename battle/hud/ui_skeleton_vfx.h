#pragma once
// The pooled skeletal-animation effect of the battle; its template's asset
// name is its class name.
#include <string_view>

#include "core/kernel/behaviour_ex.h"

namespace Ostrel {

class UISkeletonVFX : public BehaviourEx {
 public:
  static constexpr std::string_view kAssetName = "UISkeletonVFX";
};

}  // namespace Ostrel
