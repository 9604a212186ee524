/*
 * Declares the layout components, the queries for reported sizes and the system that schedules
 * rebuilds. The component setters store a value and call Changed, which only marks the rectangle,
 * so several changes in one frame cost one rebuild. In a rebuild a group first calculates its
 * totals, reports them to the group above through its size getters, and later places its children
 * from the same totals. Arrays of two hold the horizontal value at index 0 and the vertical one at
 * 1.
 */
#pragma once
// Automatic layout: layout elements report sizes, layout groups place their
// children, content size fitters size their own rectangle. Changes mark a
// layout dirty; the layout system rebuilds dirty layouts once per frame (after
// the late updates, and again before drawing), and ForceRebuildLayoutImmediate
// does it at once.
#include <cstdint>
#include <vector>

#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

// Padding in whole units. The sums are what a group takes off its size: left 10 and right 5 leave
// 15 less in width.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// Gives an object explicit sizes that compete with those of other elements on it. It computes
// nothing itself; LayoutProperty picks the winner by priority.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  // Makes the parent group leave this object out of its child list, but only while this component
  // is enabled.
  bool ignoreLayout() const override { return ignoreLayout_; }
  void set_ignoreLayout(bool v) {
    ignoreLayout_ = v;
    Changed();
  }
  float minWidth() const override { return minWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredWidth() const override { return preferredWidth_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return priority_; }
  void set_minWidth(float v) {
    minWidth_ = v;
    Changed();
  }
  void set_minHeight(float v) {
    minHeight_ = v;
    Changed();
  }
  void set_preferredWidth(float v) {
    preferredWidth_ = v;
    Changed();
  }
  void set_preferredHeight(float v) {
    preferredHeight_ = v;
    Changed();
  }
  void set_flexibleWidth(float v) {
    flexibleWidth_ = v;
    Changed();
  }
  void set_flexibleHeight(float v) {
    flexibleHeight_ = v;
    Changed();
  }
  void set_layoutPriority(int p) {
    priority_ = p;
    Changed();
  }

 protected:
  // Enabling or disabling changes which elements LayoutProperty finds, so the layout is stale even
  // though no field changed.
  void OnEnable() override { Changed(); }
  void OnDisable() override { Changed(); }

 private:
  void Changed();
  bool ignoreLayout_ = false;
  // Negative means not set, and the question passes to other elements. Setting a value back to -1
  // withdraws it, whereas 0 is a real answer.
  float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  int priority_ = 1;
};

// Being an element as well as a group is what allows nesting: an outer group reads the totals of
// an inner one as it would read any child's sizes.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  unsigned Roles() const override { return kRoleLayoutController; }
  RectOffset padding() const { return padding_; }
  void set_padding(RectOffset p) {
    padding_ = p;
    Changed();
  }
  TextAnchor childAlignment() const { return childAlignment_; }
  void set_childAlignment(TextAnchor a) {
    childAlignment_ = a;
    Changed();
  }

  // Refills rectChildren_. An override must call this version first, or it works on the children
  // of the previous pass.
  void CalculateLayoutInputHorizontal() override;
  // The getters return what the last calculating pass stored, and 0 before the first one; they
  // compute nothing themselves.
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  // Children that take part: active, not ignoring layout, in sibling order.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Marks just this rectangle, since LayoutSystem::Update finds the enclosing groups on its own.
  void Changed();
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // Takes the size of the content alone; padding is added inside.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  // pos counts from the parent's left or top edge, also on the vertical axis, where it grows
  // downwards.
  static void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  // Refilled in the horizontal calculating pass and untouched in between, so outside a rebuild it
  // can lag behind the hierarchy.
  std::vector<RectTransform*> rectChildren_;
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

// Shared arithmetic for rows and columns. The two derived classes differ only in the isVertical
// flag they pass, which decides for an axis whether child sizes are added up or the largest one
// counts.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void set_spacing(float s) {
    spacing_ = s;
    Changed();
  }
  bool childForceExpandWidth() const { return forceExpand_[0]; }
  bool childForceExpandHeight() const { return forceExpand_[1]; }
  void set_childForceExpandWidth(bool v) {
    forceExpand_[0] = v;
    Changed();
  }
  void set_childForceExpandHeight(bool v) {
    forceExpand_[1] = v;
    Changed();
  }
  bool childControlWidth() const { return controlSize_[0]; }
  bool childControlHeight() const { return controlSize_[1]; }
  void set_childControlWidth(bool v) {
    controlSize_[0] = v;
    Changed();
  }
  void set_childControlHeight(bool v) {
    controlSize_[1] = v;
    Changed();
  }
  bool reverseArrangement() const { return reverse_; }
  void set_reverseArrangement(bool v) {
    reverse_ = v;
    Changed();
  }

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
  // Gap between neighbours only; the outer edges get padding instead.
  float spacing_ = 0;
  // Treats children as having a flexible weight of at least 1, so by default they share the spare
  // space even if they ask for none.
  bool forceExpand_[2] = {true, true};
  // When false, the group moves children on that axis but leaves their size alone.
  bool controlSize_[2] = {true, true};
  bool reverse_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
  }
  // Does not collect children again: the horizontal calculation of the same rebuild has done so.
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

