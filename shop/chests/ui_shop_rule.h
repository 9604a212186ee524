#pragma once
// The shop's rules, opened by the chest page's tip button. Its button and
// the dimmed area close it, also while it is still popping in.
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

class UIShopRuleData : public UIPanelData {};

class UIShopRule : public UIBaseOf<UIShopRuleData> {
 public:
  static constexpr std::string_view Name = "UIShopRule";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr std::string_view kRules[] = {
      LocKey("商店规则1"),
      LocKey("商店规则2"),
      LocKey("商店规则3"),
      LocKey("商店规则4"),
  };

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

}  // namespace Ostrel
