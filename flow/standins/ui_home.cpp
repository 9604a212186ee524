#include "flow/standins/ui_home.h"

#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "data/managers/level_manager.h"
#include "flow/standins/standin_widgets.h"
#include "hub/carnival/ui_carnival.h"
#include "hub/tasks/ui_task.h"

namespace Ostrel {

engine::GameObject* UIHome::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, "UIHome").Stretch().Image().Color({0.25f, 0.42f, 0.62f, 1});
  auto* panel = root.Add<UIHome>();
  root.Child("Title",
             [](UINode& t) {
               t.Anchor(0.5f, 0.5f).At(0, 200).Size(900, 160).LocText("主页", 96).TextColor(engine::Color::White());
             })
      .Child("Level",
             [&](UINode& t) {
               t.Anchor(0.5f, 0.5f)
                   .At(0, 20)
                   .Size(900, 120)
                   .Text("", 64)
                   .TextColor(engine::Color::White())
                   .Bind(panel->txtLevel);
             })
      .Child("Start", [&](UINode& b) {
        b.Anchor(0.5f, 0.5f)
            .At(0, -200)
            .Size(420, 150)
            .Button()
            .Color(StandInWidgets::kButtonBlue)
            .Bind(panel->btnStart)
            .OnClick([panel] { panel->OnStartClick(); })
            .Child("Label",
                   [](UINode& l) { l.Stretch().LocText("开始", 60).NoRaycast().TextColor(engine::Color::White()); });
      });
  // The daily tasks and the carnival, until the home screen brings its own entries.
  auto entry = [&root](const char* name, float x, std::string_view key, void (*open)()) {
    root.Child(name, [&](UINode& b) {
      b.Anchor(0.5f, 0.5f)
          .At(x, -420)
          .Size(400, 130)
          .Button()
          .Color(StandInWidgets::kButtonBlue)
          .OnClick(open)
          .Child("Label", [&](UINode& l) {
            l.Stretch(8, 4, 8, 4).LocText(key, 48).BestFit(24, 48).NoRaycast().TextColor(engine::Color::White());
          });
    });
  };
  entry("btnTask", -220, LocKey("每日任务"), [] { GameEntry::UI()->OpenUI<UITask>(UILevel::PopUI); });
  entry("btnCarnival", 220, LocKey("七日嘉年华"), [] { GameEntry::UI()->OpenUI<UICarnival>(UILevel::PopUI); });
  return root.go();
}

void UIHome::OnShow() {
  UIBase::OnShow();
  IsShow = true;
  if (LevelManager* levels = GameEntry::Level(); levels && txtLevel)
    txtLevel->set_text(UtilExtension::AsLocalization("关卡") + " " + std::to_string(levels->PassedLevel() + 1));
}
void UIHome::OnHide() {
  UIBase::OnHide();
  IsShow = false;
}
void UIHome::OnClose() {
  UIBase::OnClose();
  IsShow = false;
}

void UIHome::ClearUIComponents() {
  UIBase::ClearUIComponents();
  txtLevel = nullptr;
  btnStart = nullptr;
}

void UIHome::OnStartClick() {
  LevelManager* levels = GameEntry::Level();
  if (!levels) return;
  levels->StartLevel(levels->PassedLevel(), [] {
    if (UIManager* ui = GameEntry::UI()) ui->HideUI<UIHome>();
  });
}

}  // namespace Ostrel
