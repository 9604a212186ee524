/*
 * Runs an action after a wait on scaled time, real time or the next frame, through one shared
 * coroutine. The public methods differ in the wait they choose and in whether the coroutine is
 * started on a component or detached.
 */
#include "core/util/behaviour_extend.h"

#include "engine/core/log.h"

namespace Ostrel {

namespace {

enum class Wait { Scaled, Real, Frame };

// Value parameters only: the frame outlives the caller.
engine::Task<> RunAfter(BehaviourExtend::Action action, Wait wait, double seconds) {
  switch (wait) {
    case Wait::Scaled: co_await engine::WaitSeconds(seconds); break;
    case Wait::Real: co_await engine::WaitRealSeconds(seconds); break;
    case Wait::Frame: co_await engine::NextFrame(); break;
  }
  // An empty action is accepted: the wait passes and nothing is called.
  if (action) action();
}

engine::RoutineHandle OnComponent(engine::Component* component, BehaviourExtend::Action action, Wait wait,
                                  double seconds) {
  if (!component) {
    // Without a host the routine would be tied to nothing, which is exactly
    // what the routine forms promise not to be.
    engine::log::Warning("BehaviourExtend: 组件为空, 延迟动作不会执行");
    return {};
  }
  // Starting the routine on the component is what ties the action to its lifetime; the returned
  // handle refers to this routine.
  return engine::StartRoutine(component, RunAfter(std::move(action), wait, seconds));
}

void Detached(BehaviourExtend::Action action, Wait wait, double seconds) {
  engine::StartTask(RunAfter(std::move(action), wait, seconds));
}

}  // namespace

// The component is ignored here and in the other task forms, so null is accepted without the
// warning the routine forms give.
void BehaviourExtend::WaitToPlayByTask(engine::Component*, Action action, int milliseconds) {
  // Dividing by a double keeps the fraction: 1500 ms becomes 1.5 s, where integer division would
  // give 1.
  Detached(std::move(action), Wait::Real, milliseconds / 1000.0);
}

engine::RoutineHandle BehaviourExtend::WaitToPlayByRoutine(engine::Component* component, Action action, float seconds) {
  return OnComponent(component, std::move(action), Wait::Scaled, seconds);
}

engine::RoutineHandle BehaviourExtend::WaitToPlayByRoutineNoScale(engine::Component* component, Action action,
                                                                  float seconds) {
  return OnComponent(component, std::move(action), Wait::Real, seconds);
}

void BehaviourExtend::WaitToPlayByRoutineNextFrame(engine::Component* component, Action action) {
  // The zero is a filler, since the frame wait does not read the seconds.
  OnComponent(component, std::move(action), Wait::Frame, 0);
}

void BehaviourExtend::WaitToPlayByAsyncTask(engine::Component*, Action action, float seconds) {
  Detached(std::move(action), Wait::Scaled, seconds);
}

void BehaviourExtend::WaitToPlayByAsyncTaskNextFrame(engine::Component*, Action action) {
  Detached(std::move(action), Wait::Frame, 0);
}

}  // namespace Ostrel
