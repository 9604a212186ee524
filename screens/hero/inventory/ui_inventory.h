#pragma once
// The bag: home's bag button opens it at the pop-up layer with no data. A
// titled card that closes; a stand-in until the bag with its item grid comes.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIInventory : public UIBase {
 public:
  static constexpr std::string_view Name = "UIInventory";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
