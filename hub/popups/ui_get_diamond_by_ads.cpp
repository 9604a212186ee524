#include "hub/popups/ui_get_diamond_by_ads.h"

#include "core/localization/loc_key.h"

namespace Ostrel {

engine::GameObject* UIGetDiamondByAds::BuildTemplate(engine::GameObject* parent) {
  return BuildCard<UIGetDiamondByAds>(parent, LocKey("看广告获得钻石"));
}

}  // namespace Ostrel
