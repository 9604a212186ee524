#pragma once
// The game's one door to the publisher's advert and analytics services. On
// top of the proxy it keeps the game's own rules: owners of the no-ads card
// get every rewarded advert at once, there is none without a network, every
// granted one is counted, and analytics points are checked against their
// DataPoint rows before they go out (some only once per value combination).
// Purchases go through IAPManager, daily advert limits through AdsManager.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/sdk/data_point_value.h"
#include "core/sdk/sdk_proxy.h"
#include "core/singleton.h"
#include "ids/core_ids.h"

namespace Ostrel {

class SDKManager : public Singleton<SDKManager> {
 public:
  using Callback = std::function<void(bool)>;
  static constexpr std::string_view kTotalRewardAdsCount = "TotalRewardAdsCount";
  static constexpr std::string_view kHasRate = "HasRate";
  // The failure toast of a rewarded advert (localized when shown).
  static constexpr std::string_view kAdsNotLoaded = "广告未加载";

  // Starts the proxy; the registry calls it once, without a callback.
  void Init(Callback callback = {});

  // A rewarded advert for the placement: the callback hears whether it is
  // granted, before the advert is counted and AddAdsTimes goes out.
  void ShowRewardAds(std::string_view adsType, Callback callback);
  // An interstitial, skipped for owners of the no-ads card.
  void ShowFullAds();

  // An analytics point with the values its row's keys name, in order.
  // Returns whether it went out.
  bool SendEvent(DataPointID id, const DataPointValues& values = {});
  // The same, once per installation for each combination of values.
  void SendOnceEvent(DataPointID id, const DataPointValues& values = {});
  // By event name: with parameters, once per combination of them, with
  // nothing, or with a list of values.
  void SendEvent(std::string_view eventName, const DataPointParams& params);
  void SendOnceEvent(std::string_view eventName, const DataPointParams& params);
  void SendEvent(std::string_view eventName);
  void SendEvent(std::string_view eventName, const DataPointValues& values);

  // Opens the store page of this app and remembers it, so that the rating
  // prompt does not ask again.
  void Go2Store();
  // The store page's address: the configured details page with this app's id.
  static std::string StorePageUrl();
  // Wipes the save and quits (developer panel).
  void ClearUserData();

  int TotalRewardAdsCount() const;
  void SetTotalRewardAdsCount(int value);

  ISDKProxy* proxy() const { return _sdk.get(); }
  // Tests: a proxy of their own in place of the stand-in's.
  void SetProxy(std::unique_ptr<ISDKProxy> proxy) { _sdk = std::move(proxy); }

 protected:
  void OnSingletonInit() override;

 private:
  // What runs after the caller's callback: the toast, or the count and the event.
  void OnRewardAdsDone(bool success);
  std::unique_ptr<ISDKProxy> _sdk;
};

}  // namespace Ostrel
