/*
 * Draws the black market screen and sells from it: one tab lists sets of goods with a countdown to
 * their refresh, the other lists goods by level behind an advert milestone. The panel wires its
 * buttons, then a routine fills the catalogue with pooled bars, grids and cells over many frames
 * while a second one ticks the countdowns. Cells hold a table row or an index, ask
 * BlackMarketManager for stock and price when drawn, and are redrawn after a sale. Closing stops
 * the routines before the pooled objects go back, because the routines append to the same lists.
 */
#include "hub/black_market/ui_black_market.h"

#include <fmt/format.h>

#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/tips/tips_manager.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/util/tween_cache_helper.h"
#include "core/ui/tab_screen.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/black_market_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/layout.h"
#include "hub/popups/ui_get_coin_by_ads.h"
#include "hub/popups/ui_get_diamond_by_ads.h"
#include "hub/hub_widgets.h"

namespace Ostrel {

namespace {

using Palette::kGold;
using Palette::kMuted;
using Palette::kTabOff;
using Palette::kTabOn;
using Palette::kText;

constexpr engine::Color kCell{0.2f, 0.23f, 0.38f, 1};
constexpr engine::Color kSoldOut{0.16f, 0.16f, 0.2f, 1};
constexpr engine::Color kDiscount{0.86f, 0.2f, 0.22f, 1};
// Price icons by payment type: diamonds, coins, an advert; then sold out.
constexpr engine::Color kCostColors[] = {
    {0.45f, 0.8f, 1, 1}, {1, 0.8f, 0.25f, 1}, {0.55f, 0.9f, 0.45f, 1}, {0.4f, 0.4f, 0.45f, 1}};
// The cells of both tabs, and the width of the goods list.
constexpr engine::Vec2 kGoodsCellSize{320, 471};
constexpr float kGridSpacing = 24;
// Three columns fit: 3 * 320 + 2 * 24 = 1008, just under 1020. Wider cells or spacing need a wider
// list.
constexpr float kListWidth = 1020;

// Asked anew at each use, null checks included, so that callbacks arriving later do not hold an
// old pointer.
BlackMarketManager* Market() { return GameEntry::BlackMarket(); }

void Toast(std::string_view key) {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(key));
}

void SetText(MyText* text, std::string_view value) {
  if (text) text->set_text(value);
}

// From the icon atlas; an image keeps its sprite when the atlas has none of that name.
void SetSprite(engine::ui::Image* image, std::string_view name) {
  AtlasManager* atlases = GameEntry::Atlas();
  if (!image || !atlases || name.empty()) return;
  if (const engine::gfx::Sprite* sprite = atlases->LoadSprite(AtlasType::IconAtlas, name)) image->set_sprite(sprite);
}

using HubWidgets::Show;

// Starts with empty text that the owner fills in later. The font may shrink to half the given
// size, so 38 fits between 19 and 38. NoRaycast lets a tap on the text reach the button beneath
// it.
UINode& Label(UINode& n, float fontSize, engine::Color color) {
  return n.Text("", fontSize).BestFit(fontSize * 0.5f, fontSize).TextColor(color).NoRaycast();
}

UINode& ActionButton(UINode& b, std::string_view key, engine::Color color, MyButton*& field) {
  return b.Button().Color(color).Bind(field).Child("Label", [&](UINode& l) {
    l.Stretch(10, 8, 10, 8).LocText(key, 46).BestFit(22, 46).Bold().TextColor(engine::Color::White());
  });
}

// The scroll view of a tab, whose content lays cells out in three columns.
void GridScroll(UINode& parent, float top, engine::Vec2 cell, engine::RectTransform*& content) {
  parent.Child("ScrollView", [&](UINode& sv) {
    sv.Stretch(30, 0, 30, top);
    sv.VerticalScroll([&](UINode& c) {
      c.Grid(cell, {24, 24}).Bind(content);
      auto* grid = c.Get<engine::ui::GridLayoutGroup>();
      grid->set_padding({0, 0, 12, 12});
      grid->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
      grid->set_constraintCount(3);
      grid->set_childAlignment(engine::ui::TextAnchor::UpperCenter);
    });
  });
}

}  // namespace

// ------------------------------------------------------------------ cells

