#pragma once
// The flying knife a fighter throws: a pooled projectile with a normal and a
// super look, each with its trail. It turns to face its target, flies there
// at a fixed speed, clears its trails, goes back to its pool and then tells
// the thrower it arrived. The battle HUD gives it its template.
#include <functional>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace Ostrel {

class KnifeItemBase : public PoolObj {
 public:
  static constexpr std::string_view kTemplateName = "UIKnifeItem";
  // World units per second (a unit is 192 of the screen's).
  static constexpr float kSpeed = 10 * 192.0f;

  engine::GameObject* objNormal = nullptr;
  engine::GameObject* objSuper = nullptr;

  void Init(bool isSuper, float vfxAngle, engine::Vec3 targetPos, std::function<void()> onReach);
  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  engine::Tween move_;
};

}  // namespace Ostrel
