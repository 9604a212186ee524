#pragma once
// The talent tab screen as far as the shell needs it: it opens from its tab at
// the common layer, is hidden when another tab is chosen, and closes. Its
// lists and actions come with the hero screens.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UITalentData : public UIPanelData {};

class UITalent : public UIBaseOf<UITalentData> {
 public:
  static constexpr std::string_view Name = "UITalent";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
