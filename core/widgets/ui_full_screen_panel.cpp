/*
 * Wraps the given action in a guard and runs it for each pointer click on the object's event
 * trigger or direct call to Click. Until an action is set a click does nothing and does not use up
 * the one-click mode.
 */
#include "core/widgets/ui_full_screen_panel.h"

#include <utility>

#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"

namespace Ostrel {

void UIFullScreenPanel::AddOnClickEvent(std::function<void()> action) {
  _action = [this, action = std::move(action)] {
    if (_flag) return;
    // Set before the action runs, so a second click raised from inside it is already refused.
    if (oneClick) _flag = true;
    if (action) action();
  };
}

void UIFullScreenPanel::Start() {
  auto* trigger = gameObject()->GetOrAddComponent<engine::ui::EventTrigger>();
  _eventTrigger = trigger;
  _entry = trigger->AddListener(engine::ui::EventKind::PointerClick,
                                [this](engine::ui::PointerEventData&) { Click(); });
}

void UIFullScreenPanel::Click() {
  // A copy: the action may replace itself or destroy the panel.
  if (std::function<void()> run = _action) run();
}

void UIFullScreenPanel::OnDestroy() {
  if (engine::ui::EventTrigger* trigger = _eventTrigger.Get())
    trigger->RemoveListener(engine::ui::EventKind::PointerClick, _entry);
  _action = nullptr;
}

}  // namespace Ostrel
