/*
 * Asks whether to continue an earlier run and acts on the answer. BuildTemplate creates the card,
 * OnInit connects its buttons, and OnClose disconnects them and drops the cached tweens. Cancel
 * and the close button share one handler, and confirming_ blocks both answers once the splash has
 * started.
 */
#include "run/settlement/ui_battle_tips.h"

#include "core/ui/popup_frame.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "data/managers/level_manager.h"
#include "run/screen/ui_battle_scene.h"
#include "run/settlement/prompt_card.h"
#include "core/ui/ui_splash.h"

namespace Ostrel {

engine::GameObject* UIBattleTips::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIBattleTips>();
  BuildPromptCard(root, panel, "继续冒险", "是否继续上次的冒险", "取消", "继续冒险",
                  {&panel->Mask, &panel->Bg, &panel->btnClose, &panel->btnCancel, &panel->btnComfire});
  return root.go();
}

void UIBattleTips::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Reset here so that a panel opened again accepts clicks.
  confirming_ = false;
  PopupFrame::PopIn(this, Mask, Bg);
  if (btnCancel) cancelListener_ = btnCancel->onClick().AddListener([this] { OnCloseClick(); });
  if (btnClose) closeListener_ = btnClose->onClick().AddListener([this] { OnCloseClick(); });
  if (btnComfire) confirmListener_ = btnComfire->onClick().AddListener([this] { OnComfireClick(); });
}

void UIBattleTips::OnCloseClick() {
  if (confirming_) return;
  GameEntry::UI()->CloseUI(this);
  if (LevelManager* levels = GameEntry::Level()) levels->SetIsInBattle(false);
}

void UIBattleTips::OnComfireClick() {
  if (confirming_) return;
  confirming_ = true;
  engine::Weak<UIBattleTips> self(this);
  // The panel stays open until the splash covers the screen. It may have closed by then, so it is
  // held weakly; the run screen opens either way.
  ShowSplash([self] {
    UIManager* ui = GameEntry::UI();
    if (UIBattleTips* tips = self.Get()) ui->CloseUI(tips);
    ui->OpenUI<UIBattleScene>(UILevel::PopUI);
  });
}

void UIBattleTips::OnClose() {
  if (btnCancel && cancelListener_) btnCancel->onClick().RemoveListener(cancelListener_);
  if (btnClose && closeListener_) btnClose->onClick().RemoveListener(closeListener_);
  if (btnComfire && confirmListener_) btnComfire->onClick().RemoveListener(confirmListener_);
  // Zero marks a listener as not registered, so a second OnClose removes nothing.
  cancelListener_ = closeListener_ = confirmListener_ = 0;
  TweenCacheHelper::ClearTypeCache<UIBattleTips>();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
