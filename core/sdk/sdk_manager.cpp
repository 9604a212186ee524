/*
 * Adverts and analytics points pass through here on their way to the proxy in _sdk, with the
 * game's rules applied first. A rewarded advert ends in one shared completion, whichever branch
 * settles it. A point sent by id is matched to its table row, its values are paired with the row's
 * Keys, and the by-name overloads then log it and hand it on. The reward count, the rating flag
 * and the marks of points already sent live in GameDataManager, so they outlast this object.
 */
#include "core/sdk/sdk_manager.h"

#include <fmt/format.h>

#include <utility>

#include "core/config/config_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/iap_manager.h"
#include "core/sdk/sdk_rows.h"
#include "core/tips/tips_manager.h"
#include "core/util/util.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/sdk/sdk.h"

namespace Ostrel {

namespace {

// Without an IAPManager nobody counts as an owner, so adverts are still requested.
bool OwnsNoAdsCard() {
  IAPManager* iap = GameEntry::IAP();
  return iap && iap->IsNoAds();
}

// Linear search by the id's name; the first match wins. The pointer leads into the table's own
// vector, so use it at once and don't keep it across a reload.
const DataPointData* FindRow(DataPointID id) {
  const std::string_view name = IdName(id);
  for (const DataPointData& row : SdkTables::DataPointRows())
    if (row.ID == name) return &row;
  engine::log::Warningf("找不到ID为<color=red>{}</color>的DataPointData数据", name);
  return nullptr;
}

void LogValues(std::string_view eventName, const DataPointValues& values) {
  std::string line = fmt::format("上报埋点:{}", eventName);
  for (const DataPointValue& v : values) line += "\n" + v.Text();
  engine::log::Info(line);
}

}  // namespace

// The proxy is made at creation, so calls that arrive before Init already have one to go to.
void SDKManager::OnSingletonInit() {
  _sdk = std::make_unique<BRSDK>();
  Brannic::SDKBundle::LevelTotalEvent();
}

void SDKManager::Init(Callback callback) {
  if (_sdk) _sdk->Init(std::move(callback));
}

void SDKManager::ShowRewardAds(std::string_view adsType, Callback callback) {
  engine::log::Infof("请求播放激励广告<color=yellow>{}</color>", adsType);
  // The caller hears first; the count and AddAdsTimes follow.
  engine::Weak<SDKManager> self(this);
  // The weak handle lets an advert finish after this manager is gone: the caller still gets its
  // answer, and only the counting or the toast is dropped.
  Callback completion = [self, callback = std::move(callback)](bool success) {
    if (callback) callback(success);
    if (SDKManager* me = self.Get()) me->OnRewardAdsDone(success);
  };
  // This check comes before the network check, so card owners get the reward offline too. It goes
  // through the same completion and therefore counts like a watched advert.
  if (OwnsNoAdsCard()) {
    engine::log::Info("购买了去广告,直接发放激励广告奖励");
    completion(true);
    return;
  }
  if (!Util::IsNetworkReachability()) {
    engine::log::Info("没网络,无法播放激励广告");
    completion(false);
    return;
  }
  if (!_sdk) {
    completion(false);
    return;
  }
  _sdk->ShowRewardAds(std::string(adsType), std::move(completion));
}

void SDKManager::OnRewardAdsDone(bool success) {
  if (!success) {
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(kAdsNotLoaded));
    return;
  }
  // The new count is stored before the event goes out, so a listener that reads
  // TotalRewardAdsCount sees this advert included.
  SetTotalRewardAdsCount(TotalRewardAdsCount() + 1);
  EventManager::Send(EventID::AddAdsTimes);
}

void SDKManager::ShowFullAds() {
  engine::log::Info("请求播放插页广告");
  if (OwnsNoAdsCard()) {
    engine::log::Info("购买了去广告,跳过插页广告");
    return;
  }
  if (_sdk) _sdk->ShowFullAds();
}

