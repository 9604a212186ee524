#pragma once
// The hero rules pop-up as far as the resource bar needs it: its traveler
// info button opens it, and it closes. The rules themselves come with the
// hero screens.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIRoleRuleData : public UIPanelData {};

class UIRoleRule : public UIBaseOf<UIRoleRuleData> {
 public:
  static constexpr std::string_view Name = "UIRoleRule";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
