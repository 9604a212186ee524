#include "hub/black_market/ui_black_market.h"

#include <fmt/format.h>

#include <string>

#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/tab_screen.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/black_market_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "hub/popups/ui_get_coin_by_ads.h"
#include "hub/popups/ui_get_diamond_by_ads.h"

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
constexpr engine::Color kDangerous{1, 0.35f, 0.3f, 1};

BlackMarketManager* Market() { return GameEntry::BlackMarket(); }

void Toast(std::string_view key) {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(key));
}

void SetText(MyText* text, std::string_view value) {
  if (text) text->set_text(value);
}

void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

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

namespace UI::UIBlackMarket {

Item* Item::Create(engine::RectTransform* parent) {
  auto root = Build(parent, "UIBlackMarketItem").Size(320, 440);
  auto* item = root.Add<Item>();
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch().Image().Color(kCell).Bind(item->BgImg).Button().Bind(item->SelfBt);
    bg.Child("ItemNameText",
             [&](UINode& t) { Label(t.Anchor(0.5f, 1).At(0, -85).Size(290, 60), 38, kText).Bind(item->ItemNameText); })
        .Child("Icon",
               [](UINode& i) { i.Anchor(0.5f, 1).At(0, -175).Size(110, 110).Image().Color(kMuted).NoRaycast(); })
        .Child("CountText",
               [&](UINode& t) { Label(t.Anchor(0.5f, 1).At(0, -262).Size(290, 56), 40, kGold).Bind(item->CountText); })
        .Child("LimitCountText",
               [&](UINode& t) {
                 Label(t.Anchor(0.5f, 0).At(0, 120).Size(290, 50), 32, kMuted).Bind(item->LimitCountText);
               })
        .Child("CostContainer",
               [&](UINode& c) {
                 c.Anchor(0.5f, 0).At(0, 55).Size(290, 70).HLayout(10);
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
  return item;
}

void Item::SetData(BlackMarketID good) {
  id = good;
  rewardData = Market() ? Market()->TodayReward(id) : RewardData{};
  SetUI();
}

void Item::SetUI() {
  BlackMarketManager* market = Market();
  const BlackMarketData* row = GameEntry::Data()->GetBlackMarketData(id);
  if (!market || !row) return;
  const int discount = market->GetDisCount(id);
  SetText(CountText, "x" + UtilExtension::int2String(rewardData.Reward));
  SetText(ItemNameText, UtilExtension::AsLocalization(rewardData.ID));
  const int stock = market->Item(id);
  const bool advert = row->Type == BlackMarketManager::kPayAdvert;
  const bool onSale = stock > 0;
  if (CostCountText) {
    CostCountText->gameObject()->SetActive(onSale);
    CostCountText->set_text(
        advert ? UtilExtension::AsLocalization("获取")
               : UtilExtension::int2String(BlackMarketManager::DiscountedPrice(row->CostCount, discount)));
  }
  if (CostIcon) CostIcon->set_color(kCostColors[onSale && row->Type >= 1 && row->Type <= 3 ? row->Type - 1 : 3]);
  if (BgImg) BgImg->set_color(onSale ? kCell : kSoldOut);
  if (LimitCountText) {
    LimitCountText->gameObject()->SetActive(onSale);
    LimitCountText->set_text(fmt::format("{}: {}/{}", UtilExtension::AsLocalization("限购"), stock, row->Limit));
  }
  Show(DiscountContainer, discount != 0 && !advert);
  SetText(DiscountText, fmt::format("{}%", discount));
}

GMShopItem* GMShopItem::Create(engine::RectTransform* parent) {
  auto root = Build(parent, "UIGMShopItem").Size(320, 440);
  auto* item = root.Add<GMShopItem>();
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch().Image().Color(kCell).Bind(item->imgBg).Button().Bind(item->SelfBt);
    bg.Child("txtName",
             [&](UINode& t) { Label(t.Anchor(0.5f, 1).At(0, -85).Size(290, 60), 38, kText).Bind(item->txtName); })
        .Child("imgIcon",
               [](UINode& i) { i.Anchor(0.5f, 1).At(0, -175).Size(110, 110).Image().Color(kMuted).NoRaycast(); })
        .Child("txtCount",
               [&](UINode& t) { Label(t.Anchor(0.5f, 1).At(0, -262).Size(290, 56), 40, kGold).Bind(item->txtCount); })
        .Child("txtTimes",
               [&](UINode& t) { Label(t.Anchor(0.5f, 0).At(0, 120).Size(290, 50), 32, kMuted).Bind(item->txtTimes); })
        .Child("txtDiamond",
               [&](UINode& t) { Label(t.Anchor(0.5f, 0).At(0, 60).Size(200, 64), 40, kText).Bind(item->txtDiamond); })
        .Child("objHasGet", [&](UINode& h) {
          h.Anchor(0.5f, 0).At(0, 60).Size(260, 64).Image().Color(kSoldOut).NoRaycast().Bind(item->objHasGet);
          h.Child("Label",
                  [](UINode& l) { l.Stretch().LocText("已售罄", 36).BestFit(18, 36).TextColor(kMuted).NoRaycast(); });
        });
  });
  return item;
}

void GMShopItem::Init(GMShopID shopLevel, int goods) {
  level = shopLevel;
  index = goods;
  const GMShopData* row = GameEntry::Data()->GetGMShopData(level);
  rewardData = row ? BlackMarketManager::Goods(*row, index) : RewardData{};
  SetText(txtName, UtilExtension::AsLocalization(rewardData.ID));
  SetText(txtCount, "x" + UtilExtension::int2String(rewardData.Reward));
  SetUI();
}

bool GMShopItem::HasGet() const {
  const GMShopData* row = GameEntry::Data()->GetGMShopData(level);
  return !row || BlackMarketManager::GoodsLeft(*row, index) <= 0;
}

void GMShopItem::SetUI() {
  const GMShopData* row = GameEntry::Data()->GetGMShopData(level);
  if (!row) return;
  const bool hasGet = HasGet();
  if (imgBg) imgBg->set_color(hasGet ? kSoldOut : kCell);
  if (txtDiamond) {
    txtDiamond->gameObject()->SetActive(!hasGet);
    txtDiamond->set_text("1");
    txtDiamond->set_color(GameEntry::Data()->Diamond() >= 1 ? kText : kDangerous);
  }
  Show(objHasGet, hasGet);
  const auto i = static_cast<std::size_t>(index);
  SetText(txtTimes,
          fmt::format("{}({}/{})", UtilExtension::AsLocalization("每日限购"),
                      BlackMarketManager::GoodsLeft(*row, index), i < row->BuyCount.size() ? row->BuyCount[i] : 0));
}

}  // namespace UI::UIBlackMarket

