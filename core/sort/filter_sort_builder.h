#pragma once
// Folds an ordered chain of comparisons into one: the first comparison that
// tells two items apart decides, later ones only break ties.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Ostrel {

template <class T>
class FilterSortBuilder {
 public:
  // Negative: first before second; zero: equal; positive: first after second.
  using Comparison = std::function<int(const T& first, const T& second)>;

  // Every step doubles the running value, so the chain must stay short enough
  // for the result to fit a signed 32-bit integer.
  static constexpr std::size_t kMaxComparisons = 30;

  FilterSortBuilder() = default;

  FilterSortBuilder& Append(Comparison comparison) {
    comparisons_.push_back(std::move(comparison));
    return *this;
  }

  // index 0 is the highest priority; index may equal Count() (append).
  FilterSortBuilder& Insert(int index, Comparison comparison) {
    if (index < 0 || static_cast<std::size_t>(index) > comparisons_.size()) {
      throw std::out_of_range("FilterSortBuilder::Insert index " + std::to_string(index) + " outside 0.." +
                              std::to_string(comparisons_.size()));
    }
    comparisons_.insert(comparisons_.begin() + index, std::move(comparison));
    return *this;
  }

  FilterSortBuilder& RemoveAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= comparisons_.size()) {
      throw std::out_of_range("FilterSortBuilder::RemoveAt index " + std::to_string(index) + " outside 0.." +
                              std::to_string(static_cast<long long>(comparisons_.size()) - 1));
    }
    comparisons_.erase(comparisons_.begin() + index);
    return *this;
  }

  std::size_t Count() const { return comparisons_.size(); }

  // Sign orders the two items. Every comparison runs (no early exit).
  int Build(const T& first, const T& second) const {
    if (comparisons_.size() > kMaxComparisons) throw std::out_of_range("超出int32最大长度");
    int v = 0;
    for (const auto& compare : comparisons_) {
      const int r = compare(first, second);
      const int s = (r > 0) - (r < 0);
      v = (v + s) * 2;
    }
    return v;
  }

  // A strict "first goes before second" for std::sort and friends.
  auto Less() const {
    return [this](const T& a, const T& b) { return Build(a, b) < 0; };
  }

 private:
  std::vector<Comparison> comparisons_;
};

}  // namespace Ostrel
