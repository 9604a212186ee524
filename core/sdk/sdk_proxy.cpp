/*
 * BRSDK turns the proxy calls into calls on the publisher's static bundle and its advert manager.
 * Adverts are shown only when reported ready, and a rewarded one that isn't ready is answered at
 * once with false. The two list forms of SendEvent differ in shape: parameters are split into
 * separate events, while plain values travel together in one.
 */
#include "core/sdk/sdk_proxy.h"

#include <utility>
#include <vector>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/sdk/sdk.h"

namespace Ostrel {

void BRSDK::Init(Callback callback) {
  engine::log::Info("初始化BRSDK");
  if (callback) callback(true);
  Brannic::SDKBundle::LevelTotalEvent();
}

void BRSDK::ClearUserData() {
  // The save is emptied before the quit is requested; the quit follows even when there is no
  // store.
  if (GameDataManager* store = GameEntry::GameData()) store->DeleteAll();
  engine::device::Quit();
}

void BRSDK::ShowRewardAds(const std::string& adsType, Callback callback) {
  auto& ads = Brannic::AdManager::Instance();
  if (!ads.IsRewardADReady()) {
    engine::log::Info("激励广告未准备好");
    if (callback) callback(false);
    return;
  }
  // The stand-in calls exactly one of the two, once.
  ads.ShowRewardAD(
      adsType,
      [callback] {
        if (callback) callback(true);
      },
      [callback] {
        if (callback) callback(false);
      });
}

void BRSDK::ShowFullAds() {
  auto& ads = Brannic::AdManager::Instance();
  if (ads.IsInterstitialADReady()) ads.ShowInterstitialAD();
  else engine::log::Info("插页广告未准备好");
}

void BRSDK::SendEvent(std::string_view eventName) { Brannic::SDKBundle::TrackCustomEvent(eventName); }

void BRSDK::SendEvent(std::string_view eventName, const DataPointParams& params) {
  // Two parameters make two events with the same name, and an empty list sends nothing.
  for (const auto& [key, value] : params) Brannic::SDKBundle::TrackCustomEvent(eventName, {key, value.json()});
}

void BRSDK::SendEvent(std::string_view eventName, const DataPointValues& values) {
  std::vector<nlohmann::json> array;
  array.reserve(values.size());
  for (const DataPointValue& v : values) array.push_back(v.json());
  Brannic::SDKBundle::TrackCustomEvent(eventName, array);
}

}  // namespace Ostrel
