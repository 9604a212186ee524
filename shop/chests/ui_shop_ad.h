#pragma once
// Asked before an advert draw when the no-ads card is not owned: watch the
// advert (the action the shop handed over, which closes this pop-up once
// the advert succeeds) or go to the privilege cards, where the card is sold.
#include <functional>
#include <string_view>

#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

class UIShopAdData : public UIPanelData {
 public:
  // What Claim runs; may be empty.
  std::function<void()> WatchTvAction;
};

class UIShopAd : public UIBaseOf<UIShopAdData> {
 public:
  static constexpr std::string_view Name = "UIShopAd";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  MyButton* CancleButton = nullptr;
  MyButton* ClaimButton = nullptr;
  MyButton* BuyButton = nullptr;
  MyText* Price = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

}  // namespace Ostrel