engine::GameObject* UIBlackMarketItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kGoodsCellSize.x, kGoodsCellSize.y);
  // The component is added before the children because the lambdas below bind widgets into its
  // fields.
  auto* item = root.Add<UIBlackMarketItem>();
  root.Child("Bg", [&](UINode& bg) {
    // Bg and BgImg are two handles on the same object: the pop-in scales the first, the sold-out
    // state recolours the second. Animating this child leaves the scale of the root, which the
    // grid lays out, alone.
    bg.Stretch().Image().Color(kCell).Bind(item->Bg).Bind(item->BgImg).Button().Bind(item->SelfBt);
    bg.Child("ItemNameText",
             [&](UINode& t) { Label(t.Anchor(0.5f, 1).At(0, -85).Size(290, 60), 38, kText).Bind(item->ItemNameText); })
        .Child("RewardContainer",
               [&](UINode& f) {
                 // A tap on the reward shows what it is; on the rest of the cell it buys.
                 f.Anchor(0.5f, 1).At(0, -185).Size(130, 130).Image().Color(engine::Color::White()).Button();
                 f.Bind(item->RewardContainer).Bind(item->ContainerRt).Bind(item->ContainerBt);
                 f.Child("RewardIcon", [&](UINode& i) {
                   i.Stretch(10, 10, 10, 10).Image().Color(engine::Color::White()).NoRaycast().Bind(item->RewardIcon);
                 });
               })
        .Child("CountText",
               [&](UINode& t) { Label(t.Anchor(0.5f, 1).At(0, -272).Size(290, 56), 40, kGold).Bind(item->CountText); })
        .Child("LimitCountText",
               [&](UINode& t) {
                 Label(t.Anchor(0.5f, 0).At(0, 130), 32, kMuted).Size(290, 50).Bind(item->LimitCountText);
               })
        .Child("CostContainer",
               [&](UINode& c) {
                 c.Anchor(0.5f, 0).At(0, 60).Size(290, 70).HLayout(10);
                 // The icon's colour tells the payment type, so this first colour is just a
                 // placeholder until SetUI picks one from the row.
                 c.Child("CostIcon", [&](UINode& i) {
                    i.Size(50, 50).Image().Color(kCostColors[0]).NoRaycast().Bind(item->CostIcon);
                  }).Child("CostCountText", [&](UINode& t) {
                   Label(t.Size(200, 64), 40, kText).Bind(item->CostCountText);
                 });
               })
        .Child("DiscountContainer", [&](UINode& d) {
          d.Anchor(1, 1).Pivot(1, 1).At(-6, -6).Size(110, 60).Image().Color(kDiscount).NoRaycast().Bind(
              item->DiscountContainer);
          d.Child("DiscountText", [&](UINode& t) {
            Label(t.Stretch(4, 4, 4, 4), 34, engine::Color::White()).Bind(item->DiscountText);
          });
        });
  });
  return root.go();
}

// Both listeners read the cell's fields at the moment of the tap, so they follow whatever goods
// SetData put in last.
void UIBlackMarketItem::Start() {
  PoolObj::Start();
  if (SelfBt) SelfBt->onClick().AddListener([this] { OnBuyClick(); });
  if (ContainerBt)
    ContainerBt->onClick().AddListener([this] {
      if (!ContainerRt) return;
      // A point above the frame's pivot by 0.4 of its height: 52 units for the 130 high frame. It
      // is turned into world space because the bubble is placed by world point.
      const engine::Vec3 at = ContainerRt->TransformPoint({0, 0.4f * ContainerRt->rect().height, 0});
      UIOwnedTipBubble::ToShowByWorldPoint(at.x, at.y, rewardData, ContainerRt);
    });
}

// PushData has to come first: SetUI draws from the id and the reward that it stores.
void UIBlackMarketItem::SetData(const BlackMarketData& row) {
  PushData(row);
  SetUI();
}

// Keeps the address of the row, not a copy, so the row must outlive the cell's use of it.
// InitPanelByRoutine passes rows held by the DataManager.
void UIBlackMarketItem::PushData(const BlackMarketData& row) {
  blackMarketData = &row;
  id = ParseIdOr<BlackMarketID>(row.ID);
  // Today's amount, scaled by the player's progress for the marked coin goods.
  rewardData = Market() ? Market()->TodayReward(id) : RewardData{};
}

// Redraws the cell from the stored row and the manager's current stock and discount. It changes no
// stock itself, so it can be called again after each sale. Without a manager or a row the cell
// stays as it was.
void UIBlackMarketItem::SetUI() {
  BlackMarketManager* market = Market();
  const BlackMarketData* row = blackMarketData;
  if (!market || !row) return;
  SetSprite(RewardContainer, rewardData.IconFrame);
  SetSprite(RewardIcon, rewardData.IconName);
  const int discount = market->GetDisCount(id);
  SetText(CountText, "x" + UtilExtension::int2String(rewardData.Reward));
  SetText(ItemNameText, UtilExtension::AsLocalization(rewardData.ID));
  const int stock = market->Item(id);
  const bool advert = row->Type == BlackMarketManager::kPayAdvert;
  const bool onSale = stock != 0;
  if (CostCountText) {
    CostCountText->gameObject()->SetActive(onSale);
    // An advert has no price, so its cell shows a word in place of a number; the other types show
    // the table price after the discount.
    CostCountText->set_text(
        advert ? UtilExtension::AsLocalization("获取")
               : UtilExtension::int2String(BlackMarketManager::DiscountedPrice(row->CostCount, discount)));
  }
  // Types 1 to 3 map to indices 0 to 2, so a type 2 row in stock takes index 1, the coin colour.
  // Index 3, the grey, serves sold-out goods and also keeps an unknown type from reading outside
  // the array.
  if (CostIcon) CostIcon->set_color(kCostColors[onSale && row->Type >= 1 && row->Type <= 3 ? row->Type - 1 : 3]);
  if (BgImg) BgImg->set_color(onSale ? kCell : kSoldOut);
  if (LimitCountText) {
    LimitCountText->gameObject()->SetActive(onSale);
    // Shows what is left, not what was bought: a stock of 2 with a Limit of 5 ends in 2/5.
    LimitCountText->set_text(fmt::format("{}: {}/{}", UtilExtension::AsLocalization("限购"), stock, row->Limit));
  }
  // Goods paid for by advert show no badge even when a discount is set, since there is no price to
  // lower.
  Show(DiscountContainer, discount != 0 && !advert);
  SetText(DiscountText, fmt::format("{}%", discount));
}

// Pops the cell in from nothing to its scale in 0.2 s. The tween is filed under this cell, so a
// second call or OnRecycle can clear it without touching other cells.
void UIBlackMarketItem::DoAnimation() {
  if (!Bg) return;
  TweenCacheHelper::ClearObjectCache(this);
  // A scale of zero cannot serve as the target, or the cell would animate from zero to zero and
  // stay invisible; one is used instead.
  const engine::Vec3 scale = Bg->localScale() == engine::Vec3::Zero() ? engine::Vec3::One() : Bg->localScale();
  Bg->set_localScale(engine::Vec3::Zero());
  TweenCacheHelper::AsObjectCache(engine::DOScale(Bg, scale, 0.2f).SetUpdate(true), this);
}

