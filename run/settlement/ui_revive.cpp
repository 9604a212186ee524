/*
 * Offers a revive for watching an advert and passes the yes or no to the callback in the panel's
 * data. Refusals and a successful advert go through Answer, while OnClose reports a no if the
 * panel goes away unanswered. The flag answered_ keeps these two routes from both reporting, and
 * asking_ blocks the buttons while an advert is pending.
 */
#include "run/settlement/ui_revive.h"

#include <memory>
#include <utility>

#include "core/ui/popup_frame.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "run/settlement/prompt_card.h"

namespace Ostrel {

engine::GameObject* UIRevive::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIRevive>();
  BuildPromptCard(root, panel, "复活", "是否复活", "放弃", "复活",
                  {&panel->Mask, &panel->Background, &panel->CloseButton, &panel->btnNo, &panel->btnSure});
  return root.go();
}

void UIRevive::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  answered_ = false;
  asking_ = false;
  PopupFrame::PopIn(this, Mask, Background);
  if (btnNo) noListener_ = btnNo->onClick().AddListener([this] { OnCloseClick(); });
  if (CloseButton) closeListener_ = CloseButton->onClick().AddListener([this] { OnCloseClick(); });
  if (btnSure) sureListener_ = btnSure->onClick().AddListener([this] { OnReviveClick(); });
}

void UIRevive::Answer(bool revive) {
  if (answered_) return;
  // Set before CloseUI, so that the OnClose it leads to does not report a no as well. The callback
  // is moved to a local first and called last, when the panel is no longer needed.
  answered_ = true;
  std::function<void(bool)> callback = std::move(Data()->Callback);
  Data()->Callback = nullptr;
  GameEntry::UI()->CloseUI(this);
  if (callback) callback(revive);
}

void UIRevive::OnCloseClick() {
  if (!asking_) Answer(false);
}

void UIRevive::OnReviveClick() {
  if (answered_ || asking_) return;
  AdsManager* ads = GameEntry::Ads();
  // Without an advert service the click is ignored and the prompt stays open for a refusal.
  if (!ads) return;
  asking_ = true;
  engine::Weak<UIRevive> self(this);
  ads->ShowAds(AdsID::广告复活, [self](bool success) {
    // The panel can close while the advert runs; OnClose has then already answered.
    UIRevive* panel = self.Get();
    if (!panel) return;
    panel->asking_ = false;
    // A refused advert leaves the prompt as it was.
    if (success) panel->Answer(true);
  });
}

void UIRevive::OnClose() {
  if (btnNo && noListener_) btnNo->onClick().RemoveListener(noListener_);
  if (CloseButton && closeListener_) CloseButton->onClick().RemoveListener(closeListener_);
  if (btnSure && sureListener_) btnSure->onClick().RemoveListener(sureListener_);
  noListener_ = closeListener_ = sureListener_ = 0;
  TweenCacheHelper::ClearTypeCache<UIRevive>();
  // Closed without an answer (the run went away under it): the death goes on.
  std::function<void(bool)> callback = answered_ ? nullptr : std::move(Data()->Callback);
  answered_ = true;
  UIBaseOf::OnClose();
  if (callback) callback(false);
}

}  // namespace Ostrel
