#pragma once
// The pet detail and level-up screen as far as the task jump-to needs it
// (opened after UIPet). A titled card that closes; a stand-in until the pet
// screens come.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIPetList : public UIBase {
 public:
  static constexpr std::string_view Name = "UIPetList";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
