#pragma once
// Offers diamonds for a rewarded advert; opened when a spend of diamonds falls short.
#include <string_view>

#include "hub/popups/ui_shortfall_popup.h"

namespace Ostrel {

class UIGetDiamondByAdsData : public UIPanelData {};

class UIGetDiamondByAds : public UIShortfallPopup {
 public:
  static constexpr std::string_view Name = "UIGetDiamondByAds";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
