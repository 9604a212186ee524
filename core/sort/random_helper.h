#pragma once
// The weighted pick behind every draw of the game, and an in-place shuffle.
// Both draw from the engine's shared random source, so a seed fixes them.
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace Ostrel {

class RandomHelper {
 public:
  // Draws r in [0, sum] (both ends) and returns the first entry whose range
  // [a, a + weight) holds it; when none does (r at the top end, all weights
  // zero) the last index. std::invalid_argument on an empty list.
  static int ProbabilisticPicking(std::span<const float> probabilities);
  static int ProbabilisticPicking(const std::vector<float>& probabilities) {
    return ProbabilisticPicking(std::span<const float>(probabilities));
  }
  // The walk of the pick for a given draw (tests and callers that roll themselves).
  static int PickAt(std::span<const float> probabilities, float r);

  // Forward Fisher-Yates.
  template <class T>
  static void Shuffle(std::span<T> values) {
    const std::size_t n = values.size();
    if (n < 2) return;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const auto j = static_cast<std::size_t>(engine::Random::Range(static_cast<int>(i), static_cast<int>(n)));
      if (j != i) std::swap(values[i], values[j]);
    }
  }
  template <class T>
  static void Shuffle(std::vector<T>& values) {
    Shuffle(std::span<T>(values));
  }
};

}  // namespace Ostrel