// Heights are stacked here, while across the group the widest child sets the width.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Gives all cells one size; the sizes its children report are not consulted. Only the number of
// children and the constraint shape the grid.
class GridLayoutGroup : public LayoutGroup {
 public:
  // The order matters: SetCellsAlongAxis derives the right side from the value modulo 2 and the
  // bottom from the value divided by 2.
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  // Flexible takes its columns from the width available; the fixed kinds set one count and derive
  // the other from the number of children.
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize() const { return cellSize_; }
  void set_cellSize(Vec2 s) {
    cellSize_ = s;
    Changed();
  }
  Vec2 spacing() const { return spacing_; }
  void set_spacing(Vec2 s) {
    spacing_ = s;
    Changed();
  }
  Corner startCorner() const { return startCorner_; }
  void set_startCorner(Corner c) {
    startCorner_ = c;
    Changed();
  }
  Axis startAxis() const { return startAxis_; }
  void set_startAxis(Axis a) {
    startAxis_ = a;
    Changed();
  }
  Constraint constraint() const { return constraint_; }
  void set_constraint(Constraint c) {
    constraint_ = c;
    Changed();
  }
  int constraintCount() const { return constraintCount_; }
  void set_constraintCount(int n) {
    // Kept at 1 or more because the row and column counts are found by dividing by it.
    constraintCount_ = n < 1 ? 1 : n;
    Changed();
  }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  // Only sizes the cells; their places follow in the vertical call, when width and height are both
  // known.
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
  int FlexibleCount(int axis) const;
  Vec2 cellSize_{100, 100};
  Vec2 spacing_{0, 0};
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  // Has no effect while the constraint is Flexible.
  int constraintCount_ = 2;
};

// Resizes its own rectangle rather than its children. ControlPass runs it before a group on the
// same object, so the group divides the fitted size.
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
 public:
  // Unconstrained leaves the axis untouched; the other two follow the size reported on the same
  // object.
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  unsigned Roles() const override { return kRoleLayoutController; }
  FitMode horizontalFit() const { return fit_[0]; }
  FitMode verticalFit() const { return fit_[1]; }
  void set_horizontalFit(FitMode m) {
    fit_[0] = m;
    Changed();
  }
  void set_verticalFit(FitMode m) {
    fit_[1] = m;
    Changed();
  }
  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();
  void Fit(int axis);
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

// Answers from what the elements last calculated and starts no calculation, so values can be out
// of date between a change and the next rebuild.
struct LayoutUtility {
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
  static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
  static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
  static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
  static float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
  static float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }
};

struct LayoutRebuilder {
  // The layout this rectangle takes part in gets rebuilt at the next layout pass.
  static void MarkLayoutForRebuild(RectTransform* rect);
  // Computes sizes and places the subtree of the rectangle now.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

// Catches changes in two ways: explicit marks, and a signature per registered controller that is
// compared at each update to notice changes nobody announced.
class LayoutSystem {
 public:
  static LayoutSystem& Get();
  // Rebuilds what was marked or what changed under a layout controller.
  void Update();
  // Knows explicit marks only. A change that shows in a signature alone is not seen until Update
  // compares it.
  bool HasPending() const { return !pending_.empty(); }
  void Reset();

 private:
  friend class LayoutGroup;
  friend class ContentSizeFitter;
  friend struct LayoutRebuilder;
  struct Watched {
    // Weak, so a destroyed controller reads as null and its entry can be dropped.
    Weak<UIBehaviour> controller;
    std::uint64_t signature = 0;
  };
  void Register(UIBehaviour* c);
  void Unregister(UIBehaviour* c);
  static std::uint64_t Signature(const UIBehaviour* c);
  std::vector<Watched> watched_;
  std::vector<Weak<RectTransform>> pending_;
  // Scratch list for Update, kept as a member to reuse its storage; it is empty again once an
  // update ends.
  std::vector<RectTransform*> roots_;
  bool rebuilding_ = false;
};

}  // namespace engine::ui
