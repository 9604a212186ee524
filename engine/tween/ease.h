#pragma once
// Easing curves: map normalised time [0, 1] to progress. Every curve gives
// exactly 0 at 0 and exactly 1 at 1; Back and Elastic overshoot in between.
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

constexpr float kDefaultBackOvershoot = 1.70158f;

// overshootOrAmplitude: the overshoot of Back curves (negative: 1.70158), the
// amplitude of Elastic ones (below 1 counts as 1). period: Elastic only; 0
// picks the usual period (0.3, or 0.45 for in-out).
float Evaluate(Ease ease, float t, float overshootOrAmplitude = -1, float period = 0);

std::string_view EaseName(Ease ease);

}  // namespace engine
