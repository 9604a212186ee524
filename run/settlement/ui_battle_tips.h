#pragma once
// The prompt that would take the player back to an interrupted run:
// confirming opens the run screen behind the splash, cancelling clears the
// in-run flag.
#include <string_view>

#include "core/ui/ui_base.h"

namespace engine::ui {
class Graphic;
}

namespace Ostrel {

class MyButton;

class UIBattleTipsData : public UIPanelData {};

class UIBattleTips : public UIBaseOf<UIBattleTipsData> {
 public:
  static constexpr std::string_view Name = "UIBattleTips";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnClose = nullptr;
  MyButton* btnCancel = nullptr;
  MyButton* btnComfire = nullptr;

  void OnCloseClick();
  void OnComfireClick();

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  int closeListener_ = 0, cancelListener_ = 0, confirmListener_ = 0;
  bool confirming_ = false;
};

}  // namespace Ostrel
