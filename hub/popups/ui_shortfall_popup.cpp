/*
 * Runs a card that offers currency for watching an advert, while virtual methods of the derived
 * offer choose the advert, the amount and the reward. BuildParts binds the widgets, OnInit reckons
 * and draws the offer, OnOpen hooks up the buttons and OnClose unhooks them. A claim goes through
 * ShowAds, whose callback grants the reward and closes the card only on success; declining just
 * closes it.
 */
#include "hub/popups/ui_shortfall_popup.h"

#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/sdk/ads_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/popups/ui_reward.h"
#include "data/tables/core_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/scene/object.h"

namespace Ostrel {

void UIShortfallPopup::OnInit(const UIPanelDataPtr& data) {
  UIBase::OnInit(data);
  // Must run before AmountText, which reads the stored result: the coin offer would otherwise draw
  // its initial 0.
  ReckonAmount();
  if (txtAmount) txtAmount->set_text(AmountText());
  const AdsManager* ads = GameEntry::Ads();
  const int left = ads ? ads->GetAdsLimit(Ads()) : 0;
  const AdsData* row = ads ? ads->GetAdsData(Ads()) : nullptr;
  // Adverts left over the day's limit: 3 left of 5 shows as "3/5", and without an adverts manager
  // it is "0/0".
  if (txtTimes) txtTimes->set_text(std::to_string(left) + "/" + std::to_string(row ? row->Limit : 0));
  // Only the look: a tap still asks for the advert, which then fails at once.
  if (btnClaim) {
    if (left <= 0) UtilExtension::SetGray(btnClaim, true);
    else UtilExtension::Reset(btnClaim, true);
  }
}

void UIShortfallPopup::OnOpen(const UIPanelDataPtr& data) {
  UIBase::OnOpen(data);
  PopupFrame::PopIn(this, Mask, Bg);
  if (btnClaim) claimListener_ = btnClaim->onClick().AddListener([this] { OnClaimClick(); });
  if (btnClose) closeListener_ = btnClose->onClick().AddListener([this] { OnNoClick(); });
  if (btnNo) noListener_ = btnNo->onClick().AddListener([this] { OnNoClick(); });
}

void UIShortfallPopup::OnClose() {
  UIBase::OnClose();
  // typeid of the object gives the derived offer's type, so the cache cleared is that offer's own
  // and not one filed under this base class.
  TweenCacheHelper::ClearTypeCache(std::type_index(typeid(*this)));
  if (btnClaim && claimListener_) btnClaim->onClick().RemoveListener(claimListener_);
  if (btnClose && closeListener_) btnClose->onClick().RemoveListener(closeListener_);
  if (btnNo && noListener_) btnNo->onClick().RemoveListener(noListener_);
  claimListener_ = closeListener_ = noListener_ = 0;
}

void UIShortfallPopup::OnClaimClick() {
  AdsManager* ads = GameEntry::Ads();
  if (!ads) return;
  // The advert may outlast the card, so the callback keeps a weak reference and stops if the card
  // is gone.
  engine::Weak<UIShortfallPopup> self(this);
  ads->ShowAds(Ads(), [self](bool success) {
    UIShortfallPopup* p = self.Get();
    if (!success || !p) return;
    // The reward is taken from the card before CloseUI is asked to close it.
    UIReward::ToShowWithGetAllReward(p->Reward());
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(p);
  });
}

void UIShortfallPopup::OnNoClick() {
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

// Takes the derived offer as a base pointer, so BuildCard's template stays small and the offers
// share this one layout.
void UIShortfallPopup::BuildParts(UINode& root, UIShortfallPopup* panel, std::string_view titleKey,
                                  std::string_view icon) {
  PopupFrame frame = PopupFrame::Build(root, panel, PopupFrameSpec(920, 760).Title(titleKey).OwnCloseAction());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Bg);
  panel->btnClose = frame.Close().Get<MyButton>();
  frame.card.Child("Amount", [&](UINode& a) {
    a.At(0, 110).Size(600, 200).Image().Color(Palette::kCardInner).NoRaycast();
    a.Child("Icon",
            [&](UINode& i) { i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(30, 0).Size(150, 150).Image(icon).NoRaycast(); });
    // Left empty here, like txtTimes below; OnInit fills both.
    a.Child("txtAmount", [&](UINode& t) {
      t.Stretch(190, 10, 30, 10)
          .Text("", 80, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(36, 80)
          .Bold()
          .TextColor(Palette::kGold)
          .NoRaycast()
          .Bind(panel->txtAmount);
    });
  });
  frame.card.Child("Times", [&](UINode& t) {
    t.At(0, -50).Size(600, 60).HLayout(16);
    t.Child("Label", [](UINode& l) {
      l.Size(300, 60).LocText(LocKey("今日剩余"), 40).BestFit(20, 40).TextColor(Palette::kMuted).NoRaycast();
    });
    t.Child("txtTimes", [&](UINode& n) {
      n.Size(200, 60).Text("", 44).Bold().TextColor(Palette::kText).NoRaycast().Bind(panel->txtTimes);
    });
  });
  frame.card.Child("btnNo", [&](UINode& b) {
    b.At(-190, -230).Size(300, 130).Button().Color(Palette::kToggleOff).Bind(panel->btnNo);
    ButtonCaption(b, LocKey("取消"), 48);
  });
  frame.card.Child("btnClaim", [&](UINode& b) {
    b.At(190, -230).Size(300, 130).Button().Color(Palette::kButton).Bind(panel->btnClaim);
    ButtonCaption(b, LocKey("观看广告"), 48);
  });
}

}  // namespace Ostrel
