#include "shop/chests/ui_shop.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/ui/palette.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/sdk/ads_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "data/managers/shop_manager.h"
#include "engine/core/clock.h"
#include "engine/ui/scroll_rect.h"
#include "shop/chests/ui_shop_choose.h"
#include "shop/chests/ui_shop_single_draw.h"

namespace Ostrel {

namespace {

constexpr engine::Color kTabIdle{0.16f, 0.19f, 0.33f, 1};
constexpr engine::Color kTabText{0.62f, 0.66f, 0.78f, 1};

struct Page {
  std::string_view labelKey, noteKey;
};
constexpr Page kPages[] = {{LocKey("装备宝箱"), LocKey("装备宝箱即将开放")}, {LocKey("充值"), LocKey("充值即将开放")}};

using UI::UIShop::BuyButton;
using UI::UIShop::ChestRow;

// The chests in screen order, with what one press of their buy button costs.
struct ChestLook {
  int pool;
  BuyButton::EIconType keys;
  int price;
  engine::Color color;
};
constexpr ChestLook kChests[] = {
    {ShopManager::Limited, BuyButton::EIconType::Senior, 300, {0.5f, 0.22f, 0.55f, 1}},
    {ShopManager::Rare, BuyButton::EIconType::Senior, 300, {0.62f, 0.42f, 0.12f, 1}},
    {ShopManager::Gold, BuyButton::EIconType::Scarce, 120, {0.2f, 0.4f, 0.62f, 1}},
    {ShopManager::Silver, BuyButton::EIconType::Normal, 40, {0.3f, 0.45f, 0.35f, 1}},
};

void SmallButton(UINode& b, engine::Color color, std::string_view labelKey, MyButton*& field) {
  b.Image().Color(color).Button().Bind(field).Child("Label", [&](UINode& l) {
    l.Stretch(8, 8, 8, 8).LocText(labelKey, 40).BestFit(22, 40).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
}

void BuildChestRow(UINode& row, const ChestLook& look, UIShop* panel) {
  auto* chest = row.Add<ChestRow>();
  chest->PoolType = look.pool;
  row.Bind(panel->chestRows[static_cast<std::size_t>(look.pool)]);
  row.Size(980, 250)
      .Image()
      .Color(Palette::kCard)
      .Child("Name",
             [&](UINode& t) {
               t.At(-250, 80)
                   .Size(440, 70)
                   .LocText(UIShopSingleDraw::ChestNameKey(look.pool), 46)
                   .BestFit(24, 46)
                   .Bold()
                   .TextColor(Palette::kGold)
                   .NoRaycast();
             })
      .Child("NeedText",
             [&](UINode& t) {
               t.At(-250, -10).Size(440, 100).Text("", 30).BestFit(18, 30).TextColor(Palette::kText).NoRaycast();
               t.Bind(chest->NeedText);
             })
      .Child("RemainingTodayText", [&](UINode& t) {
        t.At(-250, -90).Size(440, 44).Text("", 26).BestFit(16, 26).TextColor(Palette::kMuted).NoRaycast();
        t.Bind(chest->RemainingTodayText);
      });
  row.Child("BuyButton", [&](UINode& b) {
    auto* buy = b.Add<BuyButton>();
    buy->iconType = look.keys;
    buy->price = look.price;
    chest->Buy = buy;
    b.At(320, 20).Size(280, 150).Image().Color(look.color).Button().Bind(buy->Button);
    b.Child("BuyText", [](UINode& l) {
       l.At(0, 30)
           .Size(260, 70)
           .LocText(LocKey("开启1次"), 40)
           .BestFit(22, 40)
           .Bold()
           .TextColor(engine::Color::White())
           .NoRaycast();
     }).Child("NeedCountText", [&](UINode& l) {
      l.At(0, -35)
          .Size(260, 56)
          .Text("", 32)
          .BestFit(18, 32)
          .TextColor(engine::Color::White())
          .NoRaycast()
          .Bind(buy->NeedCountText);
    });
  });
  if (look.pool == ShopManager::Silver) {
    row.Child("FreeButton",
              [&](UINode& b) {
                b.At(320, 20).Size(280, 150);
                SmallButton(b, {0.25f, 0.6f, 0.3f, 1}, LocKey("免费"), chest->FreeButton);
              })
        .Child("NeedTimeValue", [&](UINode& t) {
          t.At(320, -90).Size(280, 44).Text("", 26).BestFit(16, 26).TextColor(Palette::kMuted).NoRaycast();
          t.Bind(chest->FreeTimeText);
        });
  }
  if (look.pool == ShopManager::Gold || look.pool == ShopManager::Silver) {
    row.Child("AdsButton", [&](UINode& b) {
      b.At(80, 20).Size(180, 110);
      SmallButton(b, {0.75f, 0.5f, 0.15f, 1}, LocKey("看广告"), chest->AdsButton);
    });
    // The views left, under the button on the row; it comes and goes with the button.
    row.Child("CanAdsText", [&](UINode& t) {
      t.At(80, -55).Size(180, 40).Text("", 26).TextColor(Palette::kText).NoRaycast().Bind(chest->CanAdsText);
    });
  }
}

// The chest rows and the exchange bar.
void BuildChestList(UINode& list, UIShop* panel) {
  for (const ChestLook& look : kChests)
    list.Child("Chest" + std::to_string(look.pool), [&](UINode& row) { BuildChestRow(row, look, panel); });
  list.Child("LimitedBar", [&](UINode& bar) {
    bar.Size(980, 90)
        .Child("TreasureIcon",
               [&](UINode& b) {
                 b.At(-390, 0).Size(200, 84);
                 SmallButton(b, {0.5f, 0.22f, 0.55f, 1}, LocKey("兑换"), panel->TreasureIcon);
                 b.Child("TreasureIconRedPoint", [&](UINode& d) {
                   d.Anchor(1, 1).At(-8, -8).Size(28, 28).Image().Color({0.95f, 0.2f, 0.2f, 1}).NoRaycast();
                   d.Bind(panel->TreasureIconRedPoint);
                 });
               })
        .Child("LimitedValueText",
               [&](UINode& t) {
                 t.At(-110, 0).Size(320, 80).Text("", 34).BestFit(18, 34).TextColor(Palette::kText).NoRaycast();
                 t.Bind(panel->LimitedValueText);
               })
        .Child("RemainingTime", [&](UINode& t) {
          t.At(270, 0).Size(420, 80).Text("", 34).BestFit(18, 34).TextColor(Palette::kMuted).NoRaycast();
          t.Bind(panel->RemainingTime);
        });
  });
}

void BuildChestPage(UINode& page, UIShop* panel) {
  // The rows scroll between the tabs and the navigation bar.
  page.Child("Chests", [&](UINode& view) {
    view.Stretch(0, 216, 0, 560).VerticalScroll([&](UINode& list) {
      list.VLayout(16).KeepChildSizes().Bind(panel->Content);
      BuildChestList(list, panel);
    });
    view.Bind(panel->GearScrollView);
  });
}

}  // namespace

void TopButton::Enable(bool value) {
  enable_ = value;
  if (TopBG) TopBG->SetActive(value);
  if (ButtonText) ButtonText->set_color(value ? engine::Color::White() : kTabText);
}

void TopButton::AddClickEvent(std::function<void()> action) {
  if (_selfBt && action) _selfBt->onClick().AddListener(std::move(action));
}

void TopButton::Invoke() {
  if (_selfBt) _selfBt->onClick().Invoke();
}

engine::GameObject* UIShop::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(Palette::kScreen);
  auto* panel = root.Add<UIShop>();
  root.Child("Title", [](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -260)
        .Size(900, 140)
        .LocText(LocKey("商店"), 88)
        .BestFit(40, 88)
        .Bold()
        .TextColor(Palette::kGold);
  });
  root.Child("TopNavigationBar", [&](UINode& bar) {
    bar.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -420)
        .Size(760, 120)
        .HLayout(24, engine::ui::TextAnchor::MiddleCenter)
        .KeepChildSizes()
        .Bind(panel->TopNavigationBar);
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
      bar.Child("TopButton" + std::to_string(i), [&](UINode& b) {
        auto* tab = b.Add<TopButton>();
        b.Size(360, 110)
            .Image()
            .Color(kTabIdle)
            .Button()
            .Bind(tab->BottomBg)
            .Bind(tab->_selfBt)
            .Child(
                "TopBG",
                [&](UINode& n) { n.Stretch(6, 6, 6, 6).Image().Color(Palette::kButton).NoRaycast().Bind(tab->TopBG); })
            .Child("ButtonText", [&](UINode& t) {
              t.Stretch(12, 8, 12, 8)
                  .LocText(kPages[i].labelKey, 46)
                  .BestFit(24, 46)
                  .Bold()
                  .TextColor(kTabText)
                  .NoRaycast()
                  .Bind(tab->ButtonText);
            });
      });
    }
  });
  root.Child("Content", [&](UINode& content) {
    content.Anchors({0, 0}, {1, 1}).At(0, 0);
    content.rect()->set_sizeDelta({0, 0});
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
      content.Child("Page" + std::to_string(i), [&](UINode& page) {
        page.Stretch();
        if (i == 0) {
          BuildChestPage(page, panel);
          panel->topButtonPanelMap.push_back(page.go());
          return;
        }
        page.Child("Note", [&](UINode& t) {
          t.Anchor(0.5f, 0.5f)
              .At(0, 0)
              .Size(860, 200)
              .LocText(kPages[i].noteKey, 44)
              .BestFit(24, 44)
              .TextColor(Palette::kMuted)
              .NoRaycast();
        });
        panel->topButtonPanelMap.push_back(page.go());
      });
    }
  });
  return root.go();
}

