/*
 * Flattens the canvases into one list of graphics and clip pushes and pops. Build gathers and
 * sorts the batches, replays the clips of each canvas's ancestors, then lets Walk descend depth
 * first. Clips are nodes linked by parent index, so an item needs just its innermost one. Each
 * function that pushes clips also appends the matching pops after the subtree, even when the
 * subtree was skipped, which keeps the list balanced. Culling uses world-space boxes, while
 * InsideClips tests a point against each clip's own rectangle.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace engine::ui {

namespace {
// Scale 0 on x or y flattens the object and its children to nothing; z does not matter for flat
// UI.
bool ZeroScale(const RectTransform* t) {
  Vec3 s = t->localScale();
  return s.x == 0 || s.y == 0;
}

// The world-space box of a local rectangle. The UI camera looks along z, so
// the box's x and y hold every point of the rectangle as drawn or hit.
Rect WorldBox(const RectTransform* t, const Rect& r) {
  const Mat4& m = t->localToWorldMatrix();
  // All four corners are needed, since under rotation any of them can be the extreme one.
  const Vec3 c[4] = {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.y + r.height, 0}),
                     m.MultiplyPoint({r.x + r.width, r.y + r.height, 0}), m.MultiplyPoint({r.x + r.width, r.y, 0})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Boxes that touch count as overlapping (a click on the shared edge lands),
// with a little slack for the rounding of the two ways of mapping points.
constexpr float kSlack = 0.01f;
// With the slack, a box ending at x 100 still overlaps one starting at 100.005, but not one
// starting at 100.02.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.width + kSlack && b.x <= a.x + a.width + kSlack && a.y <= b.y + b.height + kSlack &&
         b.y <= a.y + a.height + kSlack;
}
}  // namespace

// Returns the new clip's index, which stays valid until the next Build. The reference to the
// parent node is used only before push_back, which may move the nodes.
int UITree::PushClip(const RectTransform* rt, Rect local, int parent) {
  ClipNode node;
  node.rect = rt;
  node.local = local;
  node.parent = parent;
  node.visible = WorldBox(rt, local);
  if (parent >= 0) {
    const ClipNode& p = clips_[static_cast<size_t>(parent)];
    const float x0 = std::max(node.visible.x, p.visible.x), y0 = std::max(node.visible.y, p.visible.y);
    const float x1 = std::min(node.visible.x + node.visible.width, p.visible.x + p.visible.width);
    const float y1 = std::min(node.visible.y + node.visible.height, p.visible.y + p.visible.height);
    // A parent spanning x 0 to 100 and a child 150 to 200 give x0 150 and x1 100, so the clip is
    // empty and its width is held at 0. An empty parent makes its children empty too.
    node.empty = p.empty || x1 < x0 - kSlack || y1 < y0 - kSlack;
    node.visible = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(node);
  int idx = static_cast<int>(clips_.size()) - 1;
  UIItem it;
  it.kind = UIItem::Kind::PushClip;
  it.clip = idx;
  items_.push_back(it);
  return idx;
}

void UITree::Build() {
  items_.clear();
  clips_.clear();
  // Only the first nb batches belong to this build; later entries are leftovers kept so their path
  // buffers can be reused.
  size_t nb = 0;
  for (Canvas* c : Canvas::All()) {
    if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
    // A nested canvas without its own sorting is walked as part of the batch around it.
    if (!c->isRootCanvas() && !c->overrideSorting()) continue;
    if (nb == batches_.size()) batches_.push_back({});
    Batch& b = batches_[nb++];
    b.canvas = c;
    b.order = c->sortingOrder();
    b.path.clear();
    // Collected from the canvas upwards, then reversed so that comparison starts at the top. At
    // equal order, path {0, 2} comes before its descendant {0, 2, 1}, and both before {0, 3}.
    for (const GameObject* g = c->gameObject(); g; g = g->parent()) b.path.push_back(g->GetSiblingIndex());
    std::reverse(b.path.begin(), b.path.end());
  }
  std::stable_sort(batches_.begin(), batches_.begin() + static_cast<long>(nb), [](const Batch& a, const Batch& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.path < b.path;
  });
  for (size_t i = 0; i < nb; ++i) {
    Canvas* c = batches_[i].canvas;
    GameObject* go = c->gameObject();
    // A nested canvas still sits under its parents' groups and masks.
    GroupState state = GroupStateOf(go->parent());
    // Walk starts at the canvas itself, so the checks it would have made on the ancestors are made
    // here.
    bool hidden = false;
    chain_.clear();
    for (GameObject* g = go->parent(); g; g = g->parent()) {
      if (ZeroScale(g->transform())) hidden = true;
      if (auto* cv = g->GetComponent<Canvas>(); cv && !cv->enabled()) hidden = true;
      chain_.push_back(g);
    }
    if (hidden) continue;
    int clip = -1, pushed = 0;
    // chain_ runs from the nearest parent upwards. Going backwards pushes the outermost clip
    // first, so each one can take the previous as its parent.
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
      GameObject* g = *it;
      if (auto* m = g->GetComponent<Mask>(); m && m->MaskEnabled()) {
        clip = PushClip(g->transform(), g->transform()->rect(), clip);
        ++pushed;
      }
      if (auto* rm = g->GetComponent<RectMask2D>(); rm && rm->isActiveAndEnabled()) {
        clip = PushClip(g->transform(), rm->ClipRect(), clip);
        ++pushed;
      }
    }
    if (clip < 0 || !clips_[static_cast<size_t>(clip)].empty) Walk(go, state, clip, true);
    for (int k = 0; k < pushed; ++k) items_.push_back({UIItem::Kind::PopClip});
  }
}

// Tests DrawBounds and not the rectangle, so text overflowing into view is kept. For a text this
// may run its layout.
bool UITree::Culled(const Graphic& g, int clip) const {
  if (clip < 0) return false;
  const ClipNode& c = clips_[static_cast<size_t>(clip)];
  return c.empty || !Overlap(WorldBox(g.transform(), g.DrawBounds()), c.visible);
}

// state and clip are passed by value: what this object changes reaches its children but not its
// siblings.
void UITree::Walk(GameObject* go, GroupState state, int clip, bool batchRoot) {
  // Below the batch root the parents have already passed this test, so the object's own flag is
  // enough; the root has to ask about its whole hierarchy.
  if (batchRoot ? !go->activeInHierarchy() : !go->activeSelf()) return;
  if (go->IsDestroying()) return;
  RectTransform* t = go->transform();
  if (ZeroScale(t)) return;
  Graphic* graphic = nullptr;
  Mask* mask = nullptr;
  RectMask2D* rectMask = nullptr;
  // Gathers everything first, because the component order must not decide whether a group's alpha
  // or a mask applies to the graphic. The early returns leave nothing unbalanced, as no clip has
  // been pushed yet.
  for (const auto& c : go->components()) {
    const unsigned roles = c->Roles();
    if (!roles) continue;
    auto* ub = static_cast<UIBehaviour*>(c.get());
    if (roles & kRoleCanvas) {
      auto* cv = static_cast<Canvas*>(ub);
      if (!cv->enabled()) return;                       // a switched-off canvas hides its content
      if (!batchRoot && cv->overrideSorting()) return;  // drawn in its own batch
    }
    if ((roles & kRoleCanvasGroup) && ub->enabled()) state = Combine(state, *static_cast<CanvasGroup*>(ub));
    // The first enabled graphic is the one drawn; any further ones on the same object are ignored.
    if ((roles & kRoleGraphic) && !graphic && ub->enabled()) graphic = static_cast<Graphic*>(ub);
    if ((roles & kRoleMask) && ub->enabled()) mask = static_cast<Mask*>(ub);
    if ((roles & kRoleRectMask) && ub->enabled()) rectMask = static_cast<RectMask2D*>(ub);
  }
  // A mask's own graphic is tested against the clips around the mask.
  if (graphic && Culled(*graphic, clip)) {
    // Nothing of it shows, and a mask here hides its whole subtree with it.
    if (mask) return;
    graphic = nullptr;
  }
  if (graphic) {
    UIItem it;
    it.kind = UIItem::Kind::Graphic;
    it.graphic = graphic;
    it.alpha = state.alpha;
    it.blocksRaycasts = state.blocksRaycasts;
    it.clip = clip;
    it.draw = !(mask && !mask->showMaskGraphic());
    items_.push_back(it);
  }
  int pushed = 0;
  // A mask clips only together with an enabled graphic; without one the children are walked
  // unclipped by it.
  if (mask && graphic) {
    clip = PushClip(t, t->rect(), clip);
    ++pushed;
  }
  if (rectMask) {
    clip = PushClip(t, rectMask->ClipRect(), clip);
    ++pushed;
  }
  // An empty clip lets nothing through, so the whole subtree is skipped.
  if (clip < 0 || !clips_[static_cast<size_t>(clip)].empty)
    for (GameObject* child : go->children()) Walk(child, state, clip, false);
  for (int k = 0; k < pushed; ++k) items_.push_back({UIItem::Kind::PopClip});
}

bool UITree::InsideClips(int clip, Vec2 screen) const {
  // Goes from the innermost clip outwards and stops at the first miss; clip -1 means no clips and
  // gives true. Testing in local space respects a rotated mask's real edges, which the visible box
  // does not.
  for (int i = clip; i >= 0; i = clips_[i].parent) {
    const ClipNode& n = clips_[i];
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(n.rect, screen, nullptr, local)) return false;
    if (!n.local.Contains(local)) return false;
  }
  return true;
}

}  // namespace engine::ui
