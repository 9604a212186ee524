#include "core/widgets/ui_rotate_at_start.h"

#include "engine/tween/tween_transform.h"

namespace Ostrel {

void UIRotateAtStart::OnEnable() {
  engine::DOKill(transform());
  // Screen y is up, so a clockwise turn is a negative angle.
  const float turn = isClockwise ? -360.0f : 360.0f;
  turn_ = engine::DOLocalRotate(transform(), {0, 0, turn}, cycle, engine::RotateMode::LocalAxisAdd)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1, engine::LoopType::Incremental);
}

void UIRotateAtStart::OnDisable() { turn_.Kill(); }

void UIRotateAtStart::OnDestroy() { turn_.Kill(); }

}  // namespace Ostrel
