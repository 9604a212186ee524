/*
 * Builds the shop screen and keeps it current: one page holds the chests, the exchange bar, the
 * featured equipment and a carousel of chapter packs, the other the diamond packs. BuildTemplate
 * lays out the tree and binds widgets into the panel's fields, which OnInit then needs for
 * attaching listeners. OnShow rebuilds the chapter cards, starts a once-a-second update loop and
 * opens the first tab; OnHide and OnClose stop the loop and clear the slides. Chest presses end in
 * OpenSingleDraw or OpenDraw, which hand the pool to a pop-up. Tabs and pages are matched purely
 * by index.
 */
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
#include "core/pool/pool_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/sdk/sdk_rows.h"
#include "core/util/tween_cache_helper.h"
#include "data/managers/level_manager.h"
#include "data/managers/red_point_manager.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "shop/chests/shop_equip_cell.h"
#include "shop/chests/top_up_items.h"
#include "shop/chests/ui_shop_ad.h"
#include "shop/chests/ui_shop_choose.h"
#include "shop/chests/ui_shop_draw.h"
#include "shop/chests/ui_shop_rate.h"
#include "shop/chests/ui_shop_rule.h"
#include "shop/chests/ui_shop_single_draw.h"

namespace Ostrel {

namespace {

// Pale, so that the unselected label's brown reads on it.
constexpr engine::Color kTabIdle{0.86f, 0.79f, 0.66f, 1};
constexpr engine::Color kTabText{0.62f, 0.66f, 0.78f, 1};

struct Page {
  std::string_view labelKey;
};
// The position here is the index shared by the tab, its page and TopButtonEvent, so reordering the
// entries also means changing the page choice in BuildTemplate.
constexpr Page kPages[] = {{LocKey("装备宝箱")}, {LocKey("充值")}};
// Number of rows built up front; InitTopUpItems hides the ones without a pack, and packs beyond
// this number get no row.
constexpr int kTopUpRows = 6;
// Six cells of 140 with five gaps of 14 need 910 of the list's 940 units.
constexpr int kFeatured = 6;
// Equals the width of a chapter pack card, so the masked viewport shows exactly one card at a
// time. It also stands in for the card width while there are no cards.
constexpr float kPackWidth = 900;

using UI::UIShop::BoxCard;
using UI::UIShop::BuyButton;
using UI::UiShop::TopUpItem;
using UI::UIShop::VaultBar;

// One buy button: what a press buys and how it pays.
struct BuyLook {
  BuyButton::EIconType keys;
  int price;
  // 1 on the single-draw buttons and 10 on the ten-draw button.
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
// Ten draws cost 2700 where ten single ones at 300 would cost 3000. Both vaults use this price, so
// check it whenever their single price changes.
constexpr int kTenDrawPrice = 2700;
constexpr ChestLook kChests[] = {
    {ShopManager::Limited, {BuyButton::EIconType::Senior, 300, 1, LocKey("开启1次")}, {0.5f, 0.22f, 0.55f, 1}},
    {ShopManager::Rare, {BuyButton::EIconType::Senior, 300, 1, LocKey("开启1次")}, {0.62f, 0.42f, 0.12f, 1}},
    {ShopManager::Gold, {BuyButton::EIconType::Scarce, 120, 1, LocKey("开启1次")}, {0.2f, 0.4f, 0.62f, 1}},
    {ShopManager::Silver, {BuyButton::EIconType::Normal, 40, 1, LocKey("开启1次")}, {0.3f, 0.45f, 0.35f, 1}},
};

// Chooses between the two row builders; a pool not named here is built as a box card.
bool IsVault(int pool) { return pool == ShopManager::Limited || pool == ShopManager::Rare; }

// The field is taken by reference, so Bind can store the new button straight into the caller's
// component.
void SmallButton(UINode& b, engine::Color color, std::string_view labelKey, MyButton*& field) {
  b.Image().Color(color).Button().Bind(field).Child("Label", [&](UINode& l) {
    l.Stretch(8, 8, 8, 8).LocText(labelKey, 40).BestFit(22, 40).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
}

// The small "?" that opens a pop-up of explanations.
void TipButton(UINode& b, MyButton*& field) {
  b.Size(64, 64).Image().Color({0.3f, 0.35f, 0.55f, 1}).Button().Bind(field).Child("Label", [](UINode& l) {
    l.Stretch().Text("?", 44).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
}

// A buy button: its label over the key or diamond icon and the count.
BuyButton* BuildBuyButton(UINode& b, const BuyLook& look, engine::Color color) {
  // The look is copied into the component, which from then on carries its own price and key type;
  // kChests is not consulted again.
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
        // Starts hidden. RefreshRedPoint switches the dots of the vault buttons.
        d.Anchor(1, 1).At(-8, -8).Size(28, 28).Image().Color({0.95f, 0.2f, 0.2f, 1}).NoRaycast();
        d.Bind(buy->RedPoint).Active(false);
      });
  return buy;
}

// The chest's name and pity text on the left of its row.
void BuildChestTexts(UINode& row, const ChestLook& look, MyText*& need, MyButton*& tip) {
  row.Size(980, 250)
      .Image()
      .Color(Palette::kCard)
      .Child("Name",
             [&](UINode& t) {
               t.At(-210, 80)
                   .Size(360, 70)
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
  // The chest's odds.
  row.Child(look.pool == ShopManager::Limited ? "LimitedVaultTipButton" : "TipButton", [&](UINode& b) {
    b.Anchor(0, 1).Pivot(0, 1).At(12, -12);
    TipButton(b, tip);
  });
}

// Builds a vault row and files it under its panel field. Whatever is not Limited lands in
// LegendaryVaultBar, so a third vault would replace the second one there.
void BuildVaultBar(UINode& row, const ChestLook& look, UIShop* panel) {
  auto* vault = row.Add<VaultBar>();
  vault->PoolType = look.pool;
  if (look.pool == ShopManager::Limited) panel->LimitedVaultBar = vault;
  else panel->LegendaryVaultBar = vault;
  BuildChestTexts(row, look, vault->NeedText, vault->TipIcon);
  row.Child("BuyOneButton", [&](UINode& b) {
    b.At(100, 0);
    vault->BuyOneButton = BuildBuyButton(b, look.one, look.color);
  });
  row.Child("BuyTenButton", [&](UINode& b) {
    b.At(360, 0);
    // Takes the key type from the single draw, so both buttons of a vault pay with the same kind
    // of key.
    const BuyLook ten{look.one.keys, kTenDrawPrice, 10, LocKey("开启10次")};
    vault->BuyTenButton = BuildBuyButton(b, ten, look.color);
  });
}

// Builds a supply box row. Gold is stored as HeroBoxCard and the rest as ADVBoxCard; CardOf has to
// keep the same mapping, or adverts would refresh the wrong card.
void BuildBoxCard(UINode& row, const ChestLook& look, UIShop* panel) {
  auto* card = row.Add<BoxCard>();
  card->PoolType = look.pool;
  if (look.pool == ShopManager::Gold) panel->HeroBoxCard = card;
  else panel->ADVBoxCard = card;
  BuildChestTexts(row, look, card->BoxNeedValueText, card->TipButton);
  row.Child("RemainingTodayText", [&](UINode& t) {
    t.At(-250, -90).Size(440, 44).Text("", 26).BestFit(16, 26).TextColor(Palette::kMuted).NoRaycast();
    t.Bind(card->RemainingTodayText);
  });
  row.Child("BuyButton", [&](UINode& b) {
    b.At(340, 20);
    card->BuyButton = BuildBuyButton(b, look.one, look.color);
  });
  // Only the silver box has a free draw, so on the gold card FreeButton and NeedTimeValue are not
  // bound here.
  if (look.pool == ShopManager::Silver) {
    row.Child("FreeButton", [&](UINode& b) {
      // Same position and size as the buy button, so the two would overlap if both were active.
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
  // The order of kChests is the order on screen, while each row's name comes from its pool number.
  for (const ChestLook& look : kChests)
    list.Child("Chest" + std::to_string(look.pool), [&](UINode& row) {
      if (IsVault(look.pool)) BuildVaultBar(row, look, panel);
      else BuildBoxCard(row, look, panel);
    });
  list.Child("LimitedBar", [&](UINode& bar) {
    bar.Size(980, 110)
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
                 t.At(-110, 18).Size(320, 60).Text("", 34).BestFit(18, 34).TextColor(Palette::kText).NoRaycast();
                 t.Bind(panel->LimitedValueText);
               })
        .Child("LimitedValueBarBg",
               [&](UINode& b) {
                 b.At(-110, -30).Size(300, 20).Image().Color(Palette::kCardInner).NoRaycast();
                 b.Child("LimitedValueBar", [&](UINode& f) {
                   f.Stretch(2, 2, 2, 2).Image().Color({0.5f, 0.22f, 0.55f, 1});
                   // Starts empty; UpdateUIItems sets the fill from the player's exchange points.
                   f.Filled(engine::ui::Image::FillMethod::Horizontal, 0).NoRaycast().Bind(panel->LimitedValueBar);
                 });
               })
        .Child("RemainingTime", [&](UINode& t) {
          t.At(270, 0).Size(420, 80).Text("", 34).BestFit(18, 34).TextColor(Palette::kMuted).NoRaycast();
          t.Bind(panel->RemainingTime);
        });
  });
  list.Child("CurrentUpBar", [&](UINode& bar) {
    bar.Size(980, 280).Image().Color(Palette::kCard);
    bar.Child("Label", [](UINode& t) {
      t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -8).Size(900, 50).LocText(LocKey("当前UP"), 34).Bold();
      t.TextColor(Palette::kGold).NoRaycast();
    });
    bar.Child("CurrentUpEquipmentItemList", [&](UINode& l) {
      l.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 12).Size(940, 200).HLayout(14).KeepChildSizes();
      l.Bind(panel->CurrentUpEquipmentItemList);
      // The cells are made once and reused. UpdateCurrentUpEquipmentBar shows or hides them as the
      // featured list changes.
      for (int i = 0; i < kFeatured; ++i)
        l.Child("Item" + std::to_string(i), [](UINode& c) {
          c.Size(140, 190);
          ShopEquipCell::Build(c, 140, 190);
        });
    });
  });
  list.Child("ChapterPacks", [&](UINode& bar) {
    bar.Size(980, 470);
    bar.Child("Viewport", [&](UINode& vp) {
      // Clips the neighbouring cards, which lie in the same row to the left and right of the
      // visible one.
      vp.Size(kPackWidth, 450).Add<engine::ui::RectMask2D>();
      vp.Child("ChapterPackList", [&](UINode& l) {
        // Anchored and pivoted at its left edge, so x = 0 shows the first card and each later card
        // needs a shift of one card width plus the 40 gap, 940 units further left.
        l.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Size(kPackWidth, 440).HLayout(40, engine::ui::TextAnchor::MiddleLeft);
        l.KeepChildSizes().Bind(panel->ChapterPackList);
      });
    });
    bar.Child("LeftArrowButton", [&](UINode& b) {
      b.At(-440, 0).Size(80, 140);
      b.Image().Color({0.3f, 0.35f, 0.55f, 0.9f}).Button().Bind(panel->LeftArrowButton);
      b.Child("Mark",
              [](UINode& t) { t.Stretch().Text("<", 60).Bold().TextColor(engine::Color::White()).NoRaycast(); });
    });
    bar.Child("RightArrowButton", [&](UINode& b) {
      b.At(440, 0).Size(80, 140);
      b.Image().Color({0.3f, 0.35f, 0.55f, 0.9f}).Button().Bind(panel->RightArrowButton);
      b.Child("Mark",
              [](UINode& t) { t.Stretch().Text(">", 60).Bold().TextColor(engine::Color::White()).NoRaycast(); });
    });
  });
}

// Returns the first product whose ID matches exactly, or null. The pointer leads into the product
// table, so it is good only while those rows stay in place.
const MyIAPData* FindProduct(std::string_view id) {
  for (const MyIAPData& row : SdkTables::ProductRows())
    if (row.ID == id) return &row;
  return nullptr;
}

// Builds an empty diamond pack row. The whole card is the button, which is why the parts lying on
// it are set not to catch taps.
void BuildTopUpRow(UINode& row) {
  auto* item = row.Add<TopUpItem>();
  row.Size(460, 330).Image().Color(Palette::kCard).Button().Bind(item->_selfBt);
  row.Child("RewardIcon", [&](UINode& n) {
    n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -62).Size(100, 100).Image().Color({0.35f, 0.75f, 0.95f, 1}).NoRaycast();
    n.Bind(item->RewardIcon);
  });
  row.Child("RewardCountText", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -166).Size(420, 52).Text("", 42).Bold().TextColor(Palette::kGold);
    t.NoRaycast().Bind(item->RewardCountText);
  });
  row.Child("DesText", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -218).Size(420, 34).Text("", 28).BestFit(16, 30).TextColor(Palette::kMuted);
    t.NoRaycast().Bind(item->DesText);
  });
  row.Child("Cost", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 14).Size(300, 72).Image().Color({0.25f, 0.6f, 0.3f, 1}).NoRaycast();
    b.Child("CostText", [&](UINode& t) {
      t.Stretch(6, 6, 6, 6).Text("", 38).BestFit(18, 38).Bold().TextColor(engine::Color::White()).NoRaycast();
      t.Bind(item->CostText);
    });
  });
  row.Child("FirstContainer", [&](UINode& f) {
    f.Anchor(0, 1).Pivot(0, 1).At(0, 0).Size(300, 56).Image().Color({0.9f, 0.3f, 0.25f, 1}).NoRaycast();
    f.Bind(item->FirstContainer).Child("FirstText", [&](UINode& t) {
      t.Stretch(8, 4, 8, 4).Text("", 30).BestFit(14, 30).Bold().TextColor(engine::Color::White()).NoRaycast();
      t.Bind(item->FirstText);
    });
  });
}