void UIShop::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  topButtonList.clear();
  if (!TopNavigationBar) return;
  int i = 0;
  for (engine::GameObject* child : TopNavigationBar->gameObject()->children()) {
    auto* tab = child->GetComponent<TopButton>();
    if (!tab) continue;
    topButtonList.push_back(tab);
    tab->AddClickEvent([this, i] { TopButtonEvent(i); });
    ++i;
  }
  for (ChestRow* row : chestRows) {
    if (!row) continue;
    const int pool = row->PoolType;
    if (row->Buy)
      row->Buy->Button->onClick().AddListener([row, pool] {
        BuyButton* buy = row->Buy;
        OpenSingleDraw(pool, [buy] { return buy->Pay(); });
      });
    if (row->FreeButton) row->FreeButton->onClick().AddListener([this] { OnFreeButtonClick(); });
    if (row->AdsButton) row->AdsButton->onClick().AddListener([this, pool] { ShowAds(pool); });
  }
  if (TreasureIcon) TreasureIcon->onClick().AddListener([] { GameEntry::UI()->OpenUI<UIShopChoose>(UILevel::PopUI); });
}

void UIShop::OnShow() {
  UIBaseOf::OnShow();
  if (ShopManager* shop = GameEntry::Shop()) shop->PlayerFirstOpenTime();
  EventManager::Send(EventID::RefreshDataUI);
  UpdateUIItems();
  if (!timer_.IsRunning()) timer_ = engine::StartRoutine(this, UpdateUITimeLoop());
  // Every show starts on the first page, scrolled to its top.
  if (!topButtonList.empty()) topButtonList[0]->Invoke();
  if (Content) Content->set_anchoredPosition({Content->anchoredPosition().x, 0});
}

