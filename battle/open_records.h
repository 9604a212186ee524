#pragma once
// The open-data records of panels of the layers above that the battle opens
// through OpenPanel (core/ui/open_panel.h), declared below their callers.
#include <functional>

#include "core/ui/ui_panel.h"

namespace Ostrel {

// The advert revive offered to the dying hero (run).
class UIReviveData : public UIPanelData {
 public:
  // true when the hero is to be revived.
  std::function<void(bool)> Callback;
};

}  // namespace Ostrel
