/*
 * Builds and drives the privilege card pop-up: a row of free daily diamonds and two rows for cards
 * that can be bought, each with a bonus to claim. The IAP manager holds what is owned and claimed,
 * and Refresh turns that into the look of the rows. A purchase is only requested here; its result
 * comes back as an event through DoEvent. A claim runs through a Grant method, which pays and
 * records what it paid, then the reward pop-up, then Refresh. OnInit attaches the listeners, and
 * OnClose removes them and leaves the navigation shell that OnOpen entered.
 */
#include "hub/vip_card/ui_vip_card.h"

#include <initializer_list>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/sdk/iap_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/mining_manager.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "hub/hub_widgets.h"

namespace Ostrel {

namespace {

using HubWidgets::kClaimGreen;
using HubWidgets::kRedPointColor;
constexpr float kVipCardWidth = 1000;
constexpr float kVipCardHeight = 1640;
constexpr float kVipRowWidth = 920;
constexpr float kVipRowHeight = 380;
constexpr engine::Color kOwned{0.16f, 0.3f, 0.22f, 1};

using HubWidgets::Show;

// The claim look of a row: greyed as "已领取" once taken, else lit with its dot.
void ClaimLook(bool claimed, MyButton* button, LocalizationText* label, engine::GameObject* dot) {
  // The dot and the grey look are opposites, so a row that has been claimed never keeps its dot.
  Show(dot, !claimed);
  if (button) {
    if (claimed) UtilExtension::SetGray(button, true);
    else UtilExtension::Reset(button, true);
  }
  if (label) label->ChangeKey(claimed ? LocKey("已领取") : LocKey("领取"));
}

// Holds the addresses of the panel's pointer fields, so that Row can bind the nodes it creates
// straight into them. The first three are needed for each row. When buy is set, price must be set
// too, because Row dereferences it without a test of its own.
struct RowParts {
  MyButton** claim;
  LocalizationText** claimKey;
  engine::GameObject** dot;
  // Null for a row without a card to buy.
  MyButton** buy;
  MyText** price;
  engine::GameObject** notBought;
  engine::GameObject** bought;
};

// One row: its title and lines, the amounts it pays each day, and its
// buttons (buy and claim share the place; one shows at a time).
struct Amount {
  std::string_view icon;
  int count;
};

void Row(UINode& card, int index, std::string_view titleKey, std::string_view textKey,
         std::initializer_list<Amount> amounts, const RowParts& parts) {
  // Rows are 404 apart, which puts their tops at 150, 554 and 958 below the card's top. The third
  // ends at 1338, and the claim-all button begins at 1640 - 40 - 140 = 1460.
  const float y = -150 - static_cast<float>(index) * (kVipRowHeight + 24);
  card.Child("Row" + std::to_string(index), [&](UINode& row) {
    row.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, y)
        .Size(kVipRowWidth, kVipRowHeight)
        .Image()
        .Color(Palette::kCellPlate)
        .NoRaycast();
    // The two backgrounds are created before the title, texts and buttons, so they are drawn
    // beneath them. Both cover the whole row, and Refresh shows one at a time.
    if (parts.notBought)
      row.Child("objNotBuy",
                [&](UINode& n) { n.Stretch().Image().Color(Palette::kCellPlate).NoRaycast().Bind(*parts.notBought); });
    if (parts.bought)
      row.Child("objHasBuy", [&](UINode& n) {
        n.Stretch().Image().Color(kOwned).NoRaycast().Bind(*parts.bought);
        n.Child("Owned", [](UINode& o) {
          o.Anchor(1, 1).Pivot(1, 1).At(-20, -16).Size(220, 56).Image().Color(Palette::kGold).NoRaycast();
          o.Child("Label", [](UINode& l) {
            l.Stretch(6, 4, 6, 4)
                .LocText(LocKey("已购买"), 36)
                .BestFit(16, 36)
                .Bold()
                .TextColor(Palette::kInk)
                .NoRaycast();
          });
        });
        // The row starts out as not bought, until Refresh has asked the IAP manager.
        n.Active(false);
      });
    row.Child("Title", [&](UINode& t) {
      t.Anchor(0, 1).Pivot(0, 1).At(30, -16).Size(600, 70).LocText(titleKey, 52, engine::ui::TextAnchor::MiddleLeft);
      t.BestFit(24, 52).Bold().TextColor(Palette::kGold).NoRaycast();
    });
    row.Child("Text", [&](UINode& t) {
      t.Anchor(0, 1).Pivot(0, 1).At(30, -96).Size(560, 120).LocText(textKey, 34, engine::ui::TextAnchor::UpperLeft);
      t.BestFit(18, 34).TextColor(Palette::kText).NoRaycast();
    });
    row.Child("Daily", [&](UINode& d) {
      // Two amounts take 2 x (100 + 150) plus three gaps of 16, which is 548 of the 560 available;
      // a third would not fit.
      d.Anchor(0, 0).Pivot(0, 0).At(30, 30).Size(560, 120).HLayout(16, engine::ui::TextAnchor::MiddleLeft);
      d.KeepChildSizes();
      // Numbers the children so that each icon and amount in the row has a name of its own.
      int k = 0;
      for (const Amount& a : amounts) {
        d.Child("Icon" + std::to_string(k), [&](UINode& i) { i.Size(100, 100).Image(a.icon).NoRaycast(); });
        d.Child("Amount" + std::to_string(k), [&](UINode& t) {
          t.Size(150, 90).Text("x" + std::to_string(a.count), 44, engine::ui::TextAnchor::MiddleLeft).Bold();
          t.TextColor(Palette::kText).NoRaycast();
        });
        ++k;
      }
    });
    // One placement for both buttons. They overlap completely, so exactly one of them may be
    // visible in a row that has both. The button's left edge is at 920 - 30 - 280 = 610, clear of
    // the text column that ends at 590.
    auto place = [](UINode& b) { b.Anchor(1, 0).Pivot(1, 0).At(-30, 30).Size(280, 130); };
    if (parts.buy)
      row.Child("btnBuy", [&](UINode& b) {
        place(b);
        b.Button().Color(Palette::kButton).Bind(*parts.buy);
        b.Child("txtPrice", [&](UINode& t) {
          t.Stretch(12, 8, 12, 8).Text("", 52).BestFit(22, 52).Bold().TextColor(engine::Color::White()).NoRaycast();
          t.Bind(*parts.price);
        });
      });
    row.Child("btnClaim", [&](UINode& b) {
      place(b);
      b.Button().Color(kClaimGreen).Bind(*parts.claim);
      b.Child("Label", [&](UINode& t) {
        t.Stretch(12, 8, 12, 8).LocText(LocKey("领取"), 52).BestFit(22, 52).Bold().TextColor(engine::Color::White());
        t.NoRaycast().Bind(*parts.claimKey);
      });
      // The dot is a child of the claim button, so it disappears with the button while a card is
      // not owned.
      b.Child("RedPoint", [&](UINode& n) {
        n.Anchor(1, 1)
            .At(-14, -14)
            .Size(36, 36)
            .Image()
            .Color(kRedPointColor)
            .NoRaycast()
            .Active(false)
            .Bind(*parts.dot);
      });
    });
  });
}

}  // namespace

