#pragma once
// Offers coins for a rewarded advert; opened when a spend of coins falls
// short. The amount is the coin row's multiple of the current talent price
// (at most 40800), shown with its fraction and granted without it.
#include <string_view>

#include "hub/popups/ui_shortfall_popup.h"

namespace Ostrel {

class UIGetCoinByAdsData : public UIPanelData {};

class UIGetCoinByAds : public UIShortfallPopup {
 public:
  static constexpr std::string_view Name = "UIGetCoinByAds";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  double Coin = 0;

 protected:
  AdsID Ads() const override { return AdsID::激励金币奖励; }
  RewardData Reward() const override;
  std::string AmountText() const override;
  void ReckonAmount() override;
};

}  // namespace Ostrel
