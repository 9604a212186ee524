/*
 * Builds and runs a card with three rows that add energy: an advert, a diamond purchase and a free
 * claim. Whichever way succeeds ends in AddEnergy, which raises the energy, shows the reward and
 * redraws the counts. The purchases left and the claim flag are kept in the stored game data, not
 * in the panel. OnInit draws the state and hooks up the buttons that BuildTemplate bound, OnOpen
 * starts a once-a-second routine for the countdown and the change of day, and OnClose undoes both.
 */
#include "hub/popups/ui_buy_energy.h"

#include <cmath>
#include <string>

#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/day_text.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/sdk/ads_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/reward_tables.h"
#include "engine/core/clock.h"
#include "engine/scene/object.h"

namespace Ostrel {

namespace {

using engine::ui::TextAnchor;

constexpr std::string_view kBuyTimesKey = "BuyEnergyTimes";
constexpr std::string_view kFreeKey = "DailyFreeEnergy";
constexpr float kEnergyRowWidth = 800;
constexpr float kEnergyRowHeight = 200;

// The day is part of the key, so a new day reads an entry that has not been written yet and falls
// back to the caller's default. That is how the counts renew: nothing is cleared at midnight.
std::string DailyKey(std::string_view prefix) { return std::string(prefix) + TodayText(); }

// One way to get energy: its icon and amount at the left, today's count or
// the countdown in the middle, its button at the right.
void Row(UINode& card, const char* name, float y, std::string_view labelKey, int amount, MyText*& middle,
         const char* buttonName, MyButton*& button, const std::function<void(UINode&)>& caption) {
  card.Child(name, [&](UINode& r) {
    r.At(0, y).Size(kEnergyRowWidth, kEnergyRowHeight).Image().Color(Palette::kCardInner).NoRaycast();
    r.Child("Icon", [](UINode& i) {
      i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 10).Size(120, 120).Image("Icon_reward_40").NoRaycast();
    });
    r.Child("Amount", [&](UINode& t) {
      t.Anchor(0, 0).Pivot(0, 0).At(20, 8).Size(120, 48);
      t.Text("+" + std::to_string(amount), 40).Bold().TextColor(Palette::kGold).NoRaycast();
    });
    r.Child("Label", [&](UINode& t) {
      t.Anchor(0, 1).Pivot(0, 1).At(160, -20).Size(300, 64);
      t.LocText(labelKey, 44, TextAnchor::MiddleLeft).BestFit(22, 44).Bold().TextColor(Palette::kText).NoRaycast();
    });
    r.Child("Middle", [&](UINode& t) {
      t.Anchor(0, 0).Pivot(0, 0).At(160, 24).Size(300, 64);
      // Bind fills the caller's pointer through the reference parameter. The text stays empty
      // until Refresh or Reset writes to it.
      t.Text("", 36, TextAnchor::MiddleLeft).BestFit(18, 36).TextColor(Palette::kMuted).NoRaycast().Bind(middle);
    });
    r.Child(buttonName, [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(280, 130).Button().Color(Palette::kButton).Bind(button);
      caption(b);
    });
  });
}

}  // namespace

// Counts down, not up: a day without an entry reads as 4, and successive purchases store 3, 2, 1
// and 0. Without a store it reports 0, which closes the purchase.
int UIBuyEnergy::BuyTimes() {
  const GameDataManager* store = GameEntry::GameData();
  return store ? store->GetInt(DailyKey(kBuyTimesKey), kDailyPurchases) : 0;
}
void UIBuyEnergy::SetBuyTimes(int value) {
  if (GameDataManager* store = GameEntry::GameData()) store->SetInt(DailyKey(kBuyTimesKey), value);
}
// A day without an entry reads as unclaimed, so the free energy opens again when the key changes.
bool UIBuyEnergy::HasGet() {
  const GameDataManager* store = GameEntry::GameData();
  return store && store->GetBool(DailyKey(kFreeKey), false);
}
void UIBuyEnergy::SetHasGet(bool value) {
  if (GameDataManager* store = GameEntry::GameData()) store->SetBool(DailyKey(kFreeKey), value);
}

