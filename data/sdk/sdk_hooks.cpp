/*
 * Connects the SDK layer to the game's data: it installs lookups for the data point, ad and
 * product rows, and registers the function that pays out a purchase. The lookups return null while
 * there is no data manager. A purchase first counts towards a carnival task and marks travelers as
 * owned, then hands its rewards to the popup, and last opens an announcement for each newly owned
 * traveler.
 */
#include "data/sdk/sdk_hooks.h"

#include <memory>
#include <utility>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "core/sdk/sdk_rows.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/popups/ui_new_traveler.h"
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
  // Without a data manager the purchase leaves no trace here, not even the carnival task.
  if (!data) return;
  if (CarnivalManager* carnival = GameEntry::Carnival()) carnival->CompleteTask(CarnivalTaskID::充值, 1);
  std::vector<TravelerData*> newHeroes;
  if (id == TravelerData::kStoreProduct)
    for (TravelerData& traveler : data->GetAllTravelerData())
      if (traveler.UnlockType == TravelerData::kUnlockByPurchase) {
        // Owned through the product already (a restore): no announcement.
        if (!GameEntry::GameData()->GetBool("TravelerHasGet" + traveler.ID, false)) newHeroes.push_back(&traveler);
        // Must follow the ownership check above; once ownership is recorded, a first purchase can
        // no longer be told from a restore.
        traveler.SetHasGet(true);
      }
  std::vector<RewardData> list;
  list.reserve(rewards.size());
  for (const ProductReward& r : rewards) {
    std::shared_ptr<RewardData> row = data->GetRewardData(r.RewardID);
    if (!row) continue;
    // The record is changed and then moved from, so this relies on GetRewardData handing out an
    // object that nobody else reads.
    row->Reward = r.Count;
    list.push_back(std::move(*row));
  }
  if (!list.empty()) ShowWithGetAllReward(std::move(list));
  // The new hero is announced above its pieces.
  if (UIManager* ui = GameEntry::UI())
    for (TravelerData* hero : newHeroes) {
      auto record = std::make_shared<UINewTravelerData>();
      record->TravelerData = hero;
      ui->OpenUI<UINewTraveler>(UILevel::PopUI, record);
    }
}

}  // namespace Ostrel
