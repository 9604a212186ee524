#pragma once
// The announcement of a newly unlocked system, as the unlock queue needs it:
// it plays for the announcement's length of game time, runs its close action
// and closes. A stand-in: the announcement pop-up replaces it and brings the
// springing title, icon and description and the icon's flight to its target.
#include <functional>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/scene/rect_transform.h"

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
  // Game seconds from opening to the close action.
  static constexpr double kDuration = 3.5;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* Title = nullptr;
  MyText* Des = nullptr;

  void OnOpen(const UIPanelDataPtr& data) override;
  void ClearUIComponents() override;
};

}  // namespace Ostrel
