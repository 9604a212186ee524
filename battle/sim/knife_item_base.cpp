/*
 * Aims a pooled knife at a point, flies it there in a straight line and reports the arrival. Init
 * starts the one tween the knife owns, and recycling, destruction or another Init kills it, so a
 * flight cut short never calls onReach.
 */
#include "battle/sim/knife_item_base.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

namespace {
void ClearTrail(engine::GameObject* look) {
  if (!look) return;
  if (auto* trail = look->GetComponentInChildren<engine::fx::TrailEffect>()) trail->Clear();
}
}  // namespace

void KnifeItemBase::Init(bool isSuper, float vfxAngle, engine::Vec3 targetPos, std::function<void()> onReach) {
  if (objSuper) objSuper->SetActive(isSuper);
  if (objNormal) objNormal->SetActive(!isSuper);
  engine::RectTransform* t = transform();
  const engine::Vec3 own = t->position();
  const float a = std::atan2(targetPos.y - own.y, targetPos.x - own.x) * 180.0f / std::numbers::pi_v<float>;
  // A target up and to the right by equal amounts gives a = 45; a nonzero vfxAngle also tilts x
  // and turns z to -45.
  t->set_localEulerAngles({vfxAngle, 0, vfxAngle == 0 ? a : -a});
  move_.Kill();
  move_ = engine::DOMove(t, targetPos, kSpeed)
              .SetSpeedBased()
              .SetEase(engine::Ease::Linear)
              .OnComplete([this, onReach = std::move(onReach)] {
                ClearTrail(objNormal);
                ClearTrail(objSuper);
                // Copied to a local first, since recycling kills the tween that holds this lambda
                // and its captures.
                std::function<void()> reach = onReach;
                RecycleSelf();
                if (reach) reach();
              });
}

void KnifeItemBase::OnRecycle() {
  move_.Kill();
  PoolObj::OnRecycle();
}

void KnifeItemBase::OnDestroyed() { move_.Kill(); }

}  // namespace Ostrel
