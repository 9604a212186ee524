#pragma once
// Offers coins for a rewarded advert; opened when a spend of coins falls short.
#include <string_view>

#include "hub/popups/ui_buy_energy.h"

namespace Ostrel {

class UIGetCoinByAdsData : public UIPanelData {};

class UIGetCoinByAds : public UIShortfallPopup {
 public:
  static constexpr std::string_view Name = "UIGetCoinByAds";
  static void RegisterTemplate();
};

}  // namespace Ostrel
