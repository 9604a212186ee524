#pragma once
// The artifact screen, opened from the equipment screen's artifact button at the
// pop-up layer with no data. A titled card that closes; a stand-in until the
// artifact screen comes.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIArtifact : public UIBase {
 public:
  static constexpr std::string_view Name = "UIArtifact";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
