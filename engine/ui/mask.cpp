/*
 * Tells whether a mask has the graphic it needs, and shrinks a clip rectangle by its padding.
 */
#include "engine/ui/mask.h"

#include "engine/ui/graphic.h"

namespace engine::ui {

bool Mask::MaskEnabled() const {
  if (!isActiveAndEnabled()) return false;
  const Graphic* g = gameObject()->GetComponent<Graphic>();
  return g != nullptr;
}

Rect RectMask2D::ClipRect() const {
  Rect r = transform()->rect();
  r.x += padding_.left;
  r.y += padding_.bottom;
  // Padding of 60 on both sides of a width of 100 gives 0, not -20.
  r.width = std::max(0.0f, r.width - padding_.left - padding_.right);
  r.height = std::max(0.0f, r.height - padding_.bottom - padding_.top);
  return r;
}

}  // namespace engine::ui
