#pragma once
// The newcomer gift pack: the home screen's button opens it at the pop-up layer with no
// data. A titled card that closes; a stand-in until its screen comes.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIGiftPackData : public UIPanelData {};

class UIGiftPack : public UIBaseOf<UIGiftPackData> {
 public:
  static constexpr std::string_view Name = "UIGiftPack";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
