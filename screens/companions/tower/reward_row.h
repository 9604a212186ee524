#pragma once
// A row of pooled reward cells under one parent (a horizontal layout): the
// rewards of a floor or a dungeon level, refilled on each show and given
// back to the pool when the screen closes.
#include <string>
#include <vector>

#include "data/tables/reward_tables.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

class UIRewardItem;

// Copies of the reward rows at those amounts, in order; an unknown id is left out.
std::vector<RewardData> RewardsOf(const std::vector<std::string>& ids, const std::vector<int>& counts,
                                  std::size_t limit = static_cast<std::size_t>(-1));

class RewardRow {
 public:
  engine::RectTransform* parent = nullptr;
  float cellScale = 0.9f;

  void Show(const std::vector<RewardData>& rewards);
  void Clear();
  const std::vector<UIRewardItem*>& cells() const { return cells_; }

 private:
  std::vector<UIRewardItem*> cells_;
};

}  // namespace Ostrel
