/*
 * Holds the hub's panels in one constant table and hands it to the shared panel code, either as a
 * list or for registration. Most rows give a panel class, the hub's name and a UI layer; the key
 * offers give an opener function instead, because they need a data record that says which offers
 * to show.
 */
#include "hub/hub_panels.h"

#include <memory>

#include "hub/black_market/ui_black_market.h"
#include "hub/black_market/ui_black_market_tip.h"
#include "hub/carnival/ui_carnival.h"
#include "hub/carnival/ui_carnival_rule.h"
#include "hub/events/ui_events.h"
#include "hub/daily_reward/ui_daily_reward.h"
#include "hub/gift_pack/ui_gift_pack.h"
#include "hub/gradient/ui_gradient_rewards.h"
#include "hub/home/ui_home.h"
#include "hub/home/ui_home_setting.h"
#include "hub/idle_reward/ui_idle_reward.h"
#include "hub/mining/ui_mining.h"
#include "hub/mining/ui_mining_end_reward.h"
#include "hub/mining/ui_mining_rule.h"
#include "hub/popups/ui_buy_energy.h"
#include "hub/popups/ui_get_coin_by_ads.h"
#include "hub/popups/ui_get_diamond_by_ads.h"
#include "hub/tasks/ui_task.h"
#include "hub/vip_card/ui_vip_card.h"

namespace Ostrel {

namespace {

constexpr std::string_view kHub = "hub";

// The key offers, as the daily opening shows them; the cards slide in one
// after another.
UIBase* OpenGradientRewards() {
  // A fresh record is made for each opening. The layer is named in this function because the
  // panel's table row carries the opener in its place.
  auto record = std::make_shared<UIGradientRewardsData>();
  record->GradientPanelID = GradientPanelID::钥匙特惠;
  return OpenListedPanel<UIGradientRewards>(UILevel::PopUI, record);
}

// The array takes its size from its rows, so a new panel needs only its include and a row here.
constexpr PanelEntry kHubPanels[] = {
    ListedPanel<UIBuyEnergy, UILevel::PopUI>(kHub),
    ListedPanel<UIGetCoinByAds, UILevel::PopUI>(kHub),
    ListedPanel<UIGetDiamondByAds, UILevel::PopUI>(kHub),
    ListedPanel<UIBlackMarket, UILevel::PopUI>(kHub),
    ListedPanel<UIBlackMarketTip, UILevel::PopUI>(kHub),  // asks before a purchase
    ListedPanel<UIMining, UILevel::PopUI>(kHub),          // the mine, one level at a time
    ListedPanel<UIGradientRewards>(kHub, &OpenGradientRewards, 1.5f),
    ListedPanel<UITask, UILevel::PopUI>(kHub),
    ListedPanel<UICarnival, UILevel::PopUI>(kHub),
    ListedPanel<UIIdleReward, UILevel::PopUI>(kHub),
    ListedPanel<UIEvents, UILevel::PopUI>(kHub),
    ListedPanel<UIMiningEndReward, UILevel::PopUI>(kHub),  // a small chest's four rolls
    ListedPanel<UIMiningRule, UILevel::PopUI>(kHub),
    ListedPanel<UIHome, UILevel::Common>(kHub),
    ListedPanel<UIHomeSetting, UILevel::CanvasPanel>(kHub),
    ListedPanel<UIDailyReward, UILevel::PopUI>(kHub),
    ListedPanel<UIVipCard, UILevel::PopUI>(kHub),
    ListedPanel<UIGiftPack, UILevel::PopUI>(kHub),
    ListedPanel<UICarnivalRule, UILevel::PopUI>(kHub),
};

}  // namespace

// Returns the same table that RegisterHubPanels registers, so the two cannot drift apart.
PanelList HubPanels() { return kHubPanels; }

void RegisterHubPanels() { RegisterPanels(kHubPanels); }

}  // namespace Ostrel
