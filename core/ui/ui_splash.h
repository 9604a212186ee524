#pragma once
// The shrink-and-grow transition: the icon closes over the screen, the
// callback swaps what is behind it, and the icon opens again. Runs on real
// time, so a battle speed left in force does not hurry it.
#include <functional>
#include <string_view>

#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

class UISplashData : public UIPanelData {
 public:
  UISplashData() = default;
  explicit UISplashData(std::function<void()> cb) : callback(std::move(cb)) {}
  // Runs when the screen is fully covered (may be none).
  std::function<void()> callback;
};

class UISplash : public UIBaseOf<UISplashData> {
 public:
  static constexpr std::string_view Name = "UISplash";
  static constexpr float kCloseSeconds = 0.25f;
  static constexpr float kHoldSeconds = 0.5f;
  static constexpr float kOpenSeconds = 0.25f;
  static constexpr float kOpenScale = 10.0f;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::RectTransform* Icon = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  // Its midpoint action must run; the back button leaves it be.
  bool ClosesOnBack() const override { return false; }

 private:
  void OnCovered();
};

// Opens the transition with a midpoint action (none: it only plays).
void ShowSplash(std::function<void()> callback);

}  // namespace Ostrel