void BuildTopUpPage(UINode& page, UIShop* panel) {
  page.Child("TopUpItemContainer", [&](UINode& grid) {
    // Two cells of 460 and a gap of 30 take 950 of the 960 width, so the six rows form two
    // columns; three lines of 330 with two gaps take 1050 of the 1060 height.
    grid.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -570).Size(960, 1060).Grid({460, 330}, {30, 30});
    grid.Bind(panel->TopUpItemContainer);
    for (int i = 0; i < kTopUpRows; ++i)
      grid.Child("TopUpItem" + std::to_string(i), [](UINode& row) { BuildTopUpRow(row); });
  });
}

void BuildChestPage(UINode& page, UIShop* panel) {
  // The rows scroll between the tabs and the navigation bar.
  page.Child("Chests", [&](UINode& view) {
    view.Stretch(0, 216, 0, 560).VerticalScroll([&](UINode& list) {
      // Content is the moving list, not the viewport, so OnShow can scroll back to the top by
      // setting its y to 0.
      list.VLayout(16).KeepChildSizes().Bind(panel->Content);
      BuildChestList(list, panel);
    });
    view.Bind(panel->GearScrollView);
  });
}

}  // namespace

// Changes the tab's look only. Switching pages is up to TopButtonEvent, which calls this for every
// tab so that one at most looks selected.
void TopButton::Enable(bool value) {
  enable_ = value;
  if (TopBG) TopBG->SetActive(value);
  if (ButtonText)
    ButtonText->set_color(
        ColorHelper::FromColor(value ? ColorHelper::EColorType::White : ColorHelper::EColorType::ShopNoSelectText));
}

