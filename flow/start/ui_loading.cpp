/*
 * Drives the launch progress bar in two tweened stages and opens the next screens when it closes.
 * OnInit starts the quick first stage and, beside it, WaitReady. Completing the first stage starts
 * the slow second one and stores its handle in _tweener, which WaitReady needs before it can speed
 * things up. Both stages write progress_, so the second continues where the first ended. A full
 * bar closes the panel, and OnClose decides whether the comic follows.
 */
#include "flow/start/ui_loading.h"

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "data/shell/ui_navigation_bar.h"
#include "flow/start/start_widgets.h"
#include "flow/start/ui_comic.h"

namespace Ostrel {

engine::GameObject* UILoading::BuildTemplate(engine::GameObject* parent) {
  using namespace StartWidgets;
  auto root = Build(parent, "UILoading").Stretch().Image().Color(kNight);
  auto* panel = root.Add<UILoading>();
  root.Child("Glow",
             [](UINode& n) {
               n.At(0, 380).Size(900, 900).Image().Color({0.16f, 0.2f, 0.36f, 1}).NoRaycast();
             })
      .Child("Logo",
             [](UINode& n) { n.At(0, 480).Size(1000, 240).Text("OSTREL", 180).Bold().TextColor(kGold).NoRaycast(); })
      .Child("Subtitle",
             [](UINode& n) { n.At(0, 300).Size(1000, 100).LocText("勇者的远征", 72).TextColor(kCream).NoRaycast(); })
      .Child("Bar",
             [&](UINode& bar) {
               bar.Anchor(0.5f, 0)
                   .At(0, 420)
                   .Size(860, 56)
                   .Image()
                   .Color({0.02f, 0.02f, 0.05f, 1})
                   .Child("Fill", [&](UINode& f) {
                     // Inset by 6 on each side, the fill spans 848 by 44 of the 860 by 56 bar.
                     f.Stretch(6, 6, 6, 6)
                         .Image()
                         .Color(kGold)
                         .Filled(engine::ui::Image::FillMethod::Horizontal, 0)
                         .Bind(panel->imgProgress);
                   });
             })
      .Child("Tips",
             [&](UINode& n) {
               n.Anchor(0.5f, 0)
                   .At(0, 320)
                   .Size(1000, 80)
                   .LocText("正在加载资源，请稍候……", 44)
                   .TextColor(kCream)
                   .NoRaycast()
                   .Bind(panel->txtTips);
             })
      .Child("Notice", [](UINode& n) {
        n.Anchor(0.5f, 0)
            .At(0, 120)
            .Size(1000, 120)
            .LocText("适度游戏益脑，沉迷游戏伤身", 36)
            .TextColor({0.6f, 0.62f, 0.72f, 1})
            .NoRaycast();
      });
  return root.go();
}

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
  // Covers the remaining 0.7 in 60 seconds, or in about 2 if the game was ready beforehand, so the
  // screen lasts roughly 3 seconds at the least.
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
  // The manager may not exist yet, so it is fetched anew on each check. The first stage is not
  // kept in _tweener, so a game that is ready early still plays that stage at normal speed.
  co_await engine::WaitUntil([this] {
    const GameManager* gm = GameEntry::GM();
    return gm && gm->IsReady && _tweener.IsActive();
  });
  // Affects what is left of the stage: with 30 seconds to go, the bar needs one more.
  _tweener.SetTimeScale(kReadySpeedUp);
}

void UILoading::OnClose() {
  UIBaseOf::OnClose();
  UIManager* ui = GameEntry::UI();
  ui->OpenUI<UINavigationBar>(UILevel::CanvasPanel);
  GameDataManager* store = GameEntry::GameData();
  // A stored true means that the first launch is already over, so the comic is skipped.
  if (!store->GetBool(kFirstGameKey)) {
    store->SetBool(kFirstGameKey, true);
    ui->OpenUI<UIComic>(UILevel::PopUI);
  }
}

}  // namespace Ostrel