engine::GameObject* UIVipCard::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIVipCard>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kVipCardWidth, kVipCardHeight)
                                           .Card("Bg")
                                           .CloseName("btnBack")
                                           .OwnCloseAction()
                                           .Title(LocKey("特权卡")));
  frame.mask.Bind(panel->Mask);
  UINode card = frame.card;
  card.Bind(panel->Bg);
  frame.Close().Bind(panel->btnBack);
  // This row has no card to buy, so its last four parts are null and Row builds only the claim
  // button.
  Row(card, 0, LocKey("每日免费钻石"), LocKey("每日免费钻石说明"), {{"Icon_reward_34", kFreeDiamonds}},
      {&panel->btnClaimDiamond, &panel->txtDiamondKey, &panel->FreeRedPoint, nullptr, nullptr, nullptr, nullptr});
  Row(card, 1, LocKey("免广告卡"), LocKey("免广告卡说明"),
      {{"Icon_reward_40", kNoAdsEnergy}, {"Icon_reward_34", kNoAdsDiamonds}},
      {&panel->btnClaimByAdsFree, &panel->txtAdsKey, &panel->AdsRedPoint, &panel->btnBuyADFree, &panel->txtADFreePrice,
       &panel->objNotBuyNoAds, &panel->objHasBuyNoAds});
  Row(card, 2, LocKey("挖矿卡"), LocKey("挖矿卡说明"), {{"Icon_reward_39", kMiningPickaxes}},
      {&panel->btnClaimByMining, &panel->txtMiningKey, &panel->MiningRedPoint, &panel->btnBuyMining,
       &panel->txtMiningPrice, &panel->objNotBuyMining, &panel->objHasBuyMining});
  card.Child("btnClaimAll", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 40).Size(480, 140).Button().Color(kClaimGreen).Bind(panel->btnClaimAll);
    ButtonCaption(b, LocKey("一键领取"), 56);
  });
  return root.go();
}

