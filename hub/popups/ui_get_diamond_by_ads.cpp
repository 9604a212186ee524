/*
 * Supplies the diamond offer's title, icon and reward to the shared shortfall card; its amount is
 * a field and needs no reckoning.
 */
#include "hub/popups/ui_get_diamond_by_ads.h"

#include "core/localization/loc_key.h"
#include "data/tables/reward_tables.h"

namespace Ostrel {

engine::GameObject* UIGetDiamondByAds::BuildTemplate(engine::GameObject* parent) {
  return BuildCard<UIGetDiamondByAds>(parent, LocKey("看广告获得钻石"), "Icon_reward_34");
}

RewardData UIGetDiamondByAds::Reward() const { return RewardData(RewardID::钻石, Diamond); }

}  // namespace Ostrel
