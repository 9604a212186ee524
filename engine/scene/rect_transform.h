#pragma once
// Placement of every scene object: the anchor model of UI layout plus a full
// 3D rotation and scale. Every GameObject has exactly one, as its first component.
#include <array>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
 public:
  // Anchors and pivot (normalised in the parent's rectangle / own rectangle).
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void set_anchorMin(Vec2 v) {
    anchorMin_ = v;
    Dirty();
  }
  void set_anchorMax(Vec2 v) {
    anchorMax_ = v;
    Dirty();
  }
  void set_pivot(Vec2 v) {
    pivot_ = v;
    Dirty();
  }
  void set_anchoredPosition(Vec2 v) {
    anchoredPosition_ = v;
    Dirty();
  }
  void set_sizeDelta(Vec2 v) {
    sizeDelta_ = v;
    Dirty();
  }
  // Stretch to fill the parent with the given insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Fixed-size rectangle anchored at one point of the parent.
  void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
  void SetSizeWithCurrentAnchors(int axis, float size);

  // This object's rectangle in its own local space (pivot at the origin).
  // Kept until this transform or an ancestor changes.
  Rect rect() const {
    if (rectDirty_) ComputeRect();
    return rect_;
  }

  Vec3 localPosition() const;
  void set_localPosition(Vec3 p);
  Vec3 localScale() const { return localScale_; }
  void set_localScale(Vec3 s) {
    localScale_ = s;
    Dirty();
  }
  Quat localRotation() const { return localRotation_; }
  void set_localRotation(Quat q) {
    localRotation_ = q;
    euler_ = q.ToEuler();
    Dirty();
  }
  Vec3 localEulerAngles() const { return euler_; }
  void set_localEulerAngles(Vec3 deg);

  // World placement (the pivot's position).
  Vec3 position() const;
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat q);
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  Vec3 lossyScale() const;

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vec3 TransformVector(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  std::array<Vec3, 4> GetLocalCorners() const;

  // Hierarchy (delegates to the GameObject).
  RectTransform* parent() const;
  void SetParent(RectTransform* parent, bool worldPositionStays = true);
  int childCount() const;
  RectTransform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  // A child by name, or by a path of names separated by '/'.
  RectTransform* Find(std::string_view path) const;

  // Called on every change of this transform or of its place in the tree:
  // the cached rectangle and world matrix of this transform and of every
  // descendant are made anew when next read.
  void Dirty();

 private:
  Vec2 anchorRef() const;  // parent-local point the anchored position is measured from
  void ComputeRect() const;

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
  float z_ = 0;
  Vec3 localScale_ = Vec3::One();
  Quat localRotation_{};
  Vec3 euler_{};
  // A node whose caches are both stale has stale descendants too: reading a
  // cache reads the parent's first, and Dirty marks the whole subtree.
  mutable Mat4 world_{};
  mutable Rect rect_{};
  mutable bool worldDirty_ = true;
  mutable bool rectDirty_ = true;
};

}  // namespace engine
