#pragma once
// Offers diamonds for a rewarded advert; opened when a spend of diamonds
// falls short.
#include <string_view>

#include "hub/popups/ui_shortfall_popup.h"

namespace Ostrel {

class UIGetDiamondByAdsData : public UIPanelData {};

class UIGetDiamondByAds : public UIShortfallPopup {
 public:
  static constexpr std::string_view Name = "UIGetDiamondByAds";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  int Diamond = 250;

 protected:
  AdsID Ads() const override { return AdsID::激励钻石奖励; }
  RewardData Reward() const override;
  std::string AmountText() const override { return std::to_string(Diamond); }
};

}  // namespace Ostrel