// A cell can go back in the middle of its pop-in. The tween is cleared and the scale reset,
// because DoAnimation takes the scale it finds as its target and the next user would otherwise get
// a shrunken cell.
void UIBlackMarketItem::OnRecycle() {
  PoolObj::OnRecycle();
  TweenCacheHelper::ClearObjectCache(this);
  if (Bg) Bg->set_localScale(engine::Vec3::One());
}

// Sold-out goods end in a message. Advert goods are granted once the advert reports success. Coin
// and diamond goods check the purse, then ask the player, then sell. The two paid paths end alike,
// with the reward popup and a redraw, but both run in callbacks.
void UIBlackMarketItem::OnBuyClick() {
  BlackMarketManager* market = Market();
  const BlackMarketData* row = blackMarketData;
  if (!market || !row) return;
  if (market->Item(id) <= 0) {
    Toast("该商品已购买");
    return;
  }
  // The answers may come after the panel has closed: they find it again.
  auto redraw = [id = id] {
    if (UIBlackMarket* open = GameEntry::UI()->GetUI<UIBlackMarket>())
      for (UIBlackMarketItem* cell : open->items)
        if (cell->id == id) cell->SetUI();
  };
  if (row->Type == BlackMarketManager::kPayAdvert) {
    AdsManager* ads = GameEntry::Ads();
    if (!ads) return;
    ads->ShowAds(ParseIdOr<AdsID>(row->AdsId), [id = id, redraw](bool success) {
      RewardData granted;
      // The goods are granted after a successful advert, and the manager may still refuse them.
      // The message is for a failed advert; a refusal by the manager passes silently.
      if (!success || !Market() || !Market()->SellForAdvert(id, &granted)) {
        if (!success) Toast("广告次数用完或未看完广告");
        return;
      }
      UIReward::ToShow(granted);
      redraw();
    });
    return;
  }
  // A row of some other payment type does nothing, so an unknown type is never charged as diamonds
  // by the test below.
  if (row->Type != BlackMarketManager::kPayCoin && row->Type != BlackMarketManager::kPayDiamond) return;
  const bool coins = row->Type == BlackMarketManager::kPayCoin;
  const double purse = coins ? GameEntry::Data()->Coin() : GameEntry::Data()->Diamond();
  // A purse equal to the price is enough: 50 coins buy goods at 50. With less, the popup that
  // offers the missing currency for adverts opens and the purchase ends here.
  if (purse < market->Price(id)) {
    if (coins) GameEntry::UI()->OpenUI<UIGetCoinByAds>(UILevel::PopUI);
    else GameEntry::UI()->OpenUI<UIGetDiamondByAds>(UILevel::PopUI);
    return;
  }
  // Sell pays and grants in one step, and refuses when the purse has been
  // emptied while the question was open.
  market->TryShowTip([id = id, redraw](bool yes) {
    RewardData granted;
    if (!yes || !Market() || !Market()->Sell(id, &granted)) return;
    UIReward::ToShow(granted);
    redraw();
  });
}

// The grid for the cells of one goods set. Its height here is that of a single cell;
// InitPanelByRoutine replaces it once the number of rows is known.
engine::GameObject* UIBlackMarketItemContainer::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kListWidth, kGoodsCellSize.y);
  auto* c = root.Add<UIBlackMarketItemContainer>();
  root.Grid(kGoodsCellSize, {kGridSpacing, kGridSpacing}).Bind(c->SelfRt);
  c->SelfGlg = root.Get<engine::ui::GridLayoutGroup>();
  c->SelfGlg->set_padding({0, 0, 12, 12});
  c->SelfGlg->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
  // InitPanelByRoutine divides by the same 3 when it works out the height, so the two must change
  // together.
  c->SelfGlg->set_constraintCount(3);
  c->SelfGlg->set_childAlignment(engine::ui::TextAnchor::UpperCenter);
  return root.go();
}

engine::GameObject* UIBlackMarketItemNameBar::BuildTemplate(engine::GameObject* parent) {
  // InitPanelByRoutine reads this height back from the built bar and adds it to the scroll
  // content, so changing the 100 needs no second edit.
  auto root = Build(parent, std::string(Name)).Size(kListWidth, 100);
  auto* bar = root.Add<UIBlackMarketItemNameBar>();
  root.Bind(bar->SelfRt);
  root.Child("ItemNameText", [&](UINode& t) {
    t.Stretch(20, 10, 20, 10)
        .LocText("", 56)
        .BestFit(28, 56)
        .Bold()
        .TextColor(kGold)
        .NoRaycast()
        .Bind(bar->ItemNameText);
  });
  return root.go();
}

void UIBlackMarketItemNameBar::SetData(std::string_view key) { ChangeNameTextKey(key); }

void UIBlackMarketItemNameBar::ChangeNameTextKey(std::string_view key) {
  if (ItemNameText) ItemNameText->ChangeKey(key);
}

// The label is fixed and the time sits in a text of its own, so the countdown loop rewrites just
// that text each second.
engine::GameObject* UIBlackMarketTimeCountBar::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kListWidth, 80).Image().Color(Palette::kCard);
  auto* bar = root.Add<UIBlackMarketTimeCountBar>();
  root.Bind(bar->SelfRt);
  root.Child("Label",
             [](UINode& l) {
               l.Anchor(0, 0.5f)
                   .Pivot(0, 0.5f)
                   .At(30, 0)
                   .Size(420, 64)
                   .LocText("距离刷新", 40)
                   .BestFit(20, 40)
                   .TextColor(kMuted)
                   .NoRaycast();
             })
      .Child("TimeText", [&](UINode& t) {
        Label(t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(460, 0).Size(260, 64), 44, kGold).Bind(bar->TimeText);
      });
  return root.go();
}

