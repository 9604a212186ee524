#include "data/sdk/sdk_hooks.h"

#include <utility>

#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_rows.h"
#include "data/data_manager.h"
#include "data/rewards/reward_presenter.h"

namespace Ostrel {

void InstallSdkHooks() {
  SdkTables tables;
  // Read through the slot each time: the store is made anew with every registry.
  tables.DataPoints = [] {
    DataManager* data = GameEntry::Data();
    return data ? &data->GetAllDataPointData() : nullptr;
  };
  tables.Ads = [] {
    DataManager* data = GameEntry::Data();
    return data ? &data->GetAllAdsData() : nullptr;
  };
  tables.Products = [] {
    DataManager* data = GameEntry::Data();
    return data ? &data->GetAllMyIAPData() : nullptr;
  };
  SdkTables::Install(std::move(tables));
  IAPManager::SetGrantHook(&GrantPurchase);
}

void GrantPurchase(MyIAPID id, const std::vector<ProductReward>& rewards) {
  DataManager* data = GameEntry::Data();
  if (!data) return;
  if (id == TravelerData::kStoreProduct)
    for (const TravelerData& traveler : data->GetAllTravelerData())
      if (traveler.UnlockType == TravelerData::kUnlockByPurchase) traveler.SetHasGet(true);
  std::vector<RewardData> list;
  list.reserve(rewards.size());
  for (const ProductReward& r : rewards) {
    std::shared_ptr<RewardData> row = data->GetRewardData(r.RewardID);
    if (!row) continue;
    row->Reward = r.Count;
    list.push_back(std::move(*row));
  }
  if (!list.empty()) ShowWithGetAllReward(std::move(list));
}

}  // namespace Ostrel
