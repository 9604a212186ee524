#pragma once
// Delayed actions on scene components. The routine forms run on the
// component and die with it: once its object is destroyed or deactivated the
// action never runs. The task forms are tied to nothing and run even after
// the component is gone. Every action runs once, on the main thread.
#include <functional>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace Ostrel {

class BehaviourExtend {
 public:
  using Action = std::function<void()>;

  // After that many milliseconds of real time.
  static void WaitToPlayByTask(engine::Component* component, Action action, int milliseconds);
  // After that many seconds of game (scaled) time.
  static engine::RoutineHandle WaitToPlayByRoutine(engine::Component* component, Action action, float seconds);
  // After that many seconds of real time.
  static engine::RoutineHandle WaitToPlayByRoutineNoScale(engine::Component* component, Action action, float seconds);
  static void WaitToPlayByRoutineNextFrame(engine::Component* component, Action action);
  // After that many seconds of game time.
  static void WaitToPlayByAsyncTask(engine::Component* component, Action action, float seconds);
  static void WaitToPlayByAsyncTaskNextFrame(engine::Component* component, Action action);
};

}  // namespace Ostrel