void TopButton::AddClickEvent(std::function<void()> action) {
  // An empty function is dropped here, since calling one later would throw.
  if (_selfBt && action) _selfBt->onClick().AddListener(std::move(action));
}

// Runs the click listeners from code, so opening a page this way takes the same path as a tap on
// its tab.
void TopButton::Invoke() {
  if (_selfBt && _selfBt->onClick().GetListenerCount() > 0) _selfBt->onClick().Invoke();
}

void TopButton::OnDestroy() {
  if (!_selfBt) return;
  // The listeners capture the screen, so they are removed together with the tab.
  _selfBt->onClick().RemoveAllListeners();
  engine::DOKill(transform());
}

// Creates the screen under the parent and returns its root. The nested builder lambdas capture
// locals by reference, so they must run during the Child call and not be stored.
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
  root.Child("PlatformTipButton", [&](UINode& b) {
    b.Anchor(1, 1).Pivot(1, 1).At(-60, -300);
    TipButton(b, panel->PlatformTipButton);
  });
  root.Child("TopNavigationBar", [&](UINode& bar) {
    bar.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -420)
        .Size(760, 120)
        .HLayout(24, engine::ui::TextAnchor::MiddleCenter)
        .KeepChildSizes()
        .Bind(panel->TopNavigationBar);
    // Tabs and pages are made by two loops over the same table, which keeps their indices equal.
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
    // With the anchors on the parent's corners, a zero size difference makes the content exactly
    // as large as the screen.
    content.rect()->set_sizeDelta({0, 0});
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
      content.Child("Page" + std::to_string(i), [&](UINode& page) {
        page.Stretch();
        // Index 0 is the chest page and any other index the top-up page. A third tab needs a case
        // here, or it would build a second top-up page and rebind TopUpItemContainer.
        if (i == 0) {
          BuildChestPage(page, panel);
          panel->topButtonPanelMap.push_back(page.go());
          return;
        }
        BuildTopUpPage(page, panel);
        panel->topButtonPanelMap.push_back(page.go());
      });
    }
  });
  return root.go();
}

