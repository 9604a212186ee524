#pragma once
// Where a grant that presents its own result (the random boxes) hands its
// records: the reward popup shows them and grants each one.
#include <vector>

#include "data/tables/reward_tables.h"

namespace Ostrel {

// Shows the records and grants every one of them; nothing for none.
void ShowWithGetAllReward(std::vector<RewardData> rewards);

}  // namespace Ostrel
