#pragma once
// The rules of the mine, opened by the mine screen's tip button. Closing it,
// by its button or the mask, only closes it.
#include <string_view>

#include "core/localization/loc_key.h"
#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;

class UIMiningRuleData : public UIPanelData {};

class UIMiningRule : public UIBaseOf<UIMiningRuleData> {
 public:
  static constexpr std::string_view Name = "UIMiningRule";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr std::string_view kRules[] = {
      LocKey("挖矿规则1"),
      LocKey("挖矿规则2"),
      LocKey("挖矿规则3"),
      LocKey("挖矿规则4"),
  };

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

}  // namespace Ostrel
