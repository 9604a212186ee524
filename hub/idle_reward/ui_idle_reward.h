#pragma once
// The idle-income pop-up: the travel screen's idle-income button opens it at the
// pop-up layer with no data. A titled card that closes; a stand-in until the
// idle-income screen comes.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIIdleReward : public UIBase {
 public:
  static constexpr std::string_view Name = "UIIdleReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
