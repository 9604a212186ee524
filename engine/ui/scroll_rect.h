#pragma once
// A scroll view: drags and the wheel move the content rectangle inside the
// viewport (which usually carries a Mask or RectMask2D), with elastic or
// clamped edges and inertia after a drag.
#include "engine/ui/event_interfaces.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content() const { return content_.Get(); }
  void set_content(RectTransform* r) { content_ = r; }
  // The visible area; the scroll view's own rectangle unless set.
  RectTransform* viewport() const;
  void set_viewport(RectTransform* r) { viewport_ = r; }
  bool horizontal() const { return horizontal_; }
  void set_horizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void set_vertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void set_movementType(MovementType m) { movementType_ = m; }
  float elasticity() const { return elasticity_; }
  void set_elasticity(float e) { elasticity_ = e; }
  bool inertia() const { return inertia_; }
  void set_inertia(bool v) { inertia_ = v; }
  float decelerationRate() const { return decelerationRate_; }
  void set_decelerationRate(float r) { decelerationRate_ = Clamp01(r); }
  // Canvas units per wheel step.
  float scrollSensitivity() const { return scrollSensitivity_; }
  void set_scrollSensitivity(float s) { scrollSensitivity_ = s; }
  Vec2 velocity() const { return velocity_; }
  void set_velocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  // 0 at the left / bottom end, 1 at the right / top end.
  Vec2 normalizedPosition();
  void set_normalizedPosition(Vec2 p);
  float horizontalNormalizedPosition();
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition();
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  // Moves the content the least that brings the target's rectangle into view
  // (stopping at the content's ends).
  void ScrollTo(const RectTransform* target);

  // Fires with the normalized position whenever the content moves.
  UIEvent<Vec2>& onValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void UpdateBounds();
  bool ViewIsDegenerate() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 p);
  void SetNormalizedPosition(float value, int axis);
  bool LocalPoint(const PointerEventData& e, Vec2& out) const;

  Weak<RectTransform> content_, viewport_;
  bool horizontal_ = true, vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 50;
  Vec2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  Vec2 pointerStartLocal_, contentStart_;
  Vec2 prevPosition_;
  Rect prevContentBounds_, prevViewBounds_;
  Rect viewBounds_, contentBounds_;  // both in the viewport's local space
  UIEvent<Vec2> onValueChanged_;
};

}  // namespace engine::ui