// ------------------------------------------------------------------ template

engine::GameObject* UIBlackMarket::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(Palette::kScreen);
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
    view.Stretch(0, 200, 0, 470).Bind(panel->BlackMarket);
    view.Child(
            "TimeBar",
            [&](UINode& bar) {
              bar.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(1020, 90).Image().Color(Palette::kCard);
              bar.Child("Label",
                        [](UINode& l) {
                          l.Anchor(0, 0.5f)
                              .Pivot(0, 0.5f)
                              .At(30, 0)
                              .Size(420, 70)
                              .LocText("距离刷新", 40)
                              .BestFit(20, 40)
                              .TextColor(kMuted);
                        })
                  .Child("TimeText", [&](UINode& t) {
                    Label(t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(460, 0).Size(260, 70), 44, kGold).Bind(panel->TimeText);
                  });
            })
        .Child("RefreshButton", [&](UINode& b) {
          // The refreshes left on the button, at its right end beside the label.
          b.Anchor(1, 1).Pivot(1, 1).At(-20, -5).Size(320, 80);
          b.Button().Color({0.2f, 0.6f, 0.3f, 1}).Bind(panel->RefreshButton).Child("Label", [&](UINode& l) {
            l.Stretch(10, 8, 100, 8).LocText("刷新", 46).BestFit(22, 46).Bold().TextColor(engine::Color::White());
          });
          b.Child("RefreshCountText", [&](UINode& t) {
            Label(t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-8, 0).Size(92, 60), 30, engine::Color::White())
                .Bind(panel->RefreshCountText);
          });
        });
    GridScroll(view, 150, {320, 440}, panel->Content);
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
    GridScroll(view, 530, {320, 440}, panel->GMContent);
  });

  root.Child("BackButton", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 60).Size(420, 120);
    ActionButton(b, "返回", kTabOn, panel->BackButton);
  });
  panel->Tabs->AddTab(panel->BlackMarketTab, panel->BlackMarket);
  panel->Tabs->AddTab(panel->GMShopTab, panel->GMShop);
  return root.go();
}

