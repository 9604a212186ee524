/*
 * Turns queued pointer, wheel and keyboard input into calls on UI handlers. Input is stored until
 * Process drains it: pointer and wheel entries raycast for the topmost graphic, while text and
 * keys go straight to the selected object. A press runs through OnDown, then OnMove and
 * UpdateDrag, then OnUp, which all share the one data_ record, so what a handler changes there is
 * seen by the next step. Objects are kept as weak references and fetched again after handlers that
 * may have cleared or destroyed them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

EventSystem& EventSystem::Get() {
  static EventSystem es;
  return es;
}

// Drops all state silently: no exit, up or deselect event is sent, unlike a normal release or a
// change of selection.
void EventSystem::Reset() {
  queue_.clear();
  processing_.clear();
  data_ = PointerEventData{};
  held_ = false;
  pressedThisFrame_ = releasedThisFrame_ = false;
  selected_.Reset();
  position_ = {};
  dragThreshold_ = 10;
}

// ------------------------------------------------------------ conversions

Vec2 EventSystem::CanvasToScreen(Vec2 canvasPos) {
  // The camera shows a world area w by h around its position. With orthographicSize 5 and 200x100
  // pixels that is 20 by 10 units; for a camera at the origin, canvas (5, 2) is world (-5, 3).
  const Camera& cam = Camera::ui();
  Vec3 c = cam.position();
  float h = cam.orthographicSize() * 2;
  // The lower bound of 1 keeps a camera of zero pixel height from dividing by zero.
  float w = h * cam.pixelWidth() / std::max(1.0f, cam.pixelHeight());
  Vec3 world{c.x - w * 0.5f + canvasPos.x, c.y + h * 0.5f - canvasPos.y, 0};
  Vec3 s = cam.WorldToScreenPoint(world);
  return {s.x, s.y};
}

// Inverse of CanvasToScreen, and must use the same w and h: in that 20 by 10 view, world (-5, 3)
// comes back as canvas (5, 2).
Vec2 EventSystem::ScreenToCanvas(Vec2 screen) {
  const Camera& cam = Camera::ui();
  Vec3 c = cam.position();
  float h = cam.orthographicSize() * 2;
  float w = h * cam.pixelWidth() / std::max(1.0f, cam.pixelHeight());
  Vec3 world = cam.ScreenToWorldPoint({screen.x, screen.y, 0});
  return {world.x - (c.x - w * 0.5f), (c.y + h * 0.5f) - world.y};
}

Vec2 EventSystem::CanvasPositionOf(const RectTransform* rect) {
  // Null yields (0, 0), which is also a real position, the canvas's top-left corner.
  if (!rect) return {};
  Rect r = rect->rect();
  Vec3 centre = rect->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
  return ScreenToCanvas(RectTransformUtility::WorldToScreenPoint(nullptr, centre));
}

// ------------------------------------------------------------------ queue

void EventSystem::PointerDown(Vec2 p) { queue_.push_back({Type::Down, CanvasToScreen(p), {}}); }
// Conversion happens when the input is queued, so a camera change before Process does not shift
// the point.
void EventSystem::PointerMove(Vec2 p) { queue_.push_back({Type::Move, CanvasToScreen(p), {}}); }
void EventSystem::PointerUp(Vec2 p) { queue_.push_back({Type::Up, CanvasToScreen(p), {}}); }
void EventSystem::Click(Vec2 p) {
  PointerDown(p);
  PointerUp(p);
}
// The delta is wheel steps, not a position, so it is stored without conversion.
void EventSystem::Scroll(Vec2 delta) { queue_.push_back({Type::Scroll, delta, {}}); }
void EventSystem::TextInput(std::string_view utf8) {
  // The text is copied because the caller's view may be gone by the time Process runs.
  if (!utf8.empty()) queue_.push_back({Type::Text, {}, std::string(utf8)});
}
void EventSystem::Key(ui::Key key) { queue_.push_back({Type::Key, {}, {}, key}); }

void EventSystem::Process() {
  // The flags live from one Process to the next, so they must be cleared on frames without input
  // too, before the early return.
  pressedThisFrame_ = releasedThisFrame_ = false;
  Canvas::RefreshAll();
  if (queue_.empty()) return;
  // Handlers may queue input of their own; it waits for the next frame.
  processing_.swap(queue_);
  for (Input& in : processing_) {
    switch (in.type) {
      case Type::Down: OnDown(in.v); break;
      case Type::Move: OnMove(in.v); break;
      case Type::Up: OnUp(in.v); break;
      case Type::Scroll: OnScroll(in.v); break;
      case Type::Text:
        // The selection is read for each entry, so a press earlier in the same batch decides who
        // gets the text that follows it. With nothing selected the text is dropped.
        if (GameObject* s = selected_.Get())
          events::Execute<ITextInputHandler>(s, [&](ITextInputHandler& h) { h.OnTextInput(in.text); });
        break;
      case Type::Key:
        if (GameObject* s = selected_.Get())
          events::Execute<ITextInputHandler>(s, [&](ITextInputHandler& h) { h.OnKey(in.key); });
        break;
    }
  }
  // The next swap hands this vector back as the queue, so entries left here would be handled
  // again.
  processing_.clear();
}

// --------------------------------------------------------------- raycasts

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  tree_.Build();
  const auto& items = tree_.items();
  // The last item drawn is on top, hence the backward walk. Testing before the decrement keeps the
  // unsigned index from wrapping, also when there are no items.
  for (size_t i = items.size(); i-- > 0;) {
    const UIItem& it = items[i];
    if (it.kind != UIItem::Kind::Graphic || !it.blocksRaycasts) continue;
    Graphic* g = it.graphic;
    if (!g->raycastTarget()) continue;
    Vec3 world;
    if (!g->ContainsScreenPoint(screen, &world)) continue;
    // A point inside the rectangle still misses if the item's clips cut the graphic off there.
    if (!tree_.InsideClips(it.clip, screen)) continue;
    out.push_back({g->gameObject(), g, world, screen});
  }
}

// Applies the same tests as RaycastAll but stops at the first hit; keep the two loops in step. The
// tree is rebuilt for each call, so changes made by a handler count for the next event.
RaycastResult EventSystem::Raycast(Vec2 screen) {
  tree_.Build();
  const auto& items = tree_.items();
  for (size_t i = items.size(); i-- > 0;) {
    const UIItem& it = items[i];
    if (it.kind != UIItem::Kind::Graphic || !it.blocksRaycasts) continue;
    Graphic* g = it.graphic;
    if (!g->raycastTarget()) continue;
    Vec3 world;
    if (!g->ContainsScreenPoint(screen, &world)) continue;
    if (!tree_.InsideClips(it.clip, screen)) continue;
    return {g->gameObject(), g, world, screen};
  }
  return {};
}

// -------------------------------------------------------------- selection

void EventSystem::SetSelectedGameObject(GameObject* go) {
  GameObject* old = selected_.Get();
  if (old == go) return;
  // Stored before the deselect handler runs, so a handler that asks for the selection sees the new
  // one, and one that selects again starts from it.
  selected_ = go;
  if (old) events::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  // A deselect handler may have selected something else meanwhile.
  if (go && selected_.Get() == go) events::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::WantsTextInput() const {
  GameObject* s = selected_.Get();
  return s && events::HasHandler<ITextInputHandler>(s);
}

// ---------------------------------------------------------------- pointer

void EventSystem::UpdateHover(GameObject* over) {
  // The chain is the hit object and all its ancestors, so a parent stays hovered while the pointer
  // moves among its children. Going from A to its sibling B under P sends exit to A and enter to
  // B, and nothing to P.
  chain_.clear();
  for (GameObject* g = over; g; g = g->parent()) chain_.push_back(g);
  auto& hovered = data_.hovered;
  // Leave what the pointer is no longer over, deepest first.
  for (size_t i = 0; i < hovered.size();) {
    GameObject* h = hovered[i].Get();
    if (h && std::find(chain_.begin(), chain_.end(), h) != chain_.end()) {
      ++i;
      continue;
    }
    // Erased before the handler is called, and without advancing i because the next entry slides
    // into this slot. A destroyed object is removed without an event.
    hovered.erase(hovered.begin() + static_cast<long>(i));
    if (h) events::Execute<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
  }
  // Set after the exits, so exit handlers still find the previous target in pointerEnter.
  data_.pointerEnter = over;
  for (GameObject* g : chain_) {
    bool known = std::any_of(hovered.begin(), hovered.end(), [g](const Weak<GameObject>& w) { return w.Get() == g; });
    if (known) continue;
    hovered.emplace_back(g);
    events::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data_); });
  }
}

void EventSystem::OnDown(Vec2 screen) {
  if (held_) OnUp(position_);  // a second down without an up: end the first press
  data_.delta = {};
  data_.position = screen;
  position_ = screen;
  // The drag distance is measured from here, not from the last move.
  data_.pressPosition = screen;
  data_.scrollDelta = {};
  data_.used = false;
  data_.dragging = false;
  // Restored for each press; a handler may clear it to let the drag start on the first move.
  data_.useDragThreshold = true;
  data_.eligibleForClick = true;
  RaycastResult hit = Raycast(screen);
  data_.pointerCurrentRaycast = hit;
  data_.pointerPressRaycast = hit;
  GameObject* go = hit.gameObject.Get();
  held_ = true;
  pressedThisFrame_ = true;
  UpdateHover(go);

  // When nothing up the hierarchy from the hit can be selected, this is null and the press clears
  // the selection.
  GameObject* selectTarget = events::GetEventHandler<ISelectHandler>(go);
  if (selectTarget != selected_.Get()) SetSelectedGameObject(selectTarget);

  GameObject* press = events::ExecuteHierarchy<IPointerDownHandler>(
      go, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  // With no taker for the down event, the click handler is recorded as pressed, since OnUp clicks
  // only an object stored in pointerPress.
  if (!press) press = events::GetEventHandler<IPointerClickHandler>(go);
  double now = Time::unscaledTime();
  // The time runs from press to press. Presses on one object at 1.00 s and 1.25 s count 1 and 2;
  // another at 1.60 s comes 0.35 s later and starts again at 1.
  if (press && press == data_.lastPress.Get() && now - data_.clickTime < 0.3) ++data_.clickCount;
  else data_.clickCount = 1;
  data_.clickTime = now;
  data_.pointerPress = press;
  data_.rawPointerPress = go;
  // Only a candidate so far; UpdateDrag decides whether the press becomes a drag.
  data_.pointerDrag = events::GetEventHandler<IDragHandler>(go);
  if (GameObject* d = data_.pointerDrag.Get())
    events::Execute<IInitializePotentialDragHandler>(
        d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::UpdateDrag() {
  GameObject* drag = data_.pointerDrag.Get();
  if (!drag) return;
  if (!data_.dragging) {
    Vec2 moved = data_.position - data_.pressPosition;
    // With a threshold of 10, moving from (100, 100) to (105, 108) is about 9.4 pixels and waits,
    // while (106, 108) is exactly 10 and starts the drag.
    if (data_.useDragThreshold && moved.Length() < dragThreshold_) return;
    data_.dragging = true;
    events::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    drag = data_.pointerDrag.Get();
    if (!drag) return;
    // A drag is not a tap: the pressed object is released without a click.
    GameObject* press = data_.pointerPress.Get();
    // An object that is both pressed and dragged keeps its press, so releasing over it can still
    // click it.
    if (press && press != drag) {
      events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      data_.eligibleForClick = false;
      // Cleared so that OnUp does not send a second up event to the same object.
      data_.pointerPress.Reset();
      data_.rawPointerPress.Reset();
    }
  }
  // The move that starts a drag also sends its first drag event, right after the begin event.
  events::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::OnMove(Vec2 screen) {
  // Must come before position_ is overwritten, or the delta would be zero.
  data_.delta = screen - position_;
  data_.position = screen;
  position_ = screen;
  // Without a press only the position is tracked; hover and drag work only while the pointer is
  // held.
  if (!held_) return;
  RaycastResult hit = Raycast(screen);
  data_.pointerCurrentRaycast = hit;
  UpdateHover(hit.gameObject.Get());
  UpdateDrag();
}

void EventSystem::OnUp(Vec2 screen) {
  if (!held_) return;
  data_.delta = screen - position_;
  data_.position = screen;
  position_ = screen;
  // A release away from the last known point counts as a final move, and may itself start the
  // drag.
  if (data_.delta != Vec2{}) UpdateDrag();
  RaycastResult hit = Raycast(screen);
  data_.pointerCurrentRaycast = hit;
  GameObject* over = hit.gameObject.Get();

  GameObject* press = data_.pointerPress.Get();
  if (press) events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  press = data_.pointerPress.Get();
  GameObject* clickHandler = events::GetEventHandler<IPointerClickHandler>(over);
  GameObject* drag = data_.pointerDrag.Get();
  // A click needs the release to land where the nearest click handler is the pressed object.
  // Otherwise a running drag is offered as a drop; one release never does both.
  if (press && press == clickHandler && data_.eligibleForClick) {
    events::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  } else if (data_.dragging && drag) {
    events::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data_); });
  }
  drag = data_.pointerDrag.Get();
  // The end comes after the drop, so a drop handler can still read the dragged object from
  // pointerDrag.
  if (data_.dragging && drag) events::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });

  data_.eligibleForClick = false;
  // Kept for the click count of the next press. It is null after a drag took the press away, so
  // counting then restarts.
  data_.lastPress = data_.pointerPress;
  data_.pointerPress.Reset();
  data_.rawPointerPress.Reset();
  data_.pointerDrag.Reset();
  data_.dragging = false;
  held_ = false;
  releasedThisFrame_ = true;
  // A finger leaves the screen: nothing is hovered any more.
  UpdateHover(nullptr);
}

void EventSystem::OnScroll(Vec2 delta) {
  data_.scrollDelta = delta;
  // Wheel input carries no position, so the last pointer position is used.
  RaycastResult hit = Raycast(position_);
  data_.pointerCurrentRaycast = hit;
  events::ExecuteHierarchy<IScrollHandler>(hit.gameObject.Get(), [&](IScrollHandler& h) { h.OnScroll(data_); });
  data_.scrollDelta = {};
}

// ----------------------------------------------------------- EventTrigger

int EventTrigger::AddListener(EventKind kind, Listener fn) {
  int k = static_cast<int>(kind);
  // A kind outside the table adds nothing and returns 0.
  if (k < 0 || k >= kKinds) return 0;
  return events_[k].AddListener(std::move(fn));
}

void EventTrigger::RemoveListener(EventKind kind, int id) {
  int k = static_cast<int>(kind);
  if (k >= 0 && k < kKinds) events_[k].RemoveListener(id);
}

void EventTrigger::RemoveAllListeners(EventKind kind) {
  int k = static_cast<int>(kind);
  if (k >= 0 && k < kKinds) events_[k].RemoveAllListeners();
}

void EventTrigger::Clear() {
  for (auto& e : events_) e.RemoveAllListeners();
}

// The four drag kinds answer together: a listener on EndDrag alone makes Handles true for Drag and
// BeginDrag as well.
bool EventTrigger::Handles(EventKind kind) const {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= kKinds) return false;
  // A drag needs its potential-drag and begin/end partners to count as handled.
  if (kind == EventKind::InitializePotentialDrag || kind == EventKind::BeginDrag || kind == EventKind::EndDrag ||
      kind == EventKind::Drag)
    return events_[static_cast<int>(EventKind::Drag)].GetListenerCount() > 0 ||
           events_[static_cast<int>(EventKind::BeginDrag)].GetListenerCount() > 0 ||
           events_[static_cast<int>(EventKind::EndDrag)].GetListenerCount() > 0 || events_[k].GetListenerCount() > 0;
  return events_[k].GetListenerCount() > 0;
}

// Does no range check, so callers must pass a kind below kKinds.
void EventTrigger::Fire(EventKind kind, PointerEventData& e) { events_[static_cast<int>(kind)].Invoke(e); }

}  // namespace engine::ui