void UIBlackMarketTimeCountBar::ChangeTimeText(std::string_view text) { SetText(TimeText, text); }

engine::GameObject* UIGMShopItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kGoodsCellSize.x, kGoodsCellSize.y);
  auto* item = root.Add<UIGMShopItem>();
  root.Child("Bg", [&](UINode& bg) {
    // As in the catalogue cell, Bg is what gets scaled and imgBg what gets recoloured, both on the
    // same object.
    bg.Stretch().Image().Color(kCell).Bind(item->Bg).Bind(item->imgBg).Button().Bind(item->SelfBt);
    bg.Child("txtName",
             [&](UINode& t) { Label(t.Anchor(0.5f, 1).At(0, -85).Size(290, 60), 38, kText).Bind(item->txtName); })
        .Child("imgFrame",
               [&](UINode& f) {
                 f.Anchor(0.5f, 1)
                     .At(0, -185)
                     .Size(130, 130)
                     .Image()
                     .Color(engine::Color::White())
                     .NoRaycast()
                     .Bind(item->imgFrame);
                 f.Child("imgIcon", [&](UINode& i) {
                   i.Stretch(10, 10, 10, 10).Image().Color(engine::Color::White()).NoRaycast().Bind(item->imgIcon);
                 });
               })
        .Child("txtCount",
               [&](UINode& t) { Label(t.Anchor(0.5f, 1).At(0, -272).Size(290, 56), 40, kGold).Bind(item->txtCount); })
        .Child("txtTimes",
               [&](UINode& t) { Label(t.Anchor(0.5f, 0).At(0, 130).Size(290, 50), 32, kMuted).Bind(item->txtTimes); })
        .Child("txtDiamond",
               [&](UINode& t) { Label(t.Anchor(0.5f, 0).At(0, 60).Size(200, 64), 40, kText).Bind(item->txtDiamond); })
        .Child("objHasGet", [&](UINode& h) {
          // Takes the same place as txtDiamond; SetUI shows one and hides the other.
          h.Anchor(0.5f, 0).At(0, 60).Size(260, 64).Image().Color(kSoldOut).NoRaycast().Bind(item->objHasGet);
          h.Child("Label",
                  [](UINode& l) { l.Stretch().LocText("已售罄", 36).BestFit(18, 36).TextColor(kMuted).NoRaycast(); });
        });
  });
  return root.go();
}

// Fills a pooled cell for one entry of a level's row. ID, index and Times must be set before
// SetUI, which reads all three. A missing row leaves an empty reward and a Times of 0.
void UIGMShopItem::Init(GMShopID level, int goods) {
  ID = level;
  index = goods;
  const GMShopData* row = GameEntry::Data()->GetGMShopData(level);
  rewardData = row ? BlackMarketManager::Goods(*row, index) : RewardData{};
  const auto i = static_cast<std::size_t>(index);
  // The limit comes from a list parallel to the rewards. Should it be shorter, the limit is 0:
  // with limits 3 and 5, index 1 gives 5 and index 2 gives 0.
  Times = row && i < row->BuyCount.size() ? row->BuyCount[i] : 0;
  if (Bg) {
    // The cell may come from the pool or be filled twice, so an earlier pop-in is cleared before
    // the scale is set to zero; two tweens would fight over it.
    TweenCacheHelper::ClearObjectCache(this);
    Bg->set_localScale(engine::Vec3::Zero());
    TweenCacheHelper::AsObjectCache(engine::DOScale(Bg, 1.0f, 0.15f).SetEase(engine::Ease::OutQuad).SetUpdate(true),
                                    this);
  }
  SetSprite(imgFrame, rewardData.IconFrame);
  SetSprite(imgIcon, rewardData.IconName);
  SetText(txtName, UtilExtension::AsLocalization(rewardData.ID));
  SetText(txtCount, "x" + UtilExtension::int2String(rewardData.Reward));
  SetUI();
}

// A missing row counts as sold out, so such a cell cannot be bought.
bool UIGMShopItem::HasGet() const {
  const GMShopData* row = GameEntry::Data()->GetGMShopData(ID);
  return !row || BlackMarketManager::GoodsLeft(*row, index) <= 0;
}

void UIGMShopItem::SetUI() {
  const GMShopData* row = GameEntry::Data()->GetGMShopData(ID);
  if (!row) return;
  const bool hasGet = HasGet();
  if (imgBg) imgBg->set_color(hasGet ? kSoldOut : kCell);
  if (txtDiamond) {
    txtDiamond->gameObject()->SetActive(!hasGet);
    // The price here is always 1 diamond, the same 1 that OnGMItemClick tests for. With less in
    // the purse the figure is wrapped in the warning colour.
    txtDiamond->set_text(GameEntry::Data()->Diamond() >= 1
                             ? std::string("1")
                             : ColorHelper::ToColorText("1", ColorHelper::EColorType::DangerousText));
  }
  Show(objHasGet, hasGet);
  // Shows the remaining purchases against the limit from Init: 2 left with a Times of 3 ends in
  // (2/3).
  SetText(txtTimes, fmt::format("{}({}/{})", UtilExtension::AsLocalization("每日限购"),
                                BlackMarketManager::GoodsLeft(*row, index), Times));
}

