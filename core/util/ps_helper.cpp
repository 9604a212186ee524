/*
 * Collects the particle effects below its object once in Awake, inactive ones included, and on
 * frames with a time scale of practically zero steps the surviving ones by the real time since the
 * previous frame.
 */
#include "core/util/ps_helper.h"

#include <cmath>

#include "engine/app/app.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

void PSHelper::Awake() {
  for (engine::fx::ParticleEffect* p : gameObject()->GetComponentsInChildren<engine::fx::ParticleEffect>(true))
    _particle.emplace_back(p);
}

void PSHelper::Update() {
  if (_particle.empty()) return;
  const float now = static_cast<float>(engine::Time::unscaledTime());
  _deltaTime = now - _timeAtLastFrame;
  // Updated before the pause check, so the first paused frame steps by one frame's time, not by
  // the whole unpaused stretch.
  _timeAtLastFrame = now;
  if (std::fabs(engine::Time::timeScale()) >= 0.000001f) return;
  for (const auto& weak : _particle) {
    engine::fx::ParticleEffect* p = weak.Get();
    if (!p) continue;
    p->Simulate(_deltaTime, false, false);
    if (!p->IsPlaying()) p->Play(false);
  }
}

}  // namespace Ostrel
