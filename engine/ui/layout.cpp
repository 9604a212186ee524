/*
 * Works out sizes and positions for UI rectangles in two kinds of pass: sizes are calculated from
 * the leaves up, then controllers apply them from the top down. The horizontal axis is finished
 * before the vertical one starts, so heights may depend on final widths. Groups carry data from
 * one pass to the next in rectChildren_ and the total arrays, which is why calculating must come
 * before placing. Marks gather in the pending_ list of LayoutSystem; its Update adds controllers
 * whose signature changed, reduces them all to distinct roots and rebuilds those, shallowest
 * first.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::ui {

namespace {

// Update climbs through parents for which this holds. A disabled group does not count, so it also
// ends the climb.
bool LiveLayoutGroupOn(const GameObject* go) {
  for (const auto& c : go->components())
    if (dynamic_cast<ILayoutGroup*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// Wider than the group test: a component that only sizes its own rectangle counts too, which makes
// a rectangle worth rebuilding without a group above it.
bool LiveControllerOn(const GameObject* go) {
  for (const auto& c : go->components())
    if (dynamic_cast<ILayoutController*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// One enabled ignorer that says yes is enough; a disabled one has no say, whatever its flag.
bool IgnoresLayout(const GameObject* go) {
  for (const auto& c : go->components())
    if (auto* ig = dynamic_cast<ILayoutIgnorer*>(c.get()); ig && c->isActiveAndEnabled() && ig->ignoreLayout())
      return true;
  return false;
}

// Axis 0 is x and 1 is y throughout, matching the index of the two-element arrays in the groups.
float Get(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// Picks one value from the enabled layout elements on the object. A negative value means no
// opinion and is skipped, the highest priority wins, and a tie goes to the larger value. With 50
// and 80 at priority 1 the result is 80; adding 30 at priority 2 makes it 30. If nobody has an
// opinion, the fallback is returned.
template <class Fn>
float LayoutProperty(const RectTransform* rect, Fn&& value, float fallback) {
  if (!rect || !rect->gameObject()) return fallback;
  float result = fallback;
  int best = INT32_MIN;
  for (const auto& c : rect->gameObject()->components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e || !c->isActiveAndEnabled()) continue;
    float v = value(*e);
    if (v < 0) continue;
    int p = e->layoutPriority();
    if (p > best) {
      result = v;
      best = p;
    } else if (p == best && v > result) {
      result = v;
    }
  }
  return result;
}

// Children go before their parent, because a group adds up sizes its children must have computed
// already.
void CalcPass(GameObject* go, int axis) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return;
  for (GameObject* c : go->children()) CalcPass(c, axis);
  for (const auto& c : go->components())
    if (auto* e = dynamic_cast<ILayoutElement*>(c.get()); e && c->isActiveAndEnabled()) {
      if (axis == 0) e->CalculateLayoutInputHorizontal();
      else e->CalculateLayoutInputVertical();
    }
}

// Parents go before their children, the reverse of CalcPass: a nested group needs its own final
// size before it can divide it.
void ControlPass(GameObject* go, int axis) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return;
  // Self controllers first: a group places its children in the size it ends up with.
  for (int self = 1; self >= 0; --self)
    for (const auto& c : go->components()) {
      auto* lc = dynamic_cast<ILayoutController*>(c.get());
      if (!lc || !c->isActiveAndEnabled()) continue;
      if ((dynamic_cast<ILayoutSelfController*>(lc) != nullptr) != (self == 1)) continue;
      if (axis == 0) lc->SetLayoutHorizontal();
      else lc->SetLayoutVertical();
    }
  for (GameObject* c : go->children()) ControlPass(c, axis);
}

// Vertical sizes are calculated only after widths have been applied. A flexible grid relies on
// this: its row count comes from how many columns fit the width just set.
void Rebuild(RectTransform* rect) {
  GameObject* go = rect->gameObject();
  if (!go || !go->activeInHierarchy()) return;
  CalcPass(go, 0);
  ControlPass(go, 0);
  CalcPass(go, 1);
  ControlPass(go, 1);
}

// Number of ancestors, 0 for a top-level object. Update sorts the roots by it.
int Depth(const RectTransform* t) {
  int d = 0;
  for (const GameObject* g = t->gameObject()->parent(); g; g = g->parent()) ++d;
  return d;
}

}  // namespace

// ------------------------------------------------------------ LayoutElement

void LayoutElement::Changed() {
  if (!transform()) return;
  LayoutRebuilder::MarkLayoutForRebuild(transform());
  // The parent needs its own mark: when this object is deactivated, Update skips the mark on it as
  // inactive, and only the parent's mark still closes the gap.
  if (RectTransform* p = transform()->parent()) LayoutRebuilder::MarkLayoutForRebuild(p);
}

// -------------------------------------------------------------- LayoutGroup

void LayoutGroup::OnEnable() {
  LayoutSystem::Get().Register(this);
  Changed();
}

void LayoutGroup::OnDisable() {
  LayoutSystem::Get().Unregister(this);
  // Useful when a group further up lays out this rectangle, since the sizes reported from here no
  // longer count there.
  Changed();
}

void LayoutGroup::Changed() {
  if (transform()) LayoutRebuilder::MarkLayoutForRebuild(transform());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // The list is built only here, in the horizontal pass; the vertical calculation and both placing
  // passes reuse it. Derived groups therefore call this before they compute anything.
  rectChildren_.clear();
  for (GameObject* c : gameObject()->children()) {
    // The child's own flag is enough, as CalcPass has already left if this object is inactive in
    // the hierarchy.
    if (!c->activeSelf() || c->IsDestroying() || IgnoresLayout(c)) continue;
    rectChildren_.push_back(c->transform());
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

// Turns the alignment into 0, 0.5 or 1 along an axis. It needs the enum numbered row by row with
// three columns: value 5 gives 5 % 3 = 2, so 1 horizontally, and 5 / 3 = 1, so 0.5 vertically.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment_);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Distance from the left or top edge at which content begins. With a width of 200, padding of 10
// on both sides and content of 100, the surplus is 80, so centred content starts at 10 + 40 = 50.
// When content is too large the surplus is negative, and centring lets it stick out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
  float available = Get(transform()->rect().size(), axis);
  float surplus = available - required;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
  if (!rect) return;
  Vec2 amin = rect->anchorMin(), amax = rect->anchorMax();
  // With both anchors on the same point, sizeDelta is the plain size, so the code below can write
  // the wanted size straight into it.
  const float anchor = axis == 0 ? 0.0f : 1.0f;  // measured from the parent's top-left corner
  if (Get(amin, axis) != anchor || Get(amax, axis) != anchor) {
    Set(amin, axis, anchor);
    Set(amax, axis, anchor);
    rect->set_anchorMin(amin);
    rect->set_anchorMax(amax);
  }
  Vec2 sd = rect->sizeDelta();
  if (Get(sd, axis) != size) {
    Set(sd, axis, size);
    rect->set_sizeDelta(sd);
  }
  Vec2 pivot = rect->pivot();
  // The anchored position refers to the pivot, and y grows upwards while pos is counted downwards.
  // With pos 10, size 40 and a pivot of 0.5, x becomes 10 + 20 = 30 and y becomes -10 - 20 = -30.
  float ap = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
  Vec2 p = rect->anchoredPosition();
  if (Get(p, axis) != ap) {
    Set(p, axis, ap);
    rect->set_anchoredPosition(p);
  }
}

// -------------------------------------------- Horizontal / vertical groups

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  // A child whose size is not controlled counts with its present size as both minimum and
  // preferred, so the group leaves room for it as it is.
  if (!controlSize_[axis]) {
    min = Get(child->rect().size(), axis);
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Applies to uncontrolled children as well: their slot grows, while SetChildrenAlongAxis keeps
  // their own size and aligns them inside it.
  if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = axis == 0 ? static_cast<float>(padding_.horizontal())
                                    : static_cast<float>(padding_.vertical());
  float totalMin = combinedPadding, totalPref = combinedPadding, totalFlex = 0;
  // True when the axis runs across the stacking direction, for example widths in a vertical group.
  // Across, the largest child decides; along it, the sizes add up.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  for (RectTransform* child : rectChildren_) {
    float min, pref, flex;
    ChildSizes(child, axis, min, pref, flex);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPref = std::max(pref + combinedPadding, totalPref);
      totalFlex = std::max(flex, totalFlex);
    } else {
      totalMin += min + spacing_;
      totalPref += pref + spacing_;
      totalFlex += flex;
    }
  }
  // The loop added a gap after every child, but the last has none. Three children of 20 with
  // spacing 5 and padding 10 give 10 + 75 - 5 = 80. An empty group has no gap to take back.
  if (!alongOtherAxis && !rectChildren_.empty()) {
    totalMin -= spacing_;
    totalPref -= spacing_;
  }
  totalPref = std::max(totalMin, totalPref);
  SetLayoutInputForAxis(totalMin, totalPref, totalFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = Get(transform()->rect().size(), axis);
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const float alignment = AlignmentOnAxis(axis);
  const int n = static_cast<int>(rectChildren_.size());
  // Reversal changes only the order of placing; rectChildren_ stays in sibling order.
  auto childAt = [&](int i) { return rectChildren_[reverse_ ? n - 1 - i : i]; };
  if (alongOtherAxis) {
    float inner = size - (axis == 0 ? padding_.horizontal() : padding_.vertical());
    for (int i = 0; i < n; ++i) {
      RectTransform* child = childAt(i);
      float min, pref, flex;
      ChildSizes(child, axis, min, pref, flex);
      float required = std::clamp(inner, min, flex > 0 ? size : pref);
      float start = GetStartOffset(axis, required);
      if (controlSize_[axis]) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // The child keeps its size and is shifted within the slot: a child of 40 in a slot of 100,
        // centred, moves by 30.
        float own = Get(child->rect().size(), axis);
        SetChildAlongAxis(child, axis, start + (required - own) * alignment, own);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding_.left : padding_.top;
  float flexMultiplier = 0;
  // Both totals already contain padding and spacing, so they compare directly with the full size
  // of the rectangle.
  float surplus = size - totalPreferred_[axis];
  if (surplus > 0) {
    // Without flexible children the whole block is aligned; padding is taken out of the total
    // because GetStartOffset adds it again. Otherwise spare space is shared by weight: 100 spare
    // units over weights 1 and 3 give a multiplier of 25, so 25 and 75 extra.
    if (totalFlexible_[axis] == 0)
      pos = GetStartOffset(axis, totalPreferred_[axis] - (axis == 0 ? padding_.horizontal() : padding_.vertical()));
    else flexMultiplier = surplus / totalFlexible_[axis];
  }
  float minMaxLerp = 0;
  // Between minimum and preferred size, children shrink by the same fraction: size 150 with totals
  // 100 and 200 gives 0.5, so each sits halfway. Below the minimum the factor is 0 and children
  // overflow. The test avoids dividing by zero when both totals are equal.
  if (totalMin_[axis] != totalPreferred_[axis])
    minMaxLerp = Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
  for (int i = 0; i < n; ++i) {
    RectTransform* child = childAt(i);
    float min, pref, flex;
    ChildSizes(child, axis, min, pref, flex);
    float childSize = Lerp(min, pref, minMaxLerp) + flex * flexMultiplier;
    if (controlSize_[axis]) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float own = Get(child->rect().size(), axis);
      SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment, own);
    }
    pos += childSize + spacing_;
  }
}

// ---------------------------------------------------------------- Grid

int GridLayoutGroup::FlexibleCount(int axis) const {
  float size = Get(transform()->rect().size(), axis);
  float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
  float cell = Get(cellSize_, axis) + Get(spacing_, axis);
  // Cells without extent would make the division meaningless, so all children go on one line.
  if (cell <= 0) return std::max(1, static_cast<int>(rectChildren_.size()));
  // One spacing is added because the last cell needs no gap. A width of 350 with cells of 100 and
  // gaps of 10 gives 360 / 110, so 3 cells. The small constant keeps an exact fit from losing a
  // cell to rounding.
  return std::max(1, static_cast<int>(std::floor((size - pad + Get(spacing_, axis) + 0.001f) / cell)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren_.size());
  int minColumns, preferredColumns;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    // Division rounded up: 7 children in 3 rows need 3 columns.
    minColumns = preferredColumns = (n + constraintCount_ - 1) / constraintCount_;
  } else {
    minColumns = 1;
    // Prefers a roughly square grid: 10 children give 4 columns. The minimum is a single column,
    // since cells can wrap.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  float step = cellSize_.x + spacing_.x;
  // The flexible size of -1 is negative, so LayoutProperty skips it and the grid asks for no spare
  // space.
  SetLayoutInputForAxis(padding_.horizontal() + step * minColumns - spacing_.x,
                        padding_.horizontal() + step * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren_.size());
  int rows;
  if (constraint_ == Constraint::FixedColumnCount) {
    rows = (n + constraintCount_ - 1) / constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraintCount_;
  } else {
    // Uses the width applied by the horizontal pass, so the height follows the wrapping.
    int columns = FlexibleCount(0);
    rows = (n + columns - 1) / columns;
  }
  float h = padding_.vertical() + (cellSize_.y + spacing_.y) * rows - spacing_.y;
  SetLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const int n = static_cast<int>(rectChildren_.size());
  if (axis == 0) {
    // Sizes first; places once both axes are known.
    for (RectTransform* c : rectChildren_) {
      SetChildAlongAxis(c, 0, 0, cellSize_.x);
      SetChildAlongAxis(c, 1, 0, cellSize_.y);
    }
    return;
  }
  if (n == 0) return;
  int countX, countY;
  if (constraint_ == Constraint::FixedColumnCount) {
    countX = constraintCount_;
    countY = (n + countX - 1) / countX;
  } else if (constraint_ == Constraint::FixedRowCount) {
    countY = constraintCount_;
    countX = (n + countY - 1) / countY;
  } else {
    countX = FlexibleCount(0);
    countY = FlexibleCount(1);
  }
  // Relies on the order of the Corner enum: odd values are on the right, values from 2 up are at
  // the bottom.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  // perMain is the number of cells on a line before wrapping. The actual counts cover only
  // occupied cells, so 2 children in a grid with room for 5 columns are aligned as a block 2 wide.
  int perMain, actualX, actualY;
  if (startAxis_ == Axis::Horizontal) {
    perMain = countX;
    actualX = std::clamp(countX, 1, n);
    actualY = std::clamp(countY, 1, (n + perMain - 1) / perMain);
  } else {
    perMain = countY;
    actualY = std::clamp(countY, 1, n);
    actualX = std::clamp(countX, 1, (n + perMain - 1) / perMain);
  }
  Vec2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x, actualY * cellSize_.y + (actualY - 1) * spacing_.y};
  Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (startAxis_ == Axis::Horizontal) {
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    // Mirrors the index within the occupied block. With three columns, child 3 starts the second
    // row at px 0, and a right-hand corner turns that into 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(rectChildren_[i], 0, start.x + (cellSize_.x + spacing_.x) * px, cellSize_.x);
    SetChildAlongAxis(rectChildren_[i], 1, start.y + (cellSize_.y + spacing_.y) * py, cellSize_.y);
  }
}

// ------------------------------------------------------ ContentSizeFitter

void ContentSizeFitter::OnEnable() {
  LayoutSystem::Get().Register(this);
  Changed();
}

// Sets no mark, so the rectangle keeps the size it was last given.
void ContentSizeFitter::OnDisable() { LayoutSystem::Get().Unregister(this); }

void ContentSizeFitter::Changed() {
  if (transform()) LayoutRebuilder::MarkLayoutForRebuild(transform());
}

void ContentSizeFitter::Fit(int axis) {
  if (fit_[axis] == FitMode::Unconstrained) return;
  RectTransform* t = transform();
  // Reads the elements on this same object, such as a group beside the fitter, whose totals
  // CalcPass has just refreshed. If none reports a size, the result is 0 and the rectangle shrinks
  // to that.
  float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(t, axis)
                                              : LayoutUtility::GetPreferredSize(t, axis);
  if (!Approx(Get(t->rect().size(), axis), size)) t->SetSizeWithCurrentAnchors(axis, size);
}

// ---------------------------------------------------------- LayoutUtility

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  if (axis == 0)
    return LayoutProperty(
        rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0);
  return LayoutProperty(
      rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  float pref = axis == 0 ? LayoutProperty(
                               rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                         : LayoutProperty(
                               rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
  // Never below the minimum: 120 minimum with 80 preferred gives 120. The interpolation in
  // SetChildrenAlongAxis counts on this order.
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  if (axis == 0)
    return LayoutProperty(
        rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0);
  return LayoutProperty(
      rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

// -------------------------------------------------------- LayoutRebuilder

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect) return;
  auto& p = LayoutSystem::Get().pending_;
  // Repeated marks between two updates collapse into one entry.
  for (const auto& w : p)
    if (w.Get() == rect) return;
  p.emplace_back(rect);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect) return;
  // Starts at exactly this rectangle without climbing to groups above, and leaves pending marks in
  // place, so the next Update may rebuild it again.
  Rebuild(rect);
}

// ----------------------------------------------------------- LayoutSystem

LayoutSystem& LayoutSystem::Get() {
  static LayoutSystem s;
  return s;
}

// Controllers that are enabled at this moment are no longer watched until their OnEnable runs
// again.
void LayoutSystem::Reset() {
  watched_.clear();
  pending_.clear();
  roots_.clear();
}

void LayoutSystem::Register(UIBehaviour* c) {
  for (auto& w : watched_)
    if (w.controller.Get() == c) return;
  watched_.push_back({c, Signature(c)});
}

void LayoutSystem::Unregister(UIBehaviour* c) {
  // Entries whose controller is gone are swept out on the same occasion.
  std::erase_if(watched_, [c](const Watched& w) { return !w.controller || w.controller.Get() == c; });
}

std::uint64_t LayoutSystem::Signature(const UIBehaviour* c) {
  // What a controller depends on that changes without telling it: its own
  // size and its children (which ones, whether shown, their own sizes).
  std::uint64_t h = 1469598103934665603ull;
  // The result depends on the order of the values, so swapping two siblings shows up as a change.
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  auto mixf = [&mix](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    mix(u);
  };
  const RectTransform* t = c->transform();
  Vec2 s = t->rect().size();
  mixf(s.x);
  mixf(s.y);
  // Child positions are left out: moving a child alone does not alter the signature.
  for (const GameObject* ch : c->gameObject()->children()) {
    mix(reinterpret_cast<std::uintptr_t>(ch));
    mix(ch->activeSelf() ? 1 : 2);
    Vec2 sd = ch->transform()->sizeDelta();
    mixf(sd.x);
    mixf(sd.y);
  }
  return h;
}

void LayoutSystem::Update() {
  // Keeps a call made from within a rebuild from starting a second one over the same lists.
  if (rebuilding_) return;
  rebuilding_ = true;
  // Must come before the loop, which uses the controller pointers without a null check.
  std::erase_if(watched_, [](const Watched& w) { return !w.controller; });
  for (auto& w : watched_) {
    UIBehaviour* c = w.controller.Get();
    if (!c->isActiveAndEnabled()) continue;
    std::uint64_t sig = Signature(c);
    if (sig != w.signature) LayoutRebuilder::MarkLayoutForRebuild(c->transform());
  }
  if (!pending_.empty()) {
    roots_.clear();
    for (const auto& w : pending_) {
      RectTransform* rect = w.Get();
      if (!rect || rect->IsDestroying() || !rect->gameObject()->activeInHierarchy()) continue;
      // The top of the chain of layout groups above decides the layout.
      RectTransform* root = rect;
      for (RectTransform* p = rect->parent(); p && LiveLayoutGroupOn(p->gameObject()); p = p->parent()) root = p;
      // With no group above and no controller here, a rebuild would have nothing to place.
      if (root == rect && !LiveControllerOn(rect->gameObject())) continue;
      if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) roots_.push_back(root);
    }
    pending_.clear();
    // Outer layouts settle first, so a nested root works with its final size; roots of equal depth
    // keep the order they were marked in.
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](const RectTransform* a, const RectTransform* b) { return Depth(a) < Depth(b); });
    for (RectTransform* r : roots_) Rebuild(r);
    roots_.clear();
    pending_.clear();  // what the rebuild itself marked is done already
    // The rebuild has changed sizes itself. Without fresh signatures the next Update would take
    // those for outside changes and rebuild again.
    for (auto& w : watched_)
      if (UIBehaviour* c = w.controller.Get()) w.signature = Signature(c);
  }
  rebuilding_ = false;
}

}  // namespace engine::ui