// Connects the bound widgets to their actions. The tab list is cleared first because it is filled
// by appending.
void UIShop::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  topButtonList.clear();
  if (TopNavigationBar) {
    int i = 0;
    for (engine::GameObject* child : TopNavigationBar->gameObject()->children()) {
      auto* tab = child->GetComponent<TopButton>();
      if (!tab) continue;
      topButtonList.push_back(tab);
      // Captures i by value, so each tab keeps its own page number. Children without a TopButton
      // do not advance i, which keeps the numbers in step with topButtonPanelMap.
      tab->AddClickEvent([this, i] { TopButtonEvent(i); });
      ++i;
    }
  }
  InitTopUpItems();
  if (RightArrowButton) RightArrowButton->onClick().AddListener([this] { MovePacks(1); });
  if (LeftArrowButton) LeftArrowButton->onClick().AddListener([this] { MovePacks(-1); });
  if (PlatformTipButton)
    PlatformTipButton->onClick().AddListener([] { GameEntry::UI()->OpenUI<UIShopRule>(UILevel::PopUI); });
  // Another name for the vault's own tip button, kept so that OnClose can clear it along with the
  // rest.
  LimitedVaultTipButton = LimitedVaultBar ? LimitedVaultBar->TipIcon : nullptr;
  // A press of a buy button pays first; what it opens draws after that.
  for (VaultBar* vault : {LimitedVaultBar, LegendaryVaultBar}) {
    if (!vault) continue;
    // Copied out so that the callbacks hold just a number and do not depend on the bar.
    const int pool = vault->PoolType;
    vault->AddTipButtonClickEvent([pool] { OpenRate(pool); });
    if (BuyButton* one = vault->BuyOneButton) {
      // The guard shows the "nothing to draw" tip itself when it refuses.
      one->SetPressGuard([pool] { return CheckCanDraw(pool); });
      one->AddBuyEvent([pool](int) { OpenSingleDraw(pool); });
    }
    if (BuyButton* ten = vault->BuyTenButton) {
      ten->SetPressGuard([pool] { return CheckCanDraw(pool); });
      // Passes the pressed button on, so the draw pop-up knows which one it was opened from.
      ten->AddBuyEvent([pool, ten](int n) { OpenDraw(pool, ten, n); });
    }
  }
  for (BoxCard* card : {HeroBoxCard, ADVBoxCard}) {
    if (!card) continue;
    const int pool = card->PoolType;
    if (card->BuyButton) card->BuyButton->SetPressGuard([pool] { return CheckCanDraw(pool); });
    // The count decides the pop-up: 1 opens the single draw, anything else the multiple draw with
    // that count.
    card->AddBuyEvent([pool, buy = card->BuyButton](int n) {
      if (n == 1) OpenSingleDraw(pool);
      else OpenDraw(pool, buy, n);
    });
    // Attached to both cards, though OnFreeButtonClick deals with the silver chest alone.
    card->AddFreeButtonClickEvent([this] { OnFreeButtonClick(); });
    card->AddAdsButtonClickEvent([this, pool] { ShowAds(pool); });
    card->AddTipButtonClickEvent([pool] { OpenRate(pool); });
  }
  if (TreasureIcon) TreasureIcon->onClick().AddListener([] { GameEntry::UI()->OpenUI<UIShopChoose>(UILevel::PopUI); });
}

