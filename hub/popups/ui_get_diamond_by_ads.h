#pragma once
// Offers diamonds for a rewarded advert; opened when a spend of diamonds falls short.
#include <string_view>

#include "hub/popups/ui_buy_energy.h"

namespace Ostrel {

class UIGetDiamondByAdsData : public UIPanelData {};

class UIGetDiamondByAds : public UIShortfallPopup {
 public:
  static constexpr std::string_view Name = "UIGetDiamondByAds";
  static void RegisterTemplate();
};

}  // namespace Ostrel
