/*
 * Tick moves the clocks first, then runs the hook lists and the scene's steps in a fixed order, so
 * all of them see the same frame times. Removing a hook only empties its slot; the end of Tick
 * drops empty slots, when no phase is walking the lists.
 */
#include "engine/app/app.h"

#include <algorithm>

#include "engine/scene/scene.h"

namespace engine {

App& App::Get() {
  static App app;
  return app;
}

int App::AddHook(Phase phase, Hook hook) {
  int id = nextId_++;
  hooks_[static_cast<int>(phase)].push_back({id, std::move(hook)});
  return id;
}

void App::RemoveHook(int id) {
  for (auto& list : hooks_)
    for (auto& e : list)
      if (e.id == id) e.hook = nullptr;  // cleared in place; a running phase may be iterating
}

void App::AddResetHook(Hook hook) { resetHooks_.push_back(std::move(hook)); }

void App::Tick(float dt) {
  if (dt < 0) dt = 0;
  Time::unscaledDelta_ = dt;
  // The scale is read once here, so a change made during the frame shows in the deltas from the
  // next Tick on.
  Time::delta_ = dt * Time::timeScale_;
  Time::unscaledTime_ += dt;
  Time::time_ += Time::delta_;
  ++Time::frameCount_;
  inFrame_ = true;
  Scene& scene = Scene::Get();
  auto run = [&](Phase p) {
    phase_ = p;
    auto& list = hooks_[static_cast<int>(p)];
    // The size is read again on each pass, so a hook added to the running phase still runs this
    // frame.
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].hook) {
        Hook h = list[i].hook;  // the hook may add hooks and reallocate the list
        h();
      }
  };
  run(Phase::Input);
  phase_ = Phase::Update;
  scene.RunStarts();
  run(Phase::Update);
  scene.RunUpdates();
  run(Phase::Routines);
  run(Phase::Tweens);
  phase_ = Phase::LateUpdate;
  scene.RunLateUpdates();
  run(Phase::LateUpdate);
  phase_ = Phase::Destroy;
  scene.FlushDestroys();
  run(Phase::Destroy);
  run(Phase::EndOfFrame);
  // Takes what the Destroy and EndOfFrame hooks destroyed, before Render runs.
  scene.FlushDestroys();
  run(Phase::Render);
  run(Phase::FrameEnd);
  inFrame_ = false;
  for (auto& list : hooks_)
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return !e.hook; }), list.end());
}

void App::StepFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) Tick(dt);
}

void App::StepSeconds(double seconds, float dt) {
  if (dt <= 0) return;
  // Rounds to the nearest frame: 0.04 s at 0.016 s a frame is 2.5 + 0.5, so 3 frames.
  int frames = static_cast<int>(seconds / dt + 0.5);
  StepFrames(frames, dt);
}

bool App::RunUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Tick(dt);
  }
  // Counts a predicate that the last frame made true.
  return pred();
}

void App::Reset() {
  Scene::Get().Clear();
  for (auto& h : resetHooks_) h();
  Time::delta_ = Time::unscaledDelta_ = 0;
  Time::time_ = Time::unscaledTime_ = 0;
  Time::timeScale_ = 1;
  Time::frameCount_ = 0;
  Time::targetFrameRate_ = 60;
  quit_ = false;
}

}  // namespace engine
