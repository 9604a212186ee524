#pragma once
// The VIP cards: the home screen's button opens it at the pop-up layer with no
// data. A titled card that closes; a stand-in until its screen comes.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIVipCardData : public UIPanelData {};

class UIVipCard : public UIBaseOf<UIVipCardData> {
 public:
  static constexpr std::string_view Name = "UIVipCard";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
