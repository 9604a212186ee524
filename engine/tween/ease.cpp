/*
 * Computes easing progress with one closed formula per curve. Evaluate first settles the ends and
 * the optional parameters, so the formulas see a time strictly between 0 and 1. In-out curves play
 * the in form at double speed and half height, then the out form, and meet at 0.5.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace engine {

namespace {

// Four parabolas, each shifted to its own low point. For t = 0.5 the second applies: t becomes
// -0.04545, and 7.5625 * 0.002066 + 0.75 gives about 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic with amplitude a (>= 1) and period p.
float InElastic(float t, float a, float p) {
  // Phase shift that makes the sine term equal 1 / a at the end, so the curve lands on 1. It needs
  // a >= 1, or asin has no result; for a = 1 it is p / 4.
  float s = p / (2 * kPi) * std::asin(1 / a);
  float u = t - 1;
  return -(a * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / p));
}
float OutElastic(float t, float a, float p) {
  float s = p / (2 * kPi) * std::asin(1 / a);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
  // Exact ends matter because the exponential formulas miss them: InExpo at 0 would give 2^-10,
  // about 0.001.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Taken before the next line replaces a negative overshoot; otherwise the default -1 would give
  // Elastic an amplitude of 1.70158 instead of 1.
  const float amplitude = overshoot < 1 ? 1 : overshoot;
  if (overshoot < 0) overshoot = kDefaultBackOvershoot;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return std::pow(t, 5.0f);
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InBack: {
      float s = overshoot;
      return (s + 1) * t * t * t - s * t * t;
    }
    case Ease::OutBack: {
      float s = overshoot, u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // Half height would shrink the overshoot, so it is enlarged: 1.70158 becomes about 2.595.
      float s = overshoot * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s + 1) * 2 * t - s)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((s + 1) * (t * 2 - 2) + s) + 2) / 2;
    }
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic: {
      float a = amplitude;
      if (ease == Ease::InOutElastic) {
        // Measured in the doubled time of one half, so 0.45 spans 0.225 of the whole tween.
        float p = period > 0 ? period : 0.45f;
        return t < 0.5f ? InElastic(2 * t, a, p) / 2 : (OutElastic(2 * t - 1, a, p) + 1) / 2;
      }
      float p = period > 0 ? period : 0.3f;
      return ease == Ease::InElastic ? InElastic(t, a, p) : OutElastic(t, a, p);
    }
    // The out bounce mirrored in both time and value.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached just for values outside the enum, which then behave as linear.
  return t;
}

std::string_view EaseName(Ease ease) {
  // Indexed by the enum value, so the order must match the declaration of Ease; a value past the
  // end yields "?".
  static constexpr std::string_view names[] = {
      "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
      "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
      "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
      "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};
  auto i = static_cast<size_t>(ease);
  return i < std::size(names) ? names[i] : std::string_view("?");
}

}  // namespace engine
