#pragma once
// The process-wide toast and the overlay shown while a store purchase runs.
// Their widgets sit above every panel, at the top of the UI root; a toast
// never takes the pointer, the overlay holds it.
#include <string_view>

#include "core/singleton.h"
#include "engine/scene/object.h"

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class CanvasGroup;
}
}  // namespace engine

namespace Ostrel {

class MyText;

class TipsManager : public Singleton<TipsManager> {
 public:
  // Seconds a toast stays fully visible before it drifts up and fades.
  static constexpr float kHold = 0.75f;
  static constexpr float kFade = 0.5f;

  // Shows a one-line toast of already localized text; a toast on show is
  // replaced at once and its timing starts again.
  void ShowTips(std::string_view msg);
  void ShowOrHidePuchasing(bool show);

  // The parts of the layout (made at creation).
  engine::RectTransform* _transBg = nullptr;
  MyText* _txtMsg = nullptr;
  engine::GameObject* objPuchasing = nullptr;
  engine::ui::CanvasGroup* _canvasGroup = nullptr;

 protected:
  void OnSingletonInit() override;
  void OnDestroy() override;

 private:
  // Builds the layout under the UI root when it is missing (a test may have
  // torn the scene down, or the manager came before any UI).
  bool EnsureLayout();
  engine::Weak<engine::GameObject> layout_;
};

}  // namespace Ostrel
