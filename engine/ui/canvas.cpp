/*
 * Fits root canvases to the screen and spreads group state down the object tree. Enabled canvases
 * sit in one shared list, and a new screen size makes the roots among them recompute their
 * rectangles from the scale factor. Nested canvases take their scale from the root above them.
 * Groups store just their own switches: the combined state is folded on demand, and selectables
 * below are told when their usability may have changed.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/selectable.h"

namespace engine::ui {

namespace {
Canvas* LiveCanvasOn(const GameObject* go) {
  for (const auto& c : go->components())
    if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->isActiveAndEnabled()) return cv;
  return nullptr;
}
}  // namespace

void Canvas::set_referenceResolution(Vec2 r) {
  if (r.x <= 0 || r.y <= 0) return;
  referenceResolution_ = r;
  ApplyRootSize();
}

void Canvas::set_matchWidthOrHeight(float m) {
  match_ = Clamp01(m);
  ApplyRootSize();
}

bool Canvas::isRootCanvas() const {
  for (GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
    if (LiveCanvasOn(g)) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  // Overwritten on the way up, so the topmost live canvas wins; disabled ones are passed over.
  Canvas* root = this;
  for (GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
    if (Canvas* c = LiveCanvasOn(g)) root = c;
  return root;
}

float Canvas::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  float lw = std::log2(screen.x / reference.x);
  float lh = std::log2(screen.y / reference.y);
  // Blending logarithms makes a doubled width and a halved height cancel out at 0.5. A 2160 x 1920
  // screen against 1080 x 1920 gives logs 1 and 0, so the factor at 0.5 is 2^0.5, about 1.41.
  return std::exp2(Lerp(lw, lh, Clamp01(match)));
}

float Canvas::scaleFactor() {
  Canvas* r = rootCanvas();
  return ComputeScaleFactor(screenSize_, r->referenceResolution_, r->match_);
}

Vec2 Canvas::canvasSize() {
  float sf = scaleFactor();
  return screenSize_ / sf;
}

int Canvas::EffectiveSortingOrder() {
  if (isRootCanvas() || overrideSorting_) return sortingOrder_;
  // Defers to the nearest live canvas above, which may defer in turn until one overrides sorting
  // or is the root.
  for (GameObject* g = gameObject()->parent(); g; g = g->parent())
    if (Canvas* c = LiveCanvasOn(g)) return c->EffectiveSortingOrder();
  return sortingOrder_;
}

void Canvas::ApplyRootSize() {
  if (!gameObject() || !isActiveAndEnabled() || !isRootCanvas()) return;
  RectTransform* t = transform();
  Vec2 size = canvasSize();
  if (t->anchorMin() != t->anchorMax()) {
    t->set_anchorMin({0, 0});
    t->set_anchorMax({0, 0});
  }
  // With the pivot in the corner, moving the position to (0, 0) below puts the bottom-left corner
  // at the world origin; z is kept.
  if (t->pivot() != Vec2{0, 0}) t->set_pivot({0, 0});
  if (!Approx(t->sizeDelta().x, size.x) || !Approx(t->sizeDelta().y, size.y)) t->set_sizeDelta(size);
  Vec3 p = t->position();
  if (!Approx(p.x, 0) || !Approx(p.y, 0)) t->set_position({0, 0, p.z});
}

void Canvas::SetScreenSize(Vec2 pixels) {
  if (pixels.x <= 0 || pixels.y <= 0) return;
  screenSize_ = pixels;
  RefreshAll();
}

void Canvas::RefreshAll() {
  // Enabling or disabling a canvas edits all_, so ApplyRootSize must not trigger either during
  // this loop.
  for (Canvas* c : all_) c->ApplyRootSize();
}

Canvas* Canvas::Primary() {
  for (Canvas* c : all_)
    if (c->isRootCanvas()) return c;
  return nullptr;
}

void Canvas::OnEnable() {
  if (std::find(all_.begin(), all_.end(), this) == all_.end()) all_.push_back(this);
  ApplyRootSize();
}

void Canvas::OnDisable() { std::erase(all_, this); }

void CanvasGroup::set_interactable(bool v) {
  if (interactable_ == v) return;
  interactable_ = v;
  if (isActiveAndEnabled()) NotifyGroupsChanged(gameObject());
}

void CanvasGroup::set_ignoreParentGroups(bool v) {
  if (ignoreParentGroups_ == v) return;
  ignoreParentGroups_ = v;
  if (isActiveAndEnabled()) NotifyGroupsChanged(gameObject());
}

void CanvasGroup::OnEnable() {
  // A group with default switches leaves usability below it as it was, so the walk is skipped.
  if (Restricts()) NotifyGroupsChanged(gameObject());
}

void CanvasGroup::OnDisable() {
  if (Restricts()) NotifyGroupsChanged(gameObject());
}

namespace {
const CanvasGroup* LiveGroupOn(const GameObject* go) {
  for (const auto& c : go->components())
    if (c->Roles() & kRoleCanvasGroup) {
      const auto* cg = static_cast<const CanvasGroup*>(c.get());
      // A group being destroyed is passed over, so another on the same object can count; the first
      // remaining one decides, even when it is disabled.
      if (!c->IsDestroying()) return cg->isActiveAndEnabled() ? cg : nullptr;
    }
  return nullptr;
}

void NotifySubtree(GameObject* go) {
  if (!go->activeInHierarchy()) return;  // its selectables show their state when they are enabled
  for (const auto& c : go->components())
    if ((c->Roles() & kRoleSelectable) && c->isActiveAndEnabled()) static_cast<Selectable*>(c.get())->OnGroupsChanged();
  // Showing a state tints and scales; it leaves the tree as it is.
  for (size_t i = 0; i < go->children().size(); ++i) NotifySubtree(go->children()[i]);
}
}  // namespace

GroupState GroupStateOf(const GameObject* go) {
  // Collect from the top down so that ignoreParentGroups cuts correctly.
  GroupState s;
  const CanvasGroup* chain[64];
  int n = 0;
  for (const GameObject* g = go; g && n < 64; g = g->parent()) {
    const CanvasGroup* cg = LiveGroupOn(g);
    if (cg) {
      chain[n++] = cg;
      if (cg->ignoreParentGroups()) break;
    }
  }
  // Outermost first: alpha 0.5 under a parent's 0.5 gives 0.25. A group that ignores its parents
  // ended the walk above, so it is the starting point here.
  for (int i = n - 1; i >= 0; --i) s = Combine(s, *chain[i]);
  return s;
}

void NotifyGroupsChanged(GameObject* go) {
  if (go) NotifySubtree(go);
}

void OnParentChanged(GameObject* go, GameObject* oldParent) {
  if (!go->activeInHierarchy()) return;
  // The groups on go itself move with it, so comparing the two parents is enough; a null parent
  // yields the default state.
  if (GroupStateOf(oldParent).interactable == GroupStateOf(go->parent()).interactable) return;
  NotifySubtree(go);
}

}  // namespace engine::ui
