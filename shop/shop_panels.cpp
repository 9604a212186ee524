#include "shop/shop_panels.h"

#include <memory>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "shop/chests/ui_shop.h"
#include "shop/chests/ui_shop_ad.h"
#include "shop/chests/ui_shop_choose.h"
#include "shop/chests/ui_shop_rate.h"
#include "shop/chests/ui_shop_rule.h"
#include "shop/chests/ui_shop_draw.h"
#include "shop/chests/ui_shop_single_draw.h"
#include "shop/gacha/ui_gacha_bundle.h"
#include "shop/gacha/ui_gacha_event.h"
#include "shop/gacha/ui_gacha_exchange.h"
#include "shop/gacha/ui_gacha_rate.h"
#include "shop/gacha/ui_gacha_rule.h"
#include "shop/gacha/ui_gacha.h"
#include "shop/treasure/ui_chests_bonus_preview.h"
#include "shop/treasure/ui_chests_draw.h"
#include "shop/treasure/ui_treasure_chests.h"

namespace Ostrel {

namespace {

constexpr std::string_view kShop = "shop";

UIBase* OpenSampleDraw() {
  auto record = std::make_shared<UIShopDrawData>();
  record->DrawType = ShopManager::Rare;
  record->DrawCount = 10;
  return OpenListedPanel<UIShopDraw>(UILevel::PopUI, record);
}

// Ten bronze chests given and opened, skipping the chest's animation.
UIBase* OpenChestsDrawSample() {
  if (DataManager* data = GameEntry::Data()) data->AddBronzeBox(10);
  if (TreasureChestsManager* chests = GameEntry::TreasureChests()) chests->SetSkipAnimation(true);
  auto record = std::make_shared<UIChestsDrawData>();
  record->DrawCount = 10;
  return OpenListedPanel<UIChestsDraw>(UILevel::PopUI, std::move(record));
}

constexpr PanelEntry kShopPanels[] = {
    ListedPanel<UIShop, UILevel::Common>(kShop),
    ListedPanel<UITreasureChests, UILevel::Common>(kShop),
    // At rest: the chest open and the result landed.
    ListedPanel<UIShopSingleDraw, UILevel::PopUI>(kShop, 1.8f),
    ListedPanel<UIShopChoose, UILevel::PopUI>(kShop),
    ListedPanel<UIShopAd, UILevel::PopUI>(kShop),
    ListedPanel<UIShopRate, UILevel::PopUI>(kShop),
    ListedPanel<UIShopRule, UILevel::PopUI>(kShop),
    // The ring and the milestones pop in for two and a half seconds.
    ListedPanel<UIGacha, UILevel::PopUI>(kShop, 2.6f),
    ListedPanel<UIGachaBundle, UILevel::PopUI>(kShop),
    // Ten task rows pop in one after another.
    ListedPanel<UIGachaEvent, UILevel::PopUI>(kShop, 1.5f),
    ListedPanel<UIGachaRule, UILevel::PopUI>(kShop),
    ListedPanel<UIGachaRate, UILevel::PopUI>(kShop),
    ListedPanel<UIGachaExchange, UILevel::PopUI>(kShop),
    ListedPanel<UIChestsDraw>(kShop, &OpenChestsDrawSample, 3.0f),
    ListedPanel<UIChestsBonusPreview, UILevel::PopUI>(kShop),
    // Ten draws, at rest after their pop-in; last, as its draws count
    // toward the tasks the panels above show.
    ListedPanel<UIShopDraw>(kShop, &OpenSampleDraw, 3.2f),
};

}  // namespace

PanelList ShopPanels() { return kShopPanels; }

void RegisterShopPanels() { RegisterPanels(kShopPanels); }

}  // namespace Ostrel
