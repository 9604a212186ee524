#pragma once
// Keeps the particle effects under its object moving while the game is
// paused (time scale 0), by advancing them on real time.
#include <vector>

#include "engine/fx/particle_effect.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Ostrel {

class PSHelper : public engine::Component {
 public:
  const std::vector<engine::Weak<engine::fx::ParticleEffect>>& particles() const { return _particle; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<engine::Weak<engine::fx::ParticleEffect>> _particle;
  float _deltaTime = 0;
  // Real time since start-up at the last frame; starts at 0, so the first
  // frame measures the whole span since start-up.
  float _timeAtLastFrame = 0;
};

}  // namespace Ostrel
