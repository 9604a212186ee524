#pragma once
// Whole counts from stored doubles, saturating instead of overflowing.
#include <cmath>
#include <limits>

namespace Ostrel {

inline int ToWholeCount(double value) {
  if (!std::isfinite(value)) return value > 0 ? std::numeric_limits<int>::max() : 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace Ostrel
