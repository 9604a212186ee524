#pragma once
// The product the travel pass is bought as.
#include "ids/core_ids.h"

namespace Ostrel {

inline constexpr MyIAPID kPassProduct = MyIAPID::冒险者通行证;

}  // namespace Ostrel