void UIShop::InitTopUpItems() {
  if (!TopUpItemContainer) return;
  std::vector<const MyIAPData*> packs;
  // Diamond packs are recognised by the start of their ID and keep the table's order, so the first
  // such row fills the first cell.
  for (const MyIAPData& row : SdkTables::ProductRows())
    if (row.ID.starts_with("钻石")) packs.push_back(&row);
  std::size_t k = 0;
  for (engine::GameObject* child : TopUpItemContainer->gameObject()->children()) {
    auto* item = child->GetComponent<TopUpItem>();
    if (!item) continue;
    // With four packs, cells 0 to 3 are filled and cells 4 and 5 are hidden.
    const bool shown = k < packs.size();
    child->SetActive(shown);
    if (shown) item->SetData(*packs[k]);
    ++k;
  }
}

// Rebuilds the carousel from the chapters the player has reached. It runs on every show, so
// progress made since the last one brings in new cards.
void UIShop::InitChapterPacks() {
  // The old cards go back before anything can return early, so none is left in the list twice.
  RecyclePacks();
  PoolManager* pools = GameEntry::Pool();
  const LevelManager* levels = GameEntry::Level();
  if (!pools || !ChapterPackList) return;
  // The chapter being played counts as reached: after passing 4, packs up to chapter 5 appear.
  // Without a level manager only chapter 1 qualifies.
  const int reached = (levels ? levels->PassedLevel() : 0) + 1;
  for (int chapter : ChapterPackIndex) {
    if (chapter > reached) continue;
    // Chapter 5 looks for the ID "章节礼包5"; a chapter without a product row is skipped.
    const MyIAPData* row = FindProduct(fmt::format("章节礼包{}", chapter));
    if (!row) continue;
    auto* card = pools->CreateObj<UIShopChapterPackItem>(ChapterPackList);
    if (!card) continue;
    card->Init(chapter, *row);
    // A pooled card may come back with another scale, so it is set to full size again.
    card->transform()->set_localScale(engine::Vec3{1, 1, 1});
    ChapterPacks.push_back(card);
  }
  // Counts from 1, so the last card's index equals the number of cards; 0 means there are none.
  _curPackIndex = static_cast<int>(ChapterPacks.size());
  // The carousel starts on its last, highest-chapter card.
  _itemWidth = ChapterPacks.empty() ? kPackWidth : ChapterPacks.front()->transform()->sizeDelta().x;
  // The spacing is read from the layout itself, so the slide distance follows a change made in the
  // template.
  const auto* row = ChapterPackList->gameObject()->GetComponent<engine::ui::HorizontalOrVerticalLayoutGroup>();
  _itemSpacing = row ? row->spacing() : 0;
  // A slide still running would go on moving the list after the position set below.
  engine::DOKill(ChapterPackList);
  // With three cards of 900 and a spacing of 40 the list starts at -2 * 940 = -1880. The max keeps
  // an empty list at 0.
  ChapterPackList->set_anchoredPosition(
      {-static_cast<float>(std::max(_curPackIndex - 1, 0)) * (_itemWidth + _itemSpacing), 0});
  CheckToShowArrowButton();
}

