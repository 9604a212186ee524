#pragma once
// The navigation bar as far as the launch needs it: it opens over everything
// and brings up the home screen behind it. Its tabs carry the names the
// unlock announcements fly to. A stand-in: the shell's own navigation bar
// replaces it and brings the tabs, the resource bar and their buttons.
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/ui/canvas.h"

namespace Ostrel {

class UINavigationBar : public UIBase {
 public:
  static constexpr std::string_view Name = "UINavigationBar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  void OnOpen(const UIPanelDataPtr& data) override;

 protected:
  void LateUpdate() override;

 private:
  engine::Weak<engine::ui::CanvasGroup> barGroup_;
};

}  // namespace Ostrel
