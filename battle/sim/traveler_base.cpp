/*
 * Places a traveler's figure under its parent at a fixed scale and finds its skeletons.
 */
#include "battle/sim/traveler_base.h"

#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

void TravelerBase::Init() {
  engine::RectTransform* t = transform();
  t->SetSiblingIndex(1);
  t->set_localPosition({0, 0, 0});
  t->set_localScale({kScale, kScale, kScale});
  if (!Skeleton) Skeleton = gameObject()->GetComponent<engine::anim::SkeletonFigure>();
  // A weapon effect already set is kept; otherwise the second child supplies it, if there is one.
  if (!VfxWeapon)
    if (engine::GameObject* second = gameObject()->GetChild(1))
      VfxWeapon = second->GetComponent<engine::anim::SkeletonFigure>();
}

}  // namespace Ostrel
