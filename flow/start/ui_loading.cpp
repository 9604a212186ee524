#include "flow/start/ui_loading.h"

#include "core/kernel/game_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "flow/standins/ui_navigation_bar.h"
#include "flow/start/ui_comic.h"
#include "core/ui/ui_manager.h"

namespace Ostrel {

void UILoading::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  engine::StartRoutine(this, WaitReady());
  if (imgProgress) imgProgress->set_fillAmount(0);
  // The bar is tweened through the panel itself, so it also runs (and the
  // screen still closes) when a template lacks the bar.
  engine::Tweens::To(
      this, [this] { return progress_; },
      [this](float v) {
        progress_ = v;
        if (imgProgress) imgProgress->set_fillAmount(v);
      },
      kFirstStage, kFirstStageSeconds)
      .OnComplete([this] { StartSecondStage(); });
}

void UILoading::StartSecondStage() {
  _tweener = engine::Tweens::To(
                 this, [this] { return progress_; },
                 [this](float v) {
                   progress_ = v;
                   if (imgProgress) imgProgress->set_fillAmount(v);
                 },
                 1.0f, kSecondStageSeconds)
                 .OnComplete([this] { GameEntry::UI()->CloseUI(this); });
}

engine::Routine UILoading::WaitReady() {
  co_await engine::WaitUntil([this] {
    const GameManager* gm = GameEntry::GM();
    return gm && gm->IsReady && _tweener.IsActive();
  });
  _tweener.SetTimeScale(kReadySpeedUp);
}

void UILoading::OnClose() {
  UIBaseOf::OnClose();
  UIManager* ui = GameEntry::UI();
  ui->OpenUI<UINavigationBar>(UILevel::CanvasPanel);
  GameDataManager* store = GameEntry::GameData();
  if (!store->GetBool(kFirstGameKey)) {
    store->SetBool(kFirstGameKey, true);
    ui->OpenUI<UIComic>(UILevel::PopUI);
  }
}

void UILoading::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  imgProgress = nullptr;
  txtTips = nullptr;
}

}  // namespace Ostrel
