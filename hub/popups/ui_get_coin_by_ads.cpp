#include "hub/popups/ui_get_coin_by_ads.h"

#include "core/localization/loc_key.h"

namespace Ostrel {

engine::GameObject* UIGetCoinByAds::BuildTemplate(engine::GameObject* parent) {
  return BuildCard<UIGetCoinByAds>(parent, LocKey("看广告获得金币"));
}

}  // namespace Ostrel
