/*
 * Models a particle effect as a count of live particles computed from elapsed time, not as single
 * particles. Play starts emission after an optional delay, and Update feeds frame time to Advance.
 * Once emission ends, by Stop or by reaching the duration, the count fades over one lifetime and
 * playing_ turns false. The trail keeps a list of ageing points instead.
 */
#include "engine/fx/particle_effect.h"

#include <algorithm>

#include "engine/app/app.h"

namespace engine::fx {

template <class F>
void ParticleEffect::ForEach(bool withChildren, F&& f) {
  if (!withChildren || !gameObject()) {
    f(*this);
    return;
  }
  for (ParticleEffect* p : gameObject()->GetComponentsInChildren<ParticleEffect>(true)) f(*p);
}

void ParticleEffect::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleEffect& p) {
    if (p.playing_ && p.emitting_) return;  // already playing: carries on, as real systems do
    p.playing_ = true;
    p.emitting_ = true;
    p.time_ = 0;
    p.stoppedFor_ = 0;
    p.delayLeft_ = p.startDelay_;
  });
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
  ForEach(withChildren, [clear](ParticleEffect& p) {
    // Guarded so that a second Stop does not restart a fade already under way.
    if (p.emitting_) {
      p.emitting_ = false;
      p.stoppedFor_ = 0;
      p.atEmissionEnd_ = p.particles_;
    }
    if (clear) {
      p.particles_ = 0;
      p.playing_ = false;
    }
    if (p.particles_ <= 0) p.playing_ = false;
  });
}

void ParticleEffect::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleEffect& p) {
    p.particles_ = 0;
    p.atEmissionEnd_ = 0;
    if (!p.emitting_) p.playing_ = false;
  });
}

// Without restart, an effect that is not playing stays as it is, since Advance returns at once.
void ParticleEffect::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [t, restart](ParticleEffect& p) {
    if (restart) {
      p.playing_ = p.emitting_ = true;
      p.time_ = p.stoppedFor_ = p.particles_ = 0;
      p.delayLeft_ = p.startDelay_;
    }
    p.Advance(t);
  });
}

bool ParticleEffect::IsEmitting() const { return emitting_ && delayLeft_ <= 0; }

void ParticleEffect::OnEnable() {
  if (playOnAwake_) {
    // Cleared first, or Play would return early and not restart the effect.
    playing_ = emitting_ = false;
    Play(false);
  }
}

void ParticleEffect::Update() { Advance(unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleEffect::Advance(float dt) {
  if (!playing_ || dt <= 0) return;
  if (delayLeft_ > 0) {
    // The delay uses up only its share: a step of 0.5 with 0.2 left passes 0.3 on to emission.
    float used = std::min(dt, delayLeft_);
    delayLeft_ -= used;
    dt -= used;
    if (dt <= 0) return;
  }
  if (emitting_) {
    time_ += dt;
    if (!loop_ && time_ >= duration_) {
      emitting_ = false;
      // Carries the overshoot into the fade: a duration of 2 reached at 2.25 starts it at 0.25.
      stoppedFor_ = time_ - duration_;
    }
    // Steady state of constant emission: rate x lifetime particles.
    float emitted = std::min(std::min(time_, loop_ ? time_ : duration_), lifetime_);
    // With rate 10 and lifetime 3, one second gives 10 particles, and from three seconds on it
    // holds at 30.
    particles_ = rate_ * emitted;
    atEmissionEnd_ = particles_;
    if (emitting_) return;
  } else {
    stoppedFor_ += dt;
    time_ += dt;
  }
  // Linear fade: halfway through the lifetime, half the particles remain. A zero lifetime ends at
  // once without a division.
  float left = lifetime_ > 0 ? 1 - stoppedFor_ / lifetime_ : 0;
  particles_ = std::max(0.0f, atEmissionEnd_ * left);
  if (particles_ <= 0 || stoppedFor_ >= lifetime_) {
    particles_ = 0;
    playing_ = false;
  }
}

void TrailEffect::LateUpdate() {
  float dt = Time::deltaTime();
  for (auto& p : points_) p.age += dt;
  // Runs before the emitting check, so an idle trail still fades out.
  std::erase_if(points_, [this](const Point& p) { return p.age > time_; });
  if (!emitting_) return;
  Vec3 here = transform()->position();
  if (points_.empty() || (points_.back().position - here).Length() > 0.5f) points_.push_back({here, 0});
}

}  // namespace engine::fx
