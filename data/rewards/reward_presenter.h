#pragma once
// Where a grant that presents its own result (the random boxes) hands its
// records: the reward popup shows them and grants each one. Until a popup
// installs itself, the records are granted at once.
#include <functional>
#include <vector>

#include "data/tables/reward_tables.h"

namespace Ostrel {

using RewardPresenter = std::function<void(std::vector<RewardData> rewards)>;

// Installs the presenter (an empty one restores the direct grant).
void SetRewardPresenter(RewardPresenter presenter);
// Shows the records and grants every one of them.
void ShowWithGetAllReward(std::vector<RewardData> rewards);

}  // namespace Ostrel
