#pragma once
// The gacha's rules, opened by the tip icon of the gacha screen's period
// countdown. Its button and its mask only close it.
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

class UIGachaRuleData : public UIPanelData {};

class UIGachaRule : public UIBaseOf<UIGachaRuleData> {
 public:
  static constexpr std::string_view Name = "UIGachaRule";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr std::string_view kRules[] = {
      LocKey("扭蛋规则1"), LocKey("扭蛋规则2"), LocKey("扭蛋规则3"), LocKey("扭蛋规则4"), LocKey("扭蛋规则5"),
  };

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

}  // namespace Ostrel
