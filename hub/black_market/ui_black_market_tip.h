#pragma once
// Asks the player to confirm a black-market purchase paid with coins or
// diamonds. Its toggle skips the question for later purchases until the game
// next starts; whichever way the pop-up closes, the toggle's state is kept.
#include <functional>
#include <string_view>

#include "core/ui/ui_base.h"
#include "data/open_records.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class UIFullScreenPanel;

class UIBlackMarketTip : public UIBaseOf<UIBlackMarketTipData> {
 public:
  static constexpr std::string_view Name = "UIBlackMarketTip";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // A tap on the mask closes without answering, like the close button.
  UIFullScreenPanel* Panel = nullptr;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  MyButton* CancelButton = nullptr;
  MyButton* ConfirmButton = nullptr;
  engine::ui::Toggle* Toggle = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  // Calls the action once at most, then closes.
  void Answer(bool yes);
};

}  // namespace Ostrel
