#pragma once
// The home screen as far as the launch and the levels need it: a titled
// screen behind the navigation bar that reports whether it is on show, with
// the level on offer and the button that starts its run. A stand-in: the
// home screen of the hub replaces it with its buttons and the screens it opens.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class MyButton;
class MyText;

class UIHome : public UIBase {
 public:
  static constexpr std::string_view Name = "UIHome";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // True while the home screen is on show; the unlock announcements and the
  // daily offers wait on it.
  bool IsShow = false;

  MyText* txtLevel = nullptr;
  MyButton* btnStart = nullptr;

  void OnShow() override;
  void OnHide() override;
  void OnClose() override;
  void ClearUIComponents() override;

  // Starts the run of the level on offer (the highest unlocked); the home
  // screen hides once the splash covers it.
  void OnStartClick();
};

}  // namespace Ostrel
