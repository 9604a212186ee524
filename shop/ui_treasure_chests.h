#pragma once
// The treasure-chest tab screen as far as the shell needs it: it opens from
// its tab at the common layer and is hidden when another tab is chosen. The
// chests come with the chest screens.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UITreasureChestsData : public UIPanelData {};

class UITreasureChests : public UIBaseOf<UITreasureChestsData> {
 public:
  static constexpr std::string_view Name = "UITreasureChests";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
