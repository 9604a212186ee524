#pragma once
// The hero screen, opened from the equipment screen's hero button at the pop-up
// layer with no data. A titled card that closes; a stand-in until the hero
// screen comes.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIRole : public UIBase {
 public:
  static constexpr std::string_view Name = "UIRole";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
