#include "hub/hub_panels.h"

#include "hub/black_market/ui_black_market.h"
#include "hub/popups/ui_buy_energy.h"
#include "hub/popups/ui_get_coin_by_ads.h"
#include "hub/popups/ui_get_diamond_by_ads.h"

namespace Ostrel {

namespace {

constexpr std::string_view kHub = "hub";

constexpr PanelEntry kHubPanels[] = {
    ListedPanel<UIBuyEnergy, UILevel::PopUI>(kHub),
    ListedPanel<UIGetCoinByAds, UILevel::PopUI>(kHub),
    ListedPanel<UIGetDiamondByAds, UILevel::PopUI>(kHub),
    ListedPanel<UIBlackMarket, UILevel::PopUI>(kHub),
};

}  // namespace

PanelList HubPanels() { return kHubPanels; }

}  // namespace Ostrel
