#pragma once
// What the merchant panels share: their easing and speed curves (authored in
// Templates/MerchantCurves.json) and the run screen's hero as the default
// receiver.
#include <string_view>

#include "engine/tween/animation_curve.h"

namespace Ostrel {

class CharacterBase;

namespace Merchant {

inline constexpr std::string_view kCurvesPath = "Templates/MerchantCurves.json";

// The named curve of the curves file. A missing file or name is reported
// once and a straight line from (0, 0) to (1, 1) stands in.
const engine::AnimationCurve& Curve(std::string_view name);

// The hero of the open run screen, or null.
::Ostrel::CharacterBase* SceneHero();

}  // namespace Merchant
}  // namespace Ostrel
