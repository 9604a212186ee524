#include "shop/chests/chest_cards.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/shop_manager.h"
#include "engine/core/clock.h"

namespace Ostrel::UI::UIShop {

namespace {

using Color = ColorHelper::EColorType;

std::string Clock(engine::TimeSpan left) {
  if (left < engine::TimeSpan()) left = engine::TimeSpan();
  const auto hours = static_cast<int>(left.Micros() / engine::TimeSpan::kMicrosPerHour);
  return fmt::format("{0:02}:{1:02}:{2:02}", hours, left.Minutes(), left.Seconds());
}

}  // namespace

int BuyButton::KeyCount() const {
  const DataManager& data = *GameEntry::Data();
  switch (iconType) {
    case EIconType::Normal: return static_cast<int>(data.N_BoxKey());
    case EIconType::Scarce: return static_cast<int>(data.S_BoxKey());
    case EIconType::Senior: return static_cast<int>(data.SR_BoxKey());
  }
  return 0;
}

bool BuyButton::CanBuy() const {
  return KeyCount() >= DrawCount() || (price >= 0 && GameEntry::Data()->Diamond() >= price);
}

bool BuyButton::Pay() const {
  DataManager& data = *GameEntry::Data();
  if (KeyCount() >= DrawCount()) {
    switch (iconType) {
      case EIconType::Normal: return data.UseN_BoxKey(DrawCount());
      case EIconType::Scarce: return data.UseS_BoxKey(DrawCount());
      case EIconType::Senior: return data.UseSR_BoxKey(DrawCount());
    }
  }
  // A short purse opens the diamonds-by-advert pop-up.
  return price > 0 && data.UseDiamond(price);
}

void BuyButton::DoRefreshDataUI() {
  if (!NeedCountText) return;
  const int keys = KeyCount();
  const int need = DrawCount();
  if (price > 0 && keys < need) {
    NeedCountText->set_text(fmt::format("{0} {1}", UtilExtension::AsLocalization("钻石"), price));
    return;
  }
  const std::string owned = ColorHelper::ToColorText(UtilExtension::int2String(keys),
                                                     keys < need ? Color::DangerousText : Color::GainsText);
  NeedCountText->set_text(fmt::format("{0}/{1}", owned, need));
}

void ChestRow::Refresh() {
  ShopManager* shop = GameEntry::Shop();
  if (!shop) return;
  if (NeedText) {
    std::string text;
    auto line = [&text](int count, std::string_view key) {
      text += ColorHelper::ToColorText(count, Color::ItemLegendary) + " " + UtilExtension::AsLocalization(key) + "\n";
    };
    switch (PoolType) {
      case ShopManager::Limited:
        line(shop->LimitedChestRequiredNeedDrawForEpic(), "保底规则1");
        line(shop->LimitedChestRequiredNeedDrawForSupperEpic(), "保底规则2");
        break;
      case ShopManager::Rare:
        line(shop->RareChestRequiredNeedDrawForEpic(), "保底规则1");
        line(shop->RareChestRequiredNeedDrawForSupperEpic(), "保底规则2");
        break;
      case ShopManager::Gold: line(shop->GoldChestRequiredNeedDrawForEpic(), "英雄补给箱规则2"); break;
      default: line(shop->SilverChestRequiredNeedDrawForFine(), "冒险者补给箱规则2"); break;
    }
    if (!text.empty()) text.pop_back();
    NeedText->set_text(text);
  }
  // The shipped daily caps are all 99999, which is no limit: the line says
  // nothing then.
  if (RemainingTodayText) {
    const int max = ShopManager::SilverChestTodayMaxDrawsNumber;
    RemainingTodayText->gameObject()->SetActive(max < 99999);
    RemainingTodayText->set_text(
        fmt::format("{0}{1}/{2}", UtilExtension::AsLocalization("保底规则3"), shop->TodayDrawsLeft(PoolType), max));
  }

  const bool free = PoolType == ShopManager::Silver && shop->SilverChestIsFree();
  if (FreeButton) FreeButton->gameObject()->SetActive(free);
  if (FreeTimeText) {
    FreeTimeText->gameObject()->SetActive(PoolType == ShopManager::Silver && !free);
    FreeTimeText->set_text(fmt::format("{0}: {1}", UtilExtension::AsLocalization("免费"),
                                       Clock(shop->NextSilverChestFreeTime() - engine::Clock::Now())));
  }
  if (Buy && Buy->Button) {
    Buy->Button->gameObject()->SetActive(!free);
    Buy->DoRefreshDataUI();
  }
  if (AdsButton) {
    const AdsID ad = PoolType == ShopManager::Silver ? AdsID::白银装备宝箱 : AdsID::黄金装备宝箱;
    AdsManager* ads = GameEntry::Ads();
    const int left = ads ? ads->GetAdsLimit(ad) : 0;
    AdsButton->gameObject()->SetActive(left > 0 && !free);
    if (CanAdsText) {
      CanAdsText->gameObject()->SetActive(left > 0 && !free);
      CanAdsText->set_text(std::to_string(left));
    }
  }
}

}  // namespace Ostrel::UI::UIShop
