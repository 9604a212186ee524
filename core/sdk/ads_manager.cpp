/*
 * Limits rewarded adverts to a number of views per day and place, and passes permitted ones to the
 * SDK. OnSingletonInit indexes the table by AdsID, which each lookup relies on. ShowAds checks the
 * views left, and its completion handler stores the new count before telling the caller.
 */
#include "core/sdk/ads_manager.h"

#include <algorithm>
#include <utility>

#include "core/kernel/day_text.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"

namespace Ostrel {

void AdsManager::OnSingletonInit() {
  _adsDatas = &SdkTables::AdsRows();
  byValue_.assign(static_cast<std::size_t>(IdCount<AdsID>() + 1), -1);
  for (std::size_t i = 0; i < _adsDatas->size(); ++i) {
    const auto id = ParseId<AdsID>((*_adsDatas)[i].ID);
    if (!id) continue;
    int& slot = byValue_[static_cast<std::size_t>(*id)];
    // When several rows carry the same identifier, the first one keeps the slot.
    if (slot < 0) slot = static_cast<int>(i);
  }
}

const AdsData* AdsManager::GetAdsData(AdsID id) const {
  const auto v = static_cast<std::size_t>(id);
  if (!_adsDatas || v >= byValue_.size() || byValue_[v] < 0) return nullptr;
  return &(*_adsDatas)[static_cast<std::size_t>(byValue_[v])];
}

std::string AdsManager::LimitKey(std::string_view id) {
  std::string key(kPrevName);
  key += id;
  key += TodayText();
  // The day in the key does the daily refill: a new day has no stored value, so reads fall back to
  // the row's full Limit.
  return key;
}

int AdsManager::GetAdsLimit(AdsID id) const {
  const AdsData* row = GetAdsData(id);
  return row ? GameEntry::GameData()->GetInt(LimitKey(row->ID), row->Limit) : 0;
}

void AdsManager::ResetAdsLimit(const AdsData& row) { GameEntry::GameData()->SetInt(LimitKey(row.ID), row.Limit); }

void AdsManager::ShowAds(AdsID id, Callback callback) {
  if (GetAdsLimit(id) <= 0) {
    if (callback) callback(false);
    return;
  }
  const AdsData* row = GetAdsData(id);
  SDKManager* sdk = GameEntry::SDK();
  if (!row || !sdk) {
    if (callback) callback(false);
    return;
  }
  // Rows are the table store's and stay put for the whole run.
  sdk->ShowRewardAds(row->Name, [row, callback = std::move(callback)](bool success) {
    if (success) {
      // Counted against the day the advert ends on: one that started before
      // midnight uses up one of the new day's views, not yesterday's count.
      const std::string key = LimitKey(row->ID);
      int left = GameEntry::GameData()->GetInt(key, row->Limit);
      // Battle adverts leave the count as it is. For others a Limit of 3 goes to 2, and never
      // below 0.
      if (row->IsBattleAds == 0) left = std::max(left - 1, 0);
      GameEntry::GameData()->SetInt(key, left);
    }
    if (callback) callback(success);
  });
}

}  // namespace Ostrel
