#pragma once
// An action button of the run screen that slides in and out of view and
// dips its face when pressed. Only a shown button reacts to Click.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

class EventButton : public engine::Component {
 public:
  static constexpr float kShownY = 100;
  static constexpr float kHiddenY = -300;
  static constexpr float kFaceUpY = 12.5f;
  static constexpr float kFaceDownY = 2.5f;

  engine::GameObject* objDoing = nullptr;  // busy mark while pressed
  engine::RectTransform* click = nullptr;  // the face that dips
  engine::RectTransform* rect = nullptr;   // the sliding frame

  bool IsShow() const { return _isShow; }

  // Shown: marks busy, dips the face and runs onComplete after it; true.
  // Hidden: false, and nothing happens.
  bool Click(std::function<void()> onComplete = {});
  void Hide(float duration, std::function<void()> onComplete = {});
  void Reset();
  void Show(float delay, std::function<void()> onComplete = {});

 private:
  bool _isShow = true;
};

}  // namespace Ostrel
