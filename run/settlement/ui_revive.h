#pragma once
// The advert revive offered to the dying hero (once per run): an advert
// revives, declining or closing lets the death proceed. The answer is
// reported exactly once.
#include <functional>
#include <string_view>

#include "battle/open_records.h"
#include "core/ui/ui_base.h"

namespace engine::ui {
class Graphic;
}

namespace Ostrel {

class CharacterBase;
class MyButton;

class UIRevive : public UIBaseOf<UIReviveData> {
 public:
  static constexpr std::string_view Name = "UIRevive";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  MyButton* btnNo = nullptr;
  MyButton* btnSure = nullptr;

  void OnCloseClick();
  void OnReviveClick();

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }

 private:
  // Reports once, then closes.
  void Answer(bool revive);

  int closeListener_ = 0, noListener_ = 0, sureListener_ = 0;
  bool answered_ = false;
  bool asking_ = false;
};

}  // namespace Ostrel
