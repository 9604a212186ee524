#pragma once
// Pointer event data and the handler interfaces components implement to
// receive events. The event system delivers an event to the first object up
// the hierarchy from the hit that has a live handler of that kind; every live
// handler component on that object gets it.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"

namespace engine::ui {

class Graphic;

struct RaycastResult {
  Weak<GameObject> gameObject;
  Weak<Graphic> graphic;
  Vec3 worldPosition;
  Vec2 screenPosition;
  bool isValid() const { return gameObject.Alive(); }
};

enum class PointerButton { Left, Right, Middle };

// Screen positions are pixels of the UI camera, origin bottom-left, y up.
struct PointerEventData {
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vec2 position;
  Vec2 delta;
  Vec2 pressPosition;
  Vec2 scrollDelta;
  Weak<GameObject> pointerEnter;
  Weak<GameObject> pointerPress;     // the object that took the down (or the click handler)
  Weak<GameObject> rawPointerPress;  // the object under the pointer at the down
  Weak<GameObject> lastPress;
  Weak<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Weak<GameObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;
  bool used = false;
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

enum class Key { Backspace, Delete, Enter, Escape, Tab, Left, Right, Home, End };

// Keyboard input for the selected object (text fields).
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual void OnKey(Key key) = 0;
};

// Which handler interface an event goes to; lets a component that implements
// many of them (EventTrigger) say which ones it really handles.
enum class EventKind {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Drop,
  Scroll,
  Select,
  Deselect,
  TextInput,
};
template <class H>
constexpr EventKind KindOf();
template <>
constexpr EventKind KindOf<IPointerEnterHandler>() {
  return EventKind::PointerEnter;
}
template <>
constexpr EventKind KindOf<IPointerExitHandler>() {
  return EventKind::PointerExit;
}
template <>
constexpr EventKind KindOf<IPointerDownHandler>() {
  return EventKind::PointerDown;
}
template <>
constexpr EventKind KindOf<IPointerUpHandler>() {
  return EventKind::PointerUp;
}
template <>
constexpr EventKind KindOf<IPointerClickHandler>() {
  return EventKind::PointerClick;
}
template <>
constexpr EventKind KindOf<IInitializePotentialDragHandler>() {
  return EventKind::InitializePotentialDrag;
}
template <>
constexpr EventKind KindOf<IBeginDragHandler>() {
  return EventKind::BeginDrag;
}
template <>
constexpr EventKind KindOf<IDragHandler>() {
  return EventKind::Drag;
}
template <>
constexpr EventKind KindOf<IEndDragHandler>() {
  return EventKind::EndDrag;
}
template <>
constexpr EventKind KindOf<IDropHandler>() {
  return EventKind::Drop;
}
template <>
constexpr EventKind KindOf<IScrollHandler>() {
  return EventKind::Scroll;
}
template <>
constexpr EventKind KindOf<ISelectHandler>() {
  return EventKind::Select;
}
template <>
constexpr EventKind KindOf<IDeselectHandler>() {
  return EventKind::Deselect;
}
template <>
constexpr EventKind KindOf<ITextInputHandler>() {
  return EventKind::TextInput;
}

class ISelectiveHandler {
 public:
  virtual ~ISelectiveHandler() = default;
  virtual bool Handles(EventKind kind) const = 0;
};

namespace events {

template <class H>
H* LiveHandler(Component* c) {
  auto* h = dynamic_cast<H*>(c);
  if (!h || !c->isActiveAndEnabled()) return nullptr;
  if (auto* s = dynamic_cast<ISelectiveHandler*>(c); s && !s->Handles(KindOf<H>())) return nullptr;
  return h;
}

// Calls f(handler) on every live component of go that implements H. True when
// there was one. Handlers may add or destroy components meanwhile.
template <class H, class F>
bool Execute(GameObject* go, F&& f) {
  if (!go || go->IsDestroying()) return false;
  std::vector<Weak<Component>> found;
  for (const auto& c : go->components())
    if (LiveHandler<H>(c.get())) found.emplace_back(c.get());
  for (auto& w : found)
    if (Component* c = w.Get())
      if (H* h = LiveHandler<H>(c)) f(*h);
  return !found.empty();
}

template <class H>
bool HasHandler(const GameObject* go) {
  if (!go || go->IsDestroying()) return false;
  for (const auto& c : go->components())
    if (LiveHandler<H>(c.get())) return true;
  return false;
}

// The first object from go up its parents with a live H handler.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->parent())
    if (HasHandler<H>(g)) return g;
  return nullptr;
}

// Delivers to the first handler up the hierarchy; returns the object that took it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) Execute<H>(target, f);
  return target;
}

}  // namespace events
}  // namespace engine::ui
