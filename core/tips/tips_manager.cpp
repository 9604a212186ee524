/*
 * Draws the short toast and the purchase overlay, which share one layout built in code. Both
 * public calls go through EnsureLayout first, so a layout that has been lost is built again before
 * use. There is one toast and no queue: a new message takes over from the one on screen.
 */
#include "core/tips/tips_manager.h"

#include <string>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/ui_tweens.h"

namespace Ostrel {

void TipsManager::OnSingletonInit() { EnsureLayout(); }

void TipsManager::OnDestroy() {
  // The layout normally hangs under the UI root rather than this manager's own object, so it
  // wouldn't disappear along with the manager.
  if (engine::GameObject* go = layout_.Get()) engine::Scene::Destroy(go);
}

bool TipsManager::EnsureLayout() {
  // All five handles must be alive to reuse the layout; if one is missing, a whole new one is
  // built and every handle is bound again.
  if (layout_ && _transBg && _txtMsg && objPuchasing && _canvasGroup) return true;
  UIManager* ui = GameEntry::UI();
  UIRoot* uiRoot = ui ? ui->GetUIRoot() : nullptr;
  engine::GameObject* parent = uiRoot ? uiRoot->gameObject() : gameObject();
  auto root = Build(parent, "Tips").Stretch();
  layout_ = root.go();
  root.Child("Toast",
             [&](UINode& toast) {
               toast.Stretch().Group(0).Bind(_canvasGroup);
               // The toast stretches over the whole screen, so its group must let clicks through
               // to the panels beneath.
               _canvasGroup->set_blocksRaycasts(false);
               _canvasGroup->set_interactable(false);
               toast.Child("Bg", [&](UINode& bg) {
                 bg.Size(900, 124)
                     .Image()
                     .Color({0.06f, 0.07f, 0.13f, 0.9f})
                     .NoRaycast()
                     .Bind(_transBg)
                     .Child("Msg", [&](UINode& t) {
                       t.Stretch(36, 8, 36, 8).Text("", 46).BestFit(26, 46).TextColor({1, 1, 1, 1}).Bind(_txtMsg);
                     });
               });
             })
      .Child("Purchasing", [&](UINode& p) {
        // Unlike the toast, this dimmer keeps its raycasts and so catches clicks while a purchase
        // is running.
        p.Stretch().Image().Color({0, 0, 0, 0.6f}).Bind(objPuchasing).Child("Card", [&](UINode& card) {
          card.Size(640, 220).Image().Color({0.12f, 0.14f, 0.24f, 1}).NoRaycast().Child("Text", [&](UINode& t) {
            t.Stretch(32, 16, 32, 16).LocText("正在购买…", 52).BestFit(28, 52).TextColor({0.98f, 0.78f, 0.3f, 1});
          });
        });
        p.Active(false);
      });
  // Keeps the empty toast invisible until ShowTips scales it up.
  _transBg->set_localScale(engine::Vec3::Zero());
  return true;
}

void TipsManager::ShowTips(std::string_view msg) {
  if (!EnsureLayout()) return;
  // Moves the layout in front of siblings added since the last message.
  if (layout_) layout_->transform()->SetAsLastSibling();
  _txtMsg->set_text(msg);
  // Tweens left from an earlier toast must go before the reset below, or the old fade and rise
  // would keep pulling at the new message.
  engine::DOKill(_transBg);
  engine::DOKill(_canvasGroup);
  _canvasGroup->set_alpha(1);
  _transBg->set_localPosition({0, 0, 0});
  _transBg->set_localScale(engine::Vec3::Zero());
  engine::DOScale(_transBg, 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetUpdate(true);
  // The rise and the fade share the same delay and length, so the toast pops in, rests until kHold
  // has passed, then drifts up 100 units while it vanishes.
  engine::DOLocalMoveY(_transBg, 100, kFade).SetEase(engine::Ease::Linear).SetDelay(kHold).SetUpdate(true);
  engine::ui::DOFade(_canvasGroup, 0, kFade).SetEase(engine::Ease::Linear).SetDelay(kHold).SetUpdate(true);
}

void TipsManager::ShowOrHidePuchasing(bool show) {
  if (!EnsureLayout()) return;
  // Only showing changes the sibling order; hiding leaves it alone.
  if (show && layout_) layout_->transform()->SetAsLastSibling();
  objPuchasing->SetActive(show);
}

}  // namespace Ostrel
