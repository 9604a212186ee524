#pragma once
// The rate-the-game prompt: "yes" goes to the store page (after which the
// game never asks again), "no" only closes; both report the choice.
#include <string_view>

#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
}
namespace engine::ui {
class Graphic;
}

namespace Ostrel {

class MyButton;

class UIFiveStarData : public UIPanelData {};

class UIFiveStar : public UIBaseOf<UIFiveStarData> {
 public:
  static constexpr std::string_view Name = "UIFiveStar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnNo = nullptr;
  MyButton* btnYes = nullptr;
  MyButton* btnClose = nullptr;

  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  void OnYes();
  void OnNo();
  int yesListener_ = 0;
  int noListener_ = 0;
};

}  // namespace Ostrel
