/*
 * Moves a content rectangle inside a viewport by changing its anchored position. The drag and
 * wheel handlers work out a wanted position, correct it where the movement type asks for it, and
 * pass it to SetContentAnchoredPosition; LateUpdate adds the spring back from the edges, the
 * inertia and the change event. They all compare viewBounds_ with contentBounds_, so UpdateBounds
 * has to run before an offset is taken. OnBeginDrag stores the start values that OnDrag relies on
 * while dragging_ is set.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/app/app.h"
#include "engine/ui/camera.h"
#include "engine/ui/layout.h"

namespace engine::ui {

namespace {

// Axis 0 is x and axis 1 is y, so one loop can serve both directions; this overload can be
// assigned to.
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Maps an overshoot to a distance that grows ever more slowly and stays below viewSize. With a
// view of 100, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5, and one of 1000 gives
// about 84.6.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float s = overStretching < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * s;
}

// Critically damped approach of current to target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below finite for a smooth time of zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x): x = 1 gives 1 / 2.715, about 0.368.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // No overshoot past the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return transform();
}

void ScrollRect::OnEnable() {
  dragging_ = false;
  // Restarts the comparison here, so LateUpdate does not take a move made while disabled for
  // scrolling.
  if (RectTransform* c = content()) prevPosition_ = c->anchoredPosition();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

bool ScrollRect::ViewIsDegenerate() const {
  const auto corners = viewport()->GetWorldCorners();
  // Measured in world space, because a parent scaled to zero does not show in the local rect().
  const Vec3 across = corners[2] - corners[0];
  return std::fabs(across.x) < 1e-3f || std::fabs(across.y) < 1e-3f;
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewport();
  viewBounds_ = view->rect();
  RectTransform* c = content();
  if (!c) {
    contentBounds_ = {};
    return;
  }
  // The corners go through world space into the viewport's local space and are boxed there, which
  // accounts for scale and rotation between the two.
  auto corners = c->GetWorldCorners();
  Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 mx{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Vec3& w : corners) {
    Vec3 l = view->InverseTransformPoint(w);
    mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
    mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
  }
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vec2 size = mx - mn;
  Vec2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = At(viewBounds_.size(), axis) - At(size, axis);
    // Padding to view size leaves one resting place, chosen by the pivot. For a view 100 wide and
    // content at 0..60 the excess is 40: pivot 0 gives 0..100, pivot 0.5 gives -20..80.
    if (excess > 0) {
      At(mn, axis) -= excess * At(pivot, axis);
      At(mx, axis) += excess * (1 - At(pivot, axis));
    }
  }
  contentBounds_ = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

// Returns the correction that closes a gap between content and view edges after a move by delta.
// With the view at 0..100 and content at 0..300, a delta.x of 20 leads to 20..320, so offset.x is
// -20. An axis that is switched off keeps 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  Vec2 mn = contentBounds_.min() + delta, mx = contentBounds_.max() + delta;
  Vec2 vmin = viewBounds_.min(), vmax = viewBounds_.max();
  if (horizontal_) {
    if (mn.x > vmin.x) offset.x = vmin.x - mn.x;
    else if (mx.x < vmax.x) offset.x = vmax.x - mx.x;
  }
  if (vertical_) {
    if (mx.y < vmax.y) offset.y = vmax.y - mx.y;
    else if (mn.y > vmin.y) offset.y = vmin.y - mn.y;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content();
  if (!c) return;
  Vec2 cur = c->anchoredPosition();
  // An axis that is switched off keeps its coordinate, so callers can pass a full position.
  if (!horizontal_) p.x = cur.x;
  if (!vertical_) p.y = cur.y;
  if (p != cur) {
    c->set_anchoredPosition(p);
    // The content's bounds depend on its place, so they are stale after a move.
    UpdateBounds();
  }
}

bool ScrollRect::LocalPoint(const PointerEventData& e, Vec2& out) const {
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, nullptr, out);
}

// Stops gliding content before any drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content()) return;
  UpdateBounds();
  // From the press, not from where the drag threshold was crossed: the
  // content stays under the finger.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.pressPosition, nullptr,
                                                                pointerStartLocal_))
    return;
  // OnDrag measures from these start values instead of adding up steps, so the edge correction of
  // one event does not build up in the next.
  contentStart_ = content()->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content()) return;
  Vec2 local;
  if (!LocalPoint(e, local)) return;
  UpdateBounds();
  Vec2 position = contentStart_ + (local - pointerStartLocal_);
  // CalculateOffset takes a movement, while position is absolute, hence the subtraction.
  Vec2 offset = CalculateOffset(position - content()->anchoredPosition());
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    Vec2 viewSize = viewBounds_.size();
    // Adding the offset put the content exactly on the edge; this lets it pass by a damped
    // distance. Pulled 100 past the left edge of a view 100 wide, offset.x is -100 and the content
    // ends up 35.5 past it.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content()) return;
  UpdateBounds();
  Vec2 delta = e.scrollDelta;
  // One wheel moves the single scrolling axis.
  if (vertical_ && !horizontal_) {
    // The larger delta wins, so a sideways wheel still scrolls a vertical list: (3, 1) becomes (0,
    // 3).
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  } else if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 position = content()->anchoredPosition();
  position.x += delta.x * scrollSensitivity_;
  // Local y grows upward, so a positive delta moves the content down and shows its upper part.
  position.y -= delta.y * scrollSensitivity_;
  if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content()->anchoredPosition());
  SetContentAnchoredPosition(position);
  // Makes the next LateUpdate pull back from an edge with three times the elasticity.
  scrolling_ = true;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content();
  if (!c) return;
  // Pending layout can still resize the content, so it is settled before anything is measured.
  if (LayoutSystem::Get().HasPending()) LayoutSystem::Get().Update();
  // A view scaled to nothing (a pop-up at the start of its pop-in) has no
  // space to measure the content against: clamping now would throw it off.
  if (ViewIsDegenerate()) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(velocity_, axis);
        float smooth = scrolling_ ? elasticity_ * 3 : elasticity_;
        // The target is the place where the edges meet. The spring starts from velocity_, so the
        // speed of a drag carries over into the pull back.
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, smooth, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity_, axis) = speed;
      } else if (inertia_) {
        // The rate is the share of speed left after one second. Raising it to dt makes the decay
        // independent of the frame rate: at 0.135, a speed of 1000 falls to 135 in a second, in 30
        // frames or in 60.
        At(velocity_, axis) *= std::pow(decelerationRate_, dt);
        // The decay alone only approaches zero; the cut lets the content come to rest.
        if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
        At(position, axis) += At(velocity_, axis) * dt;
      } else {
        At(velocity_, axis) = 0;
      }
    }
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0) {
    // prevPosition_ still holds the previous place here, so this has to come before the block
    // below overwrites it.
    Vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
    // At 60 frames a second the weight is about 0.17, which evens out jerky pointer steps.
    velocity_ = Lerp(velocity_, v, std::min(1.0f, dt * 10));
  }
  if (c->anchoredPosition() != prevPosition_ || !SameRect(contentBounds_, prevContentBounds_) ||
      !SameRect(viewBounds_, prevViewBounds_)) {
    // Stored before the listeners run, so a move made by a listener is noticed in the next frame.
    prevPosition_ = c->anchoredPosition();
    prevContentBounds_ = contentBounds_;
    prevViewBounds_ = viewBounds_;
    onValueChanged_.Invoke(normalizedPosition());
  }
  scrolling_ = false;
}

float ScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  float hidden = contentBounds_.width - viewBounds_.width;
  // With nothing hidden there is no distance to divide by, so the answer is one of the two ends.
  if (hidden <= 0) return viewBounds_.x > contentBounds_.x ? 1.0f : 0.0f;
  // A view at 0..100 over content at -50..250 hides 200 units, 50 of them on the left: 0.25.
  return (viewBounds_.x - contentBounds_.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  float hidden = contentBounds_.height - viewBounds_.height;
  if (hidden <= 0) return viewBounds_.y > contentBounds_.y ? 1.0f : 0.0f;
  return (viewBounds_.y - contentBounds_.y) / hidden;
}

Vec2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::set_normalizedPosition(Vec2 p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content();
  if (!c) return;
  if (LayoutSystem::Get().HasPending()) LayoutSystem::Get().Update();
  UpdateBounds();
  float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
  // The getters' formula turned round: with the view at 0, 200 hidden and a value of 0.25, the
  // content's low edge belongs at -50.
  float minPos = At(viewBounds_.min(), axis) - value * hidden;
  Vec2 p = c->anchoredPosition();
  float next = At(p, axis) + minPos - At(contentBounds_.min(), axis);
  if (std::fabs(next - At(p, axis)) > 0.001f) {
    At(p, axis) = next;
    // Set directly, because SetContentAnchoredPosition would ignore an axis that is switched off.
    c->set_anchoredPosition(p);
    At(velocity_, axis) = 0;
    UpdateBounds();
  }
}

void ScrollRect::ScrollTo(const RectTransform* target) {
  RectTransform* c = content();
  if (!c || !target) return;
  if (LayoutSystem::Get().HasPending()) LayoutSystem::Get().Update();
  UpdateBounds();
  RectTransform* view = viewport();
  auto corners = target->GetWorldCorners();
  Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 mx{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Vec3& w : corners) {
    Vec3 l = view->InverseTransformPoint(w);
    mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
    mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
  }
  Vec2 shift;
  // With the view at 0..100, a target at 120..150 needs a shift of -50, which puts it at 70..100.
  for (int axis = 0; axis < 2; ++axis) {
    float lo = At(viewBounds_.min(), axis), hi = At(viewBounds_.max(), axis);
    if (At(mx, axis) - At(mn, axis) > hi - lo)  // too big to fit: show its left or top end
      At(shift, axis) = axis == 0 ? lo - At(mn, axis) : hi - At(mx, axis);
    else if (At(mx, axis) > hi) At(shift, axis) = hi - At(mx, axis);
    else if (At(mn, axis) < lo) At(shift, axis) = lo - At(mn, axis);
  }
  Vec2 position = c->anchoredPosition() + shift;
  if (movementType_ != MovementType::Unrestricted) position += CalculateOffset(position - c->anchoredPosition());
  // Leftover speed would carry the target away again.
  velocity_ = {};
  SetContentAnchoredPosition(position);
}

}  // namespace engine::ui