void UIVipCard::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // The opening tween is filed under Mask, and OnClose clears it by the same key.
  TweenCacheHelper::AsObjectCache(Util::DoScaleWithMask(Mask, Bg, Palette::kMaskAlpha), Mask);
  Refresh();
  // Listeners left from an earlier OnInit are removed first; otherwise a second run would make one
  // click act twice.
  Unwire();
  Wire(btnBack, [this] {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
  });
  // Nothing on the panel changes at the click. The row turns to its owned look when DoEvent
  // receives a successful result.
  Wire(btnBuyADFree, [] {
    if (IAPManager* iap = GameEntry::IAP()) iap->Purchase(MyIAPID::免广告卡);
  });
  Wire(btnBuyMining, [] {
    if (IAPManager* iap = GameEntry::IAP()) iap->Purchase(MyIAPID::挖矿卡);
  });
  Wire(btnClaimDiamond, [this] { OnClaimDiamond(); });
  Wire(btnClaimByAdsFree, [this] { OnClaimByAdsFree(); });
  Wire(btnClaimByMining, [this] { OnClaimByMining(); });
  Wire(btnClaimAll, [this] { OnClaimAll(); });
}

void UIVipCard::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) {
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);
    // Set only if the shell was really entered, so that OnClose calls ExitUI exactly when there is
    // an entry to match it.
    enteredShell_ = true;
  }
}

void UIVipCard::Refresh() {
  IAPManager* iap = GameEntry::IAP();
  // Without the IAP manager nothing is known about ownership or claims, so the rows keep the look
  // they have.
  if (!iap) return;
  ClaimLook(iap->HasGetFreeDiamond(), btnClaimDiamond, txtDiamondKey, FreeRedPoint);

  auto card = [iap](MyIAPID id, bool claimed, MyButton* buy, MyText* price, MyButton* claim, LocalizationText* key,
                    engine::GameObject* dot, engine::GameObject* notBought, engine::GameObject* bought) {
    const bool owned = iap->IsPurchased(id);
    Show(notBought, !owned);
    Show(bought, owned);
    Show(buy, !owned);
    Show(claim, owned);
    // The claim look matters only on an owned card, where the claim button is visible. Otherwise
    // the price is fetched afresh for the buy button in its place.
    if (owned) ClaimLook(claimed, claim, key, dot);
    else if (price) price->set_text(iap->GetPrice(id));
  };
  card(MyIAPID::免广告卡, iap->HasGetAdsFreeReward(), btnBuyADFree, txtADFreePrice, btnClaimByAdsFree, txtAdsKey,
       AdsRedPoint, objNotBuyNoAds, objHasBuyNoAds);
  card(MyIAPID::挖矿卡, iap->HasGetMiningReward(), btnBuyMining, txtMiningPrice, btnClaimByMining, txtMiningKey,
       MiningRedPoint, objNotBuyMining, objHasBuyMining);

  if (btnClaimAll) {
    if (iap->HasGetFreeDiamond() && iap->HasGetAdsFreeReward() && iap->HasGetMiningReward())
      UtilExtension::SetGray(btnClaimAll, true);
    else UtilExtension::Reset(btnClaimAll, true);
  }
  // Sent on each refresh, so the dots outside the panel follow a claim or a purchase. DoEvent here
  // acts only on the purchase result, so this event does not lead back into Refresh.
  EventManager::Send(EventID::CheckRedPoint);
}

// The diamonds go in with the wallet's refresh, so the resource bar above the
// panel shows them at once.
void UIVipCard::GrantFreeDiamonds(std::vector<RewardData>& shown) {
  IAPManager* iap = GameEntry::IAP();
  DataManager* data = GameEntry::Data();
  // Returning before anything is added to the list tells the caller that nothing was paid. A
  // second click on the same day's reward ends here, because the first one set the claimed flag.
  if (!iap || !data || iap->HasGetFreeDiamond()) return;
  data->AddDiamond(kFreeDiamonds, true);
  shown.emplace_back(RewardID::钻石, kFreeDiamonds);
  iap->SetHasGetFreeDiamond(true);
}

