#pragma once
// A click catcher that covers its panel: a tap anywhere on it runs one
// action. In one-click mode (the default) it acts at most once in its life,
// whatever action is set later, so a closing popup cannot be closed twice;
// panels that are hidden and shown again turn oneClick off.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine::ui {
class EventTrigger;
}

namespace Ostrel {

class UIFullScreenPanel : public engine::Component {
 public:
  bool oneClick = true;

  // Sets (replaces) the action of a click.
  void AddOnClickEvent(std::function<void()> action);
  // One-click mode has accepted its click.
  bool Used() const { return _flag; }
  // A click on the catcher (also for parts of the panel that pass theirs on).
  void Click();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool _flag = false;
  std::function<void()> _action;
  engine::Weak<engine::ui::EventTrigger> _eventTrigger;
  int _entry = 0;
};

}  // namespace Ostrel
