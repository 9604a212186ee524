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
#include "engine/tween/tween.h"
#include "engine/ui/scroll_rect.h"
#include "shop/chests/ui_shop_choose.h"
#include "shop/chests/ui_shop_draw.h"
#include "shop/chests/ui_shop_single_draw.h"

namespace Ostrel {

namespace {

// Pale, so that the unselected label's brown reads on it.
constexpr engine::Color kTabIdle{0.86f, 0.79f, 0.66f, 1};
constexpr engine::Color kTabText{0.62f, 0.66f, 0.78f, 1};

struct Page {
  std::string_view labelKey, noteKey;
};
constexpr Page kPages[] = {{LocKey("装备宝箱"), LocKey("装备宝箱即将开放")}, {LocKey("充值"), LocKey("充值即将开放")}};

using UI::UIShop::BoxCard;
using UI::UIShop::BuyButton;
using UI::UIShop::VaultBar;

// One buy button: what a press buys and how it pays.
struct BuyLook {
  BuyButton::EIconType keys;
  int price;
  int denominator;
  std::string_view labelKey;
};

// The chests in screen order: the vaults draw one or ten on advanced keys,
// the supply boxes one.
struct ChestLook {
  int pool;
  BuyLook one;
  engine::Color color;
};
constexpr int kTenDrawPrice = 2700;
constexpr ChestLook kChests[] = {
    {ShopManager::Limited, {BuyButton::EIconType::Senior, 300, 1, LocKey("开启1次")}, {0.5f, 0.22f, 0.55f, 1}},
    {ShopManager::Rare, {BuyButton::EIconType::Senior, 300, 1, LocKey("开启1次")}, {0.62f, 0.42f, 0.12f, 1}},
    {ShopManager::Gold, {BuyButton::EIconType::Scarce, 120, 1, LocKey("开启1次")}, {0.2f, 0.4f, 0.62f, 1}},
    {ShopManager::Silver, {BuyButton::EIconType::Normal, 40, 1, LocKey("开启1次")}, {0.3f, 0.45f, 0.35f, 1}},
};

bool IsVault(int pool) { return pool == ShopManager::Limited || pool == ShopManager::Rare; }

void SmallButton(UINode& b, engine::Color color, std::string_view labelKey, MyButton*& field) {
  b.Image().Color(color).Button().Bind(field).Child("Label", [&](UINode& l) {
    l.Stretch(8, 8, 8, 8).LocText(labelKey, 40).BestFit(22, 40).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
}

// A buy button: its label over the key or diamond icon and the count.
BuyButton* BuildBuyButton(UINode& b, const BuyLook& look, engine::Color color) {
  auto* buy = b.Add<BuyButton>();
  buy->iconType = look.keys;
  buy->price = look.price;
  buy->denominator = look.denominator;
  b.Size(240, 150).Image().Color(color).Button().Bind(buy->Button);
  b.Child("BuyText",
          [&](UINode& l) {
            l.At(0, 30)
                .Size(224, 70)
                .LocText(look.labelKey, 40)
                .BestFit(22, 40)
                .Bold()
                .TextColor(engine::Color::White())
                .NoRaycast()
                .Bind(buy->BuyText);
          })
      .Child("Icon", [&](UINode& i) { i.At(-78, -35).Size(52, 52).Image().NoRaycast().Bind(buy->Icon); })
      .Child("NeedCountText",
             [&](UINode& l) {
               l.At(28, -35)
                   .Size(160, 56)
                   .Text("", 32)
                   .BestFit(18, 32)
                   .TextColor(engine::Color::White())
                   .NoRaycast()
                   .Bind(buy->NeedCountText);
             })
      .Child("RedPoint", [&](UINode& d) {
        d.Anchor(1, 1).At(-8, -8).Size(28, 28).Image().Color({0.95f, 0.2f, 0.2f, 1}).NoRaycast();
        d.Bind(buy->RedPoint).Active(false);
      });
  return buy;
}

// The chest's name and pity text on the left of its row.
void BuildChestTexts(UINode& row, const ChestLook& look, MyText*& need) {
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
      .Child("NeedText", [&](UINode& t) {
        t.At(-250, -10).Size(440, 100).Text("", 30).BestFit(18, 30).TextColor(Palette::kText).NoRaycast();
        t.Bind(need);
      });
}

void BuildVaultBar(UINode& row, const ChestLook& look, UIShop* panel) {
  auto* vault = row.Add<VaultBar>();
  vault->PoolType = look.pool;
  if (look.pool == ShopManager::Limited) panel->LimitedVaultBar = vault;
  else panel->LegendaryVaultBar = vault;
  BuildChestTexts(row, look, vault->NeedText);
  row.Child("BuyOneButton", [&](UINode& b) {
    b.At(100, 0);
    vault->BuyOneButton = BuildBuyButton(b, look.one, look.color);
  });
  row.Child("BuyTenButton", [&](UINode& b) {
    b.At(360, 0);
    const BuyLook ten{look.one.keys, kTenDrawPrice, 10, LocKey("开启10次")};
    vault->BuyTenButton = BuildBuyButton(b, ten, look.color);
  });
}

void BuildBoxCard(UINode& row, const ChestLook& look, UIShop* panel) {
  auto* card = row.Add<BoxCard>();
  card->PoolType = look.pool;
  if (look.pool == ShopManager::Gold) panel->HeroBoxCard = card;
  else panel->ADVBoxCard = card;
  BuildChestTexts(row, look, card->BoxNeedValueText);
  row.Child("RemainingTodayText", [&](UINode& t) {
    t.At(-250, -90).Size(440, 44).Text("", 26).BestFit(16, 26).TextColor(Palette::kMuted).NoRaycast();
    t.Bind(card->RemainingTodayText);
  });
  row.Child("BuyButton", [&](UINode& b) {
    b.At(340, 20);
    card->BuyButton = BuildBuyButton(b, look.one, look.color);
  });
  if (look.pool == ShopManager::Silver) {
    row.Child("FreeButton", [&](UINode& b) {
      b.At(340, 20).Size(240, 150);
      SmallButton(b, {0.25f, 0.6f, 0.3f, 1}, LocKey("免费"), card->FreeButton);
    });
    row.Child("FreeTime", [&](UINode& g) {
      g.At(340, -90).Size(280, 44).Child("NeedTimeValue", [&](UINode& t) {
        t.Stretch().Text("", 26).BestFit(16, 26).TextColor(Palette::kMuted).NoRaycast().Bind(card->NeedTimeValue);
      });
    });
  }
  row.Child("AdsButton", [&](UINode& b) {
    b.At(80, 20).Size(180, 110);
    SmallButton(b, {0.75f, 0.5f, 0.15f, 1}, LocKey("看广告"), card->AdsButton);
  });
  // The views left, under the button on the row; it comes and goes with the button.
  row.Child("CanAdsText", [&](UINode& t) {
    t.At(80, -55).Size(180, 40).Text("", 26).TextColor(Palette::kText).NoRaycast().Bind(card->CanAdsText);
  });
}

// The chest rows and the exchange bar.
void BuildChestList(UINode& list, UIShop* panel) {
  for (const ChestLook& look : kChests)
    list.Child("Chest" + std::to_string(look.pool), [&](UINode& row) {
      if (IsVault(look.pool)) BuildVaultBar(row, look, panel);
      else BuildBoxCard(row, look, panel);
    });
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
  if (ButtonText)
    ButtonText->set_color(
        ColorHelper::FromColor(value ? ColorHelper::EColorType::White : ColorHelper::EColorType::ShopNoSelectText));
}

void TopButton::AddClickEvent(std::function<void()> action) {
  if (_selfBt && action) _selfBt->onClick().AddListener(std::move(action));
}

void TopButton::Invoke() {
  if (_selfBt && _selfBt->onClick().GetListenerCount() > 0) _selfBt->onClick().Invoke();
}

void TopButton::OnDestroy() {
  if (!_selfBt) return;
  _selfBt->onClick().RemoveAllListeners();
  engine::DOKill(transform());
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
  // A press of a buy button pays first; what it opens draws after that.
  for (VaultBar* vault : {LimitedVaultBar, LegendaryVaultBar}) {
    if (!vault) continue;
    const int pool = vault->PoolType;
    if (BuyButton* one = vault->BuyOneButton) {
      one->SetPressGuard([pool] { return CheckCanDraw(pool); });
      one->AddBuyEvent([pool](int) { OpenSingleDraw(pool); });
    }
    if (BuyButton* ten = vault->BuyTenButton) {
      ten->SetPressGuard([pool] { return CheckCanDraw(pool); });
      ten->AddBuyEvent([pool, ten](int n) { OpenDraw(pool, ten, n); });
    }
  }
  for (BoxCard* card : {HeroBoxCard, ADVBoxCard}) {
    if (!card) continue;
    const int pool = card->PoolType;
    if (card->BuyButton) card->BuyButton->SetPressGuard([pool] { return CheckCanDraw(pool); });
    card->AddBuyEvent([pool, buy = card->BuyButton](int n) {
      if (n == 1) OpenSingleDraw(pool);
      else OpenDraw(pool, buy, n);
    });
    card->AddFreeButtonClickEvent([this] { OnFreeButtonClick(); });
    card->AddAdsButtonClickEvent([this, pool] { ShowAds(pool); });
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
  for (BoxCard* card : {ADVBoxCard, HeroBoxCard})
    if (card) card->Refresh();
  for (VaultBar* vault : {LimitedVaultBar, LegendaryVaultBar})
    if (vault) vault->Refresh();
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
  if (ADVBoxCard) ADVBoxCard->Refresh();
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

bool UIShop::CheckCanDraw(int poolType) {
  ShopManager* shop = GameEntry::Shop();
  if (shop && shop->CanDraw(poolType)) return true;
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization("没有可抽取的奖品"));
  return false;
}

bool UIShop::OpenSingleDraw(int poolType) {
  // Asked before anything is given: a chest with nothing to give opens nothing.
  if (!CheckCanDraw(poolType)) return false;
  auto data = std::make_shared<UIShopSingleDrawData>();
  data->DrawType = poolType;
  GameEntry::UI()->OpenUI<UIShopSingleDraw>(UILevel::PopUI, data);
  return true;
}

void UIShop::OpenDraw(int poolType, BuyButton* pressed, int drawCount) {
  auto data = std::make_shared<UIShopDrawData>();
  data->ClickBuyButton = pressed;
  data->DrawType = poolType;
  data->DrawCount = drawCount;
  GameEntry::UI()->OpenUI<UIShopDraw>(UILevel::PopUI, data);
}

UI::UIShop::BoxCard* UIShop::CardOf(int poolType) const {
  return poolType == ShopManager::Silver ? ADVBoxCard : poolType == ShopManager::Gold ? HeroBoxCard : nullptr;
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
  if (ADVBoxCard) ADVBoxCard->Refresh();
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
  if (BoxCard* card = CardOf(poolType)) card->Refresh();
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
