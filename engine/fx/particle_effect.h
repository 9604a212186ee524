#pragma once
// Particle and trail stand-ins. They keep the state the game asks about
// (playing, time, live particles, trail points) and draw simply; no real
// particles are simulated.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"

namespace engine::fx {

class ParticleEffect : public Component {
 public:
  // Emission lasts `duration` seconds (again and again when looping); each
  // particle lives `lifetime` seconds, so a one-shot is alive for
  // duration + lifetime.
  float duration() const { return duration_; }
  void set_duration(float d) { duration_ = d < 0 ? 0 : d; }
  bool loop() const { return loop_; }
  void set_loop(bool l) { loop_ = l; }
  float lifetime() const { return lifetime_; }
  void set_lifetime(float l) { lifetime_ = l < 0 ? 0 : l; }
  float emissionRate() const { return rate_; }
  void set_emissionRate(float r) { rate_ = r < 0 ? 0 : r; }
  float startDelay() const { return startDelay_; }
  void set_startDelay(float d) { startDelay_ = d < 0 ? 0 : d; }
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  // Plays by itself whenever its object becomes active.
  bool playOnAwake() const { return playOnAwake_; }
  void set_playOnAwake(bool p) { playOnAwake_ = p; }
  // Runs on real time instead of the frame's scaled time.
  bool unscaledTime() const { return unscaled_; }
  void set_unscaledTime(bool u) { unscaled_ = u; }

  // Play and Stop reach the effects of the children too unless told otherwise.
  void Play(bool withChildren = true);
  // Stops emitting; live particles fade out unless clear is set.
  void Stop(bool withChildren = true, bool clear = false);
  // Removes every live particle (the effect keeps playing if it was).
  void Clear(bool withChildren = true);
  // Advances by t seconds whatever the time scale (a paused game's effects).
  // restart first rewinds to the start.
  void Simulate(float t, bool withChildren = true, bool restart = false);

  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const;
  // Playing or with particles still alive.
  bool IsAlive() const { return playing_ || particles_ > 0; }
  float time() const { return time_; }
  // Live particles of the stand-in (for drawing and tests).
  int particleCount() const { return static_cast<int>(particles_ + 0.5f); }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Advance(float dt);
  template <class F>
  void ForEach(bool withChildren, F&& f);

  float duration_ = 1, lifetime_ = 0.5f, rate_ = 20, startDelay_ = 0;
  bool loop_ = false, playOnAwake_ = true, unscaled_ = false;
  Color color_ = Color::White();
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;  // since Play, after the start delay
  float delayLeft_ = 0;
  float stoppedFor_ = 0;  // seconds since emission ended
  float particles_ = 0;
  float atEmissionEnd_ = 0;
};

// A trail behind a moving object: the positions it passed in the last
// `time` seconds. Clear empties it (a projectile taken from a pool).
class TrailEffect : public Component {
 public:
  float time() const { return time_; }
  void set_time(float t) { time_ = t < 0 ? 0 : t; }
  bool emitting() const { return emitting_; }
  void set_emitting(bool e) { emitting_ = e; }
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  float width() const { return width_; }
  void set_width(float w) { width_ = w; }

  void Clear() { points_.clear(); }
  struct Point {
    Vec3 position;
    float age = 0;
  };
  const std::vector<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }

 protected:
  void OnEnable() override { Clear(); }
  void LateUpdate() override;

 private:
  float time_ = 0.3f, width_ = 12;
  bool emitting_ = true;
  Color color_ = Color::White();
  std::vector<Point> points_;
};

}  // namespace engine::fx
