#pragma once
// The frame loop. One Tick advances one frame:
//   Input, Update (Start first), Routines, Tweens, LateUpdate, Destroy
//   (deferred destroys), EndOfFrame (end-of-frame waits), Render, FrameEnd
//   (the store's commit).
// Services hook themselves into a phase; tests step frames headless.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

enum class Phase { Input, Update, Routines, Tweens, LateUpdate, Destroy, EndOfFrame, Render, FrameEnd, Count };

// Scaled and unscaled time of the current frame.
class Time {
 public:
  static float deltaTime() { return delta_; }
  static float unscaledDeltaTime() { return unscaledDelta_; }
  static double time() { return time_; }
  static double unscaledTime() { return unscaledTime_; }
  static float timeScale() { return timeScale_; }
  static void set_timeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  static std::int64_t frameCount() { return frameCount_; }
  static int targetFrameRate() { return targetFrameRate_; }
  static void set_targetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  friend class App;
  static inline float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
  static inline double time_ = 0, unscaledTime_ = 0;
  static inline std::int64_t frameCount_ = 0;
  static inline int targetFrameRate_ = 60;
};

class App {
 public:
  using Hook = std::function<void()>;
  static App& Get();

  // Runs the hook every frame in its phase; hooks of one phase run in the
  // order they were added. Returns an id for RemoveHook.
  int AddHook(Phase phase, Hook hook);
  void RemoveHook(int id);
  // Runs on Reset (tests tearing the game down) after the scene is cleared.
  void AddResetHook(Hook hook);

  // One frame of dt seconds of real time.
  void Tick(float dt);
  void StepFrames(int n, float dt = 1.0f / 60.0f);
  void StepSeconds(double seconds, float dt = 1.0f / 60.0f);
  // Steps until the predicate holds; false when maxFrames pass first.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames, float dt = 1.0f / 60.0f);

  bool InFrame() const { return inFrame_; }
  Phase CurrentPhase() const { return phase_; }

  // The device's back button (Esc on the desktop); the game installs its handler.
  void SetBackHandler(Hook handler) { back_ = std::move(handler); }
  void Back() {
    if (back_) back_();
  }

  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

  // Destroys the whole scene, runs every reset hook, and zeroes time. For tests.
  void Reset();

 private:
  App() = default;
  struct Entry {
    int id;
    Hook hook;
  };
  std::vector<Entry> hooks_[static_cast<int>(Phase::Count)];
  std::vector<Hook> resetHooks_;
  Hook back_;
  int nextId_ = 1;
  bool inFrame_ = false;
  bool quit_ = false;
  Phase phase_ = Phase::Input;
};

}  // namespace engine
