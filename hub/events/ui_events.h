#pragma once
// The events hub (challenge and dungeon pages): the jump-to operations open it
// at the pop-up layer, the tower and dungeon results close it. A titled card
// that closes; a stand-in until the events hub comes.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIEvents : public UIBase {
 public:
  static constexpr std::string_view Name = "UIEvents";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
