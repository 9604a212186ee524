/*
 * Bobs the rect endlessly around _initPosY, which Awake has to record before OnEnable first
 * offsets the rect; both ends are taken from that record, so enabling again adds no drift.
 */
#include "core/widgets/ui_red_point.h"

#include <algorithm>

#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

void UIRedPoint::Awake() { _initPosY = SelfRectTransform()->anchoredPosition().y; }

float UIRedPoint::Amplitude() const {
  const engine::RectTransform* rect = SelfRectTransform();
  const float height = rect->rect().height;
  // A height of 5.2 at scale 1 gives 1, which is raised to 2; a source size of 0 skips the
  // division and also ends at 2.
  const float scaled = _sourceSizeDeltaY > 0 ? rect->localScale().y * 10 * height / _sourceSizeDeltaY : 0;
  return std::max(scaled, kMinAmplitude);
}

void UIRedPoint::OnEnable() {
  engine::RectTransform* rect = SelfRectTransform();
  const float m = Amplitude();
  engine::DOKill(rect);
  rect->set_anchoredPosition({rect->anchoredPosition().x, _initPosY + m});
  _sequence = engine::Tweens::Sequence();
  _sequence.Append(engine::DOAnchorPosY(rect, _initPosY - m, 1).SetEase(engine::Ease::InOutQuad))
      .Append(engine::DOAnchorPosY(rect, _initPosY + m, 1).SetEase(engine::Ease::OutQuad))
      .SetLoops(-1)
      .SetTarget(rect);
}

void UIRedPoint::OnDisable() {
  _sequence.Kill();
  engine::DOKill(SelfRectTransform());
}

}  // namespace Ostrel
