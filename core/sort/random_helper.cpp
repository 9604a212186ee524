/*
 * Weighted picking by walking the running sum of the weights until the draw falls inside an
 * entry's range.
 */
#include "core/sort/random_helper.h"

#include <stdexcept>

namespace Ostrel {

int RandomHelper::PickAt(std::span<const float> probabilities, float r) {
  if (probabilities.empty()) throw std::invalid_argument("probabilities是空数组");
  float a = 0;
  for (std::size_t i = 0; i < probabilities.size(); ++i) {
    const float w = probabilities[i];
    // With weights 1 and 3, a draw of 0.5 gives index 0, while 1 and 2 give index 1. A zero weight
    // has an empty range and can't match here.
    if (r >= a && r < a + w) return static_cast<int>(i);
    a += w;
  }
  return static_cast<int>(probabilities.size()) - 1;
}

int RandomHelper::ProbabilisticPicking(std::span<const float> probabilities) {
  if (probabilities.empty()) throw std::invalid_argument("probabilities是空数组");
  float sum = 0;
  for (float w : probabilities) sum += w;
  return PickAt(probabilities, engine::Random::Range(0.0f, sum));
}

}  // namespace Ostrel
