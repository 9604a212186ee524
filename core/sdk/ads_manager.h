#pragma once
// Rewarded adverts by place: every AdsID has an "Ads" row with its placement
// name and its views per day. The manager keeps the views left today, refuses
// an advert when none are left and otherwise asks the SDK facade; the calling
// screen grants the reward when it hears success.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/sdk/sdk_rows.h"
#include "core/singleton.h"
#include "ids/core_ids.h"

namespace Ostrel {

class AdsManager : public Singleton<AdsManager, BehaviourEx> {
 public:
  using Callback = std::function<void(bool success)>;
  static constexpr std::string_view kPrevName = "AdsLimit";

  // Views left today; 0 for an identifier without a row.
  int GetAdsLimit(AdsID id) const;
  // Refills today's views of the row.
  void ResetAdsLimit(const AdsData& row);
  // One advert. The callback is called once: with false at once when no
  // view is left, otherwise when the advert has ended.
  void ShowAds(AdsID id, Callback callback);

  // The row of the identifier (first in table order), or null.
  const AdsData* GetAdsData(AdsID id) const;
  // "AdsLimit" + the identifier's name + today's day text.
  static std::string LimitKey(std::string_view id);

  std::vector<AdsData>* _adsDatas = nullptr;

 protected:
  void OnSingletonInit() override;

 private:
  std::vector<int> byValue_;  // AdsID value -> row position, -1 when none
};

}  // namespace Ostrel
