#pragma once
// The red dot of tabs, resource items and buttons: while enabled it bobs up
// and down around the height it was placed at, by an amount that follows its
// drawn size (a 52-unit dot at scale 1 moves 10 units each way, never less
// than 2).
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

class UIRedPoint : public engine::Component {
 public:
  static constexpr float kMinAmplitude = 2;

  float _sourceSizeDeltaY = 52;
  float _initPosY = 0;

  // The bob's half height for the dot as it is now.
  float Amplitude() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::RectTransform* SelfRectTransform() const { return transform(); }
  engine::Tween _sequence;
};

}  // namespace Ostrel
