/*
 * Carries objects and components through their lives: creating an object registers it and attaches
 * its transform, changes of active state become Awake, OnEnable and OnDisable calls, and the frame
 * passes run Start, Update and LateUpdate. Scene owns the objects; sibling lists, phase lists and
 * queues only point to them. A component's serial fixes its place in the phase lists, while its
 * live, started and destroying flags decide whether it is listed at all. Deferred destruction
 * marks its target at once but frees it in FlushDestroys, which also compacts the phase lists.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// ---------------------------------------------------------------- Component

RectTransform* Component::transform() const { return owner_ ? owner_->transform_ : nullptr; }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy_; }

// Before Awake only the flag is stored; Attach and UpdateActiveInHierarchy read it once Awake has
// run.
void Component::set_enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (owner_ && owner_->activeInHierarchy_ && awoken_) SetLive(value && !destroying_);
}

// The state and the phase lists change before the hook runs, so a hook that asks for the same
// state again stops at the first test.
void Component::SetLive(bool live) {
  if (live == live_) return;
  live_ = live;
  Scene::Get().Relist(this);
  if (live) {
    // The slot is the component's index in pendingStart_. It keeps a component that is switched
    // off and on again before its Start from being queued twice.
    if (!started_ && pendingSlot_ == SIZE_MAX) {
      auto& pending = Scene::Get().pendingStart_;
      pendingSlot_ = pending.size();
      pending.push_back(this);
    }
    OnEnable();
  } else {
    BumpGeneration();
    OnDisable();
  }
}

// --------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Removing from the back leaves the transform, attached first by Create, until last.
GameObject::~GameObject() {
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  Scene& s = Scene::Get();
  s.Register(go, std::move(owned));
  go->parent_ = parent;
  s.SiblingsOf(parent).push_back(go);
  // Must be settled before the transform is added, because Attach reads it to decide whether to
  // wake a component at once.
  go->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  go->transform_ = go->AddComponent<RectTransform>();
  return go;
}

// On an inactive object the component is only stored and registered; its Awake waits for
// UpdateActiveInHierarchy.
void GameObject::Attach(std::unique_ptr<Component> c, unsigned char phases) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->phases_ = phases;
  components_.push_back(std::move(c));
  Scene::Get().RegisterComponent(raw);
  if (activeInHierarchy_ && !destroying_) {
    raw->awoken_ = true;
    raw->Awake();
    // The flags are tested again because Awake may have disabled the component or deactivated the
    // object.
    if (raw->enabled_ && !raw->destroying_ && activeInHierarchy_) raw->SetLive(true);
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

// Stops where the effective state does not change: when a parent is switched on, a child with
// activeSelf_ false stays inactive and its whole subtree is left alone.
void GameObject::UpdateActiveInHierarchy() {
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Hooks may change the tree; work on snapshots and re-check each step.
  std::vector<Weak<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& w : comps) {
    Component* c = w.Get();
    if (!c || c->owner_ != this) continue;
    if (activeInHierarchy_ && !c->awoken_ && !c->destroying_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Read afresh for each component, since an earlier hook may have switched the object back.
    if (c->awoken_) c->SetLive(activeInHierarchy_ && c->enabled_ && !c->destroying_);
  }
  std::vector<Weak<GameObject>> kids(childList_.begin(), childList_.end());
  for (auto& k : kids)
    if (GameObject* g = k.Get(); g && g->parent_ == this) g->UpdateActiveInHierarchy();
}

// Passing the current parent does nothing, except that a root given null again moves to the end of
// the roots.
void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ && parent != nullptr) return;
  // Starting at the new parent itself also catches an object made its own parent. A cycle would
  // keep upward walks such as Path from ending.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      log::Errorf("cannot parent {} under its own descendant", name_);
      return;
    }
  Vec3 wp{}, ws{};
  Quat wr{};
  // Read before relinking, because world values depend on the old ancestors.
  if (worldPositionStays) {
    wp = transform_->position();
    wr = transform_->rotation();
    ws = transform_->lossyScale();
  }
  Scene& s = Scene::Get();
  auto& oldList = s.SiblingsOf(parent_);
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  GameObject* oldParent = parent_;
  parent_ = parent;
  s.SiblingsOf(parent_).push_back(this);
  transform_->Dirty();
  if (worldPositionStays) {
    transform_->set_rotation(wr);
    // The local scale is the kept world scale divided by the parent's: world 2 under a parent of 4
    // gives 0.5. An axis on which the parent's scale is 0 gets 0 instead of a division by zero.
    Vec3 ps = parent_ ? parent_->transform_->lossyScale() : Vec3::One();
    auto safe = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    transform_->set_localScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    transform_->set_position(wp);
  }
  // Runs after the placement is restored, so activation hooks see the object where it will stay.
  UpdateActiveInHierarchy();
  if (parentObserver && oldParent != parent_) parentObserver(this, oldParent);
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->childList_ : Scene::Get().roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The index counts positions after the object has been taken out: moving A to 2 in A, B, C leaves
// B, C and inserts at the end, giving B, C, A. Values out of range are clamped to the first or
// last place.
void GameObject::SetSiblingIndex(int index) {
  auto& list = Scene::Get().SiblingsOf(parent_);
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  transform_->Dirty();
}

// Takes one name per round and descends into the first matching child that is not being destroyed,
// without going back to try a later namesake. Empty parts are skipped, so "a//b" finds the same as
// "a/b"; a path with no names gives null, not this object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (head.empty()) continue;
    const GameObject* next = nullptr;
    for (GameObject* c : cur->childList_)
      if (!c->destroying_ && c->name_ == head) {
        next = c;
        break;
      }
    cur = next;
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
  return p;
}

void GameObject::MarkDestroying() {
  if (destroying_) return;
  destroying_ = true;
  for (auto& c : components_) c->destroying_ = true;
  for (GameObject* c : childList_) c->MarkDestroying();
}

// -------------------------------------------------------------------- Scene

Scene& Scene::Get() {
  static Scene s;
  return s;
}

void Scene::Register(GameObject* go, std::unique_ptr<GameObject> owned) { objects_.emplace(go, std::move(owned)); }

// Serials only rise and are not reused, even after Clear, which lets the phase lists stay sorted
// by them.
void Scene::RegisterComponent(Component* c) { c->serial_ = nextSerial_++; }

void Scene::PhaseList::Add(Component* c) {
  auto it = std::lower_bound(entries.begin(), entries.end(), c->serial_,
                             [](const Entry& e, std::uint64_t serial) { return e.serial < serial; });
  if (it != entries.end() && it->serial == c->serial_) {
    // Taken off earlier in this frame: back in its old place.
    it->component = c;
    --holes;
    return;
  }
  // With serials 2, 5, 9 and the cursor on 5 (index 1), adding 3 lands at index 1 and pushes 5 to
  // index 2, so the cursor must follow or 5 would be visited twice. Adding 7 lands at index 2, and
  // the cursor stays.
  const size_t at = static_cast<size_t>(it - entries.begin());
  entries.insert(it, {c->serial_, c});
  // One put back before the entry being visited waits for the next frame,
  // one after it is visited in this one.
  if (cursor != SIZE_MAX && at <= cursor) ++cursor;
}

// Leaves a hole instead of erasing, so a running pass keeps its position. The pointer test keeps a
// second removal from counting the hole twice.
void Scene::PhaseList::Remove(Component* c) {
  auto it = std::lower_bound(entries.begin(), entries.end(), c->serial_,
                             [](const Entry& e, std::uint64_t serial) { return e.serial < serial; });
  if (it == entries.end() || it->component != c) return;
  it->component = nullptr;
  ++holes;
}

// Does nothing during a pass, since erasing would shift entries under the cursor.
void Scene::PhaseList::Compact() {
  if (holes == 0 || cursor != SIZE_MAX) return;
  std::erase_if(entries, [](const Entry& e) { return e.component == nullptr; });
  holes = 0;
}

// The exclusive or leaves just the phases whose listing must change. Until started_ is set the
// wanted set is 0, so Update cannot come before Start.
void Scene::Relist(Component* c) {
  const unsigned char want = c->live_ && c->started_ && !c->destroying_ ? c->phases_ : 0;
  const unsigned char change = want ^ c->listed_;
  if (change == 0) return;
  if (change & kPhaseUpdate) (want & kPhaseUpdate) ? updates_.Add(c) : updates_.Remove(c);
  if (change & kPhaseLateUpdate) (want & kPhaseLateUpdate) ? lateUpdates_.Add(c) : lateUpdates_.Remove(c);
  c->listed_ = want;
}

void Scene::Unlist(Component* c) {
  if (c->listed_ & kPhaseUpdate) updates_.Remove(c);
  if (c->listed_ & kPhaseLateUpdate) lateUpdates_.Remove(c);
  c->listed_ = 0;
}

size_t Scene::ListedCount(FramePhase phase) const {
  const PhaseList& list = phase == kPhaseUpdate ? updates_ : lateUpdates_;
  return list.entries.size() - list.holes;
}

// Roots and children are pushed in reverse, so the first sibling is popped first. An inactive or
// dying object hides its whole subtree.
GameObject* Scene::FindActive(std::string_view name) const {
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (!g->activeInHierarchy_ || g->destroying_) continue;
    if (g->name_ == name) return g;
    for (auto it = g->childList_.rbegin(); it != g->childList_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

// The mark covers the subtree, so a later Destroy of a descendant returns early and is not queued
// again.
void Scene::Destroy(GameObject* obj) {
  if (!obj || obj->destroying_) return;
  obj->MarkDestroying();
  Get().destroyQueue_.emplace_back(obj);
}

void Scene::Destroy(Component* c) {
  if (!c || c->destroying_) return;
  // Other code, such as SetParent, uses transform_ without a null test.
  if (c->gameObject() && c == c->gameObject()->transform_) {
    log::Error("a transform cannot be destroyed on its own; destroy its object");
    return;
  }
  c->destroying_ = true;
  Get().componentDestroyQueue_.emplace_back(c);
}

void Scene::DestroyImmediate(GameObject* obj) {
  if (!obj) return;
  obj->MarkDestroying();
  Get().ActuallyDestroy(obj);
}

// Repeats until nothing is pending, so components that a Start creates are started in the same
// call. Slots are released before the list is cleared; a component found disabled here is dropped
// and queues again when it is next enabled.
void Scene::RunStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Weak<Component>> batch;
    batch.reserve(pendingStart_.size());
    for (Component* c : pendingStart_) {
      if (!c) continue;  // destroyed while waiting
      c->pendingSlot_ = SIZE_MAX;
      batch.emplace_back(c);
    }
    pendingStart_.clear();
    for (auto& w : batch) {
      Component* c = w.Get();
      if (!c || c->started_ || !c->live_ || c->destroying_) continue;
      c->started_ = true;
      Relist(c);
      c->Start();
    }
  }
}

void Scene::Run(PhaseList& list, void (Component::*hook)()) {
  // Resets the cursor even when a hook throws; otherwise Compact would refuse from then on.
  struct Done {
    size_t& cursor;
    ~Done() { cursor = SIZE_MAX; }
  } done{list.cursor};
  // A hook may put components on the list or take them off; the cursor
  // follows the entry being visited.
  for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
    Component* c = list.entries[list.cursor].component;
    if (c && !c->destroying_) (c->*hook)();
  }
}

void Scene::RunUpdates() { Run(updates_, &Component::Update); }

void Scene::RunLateUpdates() { Run(lateUpdates_, &Component::LateUpdate); }

void Scene::ActuallyDestroy(Component* c) {
  if (c->live_) {
    c->live_ = false;
    Unlist(c);
    c->BumpGeneration();
    c->OnDisable();
  }
  c->BumpGeneration();
  if (c->awoken_) c->OnDestroy();
  Unlist(c);
  ForgetPendingStart(c);
  GameObject* go = c->owner_;
  auto& list = go->components_;
  for (auto i = list.begin(); i != list.end(); ++i)
    if (i->get() == c) {
      // Taken out of the list before it is destroyed, so its destructor runs when the list no
      // longer holds it.
      std::unique_ptr<Component> hold = std::move(*i);
      list.erase(i);
      break;  // hold dies here
    }
}

// A tree goes in two steps: every hook of the tree runs first, then the tree
// is freed, so a hook may still touch any object of the dying tree (a panel
// unsubscribing from its child's button, say).
void Scene::ActuallyDestroy(GameObject* go) {
  RunDestroyHooks(go);
  FreeTree(go);
}

void Scene::RunDestroyHooks(GameObject* go) {
  // Set before any hook runs, so a hook that destroys this same object does not start the round
  // again.
  if (go->destroyHooksRun_) return;
  go->destroyHooksRun_ = true;
  // Children first, last sibling first. A hook may destroy a sibling at once,
  // hence the weak copies.
  std::vector<Weak<GameObject>> kids(go->childList_.rbegin(), go->childList_.rend());
  for (auto& w : kids)
    if (GameObject* kid = w.Get()) RunDestroyHooks(kid);
  // Every component here gets OnDisable before the first OnDestroy.
  for (auto& c : go->components_) {
    if (c->live_) {
      c->live_ = false;
      Unlist(c.get());
      c->BumpGeneration();
      c->OnDisable();
    }
  }
  for (auto& c : go->components_) {
    c->BumpGeneration();
    if (c->awoken_) c->OnDestroy();
  }
  for (auto& c : go->components_) {
    Unlist(c.get());
    ForgetPendingStart(c.get());
  }
}

void Scene::FreeTree(GameObject* go) {
  // Children that a hook added have had no hooks yet.
  while (!go->childList_.empty()) {
    // The recursive call takes the child off this list, which is what ends the loop.
    GameObject* kid = go->childList_.back();
    RunDestroyHooks(kid);
    FreeTree(kid);
  }
  auto& sib = SiblingsOf(go->parent_);
  if (auto it = std::find(sib.begin(), sib.end(), go); it != sib.end()) sib.erase(it);
  // Must come last: this frees the object, and parent_ was needed above.
  objects_.erase(go);
}

// The slot is nulled, not erased, because erasing would shift the indices other components hold.
void Scene::ForgetPendingStart(Component* c) {
  if (c->pendingSlot_ == SIZE_MAX) return;
  pendingStart_[c->pendingSlot_] = nullptr;
  c->pendingSlot_ = SIZE_MAX;
}

void Scene::FlushDestroys() {
  // Destruction hooks may destroy more; loop until the queues are empty.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    // Moved out first, because hooks may append to the queue during the loop.
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& w : comps)
      if (Component* c = w.Get()) ActuallyDestroy(c);
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& w : objs)
      if (GameObject* g = w.Get()) ActuallyDestroy(g);
  }
  updates_.Compact();
  lateUpdates_.Compact();
}

// Roots that a hook creates during the teardown are taken by the same loop.
void Scene::Clear() {
  while (!roots_.empty()) {
    GameObject* g = roots_.back();
    g->MarkDestroying();
    ActuallyDestroy(g);
  }
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  for (Component* c : pendingStart_)
    if (c) c->pendingSlot_ = SIZE_MAX;
  pendingStart_.clear();
  updates_ = {};
  lateUpdates_ = {};
  objects_.clear();
}

}  // namespace engine
