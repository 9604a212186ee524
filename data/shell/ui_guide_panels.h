#pragma once
// The two panels the guides show: the full-screen blocker that keeps the
// player's taps for the guide, and the finger that points at a widget and
// acts for it when tapped.
#include <functional>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/core/math.h"

namespace engine::ui {
class Image;
}

namespace Ostrel {

class MyButton;

enum class UIFingerType : int { None = 0, Mask = 1, UIItem = 2 };

class UIGuideMaskData : public UIPanelData {};

class UIGuideMask : public UIBaseOf<UIGuideMaskData> {
 public:
  static constexpr std::string_view Name = "UIGuideMask";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* Mask = nullptr;
};

class UIFingerData : public UIPanelData {
 public:
  // Run on each tap of the finger.
  std::function<void()> OnClick;
  // A world point (IsWorldPoint) or the target's UI position.
  engine::Vec3 Pos;
  // Extra local offset of the finger button.
  engine::Vec3 Offset;
  int ClickTimes = 1;
  bool IsWorldPoint = false;
  UIFingerType MaskType = UIFingerType::Mask;
};

class UIFinger : public UIBaseOf<UIFingerData> {
 public:
  static constexpr std::string_view Name = "UIFinger";
  static constexpr float kMaskAlpha = 0.7f;
  static constexpr float kMaskFade = 0.25f;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* Mask = nullptr;
  engine::ui::Image* Fouce = nullptr;
  MyButton* btnFinger = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  // Places the ring and the finger (offset by the record's Offset) at a
  // world position, or at a point local to the panel.
  void PointAt(engine::Vec3 pos, bool local);
  // One tap of the finger, as the player's touch gives it.
  void Tap();

 private:
  int tapListener_ = 0;
};

}  // namespace Ostrel
