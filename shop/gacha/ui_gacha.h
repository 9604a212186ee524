#pragma once
// The capsule gacha: home's gacha button opens it with no data. A titled card
// that closes; a stand-in until the gacha screen with its draw machine comes.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIGacha : public UIBase {
 public:
  static constexpr std::string_view Name = "UIGacha";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