// ------------------------------------------------------------------ opening

void UIBlackMarket::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  BlackMarketManager* market = Market();
  if (!market) return;
  market->TryToReflushData();
  if (BackButton) BackButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  if (RefreshButton)
    RefreshButton->onClick().AddListener([] {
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

  if (Content) {
    for (const BlackMarketSuitData& suit : GameEntry::Data()->GetAllBlackMarketSuitData()) {
      for (const std::string& name : suit.ItemRewardList) {
        const auto id = ParseId<BlackMarketID>(name);
        if (!id || *id == BlackMarketID::None) {
          engine::log::Warningf("黑市分组 {} 的商品 {} 不存在", suit.ID, name);
          continue;
        }
        Item* item = Item::Create(Content);
        item->SetData(*id);
        if (item->SelfBt) item->SelfBt->onClick().AddListener([this, item] { OnItemClick(item); });
        items.push_back(item);
      }
    }
  }
  ReflushButtonUI();
  SetText(TimeText, market->NeedTime());
  OnBlackMarketClick(true);
  OnGMLvClick(1);
}

void UIBlackMarket::OnOpen(const UIPanelDataPtr& data) {
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);
  UIBaseOf::OnOpen(data);
  if (!loop_.IsRunning()) loop_ = engine::StartRoutine(this, LoopToReFlushTime());
}

void UIBlackMarket::OnClose() {
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  loop_.Stop();
  UIBaseOf::OnClose();
}

std::span<const EventID> UIBlackMarket::HandledEvents() const {
  return EventList<EventID::AddAdsTimes, EventID::RefreshDataUI>;
}

void UIBlackMarket::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::AddAdsTimes)) {
    DrawGMLevel();
    ReflushButtonUI();
  } else if (eventID == static_cast<int>(EventID::RefreshDataUI)) {
    for (GMShopItem* item : GMShopItems) item->SetUI();
  }
}

// ------------------------------------------------------------------ the catalogue

void UIBlackMarket::OnBlackMarketClick(bool isOn) {
  if (Tabs) Tabs->Select(isOn ? kCatalogueTab : kGMShopTab);
}

void UIBlackMarket::OnGMShopClick(bool isOn) { OnBlackMarketClick(!isOn); }

void UIBlackMarket::ReFlushItems() {
  for (Item* item : items) item->SetData(item->id);
  ReflushButtonUI();
}

void UIBlackMarket::ReflushBlackShop() {
  if (BlackMarketManager* market = Market()) market->ReflushItems();
  ReFlushItems();
}

void UIBlackMarket::ReflushButtonUI() {
  AdsManager* ads = GameEntry::Ads();
  const int left = ads ? ads->GetAdsLimit(AdsID::刷新黑市商城) : 0;
  const AdsData* row = ads ? ads->GetAdsData(AdsID::刷新黑市商城) : nullptr;
  if (RefreshButton) RefreshButton->gameObject()->SetActive(left > 0);
  SetText(RefreshCountText, fmt::format("({}/{})", left, row ? row->Limit : 0));
}