void UIGMShopItem::Start() {
  PoolObj::Start();
  // Bound once: a cell taken from the pool again keeps its listener.
  if (SelfBt)
    SelfBt->onClick().AddListener([this] {
      if (UIBlackMarket* open = GameEntry::UI()->GetUI<UIBlackMarket>()) open->OnGMItemClick(this);
    });
}

// The price's colour depends on the purse, which can change while the cell is on screen, so the
// cell redraws on this event.
std::span<const EventID> UIGMShopItem::HandledEvents() const { return EventList<EventID::RefreshDataUI>; }

void UIGMShopItem::DoEvent(int eventID, const EventArgs& args) {
  PoolObj::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) SetUI();
}

void UIGMShopItem::OnRecycle() {
  PoolObj::OnRecycle();
  // Clears a pop-in that is still running and undoes its partial scale, so the pooled cell goes
  // back at full size.
  TweenCacheHelper::ClearObjectCache(this);
  if (Bg) Bg->set_localScale(engine::Vec3::One());
}

// ------------------------------------------------------------------ template

engine::GameObject* UIBlackMarket::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(Palette::kScreen);
  // Panel and tab component must exist before the children: the lambdas bind into the panel, and
  // the tabs are registered at the end.
  auto* panel = root.Add<UIBlackMarket>();
  root.Add<TabScreen>();
  root.Bind(panel->Tabs);
  root.Child("Title", [](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -200)
        .Size(900, 120)
        .LocText("黑市", 80)
        .BestFit(40, 80)
        .Bold()
        .TextColor(kGold);
  });
  root.Child("BlackMarketTab", [&](UINode& b) {
    b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(-230, -340).Size(420, 110);
    ActionButton(b, "黑市", kTabOn, panel->BlackMarketTab);
  });
  root.Child("GMShopTab", [&](UINode& b) {
    b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(230, -340).Size(420, 110);
    ActionButton(b, "广告里程碑", kTabOff, panel->GMShopTab);
  });

  root.Child("BlackMarket", [&](UINode& view) {
    // The insets keep clear of the fixed parts: the tab buttons end 340 + 110 = 450 below the top,
    // and the back button reaches 60 + 120 = 180 above the bottom.
    view.Stretch(0, 200, 0, 470).Bind(panel->BlackMarket);
    view.Child("RefreshButton", [&](UINode& b) {
      // The refreshes left on the button, at its right end beside the label.
      b.Anchor(1, 1).Pivot(1, 1).At(-30, -5).Size(320, 80);
      b.Button().Color({0.2f, 0.6f, 0.3f, 1}).Bind(panel->RefreshButton).Child("Label", [&](UINode& l) {
        // The right margin of 100 is exactly the count's share: 92 wide plus its offset of 8 from
        // the edge.
        l.Stretch(10, 8, 100, 8).LocText("刷新", 46).BestFit(22, 46).Bold().TextColor(engine::Color::White());
      });
      b.Child("RefreshCountText", [&](UINode& t) {
        Label(t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-8, 0).Size(92, 60), 30, engine::Color::White())
            .Bind(panel->RefreshCountText);
      });
    });
    // Name bars, countdown bars and grids, one of each per goods set; the
    // content's height is set from the table before the cells come.
    view.Child("ScrollView", [&](UINode& sv) {
      sv.Stretch(30, 0, 30, 100);
      sv.VerticalScroll([&](UINode& c) {
        c.VLayout(0).KeepChildSizes().Bind(panel->Content).Bind(panel->SvVlg);
        panel->SvVlg->set_padding({0, 0, 10, 20});
      });
      // A fitter acting on the height would overwrite the one that InitPanelByRoutine computes and
      // sets.
      panel->Content->gameObject()->GetComponent<engine::ui::ContentSizeFitter>()->set_verticalFit(
          engine::ui::ContentSizeFitter::FitMode::Unconstrained);
    });
  });

  root.Child("GMShop", [&](UINode& view) {
    view.Stretch(0, 200, 0, 470).Bind(panel->GMShop);
    view.Child("Levels",
               [&](UINode& row) {
                 row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(1020, 100).HLayout(12);
                 for (int k = 1; k <= kGMLevels; ++k) {
                   row.Child("Lv" + std::to_string(k), [&](UINode& b) {
                     b.Size(128, 96)
                         .Button()
                         .Color(kTabOff)
                         .Bind(panel->TlgGMLv[static_cast<std::size_t>(k - 1)])
                         .Child("Label", [k](UINode& l) {
                           l.Stretch().Text(std::to_string(k), 44).Bold().TextColor(engine::Color::White()).NoRaycast();
                         });
                   });
                 }
               })
        .Child("txtLevel",
               [&](UINode& t) {
                 Label(t.Anchor(0, 1).Pivot(0, 1).At(40, -120).Size(480, 70), 44, kGold).Bind(panel->txtLevel);
               })
        .Child("txtResetCd",
               [&](UINode& t) {
                 Label(t.Anchor(1, 1).Pivot(1, 1).At(-40, -120).Size(480, 70), 38, kMuted).Bind(panel->txtResetCd);
               })
        .Child("Lock", [&](UINode& lock) {
          lock.Anchor(0.5f, 1)
              .Pivot(0.5f, 1)
              .At(0, -210)
              .Size(1020, 300)
              .Image()
              .Color(Palette::kCard)
              .Bind(panel->Lock);
          lock.Child("txtAdsTimes",
                     [&](UINode& t) {
                       Label(t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -20).Size(900, 80), 46, kText)
                           .Bind(panel->txtAdsTimes);
                     })
              .Child("txtStateRewardDes",
                     [&](UINode& t) {
                       Label(t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -110).Size(900, 70), 38, kGold)
                           .Bind(panel->txtStateRewardDes);
                     })
              .Child("btnClaimStateReward", [&](UINode& b) {
                b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 20).Size(360, 100);
                ActionButton(b, "领取", {0.2f, 0.6f, 0.3f, 1}, panel->btnClaimStateReward);
              });
        });
    // The lock card starts at 210 and is 300 high, so it ends at 510 and the list begins below it
    // at 530. Goods thus stay visible while a level is locked, and OnGMItemClick does the
    // refusing.
    GridScroll(view, 530, kGoodsCellSize, panel->GMContent);
  });

  root.Child("BackButton", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 60).Size(420, 120);
    ActionButton(b, "返回", kTabOn, panel->BackButton);
  });
  // A button and its view are paired here. OnBlackMarketClick picks a tab by kCatalogueTab or
  // kGMShopTab, so check those constants before changing the order of these calls.
  panel->Tabs->AddTab(panel->BlackMarketTab, panel->BlackMarket);
  panel->Tabs->AddTab(panel->GMShopTab, panel->GMShop);
  return root.go();
}

