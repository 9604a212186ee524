#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace engine::ui {

namespace {
bool ZeroScale(const RectTransform* t) {
  Vec3 s = t->localScale();
  return s.x == 0 || s.y == 0;
}
}  // namespace

int UITree::PushClip(const RectTransform* rt, Rect local, int parent) {
  clips_.push_back({rt, local, parent});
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
  size_t nb = 0;
  for (Canvas* c : Canvas::All()) {
    if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
    if (!c->isRootCanvas() && !c->overrideSorting()) continue;
    if (nb == batches_.size()) batches_.push_back({});
    Batch& b = batches_[nb++];
    b.canvas = c;
    b.order = c->sortingOrder();
    b.path.clear();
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
    bool hidden = false;
    chain_.clear();
    for (GameObject* g = go->parent(); g; g = g->parent()) {
      if (ZeroScale(g->transform())) hidden = true;
      if (auto* cv = g->GetComponent<Canvas>(); cv && !cv->enabled()) hidden = true;
      chain_.push_back(g);
    }
    if (hidden) continue;
    int clip = -1, pushed = 0;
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
    Walk(go, state, clip, true);
    for (int k = 0; k < pushed; ++k) items_.push_back({UIItem::Kind::PopClip});
  }
}

void UITree::Walk(GameObject* go, GroupState state, int clip, bool batchRoot) {
  if (batchRoot ? !go->activeInHierarchy() : !go->activeSelf()) return;
  if (go->IsDestroying()) return;
  RectTransform* t = go->transform();
  if (ZeroScale(t)) return;
  Graphic* graphic = nullptr;
  Mask* mask = nullptr;
  RectMask2D* rectMask = nullptr;
  for (const auto& c : go->components()) {
    auto* ub = dynamic_cast<UIBehaviour*>(c.get());
    if (!ub) continue;
    const unsigned roles = ub->Roles();
    if (roles & kRoleCanvas) {
      auto* cv = static_cast<Canvas*>(ub);
      if (!cv->enabled()) return;                           // a switched-off canvas hides its content
      if (!batchRoot && cv->overrideSorting()) return;       // drawn in its own batch
    }
    if ((roles & kRoleCanvasGroup) && ub->enabled()) state = Combine(state, *static_cast<CanvasGroup*>(ub));
    if ((roles & kRoleGraphic) && !graphic && ub->enabled()) graphic = static_cast<Graphic*>(ub);
    if ((roles & kRoleMask) && ub->enabled()) mask = static_cast<Mask*>(ub);
    if ((roles & kRoleRectMask) && ub->enabled()) rectMask = static_cast<RectMask2D*>(ub);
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
  if (mask && graphic) {
    clip = PushClip(t, t->rect(), clip);
    ++pushed;
  }
  if (rectMask) {
    clip = PushClip(t, rectMask->ClipRect(), clip);
    ++pushed;
  }
  for (GameObject* child : go->children()) Walk(child, state, clip, false);
  for (int k = 0; k < pushed; ++k) items_.push_back({UIItem::Kind::PopClip});
}

bool UITree::InsideClips(int clip, Vec2 screen) const {
  for (int i = clip; i >= 0; i = clips_[i].parent) {
    const ClipNode& n = clips_[i];
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(n.rect, screen, nullptr, local)) return false;
    if (!n.local.Contains(local)) return false;
  }
  return true;
}

}  // namespace engine::ui
