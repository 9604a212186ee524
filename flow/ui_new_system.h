#pragma once
// The announcement of a newly unlocked system: its title springs in, then its
// icon, then its description, and the icon flies to the button or tab that
// opens the system. 3.5 s of game time with no way to cut it short; the close
// action (which starts the system's guide) runs at the end.
#include <functional>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/scene/rect_transform.h"

namespace engine::ui {
class Image;
}

namespace Ostrel {

struct GameSystemData;
class MyText;

class UINewSystemData : public UIPanelData {
 public:
  Ostrel::GameSystemData* GameSystemData = nullptr;
  // Where the icon flies to; empty when no such object is on screen.
  engine::Weak<engine::RectTransform> TargetPos;
  std::function<void()> OnClose;
};

class UINewSystem : public UIBaseOf<UINewSystemData> {
 public:
  static constexpr std::string_view Name = "UINewSystem";
  static constexpr float kSpring = 0.5f;
  static constexpr float kDesHold = 1.5f;
  static constexpr float kFlight = 1.0f;
  // Game seconds from opening to the close action.
  static constexpr double kDuration = kSpring + kSpring + kDesHold + kFlight;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* Title = nullptr;
  engine::ui::Image* SystemIcon = nullptr;
  MyText* Des = nullptr;

  void OnOpen(const UIPanelDataPtr& data) override;
  // It plays through; the back button does not cut it short.
  bool ClosesOnBack() const override { return false; }
};

}  // namespace Ostrel
