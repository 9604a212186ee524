#pragma once
// An endless spinner: one full turn around z every `cycle` seconds while enabled.
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace Ostrel {

class UIRotateAtStart : public engine::Component {
 public:
  float cycle = 5;
  bool isClockwise = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Tween turn_;
};

}  // namespace Ostrel