void UIShop::RecyclePacks() {
  // A card that is no longer active is not recycled again. The list is then emptied, as the pool
  // may hand those cards out elsewhere.
  for (UIShopChapterPackItem* card : ChapterPacks)
    if (card && card->IsActive) card->RecycleSelf();
  ChapterPacks.clear();
}

// Hides an arrow that has nowhere to go. Of three cards, the first shows only the right arrow, the
// second both and the third only the left; with one card or none both are hidden.
void UIShop::CheckToShowArrowButton() {
  const int count = static_cast<int>(ChapterPacks.size());
  if (RightArrowButton) RightArrowButton->gameObject()->SetActive(count > 1 && _curPackIndex != count);
  if (LeftArrowButton) LeftArrowButton->gameObject()->SetActive(count > 1 && _curPackIndex != 1);
}

// Slides the carousel by one card, step being 1 for right and -1 for left. Steps past either end
// are ignored.
void UIShop::MovePacks(int step) {
  const int count = static_cast<int>(ChapterPacks.size());
  const int next = _curPackIndex + step;
  if (!ChapterPackList || next < 1 || next > count) return;
  MyButton* arrow = step > 0 ? RightArrowButton : LeftArrowButton;
  _curPackIndex = next;
  // The arrow does not react again until its card has slid into view.
  if (arrow) arrow->set_interactable(false);
  // Moving right shifts the list left: from -940, a step of 1 with 900 wide cards and 40 spacing
  // leads to -1880.
  const float x = ChapterPackList->anchoredPosition().x - static_cast<float>(step) * (_itemWidth + _itemSpacing);
  // The slide is kept in the tween cache under UIShop, which OnHide and OnClose clear. The arrows
  // are re-evaluated when it completes, so the pressed one does not vanish in mid-slide.
  TweenCacheHelper::AsTypeCache<UIShop>(engine::DOAnchorPosX(ChapterPackList, x, 0.2f).OnComplete([this, arrow] {
    CheckToShowArrowButton();
    if (arrow) arrow->set_interactable(true);
  }));
}

// Brings everything up to date for a new visit. The cards are rebuilt before the tab is opened, so
// the chest page appears with its carousel already in place.
void UIShop::OnShow() {
  UIBaseOf::OnShow();
  RefreshRedPoint();
  if (ShopManager* shop = GameEntry::Shop()) shop->PlayerFirstOpenTime();
  InitChapterPacks();
  EventManager::Send(EventID::RefreshDataUI);
  // The check keeps a second show from starting a second loop beside one that still runs.
  if (!timer_.IsRunning()) timer_ = engine::StartRoutine(this, UpdateUITimeLoop());
  UpdateUIItems();
  // Every show starts on the first page, scrolled to its top.
  if (!topButtonList.empty()) topButtonList[0]->Invoke();
  if (Content) Content->set_anchoredPosition({Content->anchoredPosition().x, 0});
}

// Stops the moving parts only. Cards and listeners stay, and the next OnShow swaps the cards for
// fresh ones.
void UIShop::OnHide() {
  TweenCacheHelper::ClearTypeCache<UIShop>();
  timer_.Stop();
  UIBaseOf::OnHide();
}

void UIShop::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIShop>();
  timer_.Stop();
  // These buttons got their listeners directly in OnInit, so they are cleared here; the tabs clear
  // their own in TopButton::OnDestroy.
  for (MyButton* b : {RightArrowButton, LeftArrowButton, PlatformTipButton, LimitedVaultTipButton}) {
    if (!b) continue;
    b->onClick().RemoveAllListeners();
    engine::DOKill(b->transform());
  }
  // Cards are returned to the pool before the base class closes the panel they hang under.
  RecyclePacks();
  UIBaseOf::OnClose();
}

// The base class sees each event first; after that only data and red point changes matter here.
void UIShop::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) UpdateUIItems();
  if (eventID == static_cast<int>(EventID::CheckRedPoint)) RefreshRedPoint();
}