engine::GameObject* UIBuyEnergy::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIBuyEnergy>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(900, 880).Title(LocKey("购买体力")).OwnCloseAction());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Bg);
  panel->btnClose = frame.Close().Get<MyButton>();
  frame.card.Child("btnInfo", [&](UINode& b) {
    b.Anchor(0, 1).At(60, -60).Size(80, 80).Button().Color(Palette::kTabOff).Bind(panel->btnInfo);
    b.Child("Label", [](UINode& l) { l.Stretch().Text("?", 52).Bold().TextColor(engine::Color::White()).NoRaycast(); });
  });
  MyText* countdown = nullptr;
  Row(frame.card, "Ads", 200, LocKey("广告体力"), kAdsEnergy, panel->txtAdsTimes, "btnAds", panel->btnAds,
      [](UINode& b) { ButtonCaption(b, LocKey("观看广告"), 44); });
  Row(frame.card, "Diamond", -20, LocKey("钻石体力"), kDiamondEnergy, panel->txtDiamondTimes, "btnDiamond",
      panel->btnDiamond, [panel](UINode& b) {
        b.Child("Icon", [](UINode& i) {
          i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(24, 0).Size(80, 80).Image("Icon_reward_34").NoRaycast();
        });
        b.Child("Label", [panel](UINode& l) {
          // The price is written once, from Diamond as it stands at build time. Changing the field
          // later alters what OnDiamondClick charges and what Refresh compares, but not this
          // label.
          l.Stretch(110, 4, 12, 4)
              .Text(std::to_string(panel->Diamond), 48)
              .Bold()
              .NoRaycast()
              .TextColor(engine::Color::White());
        });
      });
  Row(frame.card, "Free", -240, LocKey("免费"), kFreeEnergy, countdown, "btnClaim", panel->btnClaim,
      [panel](UINode& b) {
        b.Child("txtClaimKey", [panel](UINode& l) {
          l.Stretch(8, 4, 8, 4)
              .LocText(LocKey("领取"), 48)
              .BestFit(24, 48)
              .Bold()
              .NoRaycast()
              .TextColor(engine::Color::White());
          // Kept so that Refresh can switch the caption between its claimed and unclaimed keys.
          panel->txtClaimKey = l.Get<LocalizationText>();
        });
      });
  // Row has set the local through its reference by now, so the copy has to come after the Free row
  // is built.
  panel->txtCd = countdown;
  return root.go();
}

// ------------------------------------------------------------------ lifecycle

std::span<const EventID> UIBuyEnergy::HandledEvents() const { return EventList<EventID::RefreshDataUI>; }

// Redraws while the panel is open when data changes elsewhere, for instance the diamonds that
// decide whether the purchase is greyed.
void UIBuyEnergy::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) Refresh();
}

void UIBuyEnergy::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Refresh();
  if (btnAds) adsListener_ = btnAds->onClick().AddListener([this] { OnAdsClick(); });
  if (btnDiamond) diamondListener_ = btnDiamond->onClick().AddListener([this] { OnDiamondClick(); });
  if (btnClaim) claimListener_ = btnClaim->onClick().AddListener([this] { OnClaimClick(); });
  if (btnClose) closeListener_ = btnClose->onClick().AddListener([this] { OnCloseClick(); });
}

void UIBuyEnergy::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  engine::StopRoutine(this, "Reset");
  // Stopping first keeps a single countdown running even if the panel is opened again without a
  // close in between.
  engine::StartRoutine(this, "Reset", Reset());
  PopupFrame::PopIn(this, Mask, Bg);
}

void UIBuyEnergy::OnClose() {
  UIBaseOf::OnClose();
  engine::StopRoutine(this, "Reset");
  TweenCacheHelper::ClearTypeCache<UIBuyEnergy>();
  if (btnAds && adsListener_) btnAds->onClick().RemoveListener(adsListener_);
  if (btnDiamond && diamondListener_) btnDiamond->onClick().RemoveListener(diamondListener_);
  if (btnClaim && claimListener_) btnClaim->onClick().RemoveListener(claimListener_);
  if (btnClose && closeListener_) btnClose->onClick().RemoveListener(closeListener_);
  // Zero means no listener, so a repeated close skips the removals.
  adsListener_ = diamondListener_ = claimListener_ = closeListener_ = 0;
}

// ------------------------------------------------------------------ drawing

