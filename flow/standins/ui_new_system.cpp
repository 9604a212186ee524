/*
 * Shows the name of a newly unlocked system for a fixed time, then closes itself. OnOpen fills in
 * the text and starts a routine, which waits, runs the close action held in the panel's data and
 * asks the UI manager to close the panel.
 */
#include "flow/standins/ui_new_system.h"

#include <string>

#include "core/ui/ui_builder.h"
#include "data/game_system_data.h"
#include "engine/routine/routine.h"
#include "flow/standins/standin_widgets.h"

namespace Ostrel {

namespace {

engine::Routine PlayAnnouncement(UINewSystem* panel) {
  co_await engine::WaitSeconds(UINewSystem::kDuration);
  // The action is taken off the record first: it may open the next announcement.
  std::function<void()> onClose = std::move(panel->Data()->OnClose);
  // A moved-from std::function may hold anything, so it is emptied explicitly and the action
  // cannot run a second time from this record.
  panel->Data()->OnClose = nullptr;
  if (onClose) onClose();
  StandInWidgets::CloseSelf(panel);
}

}  // namespace

engine::GameObject* UINewSystem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, "UINewSystem").Stretch().Image().Color({0, 0, 0, 0.75f});
  auto* panel = root.Add<UINewSystem>();
  root.Child("Title",
             [&](UINode& t) {
               t.At(0, 300)
                   .Size(900, 140)
                   .LocText("新系统开启", 80)
                   .BestFit(40, 80)
                   .TextColor({1, 0.85f, 0.3f, 1})
                   .Bind(panel->Title);
             })
      .Child("Des", [&](UINode& t) {
        t.At(0, 0).Size(900, 120).Text("", 60).TextColor(engine::Color::White()).Bind(panel->Des);
      });
  return root.go();
}

void UINewSystem::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  if (Des) {
    const auto* row = Data()->GameSystemData;
    // The row's ID serves as the text; without a row the line stays blank.
    Des->set_text(row ? row->ID : std::string());
  }
  // Started last, once the text is in place.
  engine::StartRoutine(this, PlayAnnouncement(this));
}

void UINewSystem::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  Title = nullptr;
  Des = nullptr;
}

}  // namespace Ostrel
