#pragma once
// The shell as far as the launch needs it: the navigation bar opens over
// everything and brings up the home screen behind it. Its tabs carry the
// names the unlock announcements fly to. The shell and the home screen
// bring their tabs, resource bar and buttons.
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/ui/canvas.h"

namespace Ostrel {

class UINavigationBar : public UIBase {
 public:
  static constexpr std::string_view Name = "UINavigationBar";
  void OnOpen(const UIPanelDataPtr& data) override;

 protected:
  void LateUpdate() override;

 private:
  engine::Weak<engine::ui::CanvasGroup> barGroup_;
};

class UIHome : public UIBase {
 public:
  static constexpr std::string_view Name = "UIHome";

  // True while the home screen is on show; the unlock announcements and the
  // daily offers wait on it.
  bool IsShow = false;

  void OnShow() override;
  void OnHide() override;
  void OnClose() override;
};

}  // namespace Ostrel
