#pragma once
// The panel facility the game's panels stand on: a panel is a component on
// the root of an object tree built from the template named after its class,
// opened under the container of its level. The facility (UIManager) calls
// the hooks; a panel's own code only overrides them.
#include <memory>
#include <string>

#include "core/ui/ui_level.h"
#include "engine/scene/component.h"

namespace Ostrel {

class UIManager;

// Base of every open-data record (<Panel>Data).
class UIPanelData {
 public:
  virtual ~UIPanelData() = default;
};
using UIPanelDataPtr = std::shared_ptr<UIPanelData>;

class UIPanel : public engine::Component {
 public:
  enum class State { Created, Shown, Hidden, Closed };

  State PanelState() const { return state_; }
  bool IsShow() const { return state_ == State::Shown; }
  bool IsClosed() const { return state_ == State::Closed; }
  UILevel Level() const { return level_; }
  // The record handed over by the opener, as it came (may be none).
  const UIPanelDataPtr& OpenData() const { return openData_; }
  // For messages: the panel's object name.
  std::string Describe() const;

  // Hooks, in this order. Overrides call the base first.
  // Each time the panel becomes shown: activates its object.
  virtual void OnShow();
  // Each time it is hidden: deactivates its object.
  virtual void OnHide();
  // When the panel object is destroyed: drop widget references and data.
  virtual void ClearUIComponents() {}
  // Once, when an open creates the panel: keeps the record.
  virtual void OnInit(const UIPanelDataPtr& data);
  // After OnInit, when an open creates the panel.
  virtual void OnOpen(const UIPanelDataPtr& data);
  // When the panel is closed, before it is destroyed (at the end of the frame).
  virtual void OnClose();

 protected:
  void OnDestroy() override;

 private:
  friend class UIManager;
  State state_ = State::Created;
  UILevel level_ = UILevel::PopUI;
  UIPanelDataPtr openData_;
};

}  // namespace Ostrel