void UIShop::RefreshRedPoint() {
  const RedPointManager* dots = GameEntry::RedPoint();
  if (!dots) return;
  for (VaultBar* vault : {LimitedVaultBar, LegendaryVaultBar}) {
    if (!vault) continue;
    // The single and ten-draw buttons have separate conditions, but both vaults share the same two
    // answers.
    if (vault->BuyOneButton) vault->BuyOneButton->SetRedPointEnable(dots->IsShopSingleSuperKeyRedPoint());
    if (vault->BuyTenButton) vault->BuyTenButton->SetRedPointEnable(dots->IsShopSuperKeyRedPoint());
  }
  if (TreasureIconRedPoint) TreasureIconRedPoint->SetActive(dots->IsShowTreasureIconRedPoint());
}

// Redraws the chest cards, the featured equipment and the exchange bar from the current data.
// Without a LimitedValueText it stops before the bar and its dot.
void UIShop::UpdateUIItems() {
  for (BoxCard* card : {ADVBoxCard, HeroBoxCard})
    if (card) card->Refresh();
  for (VaultBar* vault : {LimitedVaultBar, LegendaryVaultBar})
    if (vault) vault->Refresh();
  UpdateCurrentUpEquipmentBar();
  ShopManager* shop = GameEntry::Shop();
  if (!shop || !LimitedValueText) return;
  const int value = shop->LimitedChestLinesValue();
  const int full = ShopManager::LimitedExchangeCost;
  // Only the player's own value is coloured: a warning colour below the cost, another once it
  // reaches it. The cost itself stays plain.
  LimitedValueText->set_text(fmt::format(
      "{0}/{1}",
      ColorHelper::ToColorText(UtilExtension::int2String(value), value < full ? ColorHelper::EColorType::DangerousText
                                                                              : ColorHelper::EColorType::ItemFine),
      full));
  // The cast matters, as whole-number division would give 0 for every value below the cost.
  if (LimitedValueBar) LimitedValueBar->set_fillAmount(static_cast<float>(value) / static_cast<float>(full));
  // RefreshRedPoint sets this same dot from the red point manager, so whichever of the two ran
  // last decides what is seen.
  if (TreasureIconRedPoint) TreasureIconRedPoint->SetActive(shop->CanExchangeLimited());
}

void UIShop::UpdateCurrentUpEquipmentBar() {
  ShopManager* shop = GameEntry::Shop();
  if (!shop || !CurrentUpEquipmentItemList) return;
  const EquipmentRows items = shop->GetCurrentPeriodEquipments();
  std::size_t k = 0;
  for (engine::GameObject* child : CurrentUpEquipmentItemList->gameObject()->children()) {
    // Hidden first, so a cell left over from a longer list does not keep showing old equipment. A
    // null entry leaves its cell hidden too.
    child->SetActive(false);
    auto* cell = child->GetComponent<ShopEquipCell>();
    if (!cell) continue;
    if (k < items.size() && items[k]) {
      child->SetActive(true);
      cell->SetData(*items[k]);
    }
    ++k;
  }
}


// One tick of the screen's clock: it writes the countdown, then deals with a prize pool or a day
// that has run out.
void UIShop::UpdateUITime() {
  ShopManager* shop = GameEntry::Shop();
  if (!shop) return;
  const engine::DateTime now = engine::Clock::Now();
  engine::TimeSpan left = shop->NextLimitedChestPrizePoolRefreshTime() - now;
  // A deadline already passed counts as zero, which avoids negative numbers in the text.
  if (left < engine::TimeSpan()) left = engine::TimeSpan();
  // Two days, 3 hours, 4 minutes and 5 seconds read as 2, the word for day, then 03:04:05.
  if (RemainingTime)
    RemainingTime->set_text(fmt::format("{0}{1} {2:02}:{3:02}:{4:02}", left.Days(), UtilExtension::AsLocalization("天"),
                                        left.Hours(), left.Minutes(), left.Seconds()));
  // The text above was made from the old deadline, so the new period's countdown first appears on
  // the next tick.
  if (shop->LimitedPrizePoolNeedRefresh()) {
    shop->UpdateNextLimitedChestRefreshTime();
    UpdateCurrentUpEquipmentBar();
  }
  // Refreshed on each tick because the silver box carries a running countdown to its free draw.
  if (ADVBoxCard) ADVBoxCard->Refresh();
  if (shop->NeedToNewDay()) {
    // The day is advanced before the redraw, so the cards show the new day's values. The event
    // then tells other listeners.
    shop->ToNewDay();
    UpdateUIItems();
    EventManager::Send(EventID::RefreshDataUI);
  }
}

engine::Routine UIShop::UpdateUITimeLoop() {
  // Ends by itself once the screen is no longer active; OnShow then starts a new loop. The wait
  // uses real seconds, so scaled game time does not slow the clock.
  while (gameObject() && gameObject()->activeInHierarchy()) {
    UpdateUITime();
    co_await engine::WaitRealSeconds(1);
  }
}

