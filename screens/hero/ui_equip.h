#pragma once
// The equipment tab screen as far as the shell needs it: it opens from its tab at
// the common layer, is hidden when another tab is chosen, and closes. Its
// lists and actions come with the hero screens.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIEquipData : public UIPanelData {};

class UIEquip : public UIBaseOf<UIEquipData> {
 public:
  static constexpr std::string_view Name = "UIEquip";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
