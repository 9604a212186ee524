/*
 * Shows a still scene with a story figure for a fixed time, then starts a battle. OnInit reports a
 * full-screen panel to the navigation bar, starts the music and launches Play. Play waits, then
 * raises a splash whose callback replaces this panel with UIBattleScene. OnClose makes the ExitUI
 * call that matches the one in OnInit.
 */
#include "flow/start/ui_opening.h"

#include <memory>

#include "core/audio/audio_manager.h"
#include "core/kernel/game_entry.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "data/managers/level_manager.h"
#include "run/screen/ui_battle_scene.h"
#include "engine/anim/skeleton_figure.h"
#include "flow/start/start_widgets.h"
#include "core/ui/ui_splash.h"

namespace Ostrel {

engine::GameObject* UIOpening::BuildTemplate(engine::GameObject* parent) {
  using namespace StartWidgets;
  auto root = Build(parent, "UIOpening").Stretch().Image().Color({0.1f, 0.14f, 0.3f, 1});
  auto* panel = root.Add<UIOpening>();
  StoryFigure(root, "opening", static_cast<float>(UIOpening::kShowSeconds));
  // Must follow StoryFigure, which adds the component that is bound here.
  root.Bind(panel->opening);
  root.Child("Ground",
             [](UINode& n) {
               BottomBand(n, 620).Image().Color({0.2f, 0.32f, 0.2f, 1}).NoRaycast();
             })
      .Child("Hero",
             [](UINode& n) {
               // Anchored to the bottom with its feet at 620, the height of the ground band, so
               // the hero stands on its upper edge; change both together.
               n.Anchor(0.5f, 0)
                   .Pivot(0.5f, 0)
                   .At(-200, 620)
                   .Size(120, 260)
                   .Image()
                   .Color({0.08f, 0.07f, 0.1f, 1})
                   .NoRaycast()
                   .Child("Blade", [](UINode& b) {
                     b.At(90, 40).Size(24, 200).Image().Color({0.8f, 0.82f, 0.9f, 1}).NoRaycast();
                   });
             })
      .Child("Moon",
             [](UINode& n) {
               n.At(260, 560).Size(220, 220).Image().Color({0.95f, 0.93f, 0.8f, 1}).NoRaycast();
             })
      .Child("Caption", [](UINode& n) {
        n.At(0, 120).Size(1000, 200).LocText("勇者踏上了征途。", 64).TextColor(kCream).NoRaycast();
      });
  return root.go();
}

void UIOpening::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // The story covers the whole screen, the bars included.
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->EnterNewFullUI();
  GameEntry::Audio()->PlayMusic(kMusic, true);
  engine::StartRoutine(this, Play());
}

engine::Routine UIOpening::Play() {
  co_await engine::WaitSeconds(kShowSeconds);
  ShowSplash([] {
    UIManager* ui = GameEntry::UI();
    ui->CloseUI<UIOpening>();
    // The level is set before OpenUI receives the record, so the battle scene can read it from the
    // start.
    auto record = std::make_shared<UIBattleSceneData>();
    record->Level = 0;
    ui->OpenUI<UIBattleScene>(UILevel::PopUI, record);
    // Marks the battle after its scene is opened; skipped where there is no level manager.
    if (GameEntry::Level()) GameEntry::Level()->SetIsInBattle(true);
  });
}

void UIOpening::OnClose() {
  UIBaseOf::OnClose();
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
}

}  // namespace Ostrel
