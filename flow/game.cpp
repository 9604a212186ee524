#include "flow/game.h"

#include "battle/hud/battle_hud.h"
#include "core/kernel/game_entry.h"
#include "data/shell/navigation_bar_manager.h"
#include "engine/app/app.h"
#include "flow/flow_panels.h"
#include "flow/game_managers.h"
#include "run/events/run_templates.h"

namespace Ostrel {

void InstallGame() {
  RegisterGameManagers();
  // Every layer opens the panels of the others through OpenPanel.
  RegisterGamePanels();
  RegisterBattleHudTemplates();
  RegisterRunTemplates();
  // Esc on the desktop: the top pop-up goes, else the current screen's bars come back.
  engine::App::Get().SetBackHandler([] {
    if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->Back();
  });
}

}  // namespace Ostrel
