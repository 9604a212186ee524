#pragma once
// An idle wobble for decorations: a short rotation shake, a pause, again,
// for as long as the object is enabled. Disabling it puts the rotation back
// exactly where it was.
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween.h"

namespace Ostrel {

class UINaughtyGhost : public engine::Component {
 public:
  float animationTime = 1;
  float waitTime = 2.5f;
  float strength = 10;
  int vibrato = 15;
  float randomness = 180;
  bool fadeOut = true;
  engine::ShakeRandomnessMode mod = engine::ShakeRandomnessMode::Full;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Wobble();

  engine::Quat _sourRotate;
  engine::Tween _sequence;
  bool _canNext = false;
  engine::RoutineHandle routine_;
};

}  // namespace Ostrel
