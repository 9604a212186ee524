/*
 * Builds the run screen and ties its opening and closing to the rest of the flow. Opening reports
 * a full-screen panel to the navigation bar manager and writes the level number; the Back button
 * closes the panel, and OnClose undoes the report, ends the battle state and reopens a hidden home
 * screen.
 */
#include "flow/standins/ui_battle_scene.h"

#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/navigation/navigation_bar_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "data/managers/level_manager.h"
#include "flow/standins/standin_widgets.h"
#include "flow/standins/ui_home.h"

namespace Ostrel {

engine::GameObject* UIBattleScene::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, "UIBattleScene").Stretch().Image().Color({0.18f, 0.3f, 0.2f, 1});
  auto* panel = root.Add<UIBattleScene>();
  root.Child("Level",
             [&](UINode& t) {
               t.Anchor(0.5f, 1)
                   .At(0, -200)
                   .Size(900, 140)
                   .Text("", 80)
                   .TextColor(engine::Color::White())
                   .Bind(panel->txtLevel);
             })
      .Child("Back", [&](UINode& b) {
        b.Anchor(0.5f, 0).At(0, 220);
        // CloseButton sets no position, so the anchor and offset are set on the node here.
        StandInWidgets::CloseButton(b, panel, panel->btnBack, LocKey("返回"));
      });
  return root.go();
}

// Level is a zero-based index, so level 0 reads as 1, the number the home screen shows for it.
void UIBattleScene::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->EnterNewFullUI();
  if (txtLevel) txtLevel->set_text(UtilExtension::AsLocalization("关卡") + " " + std::to_string(Data()->Level + 1));
}

// ExitUI pairs with EnterNewFullUI in OnInit. Home is reopened only if the panel exists and is not
// on show.
void UIBattleScene::OnClose() {
  UIBaseOf::OnClose();
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  if (GameEntry::Level()) GameEntry::Level()->SetIsInBattle(false);
  // The run hid the home screen as it began; leaving it comes back there.
  if (UIManager* ui = GameEntry::UI())
    if (UIHome* home = ui->GetUI<UIHome>(); home && !home->IsShow) ui->OpenUI<UIHome>(UILevel::Common);
}

void UIBattleScene::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  txtLevel = nullptr;
  btnBack = nullptr;
}

}  // namespace Ostrel
