#include "hub/popups/ui_get_coin_by_ads.h"

#include "core/localization/loc_key.h"

namespace Ostrel {

void UIGetCoinByAds::RegisterTemplate() {
  RegisterCard(Name, LocKey("看广告获得金币"),
               [](engine::GameObject* go) -> UIShortfallPopup* { return go->GetOrAddComponent<UIGetCoinByAds>(); });
}

}  // namespace Ostrel
