#pragma once
// The chest-draw result screen of a single chest. The flow only asks whether
// one is open (announcements and the rate prompt wait while it is). A
// stand-in: the shop (shop/) replaces it with the screen itself.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIShopSingleDraw : public UIBase {
 public:
  static constexpr std::string_view Name = "UIShopSingleDraw";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