void UIBuyEnergy::Refresh() {
  const AdsManager* ads = GameEntry::Ads();
  const int left = ads ? ads->GetAdsLimit(AdsID::体力) : 0;
  const int purchases = BuyTimes();
  const std::string leftToday = UtilExtension::AsLocalization("今日剩余") + " ";
  if (txtAdsTimes) txtAdsTimes->set_text(leftToday + std::to_string(left));
  if (txtDiamondTimes) txtDiamondTimes->set_text(leftToday + std::to_string(purchases));
  // Greying is only the look: a greyed button still takes its tap.
  if (btnAds) {
    if (left <= 0) UtilExtension::SetGray(btnAds, true);
    else UtilExtension::Reset(btnAds, true);
  }
  if (btnDiamond) {
    const DataManager* data = GameEntry::Data();
    // Both conditions must hold: at a price of 60, 59 diamonds leave the button grey and 60 light
    // it, provided a purchase is left.
    if (purchases > 0 && data && data->Diamond() >= Diamond) UtilExtension::Reset(btnDiamond, true);
    else UtilExtension::SetGray(btnDiamond, true);
  }
  const bool claimed = HasGet();
  // Reset goes on writing the countdown while it is hidden, so the text is already current when a
  // claim reveals it.
  if (txtCd) txtCd->gameObject()->SetActive(claimed);
  if (btnClaim) {
    if (claimed) UtilExtension::SetGray(btnClaim, true);
    else UtilExtension::Reset(btnClaim, true);
  }
  if (txtClaimKey) txtClaimKey->ChangeKey(claimed ? "已领取" : "领取");
}

// Loops until OnClose stops it. It resets no stored value: it only redraws when the date moves on
// and rewrites the countdown.
engine::Routine UIBuyEnergy::Reset() {
  engine::DateTime day = engine::Clock::Now().Date();
  for (;;) {
    // One reading of the clock serves the whole pass, so the date check and the time left cannot
    // fall on different sides of midnight.
    const engine::DateTime now = engine::Clock::Now();
    // Left open across midnight: the new day's counts show at once.
    if (now.Date() != day) {
      day = now.Date();
      Refresh();
    }
    // The next midnight less now: at 22:30:15 that is 5385 seconds. The floor below drops any part
    // of a second.
    const double left = (now.Date().AddDays(1) - now).TotalSeconds();
    if (txtCd) {
      std::string text = UtilExtension::AsLocalization("XX后重置");
      // XX marks where the time goes in the translated text; a translation without it is shown
      // unchanged.
      if (const auto at = text.find("XX"); at != std::string::npos)
        text.replace(at, 2, UtilFormat::Second2HMS(static_cast<int>(std::floor(left))));
      txtCd->set_text(text);
    }
    co_await engine::WaitRealSeconds(1);
  }
}

// ------------------------------------------------------------------ the three ways

void UIBuyEnergy::OnAdsClick() {
  AdsManager* ads = GameEntry::Ads();
  if (!ads) return;
  // The advert may end after the panel is gone, so the callback holds a weak reference and looks
  // the panel up again before using it. A failed advert adds nothing.
  engine::Weak<UIBuyEnergy> self(this);
  ads->ShowAds(AdsID::体力, [self](bool success) {
    if (UIBuyEnergy* p = self.Get(); p && success) p->AddEnergy(kAdsEnergy);
  });
}

void UIBuyEnergy::OnDiamondClick() {
  if (BuyTimes() <= 0) return;
  DataManager* data = GameEntry::Data();
  // Too few diamonds: the wallet opens the diamonds-by-advert offer and nothing else happens.
  if (!data || !data->UseDiamond(Diamond)) return;
  // The count drops only after the wallet has paid, and before AddEnergy, whose Refresh reads it
  // back. With 1 purchase left, 60 diamonds go, 0 is stored, 20 energy is added and the button is
  // drawn grey.
  SetBuyTimes(BuyTimes() - 1);
  AddEnergy(kDiamondEnergy);
}

void UIBuyEnergy::OnClaimClick() {
  if (HasGet()) return;
  // Marked before the energy is added, so a second tap is turned away above and the Refresh inside
  // AddEnergy already draws the claimed state.
  SetHasGet(true);
  AddEnergy(kFreeEnergy);
}

void UIBuyEnergy::OnCloseClick() {
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UIBuyEnergy::AddEnergy(int n) {
  DataManager* data = GameEntry::Data();
  if (!data) return;
  // Every source shows the advert's energy row with its own amount.
  std::shared_ptr<RewardData> shown = data->GetRewardData(RewardID::广告体力);
  // Works on a copy, since the row comes through a shared pointer and writing the amount into it
  // would change it for other holders. Without a row, a new reward is made from the ID and n.
  RewardData reward = shown ? *shown : RewardData(RewardID::广告体力, n);
  reward.Reward = n;
  data->AddEnergy(n);
  UIReward::ToShow(reward);
  // Comes last so that it draws the counts the callers stored beforehand.
  Refresh();
}

}  // namespace Ostrel
