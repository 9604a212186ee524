#pragma once
// The "+1" that flies from a talent add button to the counter on the track
// when a training is bought; pooled, it goes back on arrival.
#include <functional>
#include <string_view>

#include "core/pool/pool_obj.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

class MyText;

class LevelAddItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "LevelAddItem";
  static constexpr float kFlightSeconds = 0.5f;
  // Past this share of the flight the item shrinks away.
  static constexpr float kShrinkAt = 0.9f;
  static constexpr float kShrinkSeconds = 0.15f;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* ValueText = nullptr;

  // Flies from generatePoint to target (followed while it moves), then runs
  // onComplete and goes back to the pool.
  void DoMove(const engine::RectTransform* generatePoint, const engine::RectTransform* target,
              std::function<void()> onComplete);

  void OnRecycle() override;

 private:
  void PlaceAt(engine::Vec2 local);
};

}  // namespace Ostrel
