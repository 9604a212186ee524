#pragma once
// The chest-draw result screens. The flow only asks whether one is open
// (announcements and the rate prompt wait while it is); the shop brings the
// screens themselves.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIShopDraw : public UIBase {
 public:
  static constexpr std::string_view Name = "UIShopDraw";
};

class UIShopSingleDraw : public UIBase {
 public:
  static constexpr std::string_view Name = "UIShopSingleDraw";
};

}  // namespace Ostrel
