#pragma once
// What the SDK facade of the core reaches the data layer through: the table
// store's rows of its tables, and the grant of a purchase (the product's
// rewards through the reward popup, and the traveler the product sells).
#include <vector>

#include "core/sdk/iap_manager.h"

namespace Ostrel {

// Installed with the data layer's managers (RegisterDataManagers).
void InstallSdkHooks();

// The grant hook: marks the travelers the product sells as owned, then shows
// and grants the rewards (rows missing from the Reward table are skipped).
void GrantPurchase(MyIAPID id, const std::vector<ProductReward>& rewards);

}  // namespace Ostrel
