#pragma once
// The rules of the seven-day carnival, opened by the carnival's tip button.
// Only its close button closes it: a tap on the mask does nothing.
#include <string_view>

#include "core/localization/loc_key.h"
#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace Ostrel {

class MyButton;

class UICarnivalRuleData : public UIPanelData {};

class UICarnivalRule : public UIBaseOf<UICarnivalRuleData> {
 public:
  static constexpr std::string_view Name = "UICarnivalRule";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr std::string_view kRules[] = {
      LocKey("嘉年华规则1"),
      LocKey("嘉年华规则2"),
      LocKey("嘉年华规则3"),
      LocKey("嘉年华规则4"),
  };

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

}  // namespace Ostrel
