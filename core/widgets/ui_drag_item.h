#pragma once
// Makes a UI element draggable: it follows the pointer, keeping the offset
// at which it was grabbed, and tells its listeners when a drag begins, moves
// and ends.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine::ui {
class EventTrigger;
struct PointerEventData;
}  // namespace engine::ui

namespace Ostrel {

class UIDragItem : public engine::Component {
 public:
  using Listener = std::function<void(engine::ui::PointerEventData&)>;

  // Registers the drag entries on the element's event trigger (also done on
  // the first frame); a second call changes nothing.
  void Init();

  int AddOnDragListener(Listener fn) { return Add(_onDragAction, std::move(fn)); }
  void RemoveOnDragListener(int id) { Remove(_onDragAction, id); }
  void ClearOnDragListener() { _onDragAction.clear(); }
  int AddOnDragBeginListener(Listener fn) { return Add(_onDragBeginAction, std::move(fn)); }
  void RemoveOnDragBeginListener(int id) { Remove(_onDragBeginAction, id); }
  void ClearOnDragBeginListener() { _onDragBeginAction.clear(); }
  int AddOnDragEndListener(Listener fn) { return Add(_onDragEndAction, std::move(fn)); }
  void RemoveOnDragEndListener(int id) { Remove(_onDragEndAction, id); }
  void ClearOnDragEndListener() { _onDragEndAction.clear(); }

  // The element's screen position minus the pointer's at the drag's start.
  engine::Vec2 Offset() const { return _offSet; }

 protected:
  void Start() override { Init(); }
  void OnDestroy() override;

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  using Listeners = std::vector<Entry>;
  int Add(Listeners& list, Listener fn);
  static void Remove(Listeners& list, int id);
  static void Run(const Listeners& list, engine::ui::PointerEventData& e);

  void OnBeginDrag(engine::ui::PointerEventData& e);
  void OnDrag(engine::ui::PointerEventData& e);
  void OnEndDrag(engine::ui::PointerEventData& e);

  engine::Vec2 _offSet;
  Listeners _onDragAction, _onDragBeginAction, _onDragEndAction;
  engine::Weak<engine::ui::EventTrigger> _trigger;
  bool registered_ = false;
  int nextId_ = 1;
};

}  // namespace Ostrel
