#pragma once
// The challenge-tower screen as far as the task jump-to needs it: it opens at
// the pop-up layer with no data. A titled card that closes; a stand-in until
// the tower screens come.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIChallengeTower : public UIBase {
 public:
  static constexpr std::string_view Name = "UIChallengeTower";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
