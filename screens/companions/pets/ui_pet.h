#pragma once
// The pet home screen as far as the task jump-to needs it: it opens at the
// pop-up layer with no data. A titled card that closes; a stand-in until the
// pet screens come.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIPet : public UIBase {
 public:
  static constexpr std::string_view Name = "UIPet";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
