#pragma once
// Shows the combat-power toast whenever the power changes: a listener on the
// UI root that takes a UIPowerTipBar from its pool under the pop-up layer.
// A change while a toast is still counting replaces it with one that counts
// from where the first started, so a burst of changes reads as one.
#include "core/kernel/event_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Ostrel {

class UIPowerTipBar;

class UIPowerToast : public engine::Component {
 public:
  // The bar on show, if any.
  UIPowerTipBar* Current() const;

  void Show(double before, double after);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnChangePower(int eventID, const EventArgs& args);

  EventSubscription subscription_;
  engine::Weak<UIPowerTipBar> current_;
  double from_ = 0;
};

}  // namespace Ostrel