bool SDKManager::SendEvent(DataPointID id, const DataPointValues& values) {
  const DataPointData* row = FindRow(id);
  if (!row) return false;
  // Values passed for a row without keys are ignored.
  if (row->Keys.empty()) {
    // Points without parameters go out under the identifier's own name.
    SendEvent(IdName(id));
    return true;
  }
  // The loop below indexes Keys by the position of each value, so the two sizes must agree. With
  // two keys and one value nothing is sent, and a Des of "a#b" is logged as "a,b".
  if (row->Keys.size() != values.size()) {
    std::string des = row->Des;
    for (char& c : des)
      if (c == '#') c = ',';
    engine::log::Error(fmt::format("{0}上报失败!需要参数{1}", IdName(id), des));
    return false;
  }
  DataPointParams params;
  params.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) params.emplace_back(row->Keys[i], values[i]);
  // The row decides here: a point marked IsOnce is limited to one sending per combination even
  // when the caller used the plain SendEvent.
  if (row->IsOnce == 1) SendOnceEvent(row->Name, params);
  else SendEvent(row->Name, params);
  return true;
}

// The save key is the id's name followed by each value and an underscore: a point P with the
// values 3 and 5 is remembered as "P3_5_". Changing this format would make points already sent go
// out again.
void SDKManager::SendOnceEvent(DataPointID id, const DataPointValues& values) {
  std::string key(IdName(id));
  for (const DataPointValue& v : values) key += v.Text() + "_";
  GameDataManager* store = GameEntry::GameData();
  if (store && store->HasKey(key)) return;
  // A point that did not go out (no row, wrong values) is not marked as sent.
  if (SendEvent(id, values) && store) store->SetBool(key, true);
}

void SDKManager::SendEvent(std::string_view eventName, const DataPointParams& params) {
  std::string line = fmt::format("上报埋点:{}", eventName);
  for (const auto& [key, value] : params) line += "\n" + key + "****" + value.Text();
  engine::log::Info(line);
  if (_sdk) _sdk->SendEvent(eventName, params);
}

void SDKManager::SendOnceEvent(std::string_view eventName, const DataPointParams& params) {
  // Built differently from the key of the id overload, from parameter names as well as values:
  // event E with level 3 gives "Elevel:3".
  std::string key(eventName);
  for (const auto& [name, value] : params) key += name + ":" + value.Text();
  GameDataManager* store = GameEntry::GameData();
  if (store && store->HasKey(key)) return;
  SendEvent(eventName, params);
  if (store) store->SetBool(key, true);
}

void SDKManager::SendEvent(std::string_view eventName) {
  LogValues(eventName, {});
  if (_sdk) _sdk->SendEvent(eventName);
}

void SDKManager::SendEvent(std::string_view eventName, const DataPointValues& values) {
  LogValues(eventName, values);
  if (_sdk) _sdk->SendEvent(eventName, values);
}

std::string SDKManager::StorePageUrl() {
  // A default GameConfig supplies the address while no configuration is loaded; the loaded row
  // replaces it.
  std::string page = GameConfig{}.StoreDetailsUrl;
  if (ConfigManager* config = GameEntry::Config())
    if (const GameConfig* game = config->GetConfig<GameConfig>()) page = game->StoreDetailsUrl;
  return page + "?id=" + engine::device::kApplicationId;
}

void SDKManager::Go2Store() {
  const std::string url = StorePageUrl();
  if (!engine::device::OpenURL(url)) engine::log::Warningf("无法打开商店页面:{}", url);
  if (GameDataManager* store = GameEntry::GameData()) store->SetBool(kHasRate, true);
}

void SDKManager::ClearUserData() {
  if (_sdk) _sdk->ClearUserData();
}

int SDKManager::TotalRewardAdsCount() const {
  GameDataManager* store = GameEntry::GameData();
  return store ? store->GetInt(kTotalRewardAdsCount, 0) : 0;
}

void SDKManager::SetTotalRewardAdsCount(int value) {
  if (GameDataManager* store = GameEntry::GameData()) store->SetInt(kTotalRewardAdsCount, value);
}

}  // namespace Ostrel