// ------------------------------------------------------------------ opening

void UIBlackMarket::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  BlackMarketManager* market = Market();
  if (!market) return;
  // Comes before the build routine starts, so that the cells are drawn after the manager has had
  // its chance to refresh the goods.
  market->TryToReflushData();
  if (BackButton) BackButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  if (RefreshButton)
    RefreshButton->onClick().AddListener([] {
      // The goods change when the advert reports success. An open panel changes and redraws them;
      // if it has closed, the manager alone changes them, so the watched advert still counts.
      if (AdsManager* ads = GameEntry::Ads())
        ads->ShowAds(AdsID::刷新黑市商城, [](bool success) {
          if (!success) return;
          // The panel may have closed while the advert played.
          if (UIBlackMarket* open = GameEntry::UI()->GetUI<UIBlackMarket>()) open->ReflushBlackShop();
          else if (BlackMarketManager* m = Market()) m->ReflushItems();
        });
    });
  if (btnClaimStateReward) btnClaimStateReward->onClick().AddListener([this] { OnUnlockStateGMShopClick(); });
  for (std::size_t k = 0; k < TlgGMLv.size(); ++k)
    if (TlgGMLv[k]) TlgGMLv[k]->onClick().AddListener([this, k] { OnGMLvClick(static_cast<int>(k) + 1); });

  // The build spans many frames, so the calls below run while most cells do not exist yet. The
  // handle is kept for OnClose to stop it.
  build_ = engine::StartRoutine(this, InitPanelByRoutine());
  ReflushButtonUI();
  OnBlackMarketClick(true);
  // Goes through the same path as a tap, so the first level's cells, its tab colour and the lock
  // card are all set up together.
  OnGMLvClick(1);
}

void UIBlackMarket::OnOpen(const UIPanelDataPtr& data) {
  // Paired with ExitUI in OnClose; each opening has to be matched by one close.
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);
  UIBaseOf::OnOpen(data);
  // Guards against a second countdown loop when the panel is opened while the first still runs.
  if (!loop_.IsRunning()) loop_ = engine::StartRoutine(this, LoopToReFlushTime());
}

void UIBlackMarket::OnClose() {
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  // The routines stop before RecycleAll. A build left running would take new objects from the pool
  // and add them to lists that have just been emptied.
  loop_.Stop();
  build_.Stop();
  GMRoutine.Stop();
  TweenCacheHelper::ClearTypeCache<UIBlackMarket>();
  RecycleAll();
  UIBaseOf::OnClose();
}

// Returns what the panel took from the pool and empties the lists. Objects already in the pool are
// skipped, so nothing is returned twice, and a second call finds empty lists. Without a pool
// manager the objects are just hidden.
void UIBlackMarket::RecycleAll() {
  PoolManager* pool = GameEntry::Pool();
  auto giveBack = [pool](auto& list) {
    for (PoolObj* obj : list)
      if (obj && !obj->IsInPool()) {
        if (pool) pool->Recycle(obj->PoolName, obj);
        else obj->gameObject()->SetActive(false);
      }
    list.clear();
  };
  // Cells first, out of their grids.
  giveBack(items);
  giveBack(GMShopItems);
  giveBack(containers);
  giveBack(nameBars);
  giveBack(timeBars);
}