void UIShop::OnHide() {
  timer_.Stop();
  UIBaseOf::OnHide();
}

void UIShop::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshDataUI) || eventID == static_cast<int>(EventID::CheckRedPoint))
    UpdateUIItems();
}

void UIShop::UpdateUIItems() {
  for (ChestRow* row : chestRows)
    if (row) row->Refresh();
  ShopManager* shop = GameEntry::Shop();
  if (!shop || !LimitedValueText) return;
  const int value = shop->LimitedChestLinesValue();
  const int full = ShopManager::LimitedExchangeCost;
  LimitedValueText->set_text(fmt::format(
      "{0}/{1}",
      ColorHelper::ToColorText(UtilExtension::int2String(value), value < full ? ColorHelper::EColorType::DangerousText
                                                                              : ColorHelper::EColorType::ItemFine),
      full));
  if (TreasureIconRedPoint) TreasureIconRedPoint->SetActive(shop->CanExchangeLimited());
}

void UIShop::UpdateUITime() {
  ShopManager* shop = GameEntry::Shop();
  if (!shop) return;
  const engine::DateTime now = engine::Clock::Now();
  engine::TimeSpan left = shop->NextLimitedChestPrizePoolRefreshTime() - now;
  if (left < engine::TimeSpan()) left = engine::TimeSpan();
  if (RemainingTime)
    RemainingTime->set_text(fmt::format("{0}{1} {2:02}:{3:02}:{4:02}", left.Days(), UtilExtension::AsLocalization("天"),
                                        left.Hours(), left.Minutes(), left.Seconds()));
  if (shop->LimitedPrizePoolNeedRefresh()) shop->UpdateNextLimitedChestRefreshTime();
  if (chestRows[ShopManager::Silver]) chestRows[ShopManager::Silver]->Refresh();
  if (shop->NeedToNewDay()) {
    shop->ToNewDay();
    UpdateUIItems();
    EventManager::Send(EventID::RefreshDataUI);
  }
}