// Answers whether the pool still has a prize and shows a tip if not. A missing shop manager counts
// as no.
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

// Makes no check of its own; the buy buttons ask CheckCanDraw through their press guard.
void UIShop::OpenDraw(int poolType, BuyButton* pressed, int drawCount) {
  auto data = std::make_shared<UIShopDrawData>();
  data->ClickBuyButton = pressed;
  data->DrawType = poolType;
  data->DrawCount = drawCount;
  GameEntry::UI()->OpenUI<UIShopDraw>(UILevel::PopUI, data);
}

void UIShop::OpenRate(int poolType) {
  auto data = std::make_shared<UIShopRateData>();
  data->PrizePoolType = poolType;
  GameEntry::UI()->OpenUI<UIShopRate>(UILevel::PopUI, data);
}

// Gives null for the vaults, which have no box card, so callers must check the result.
UI::UIShop::BoxCard* UIShop::CardOf(int poolType) const {
  return poolType == ShopManager::Silver ? ADVBoxCard : poolType == ShopManager::Gold ? HeroBoxCard : nullptr;
}

// Opens the free silver draw. The free state is tested again here, so a press while the draw is
// not due does nothing.
void UIShop::OnFreeButtonClick() {
  ShopManager* shop = GameEntry::Shop();
  if (!shop || !shop->SilverChestIsFree()) return;
  if (!shop->CanDraw(ShopManager::Silver)) {
    OpenSingleDraw(ShopManager::Silver);  // refuses with its tip, and the free chest stays due
    return;
  }
  // The next free time is set before the pop-up opens, so a second press finds the chest no longer
  // free.
  shop->UpdateNextRareChestFreeTime();
  OpenSingleDraw(ShopManager::Silver);
  if (ADVBoxCard) ADVBoxCard->Refresh();
}

// Offers a draw in return for an advert: a prompt comes first, and the draw opens only after the
// advert reports success.
void UIShop::ShowAds(int poolType) {
  AdsManager* ads = GameEntry::Ads();
  ShopManager* shop = GameEntry::Shop();
  if (!ads || !shop) return;
  // Asked before the advert, so nobody watches one for an empty chest. OpenSingleDraw then fails
  // its own check and shows the tip.
  if (!shop->CanDraw(poolType)) {
    OpenSingleDraw(poolType);
    return;
  }
  // Silver has its own advert id; every other pool uses the gold one.
  const AdsID id = poolType == ShopManager::Silver ? AdsID::白银装备宝箱 : AdsID::黄金装备宝箱;
  // A declined or failed advert opens nothing, and an open prompt stays for another try.
  auto watch = [poolType, id] {
    AdsManager* adverts = GameEntry::Ads();
    if (!adverts) return;
    adverts->ShowAds(id, [poolType](bool success) {
      if (!success) return;
      // The prompt is closed before the draw opens, so it does not stay behind the result.
      GameEntry::UI()->CloseUI<UIShopAd>();
      OpenSingleDraw(poolType);
    });
    // Looked up again: the prompt may outlive the screen.
    if (UIShop* screen = GameEntry::UI()->GetUI<UIShop>())
      if (BoxCard* card = screen->CardOf(poolType)) card->Refresh();
  };
  const IAPManager* iap = GameEntry::IAP();
  // Players without adverts skip the prompt, but the request still goes through the ads manager
  // and its success callback.
  if (iap && iap->IsNoAds()) {
    watch();
    return;
  }
  auto record = std::make_shared<UIShopAdData>();
  // The prompt gets a copy that captures only the pool and the advert id, so it remains valid
  // after the shop screen is gone.
  record->WatchTvAction = watch;
  GameEntry::UI()->OpenUI<UIShopAd>(UILevel::PopUI, record);
}

// Opens a page by number through its tab. An index out of range does nothing, nor does a call
// before OnInit has filled the tab list.
void UIShop::ShowPage(int i) {
  if (i >= 0 && i < static_cast<int>(topButtonList.size())) topButtonList[static_cast<std::size_t>(i)]->Invoke();
}

// Makes page i the only active one and marks its tab to match.
void UIShop::TopButtonEvent(int i) {
  selected_ = i;
  for (std::size_t k = 0; k < topButtonPanelMap.size(); ++k) {
    const bool on = static_cast<int>(k) == i;
    // The two lists are filled in different places, so a page without a matching tab is still
    // switched.
    if (k < topButtonList.size()) topButtonList[k]->Enable(on);
    if (topButtonPanelMap[k]) topButtonPanelMap[k]->SetActive(on);
  }
}

}  // namespace Ostrel