void UIVipCard::GrantNoAdsBonus(std::vector<RewardData>& shown) {
  IAPManager* iap = GameEntry::IAP();
  DataManager* data = GameEntry::Data();
  if (!iap || !data || iap->HasGetAdsFreeReward()) return;
  data->AddDiamond(kNoAdsDiamonds, true);
  data->AddEnergy(kNoAdsEnergy);
  // The list only feeds the reward pop-up; the amounts were credited in the two calls above. The
  // counts must therefore be changed through the shared constants, or the display and the payment
  // part ways.
  shown.emplace_back(RewardID::广告体力, kNoAdsEnergy);
  shown.emplace_back(RewardID::钻石, kNoAdsDiamonds);
  iap->SetHasGetAdsFreeReward(true);
}

// The card's bonus may take the pickaxes past the cap.
void UIVipCard::GrantMiningBonus(std::vector<RewardData>& shown) {
  IAPManager* iap = GameEntry::IAP();
  MiningManager* mine = GameEntry::Mining();
  // The mining manager is tested together with the flag, so the reward is not marked as claimed
  // when there is nowhere to put the pickaxes.
  if (!iap || !mine || iap->HasGetMiningReward()) return;
  mine->SetNowCount(mine->NowCount() + kMiningPickaxes);
  shown.emplace_back(RewardID::稿子, kMiningPickaxes);
  iap->SetHasGetMiningReward(true);
}

void UIVipCard::OnClaimDiamond() {
  std::vector<RewardData> shown;
  GrantFreeDiamonds(shown);
  // An empty list means the grant was refused, and then neither an empty reward pop-up nor a
  // needless refresh follows.
  if (shown.empty()) return;
  UIReward::ToShow(std::move(shown));
  // The grant has set the claimed flag by now, so the refresh greys the button and hides its dot.
  Refresh();
}

void UIVipCard::OnClaimByAdsFree() {
  std::vector<RewardData> shown;
  GrantNoAdsBonus(shown);
  if (shown.empty()) return;
  UIReward::ToShow(std::move(shown));
  Refresh();
}

void UIVipCard::OnClaimByMining() {
  std::vector<RewardData> shown;
  GrantMiningBonus(shown);
  if (shown.empty()) return;
  UIReward::ToShow(std::move(shown));
  Refresh();
}

void UIVipCard::OnClaimAll() {
  // One list is passed through the grants in turn, so whatever they pay appears together in a
  // single reward pop-up instead of one after another.
  std::vector<RewardData> shown;
  GrantFreeDiamonds(shown);
  GrantNoAdsBonus(shown);
  GrantMiningBonus(shown);
  if (shown.empty()) return;
  UIReward::ToShow(std::move(shown));
  Refresh();
}

void UIVipCard::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID != static_cast<int>(EventID::IAPResultAfter)) return;
  // The first argument carries the outcome. If it is absent, the result is treated like a failed
  // purchase and the rows stay as they are.
  const bool* success = EventArg<bool>(args, 0);
  if (!success || !*success) return;
  Refresh();
  EventManager::Send(EventID::CheckRedPoint);
}

void UIVipCard::Wire(MyButton* button, std::function<void()> action) {
  // The button is stored with its listener id, since both are needed to remove it later. A null
  // button is skipped, so callers need not test for one.
  if (button) listeners_.emplace_back(button, button->onClick().AddListener(std::move(action)));
}

void UIVipCard::Unwire() {
  // Works on an empty list as well, which is the case at the first OnInit, and clearing the list
  // afterwards keeps an id from being removed twice.
  for (auto& [button, id] : listeners_)
    if (button) button->onClick().RemoveListener(id);
  listeners_.clear();
}

void UIVipCard::OnClose() {
  TweenCacheHelper::ClearObjectCache(Mask);
  if (Mask) engine::DOKill(Mask);
  UIBaseOf::OnClose();
  Unwire();
  if (enteredShell_)
    if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  // Cleared even when the navigation manager is already gone, so that a later close cannot leave
  // the shell a second time for the same entry.
  enteredShell_ = false;
}

}  // namespace Ostrel