// Works in two passes, mostly one object per frame to spread the cost. The first makes the bars
// and grids and adds up the height; the second fills the grids with cells. If the pool returns
// nothing the routine ends, and what it made so far stays in the lists for RecycleAll.
engine::Routine UIBlackMarket::InitPanelByRoutine() {
  PoolManager* pool = GameEntry::Pool();
  DataManager* data = GameEntry::Data();
  if (!pool || !Content) co_return;
  float height = SvVlg ? static_cast<float>(SvVlg->padding().vertical()) : 0;
  const auto& suits = data->GetAllBlackMarketSuitData();
  for (const BlackMarketSuitData& suit : suits) {
    auto* name = pool->CreateObj<UIBlackMarketItemNameBar>(Content);
    if (!name) co_return;
    name->SetData(suit.Name);
    // Listed before the wait below: if the panel closes during that frame, RecycleAll can still
    // find the bar. The other objects follow the same order.
    nameBars.push_back(name);
    height += name->SelfRt->sizeDelta().y;
    co_await engine::NextFrame();

    auto* time = pool->CreateObj<UIBlackMarketTimeCountBar>(Content);
    if (!time) co_return;
    timeBars.push_back(time);
    if (BlackMarketManager* market = Market()) time->ChangeTimeText(market->NeedTime());
    height += time->SelfRt->sizeDelta().y;
    co_await engine::NextFrame();

    auto* grid = pool->CreateObj<UIBlackMarketItemContainer>(Content);
    if (!grid) co_return;
    containers.push_back(grid);
    // Rounds up to whole rows of three: 7 goods give (7 + 2) / 3 = 3 rows, 6 give 2, and none
    // gives 0. With 3 rows the height is 3 * (24 + 471) = 1485 plus the grid's vertical padding.
    const auto rows = static_cast<float>((suit.ItemRewardList.size() + 2) / 3);
    const engine::ui::RectOffset pad = grid->SelfGlg->padding();
    const float gridHeight = (grid->SelfGlg->spacing().y + kGoodsCellSize.y) * rows +
                             static_cast<float>(pad.vertical());
    grid->SelfRt->set_sizeDelta({grid->SelfRt->sizeDelta().x, gridHeight});
    height += gridHeight;
    co_await engine::NextFrame();
  }
  // Set once, after every set has been measured and before the first cell appears, so the scroll
  // range does not change while cells come in.
  Content->set_sizeDelta({Content->sizeDelta().x, height});

  // Grid k belongs to set k because the first pass appended them in table order. The second bound
  // keeps the index inside the grids that were made.
  for (std::size_t k = 0; k < suits.size() && k < containers.size(); ++k) {
    for (const std::string& name : suits[k].ItemRewardList) {
      const BlackMarketData* row = data->GetBlackMarketData(ParseIdOr<BlackMarketID>(name));
      // A set naming no catalogue row shows no cell for it (the lookup logs it).
      if (!row) continue;
      auto* item = pool->CreateObj<UIBlackMarketItem>(containers[k]->SelfRt);
      if (!item) co_return;
      item->SetData(*row);
      item->DoAnimation();
      items.push_back(item);
      co_await engine::NextFrame();
    }
  }
  co_await engine::NextFrame();
}

std::span<const EventID> UIBlackMarket::HandledEvents() const { return EventList<EventID::AddAdsTimes>; }

void UIBlackMarket::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::AddAdsTimes)) {
    // With the level already chosen this rebuilds no cells. It refreshes the lock card, whose
    // advert count and claim button may have changed.
    OnGMLvClick(curGMLv);
    ReflushButtonUI();
  }
}

// ------------------------------------------------------------------ the catalogue

void UIBlackMarket::OnBlackMarketClick(bool isOn) {
  if (Tabs) Tabs->Select(isOn ? kCatalogueTab : kGMShopTab);
}

void UIBlackMarket::OnGMShopClick(bool isOn) { OnBlackMarketClick(!isOn); }

void UIBlackMarket::ReFlushItems() {
  // Every cell shows its new state at once and pops in 0.016 s after the
  // one before. Cells the build has not made yet come drawn afresh.
  TweenCacheHelper::ClearTypeCache<UIBlackMarket>();
  engine::Tween seq = engine::Tweens::Sequence();
  for (UIBlackMarketItem* item : items) {
    if (!item->blackMarketData) continue;
    // The callbacks run later, when a cell may be gone, so they hold weak references. The delays
    // add up: the tenth cell pops in 0.16 s after the start.
    seq.AppendInterval(0.016f).AppendCallback([cell = engine::Weak<UIBlackMarketItem>(item)] {
      if (UIBlackMarketItem* c = cell.Get()) c->DoAnimation();
    });
    // SetData and not SetUI, because the reward amounts may have changed along with the stock.
    item->SetData(*item->blackMarketData);
  }
  TweenCacheHelper::AsTypeCache<UIBlackMarket>(seq.SetUpdate(true));
  ReflushButtonUI();
}

// Mind the two similar names: ReflushItems on the manager changes the goods, ReFlushItems on the
// panel redraws them. The change has to come first, since the cells read the manager.
void UIBlackMarket::ReflushBlackShop() {
  if (BlackMarketManager* market = Market()) market->ReflushItems();
  ReFlushItems();
}

void UIBlackMarket::ReflushButtonUI() {
  AdsManager* ads = GameEntry::Ads();
  // Without an advert manager the count is 0, which hides the button. Otherwise the text shows
  // refreshes left against the table's limit, such as (2/5).
  const int left = ads ? ads->GetAdsLimit(AdsID::刷新黑市商城) : 0;
  const AdsData* row = ads ? ads->GetAdsData(AdsID::刷新黑市商城) : nullptr;
  if (RefreshButton) RefreshButton->gameObject()->SetActive(left > 0);
  SetText(RefreshCountText, fmt::format("({}/{})", left, row ? row->Limit : 0));
}

engine::Routine UIBlackMarket::LoopToReFlushTime() {
  // Ends by itself once the panel is inactive in the scene. OnOpen starts it again if it is not
  // running.
  while (gameObject() && gameObject()->activeInHierarchy()) {
    if (BlackMarketManager* market = Market()) {
      // The goods are refreshed before the remaining time is read, so the bars show the countdown
      // of the new period.
      if (market->NeedToReflushData()) {
        market->ReflushData();
        ReFlushItems();
      }
      const std::string left = market->NeedTime();
      // A copy: a bar may go back to its pool while the texts are written.
      const std::vector<UIBlackMarketTimeCountBar*> bars = timeBars;
      for (UIBlackMarketTimeCountBar* bar : bars) bar->ChangeTimeText(left);
    }
    const engine::DateTime now = engine::Clock::Now();
    if (txtResetCd) {
      std::string text = UtilExtension::AsLocalization("XX后重置");
      if (auto at = text.find("XX"); at != std::string::npos)
        text.replace(at, 2, UtilFormat::Second2HMS(static_cast<int>((now.Date().AddDays(1) - now).TotalSeconds())));
      txtResetCd->set_text(text);
    }
    co_await engine::WaitRealSeconds(1);
  }
}

