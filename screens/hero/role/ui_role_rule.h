#pragma once
// The hero rules pop-up, opened by the resource bar's traveler info button:
// how heroes are unlocked, levelled, starred, reset and blessed.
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

class UIRoleRuleData : public UIPanelData {};

class UIRoleRule : public UIBaseOf<UIRoleRuleData> {
 public:
  static constexpr std::string_view Name = "UIRoleRule";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The rules, one key a paragraph.
  static constexpr std::string_view kRules[] = {
      LocKey("英雄规则1"), LocKey("英雄规则2"), LocKey("英雄规则3"), LocKey("英雄规则4"), LocKey("英雄规则5"),
  };

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

}  // namespace Ostrel
