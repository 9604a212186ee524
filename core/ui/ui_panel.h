#pragma once
// The panel facility the game's panels stand on: a panel is a component on
// the root of an object tree built from the template named after its class,
// opened under the container of its level. The facility (UIManager) calls
// the hooks; a panel's own code only overrides them.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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
  // The fields bound when the template was built are nulled here; an
  // override only adds what else must go, after calling the base.
  virtual void ClearUIComponents();
  // Once, when an open creates the panel: keeps the record.
  virtual void OnInit(const UIPanelDataPtr& data);
  // After OnInit, when an open creates the panel.
  virtual void OnOpen(const UIPanelDataPtr& data);
  // When the panel is closed, before it is destroyed (at the end of the frame).
  virtual void OnClose();

  // ---- Fields bound by the template builder (UINode::Bind)
  // The builder tells the panel the size of its class when it adds it, so a
  // bound field is known to be the panel's own (and not a cell's under it).
  void SetFootprint(std::size_t bytes) { footprint_ = bytes; }
  bool HasFootprint() const { return footprint_ != 0; }
  // Whether that address lies inside this panel object.
  bool Holds(const void* field) const;
  // Remembers a field of this panel for ClearUIComponents to clear.
  void RememberBound(void* field, void (*clear)(void*));
  std::size_t BoundCount() const { return bound_.size(); }

 protected:
  void OnDestroy() override;

 private:
  friend class UIManager;
  State state_ = State::Created;
  UILevel level_ = UILevel::PopUI;
  UIPanelDataPtr openData_;
  struct BoundField {
    void* field;
    void (*clear)(void*);
  };
  std::vector<BoundField> bound_;
  std::size_t footprint_ = 0;
};

}  // namespace Ostrel