// ------------------------------------------------------------------ the advert-milestone tab

void UIBlackMarket::OnGMLvClick(int level) {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_daohang");
  // Clamped before the comparison, so curGMLv becomes a level from 1 to kGMLevels and can be used
  // for the array and the table.
  level = std::clamp(level, 1, kGMLevels);
  if (level != curGMLv) {
    curGMLv = level;
    PoolManager* pool = GameEntry::Pool();
    for (GMShopItem* item : GMShopItems)
      if (pool && !item->IsInPool()) pool->Recycle(item->PoolName, item);
    GMShopItems.clear();
    // The routine of the previous level may still be adding cells. Left running, it would mix its
    // goods into the list of the new level.
    GMRoutine.Stop();
    GMRoutine = engine::StartRoutine(this, CreateItem(static_cast<GMShopID>(level)));
  }
  for (std::size_t k = 0; k < TlgGMLv.size(); ++k)
    if (TlgGMLv[k])
      TlgGMLv[k]->gameObject()->GetComponent<engine::ui::Image>()->set_color(
          static_cast<int>(k) + 1 == curGMLv ? kTabOn : kTabOff);
  DrawGMLevel();
}

// Makes the cells of one level 0.05 s apart, so 20 goods take about a second to appear. Each is
// filled and listed before the wait, so a level change or a close in between can return it to the
// pool.
engine::Routine UIBlackMarket::CreateItem(GMShopID level) {
  co_await engine::NextFrame();
  const GMShopData* row = GameEntry::Data()->GetGMShopData(level);
  PoolManager* pool = GameEntry::Pool();
  if (!row || !pool || !GMContent) co_return;
  for (std::size_t k = 0; k < row->RewardID.size(); ++k) {
    auto* item = pool->CreateObj<UIGMShopItem>(GMContent);
    if (!item) co_return;
    item->Init(level, static_cast<int>(k));
    GMShopItems.push_back(item);
    co_await engine::WaitRealSeconds(0.05);
  }
}

void UIBlackMarket::DrawGMLevel() {
  const GMShopData* row = curGMLv > 0 ? GameEntry::Data()->GetGMShopData(static_cast<GMShopID>(curGMLv)) : nullptr;
  if (!row) return;
  SetText(txtLevel, fmt::format("{} {}", UtilExtension::AsLocalization("等级"), curGMLv));
  // A level is open when it has been both unlocked and reached. The same two tests guard the
  // purchase in OnGMItemClick, so change them together.
  const bool open = BlackMarketManager::HasUnlock(*row) && BlackMarketManager::IsReached(*row);
  Show(Lock, !open);
  if (open) return;
  std::string ads = UtilExtension::AsLocalization("看XX次");
  // The marker is replaced by the adverts still to watch, wrapped in rich-text tags that enlarge
  // and colour the number. Without the marker the text stays as translated.
  if (auto at = ads.find("XX"); at != std::string::npos)
    ads.replace(at, 2, fmt::format("<color=#d6ff4a><size=54>{}</size></color>", BlackMarketManager::AdsLeft(*row)));
  SetText(txtAdsTimes, ads);
  const RewardData stage = BlackMarketManager::StageReward(*row);
  SetText(txtStateRewardDes,
          fmt::format("{} x{}",
                      UtilExtension::AsLocalization(stage.LocalizationKey.empty() ? stage.ID : stage.LocalizationKey),
                      UtilExtension::int2String(stage.Reward)));
  if (btnClaimStateReward) btnClaimStateReward->gameObject()->SetActive(BlackMarketManager::CanClaimStage(*row));
}

void UIBlackMarket::OnUnlockStateGMShopClick() {
  const GMShopData* row = curGMLv > 0 ? GameEntry::Data()->GetGMShopData(static_cast<GMShopID>(curGMLv)) : nullptr;
  BlackMarketManager* market = Market();
  RewardData granted;
  // The manager decides whether the claim goes through; on a refusal nothing on screen changes.
  if (!row || !market || !market->ClaimStage(*row, &granted)) return;
  // A claim can succeed without a named reward. The popup is then skipped, but the redraw still
  // follows so the card shows the new state.
  if (!granted.ID.empty()) UIReward::ToShow(granted);
  DrawGMLevel();
}

// Tests run in the order lock, stock, purse, so a player is not sent to get diamonds for goods
// that could not be bought anyway.
void UIBlackMarket::OnGMItemClick(GMShopItem* item) {
  const GMShopData* row = GameEntry::Data()->GetGMShopData(item->ID);
  BlackMarketManager* market = Market();
  if (!row || !market) return;
  if (!BlackMarketManager::HasUnlock(*row) || !BlackMarketManager::IsReached(*row)) {
    Toast("未解锁");
    return;
  }
  if (item->HasGet()) {
    Toast("该商品已购买");
    return;
  }
  const double diamonds = GameEntry::Data()->Diamond();
  if (diamonds < 1) {
    if (diamonds <= 0) GameEntry::UI()->OpenUI<UIGetDiamondByAds>(UILevel::PopUI);
    return;
  }
  RewardData bought;
  // The whole purchase runs within this call, with no question or advert in between. The cell
  // pointer therefore stays good for the redraw, unlike in UIBlackMarketItem::OnBuyClick.
  if (!market->BuyGoods(*row, item->index, &bought)) return;
  UIReward::ToShow(bought);
  item->SetUI();
}

}  // namespace Ostrel
