/*
 * Places a rectangle within its parent's from anchors, pivot, size delta and anchored position,
 * and derives local and world transforms from these. Setters store the inputs and call Dirty,
 * which marks this node and its descendants stale; the rectangle and world matrix are cached and
 * rebuilt on demand, parents first. The tree itself lives in GameObject, so parent lookups and
 * sibling calls go through the owner.
 */
#include "engine/scene/rect_transform.h"

#include "engine/scene/game_object.h"

namespace engine {

void RectTransform::Dirty() {
  // This shortcut holds because a child's cache is rebuilt only after its parent's. With just one
  // flag set, descendants may still hold fresh values, so the walk goes on.
  if (worldDirty_ && rectDirty_) return;  // its descendants are stale already
  worldDirty_ = true;
  rectDirty_ = true;
  if (GameObject* go = gameObject())
    for (GameObject* c : go->children()) c->transform()->Dirty();
}

// Uses the current pivot. With left 10, right 20 and pivot 0.5, the width delta is -30 and the
// anchored x is -5; under a 100-wide parent that spans 10 to 80.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  // Offsets: min = (left, bottom), max = (-right, -top).
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // The anchored position is lerp(offsetMin, offsetMax, pivot).
  anchoredPosition_ = {left + (-right - left) * pivot_.x, bottom + (-top - bottom) * pivot_.y};
  Dirty();
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  anchoredPosition_ = position;
  sizeDelta_ = size;
  Dirty();
}

// Inverts the size formula in ComputeRect: parent width 200, anchors 0.25 to 0.75 and size 150
// store a delta of 50. The parent's size is read now, so resizing it later changes the result when
// the anchors are apart.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  RectTransform* p = parent();
  Vec2 ps = p ? p->rect().size() : Vec2{};
  if (axis == 0) sizeDelta_.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
  else sizeDelta_.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
  Dirty();
}

void RectTransform::ComputeRect() const {
  RectTransform* p = parent();
  Vec2 ps = p ? p->rect().size() : Vec2{};
  Vec2 size = sizeDelta_ + ps * (anchorMax_ - anchorMin_);
  // The origin is the pivot: width 100 with pivot 0.25 gives x from -25 to 75.
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  rectDirty_ = false;
}

Vec2 RectTransform::anchorRef() const {
  RectTransform* p = parent();
  if (!p) return {};
  Rect pr = p->rect();
  // The own pivot picks the point between the anchors. At the root there is no such point, so the
  // anchored position is the local position.
  Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return pr.min() + pr.size() * a;
}

Vec3 RectTransform::localPosition() const {
  Vec2 p = anchorRef() + anchoredPosition_;
  return {p.x, p.y, z_};
}

void RectTransform::set_localPosition(Vec3 p) {
  anchoredPosition_ = Vec2{p.x, p.y} - anchorRef();
  z_ = p.z;
  Dirty();
}

void RectTransform::set_localEulerAngles(Vec3 deg) {
  euler_ = deg;
  localRotation_ = Quat::Euler(deg);
  Dirty();
}

const Mat4& RectTransform::localToWorldMatrix() const {
  if (worldDirty_) {
    Mat4 local = Mat4::TRS(localPosition(), localRotation_, localScale_);
    RectTransform* p = parent();
    // Fetching the parent's matrix first also refreshes it, which keeps the rule Dirty's early
    // return needs.
    world_ = p ? p->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vec3 RectTransform::position() const {
  RectTransform* p = parent();
  return p ? p->TransformPoint(localPosition()) : localPosition();
}

void RectTransform::set_position(Vec3 world) {
  RectTransform* p = parent();
  set_localPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat RectTransform::rotation() const {
  RectTransform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void RectTransform::set_rotation(Quat q) {
  RectTransform* p = parent();
  // The inverse goes on the left because rotation() multiplies parent by local.
  localRotation_ = p ? p->rotation().Inverse() * q : q;
  euler_ = localRotation_.ToEuler();
  Dirty();
}

Vec3 RectTransform::lossyScale() const {
  RectTransform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  // Bottom-left, top-left, top-right, bottom-right.
  return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
          Vec3{r.x + r.width, r.y, 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  const Mat4& m = localToWorldMatrix();
  for (auto& v : c) v = m.MultiplyPoint(v);
  return c;
}

RectTransform* RectTransform::parent() const {
  GameObject* go = gameObject();
  return go && go->parent() ? go->parent()->transform() : nullptr;
}

void RectTransform::SetParent(RectTransform* p, bool worldPositionStays) {
  gameObject()->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

int RectTransform::childCount() const { return gameObject()->childCount(); }

RectTransform* RectTransform::GetChild(int index) const {
  GameObject* c = gameObject()->GetChild(index);
  return c ? c->transform() : nullptr;
}

int RectTransform::GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
void RectTransform::SetSiblingIndex(int index) { gameObject()->SetSiblingIndex(index); }
void RectTransform::SetAsFirstSibling() { gameObject()->SetSiblingIndex(0); }
void RectTransform::SetAsLastSibling() { gameObject()->SetSiblingIndex(1 << 30); }

RectTransform* RectTransform::Find(std::string_view path) const {
  GameObject* g = gameObject()->Find(path);
  return g ? g->transform() : nullptr;
}

}  // namespace engine
