#pragma once
// Routes the pointer and the keyboard to the UI. The platform queues input
// here; the queue is handled in the frame's Input phase: the pointer is
// raycast top-down through the raycast-target graphics in draw order and the
// events go to the first handler up the hierarchy from the hit.
//
// Input positions are canvas positions: canvas units from the canvas's
// top-left corner, y down (the draw list's space). Handlers see screen
// positions (UI camera pixels, origin bottom-left, y up).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/event_interfaces.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

class EventSystem {
 public:
  static EventSystem& Get();

  void PointerDown(Vec2 canvasPos);
  void PointerMove(Vec2 canvasPos);
  void PointerUp(Vec2 canvasPos);
  // A tap: down then up at the same place.
  void Click(Vec2 canvasPos);
  // Wheel steps; positive y scrolls up (towards the start of a list).
  void Scroll(Vec2 delta);
  void TextInput(std::string_view utf8);
  void Key(ui::Key key);

  // Handles the queued input; the Input phase calls it.
  void Process();

  // For widgets that poll.
  bool PointerPressedThisFrame() const { return pressedThisFrame_; }
  bool PointerReleasedThisFrame() const { return releasedThisFrame_; }
  bool IsPointerHeld() const { return held_; }
  Vec2 PointerPosition() const { return position_; }  // screen pixels
  bool IsPointerOverGameObject() const { return data_.pointerEnter.Alive(); }

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* go);
  // True while a text field has the keyboard (the platform starts text input then).
  bool WantsTextInput() const;

  // Distance in screen pixels a press must move before it becomes a drag.
  float dragThreshold() const { return dragThreshold_; }
  void set_dragThreshold(float px) { dragThreshold_ = px < 0 ? 0 : px; }

  // The topmost raycast target under the screen point (invalid when none).
  RaycastResult Raycast(Vec2 screen);
  // Every raycast target under the point, topmost first.
  void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);

  static Vec2 CanvasToScreen(Vec2 canvasPos);
  static Vec2 ScreenToCanvas(Vec2 screen);
  // The centre of a rectangle as an input position (tests and automation tap through it).
  static Vec2 CanvasPositionOf(const RectTransform* rect);

  // Forgets every pointer and the selection (tests).
  void Reset();

 private:
  EventSystem() = default;
  enum class Type { Down, Move, Up, Scroll, Text, Key };
  struct Input {
    Type type;
    Vec2 v;
    std::string text;
    ui::Key key = ui::Key::Enter;
  };
  void OnDown(Vec2 screen);
  void OnMove(Vec2 screen);
  void OnUp(Vec2 screen);
  void OnScroll(Vec2 delta);
  void UpdateHover(GameObject* over);
  void UpdateDrag();

  std::vector<Input> queue_, processing_;
  PointerEventData data_;
  Vec2 position_;
  bool held_ = false;
  bool pressedThisFrame_ = false, releasedThisFrame_ = false;
  float dragThreshold_ = 10;
  Weak<GameObject> selected_;
  UITree tree_;
  std::vector<GameObject*> chain_;
};

// Forwards any pointer event to listeners set from code; handles only the kinds
// that have listeners, so a click catcher inside a scroll view lets drags through.
class EventTrigger : public UIBehaviour,
                     public ISelectiveHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
 public:
  using Listener = std::function<void(PointerEventData&)>;
  int AddListener(EventKind kind, Listener fn);
  void RemoveListener(EventKind kind, int id);
  void RemoveAllListeners(EventKind kind);
  void Clear();
  bool Handles(EventKind kind) const override;

  void OnPointerEnter(PointerEventData& e) override { Fire(EventKind::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Fire(EventKind::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Fire(EventKind::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Fire(EventKind::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Fire(EventKind::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Fire(EventKind::InitializePotentialDrag, e); }
  void OnBeginDrag(PointerEventData& e) override { Fire(EventKind::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Fire(EventKind::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Fire(EventKind::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Fire(EventKind::Drop, e); }
  void OnScroll(PointerEventData& e) override { Fire(EventKind::Scroll, e); }

 private:
  void Fire(EventKind kind, PointerEventData& e);
  static constexpr int kKinds = static_cast<int>(EventKind::TextInput) + 1;
  UIEvent<PointerEventData&> events_[kKinds];
};

}  // namespace engine::ui
