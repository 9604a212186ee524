#pragma once
// Offers coins for a rewarded advert; opened when a spend of coins falls short.
#include <string_view>

#include "hub/popups/ui_shortfall_popup.h"

namespace Ostrel {

class UIGetCoinByAdsData : public UIPanelData {};

class UIGetCoinByAds : public UIShortfallPopup {
 public:
  static constexpr std::string_view Name = "UIGetCoinByAds";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