engine::Routine UIBlackMarket::LoopToReFlushTime() {
  while (gameObject() && gameObject()->activeInHierarchy()) {
    if (BlackMarketManager* market = Market()) {
      if (market->NeedToReflushData()) {
        market->ReflushData();
        ReFlushItems();
      }
      SetText(TimeText, market->NeedTime());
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

void UIBlackMarket::OnItemClick(Item* item) {
  BlackMarketManager* market = Market();
  const BlackMarketData* row = item ? GameEntry::Data()->GetBlackMarketData(item->id) : nullptr;
  if (!market || !row) return;
  const BlackMarketID id = item->id;
  if (market->Item(id) <= 0) {
    Toast("该商品已购买");
    return;
  }
  // The answers may come after the panel has closed: they find it again.
  auto redraw = [id] {
    if (UIBlackMarket* open = GameEntry::UI()->GetUI<UIBlackMarket>())
      for (Item* cell : open->items)
        if (cell->id == id) cell->SetUI();
  };
  if (row->Type == BlackMarketManager::kPayAdvert) {
    AdsManager* ads = GameEntry::Ads();
    if (!ads) return;
    ads->ShowAds(ParseIdOr<AdsID>(row->AdsId), [id, redraw](bool success) {
      RewardData granted;
      if (!success || !Market() || !Market()->SellForAdvert(id, &granted)) {
        if (!success) Toast("广告次数用完或未看完广告");
        return;
      }
      UIReward::ToShow(granted);
      redraw();
    });
    return;
  }
  if (row->Type != BlackMarketManager::kPayCoin && row->Type != BlackMarketManager::kPayDiamond) return;
  const bool coins = row->Type == BlackMarketManager::kPayCoin;
  const double purse = coins ? GameEntry::Data()->Coin() : GameEntry::Data()->Diamond();
  if (purse < market->Price(id)) {
    if (coins) GameEntry::UI()->OpenUI<UIGetCoinByAds>(UILevel::PopUI);
    else GameEntry::UI()->OpenUI<UIGetDiamondByAds>(UILevel::PopUI);
    return;
  }
  market->TryShowTip([id, redraw](bool yes) {
    RewardData granted;
    if (!yes || !Market() || !Market()->Sell(id, &granted)) return;
    UIReward::ToShow(granted);
    redraw();
  });
}

// ------------------------------------------------------------------ the advert-milestone tab

void UIBlackMarket::OnGMLvClick(int level) {
  level = std::clamp(level, 1, kGMLevels);
  if (level != curGMLv) {
    curGMLv = level;
    for (GMShopItem* item : GMShopItems) {
      item->gameObject()->SetActive(false);
      engine::Scene::Destroy(item->gameObject());
    }
    GMShopItems.clear();
    const auto id = static_cast<GMShopID>(level);
    if (const GMShopData* row = GameEntry::Data()->GetGMShopData(id); row && GMContent) {
      for (std::size_t k = 0; k < row->RewardID.size(); ++k) {
        GMShopItem* item = GMShopItem::Create(GMContent);
        item->Init(id, static_cast<int>(k));
        if (item->SelfBt) item->SelfBt->onClick().AddListener([this, item] { OnGMItemClick(item); });
        GMShopItems.push_back(item);
      }
    }
  }
  for (std::size_t k = 0; k < TlgGMLv.size(); ++k)
    if (TlgGMLv[k])
      TlgGMLv[k]->gameObject()->GetComponent<engine::ui::Image>()->set_color(
          static_cast<int>(k) + 1 == curGMLv ? kTabOn : kTabOff);
  DrawGMLevel();
}

void UIBlackMarket::DrawGMLevel() {
  const GMShopData* row = curGMLv > 0 ? GameEntry::Data()->GetGMShopData(static_cast<GMShopID>(curGMLv)) : nullptr;
  if (!row) return;
  SetText(txtLevel, fmt::format("{} {}", UtilExtension::AsLocalization("等级"), curGMLv));
  const bool open = BlackMarketManager::HasUnlock(*row) && BlackMarketManager::IsReached(*row);
  Show(Lock, !open);
  if (open) return;
  std::string ads = UtilExtension::AsLocalization("看XX次");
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
  if (!row || !market || !market->ClaimStage(*row, &granted)) return;
  if (!granted.ID.empty()) UIReward::ToShow(granted);
  DrawGMLevel();
}

void UIBlackMarket::OnGMItemClick(GMShopItem* item) {
  const GMShopData* row = GameEntry::Data()->GetGMShopData(item->level);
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
  if (!market->BuyGoods(*row, item->index, &bought)) return;
  UIReward::ToShow(bought);
  item->SetUI();
}

}  // namespace Ostrel