engine::Routine UIShop::UpdateUITimeLoop() {
  while (gameObject() && gameObject()->activeInHierarchy()) {
    UpdateUITime();
    co_await engine::WaitRealSeconds(1);
  }
}

bool UIShop::OpenSingleDraw(int poolType, const std::function<bool()>& pay) {
  ShopManager* shop = GameEntry::Shop();
  // Asked before anything is paid: a chest with nothing to give costs nothing.
  if (!shop || !shop->CanDraw(poolType)) {
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization("没有可抽取的奖品"));
    return false;
  }
  if (pay && !pay()) return false;
  auto data = std::make_shared<UIShopSingleDrawData>();
  data->DrawType = poolType;
  GameEntry::UI()->OpenUI<UIShopSingleDraw>(UILevel::PopUI, data);
  return true;
}

void UIShop::OnFreeButtonClick() {
  ShopManager* shop = GameEntry::Shop();
  if (!shop || !shop->SilverChestIsFree()) return;
  if (!shop->CanDraw(ShopManager::Silver)) {
    OpenSingleDraw(ShopManager::Silver);  // refuses with its tip, and the free chest stays due
    return;
  }
  shop->UpdateNextRareChestFreeTime();
  OpenSingleDraw(ShopManager::Silver);
  if (chestRows[ShopManager::Silver]) chestRows[ShopManager::Silver]->Refresh();
}

void UIShop::ShowAds(int poolType) {
  AdsManager* ads = GameEntry::Ads();
  ShopManager* shop = GameEntry::Shop();
  if (!ads || !shop) return;
  if (!shop->CanDraw(poolType)) {
    OpenSingleDraw(poolType);
    return;
  }
  const AdsID id = poolType == ShopManager::Silver ? AdsID::白银装备宝箱 : AdsID::黄金装备宝箱;
  ads->ShowAds(id, [poolType](bool success) {
    if (success) OpenSingleDraw(poolType);
  });
  if (ChestRow* row = chestRows[static_cast<std::size_t>(poolType)]) row->Refresh();
}

void UIShop::ShowPage(int i) {
  if (i >= 0 && i < static_cast<int>(topButtonList.size())) topButtonList[static_cast<std::size_t>(i)]->Invoke();
}

void UIShop::TopButtonEvent(int i) {
  selected_ = i;
  for (std::size_t k = 0; k < topButtonPanelMap.size(); ++k) {
    const bool on = static_cast<int>(k) == i;
    if (k < topButtonList.size()) topButtonList[k]->Enable(on);
    if (topButtonPanelMap[k]) topButtonPanelMap[k]->SetActive(on);
  }
}

}  // namespace Ostrel
