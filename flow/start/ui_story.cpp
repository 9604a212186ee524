// The comic and the opening scene of the first launch.
#include <memory>

#include "core/audio/audio_manager.h"
#include "core/kernel/game_entry.h"
#include "flow/standins/ui_battle_scene.h"
#include "flow/start/ui_comic.h"
#include "flow/start/ui_opening.h"
#include "flow/start/ui_splash.h"
#include "core/ui/ui_manager.h"
#include "data/managers/level_manager.h"

namespace Ostrel {

void UIComic::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  GameEntry::Audio()->PlayMusic(kMusic, true);
  engine::StartRoutine(this, Play());
}

// Waits out the show time, then leaves the swap to the splash, so the panels change while the
// screen is covered.
engine::Routine UIComic::Play() {
  co_await engine::WaitSeconds(kShowSeconds);
  ShowSplash([] {
    UIManager* ui = GameEntry::UI();
    ui->CloseUI<UIComic>();
    ui->OpenUI<UIOpening>(UILevel::PopUI);
  });
}

// Puts the field back to its initial null, so code that tests it finds no figure.
void UIComic::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  comic = nullptr;
}

void UIOpening::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  GameEntry::Audio()->PlayMusic(kMusic, true);
  engine::StartRoutine(this, Play());
}

engine::Routine UIOpening::Play() {
  co_await engine::WaitSeconds(kShowSeconds);
  ShowSplash([] {
    UIManager* ui = GameEntry::UI();
    ui->CloseUI<UIOpening>();
    // A fresh record carries the level to the battle scene, so it is filled before OpenUI.
    auto record = std::make_shared<UIBattleSceneData>();
    record->Level = 0;
    ui->OpenUI<UIBattleScene>(UILevel::PopUI, record);
    // Set after the scene is opened, and only if a level manager exists.
    if (GameEntry::Level()) GameEntry::Level()->IsInBattle = true;
  });
}

void UIOpening::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  opening = nullptr;
}

}  // namespace Ostrel
