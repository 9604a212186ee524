#pragma once
// The hero's attribute sheet as far as the tip bubbles need it: a pop-up
// card (Background) with the basic attributes and the combat power; a tap
// on an attribute explains it in the sheet's bubble. The full sheet comes
// with the hero screens.
#include <string_view>

#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

class MyText;
class UITipsBubble;

class UIAttributesData : public UIPanelData {};

class UIAttributes : public UIBaseOf<UIAttributesData> {
 public:
  static constexpr std::string_view Name = "UIAttributes";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::RectTransform* Background = nullptr;
  UITipsBubble* TipsBubble = nullptr;

  void OnOpen(const UIPanelDataPtr& data) override;

 private:
  MyText* values_[3] = {};
  MyText* power_ = nullptr;
};

}  // namespace Ostrel
