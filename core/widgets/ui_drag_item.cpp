/*
 * Turns three event-trigger callbacks into movement of the element and calls to its listener
 * lists. The begin handler stores the grab offset that each drag step adds to the pointer, and
 * both handlers update the element's state before their listeners run.
 */
#include "core/widgets/ui_drag_item.h"

#include <algorithm>
#include <utility>

#include "core/util/util.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"

namespace Ostrel {

using engine::ui::EventKind;
using engine::ui::PointerEventData;

void UIDragItem::Init() {
  if (registered_) return;
  registered_ = true;
  auto* trigger = gameObject()->GetOrAddComponent<engine::ui::EventTrigger>();
  _trigger = trigger;
  trigger->AddListener(EventKind::BeginDrag, [this](PointerEventData& e) { OnBeginDrag(e); });
  trigger->AddListener(EventKind::Drag, [this](PointerEventData& e) { OnDrag(e); });
  trigger->AddListener(EventKind::EndDrag, [this](PointerEventData& e) { OnEndDrag(e); });
}

int UIDragItem::Add(Listeners& list, Listener fn) {
  // One counter serves all three lists and starts at 1, so an id given out for one list matches
  // nothing in another.
  const int id = nextId_++;
  list.push_back({id, std::move(fn)});
  return id;
}

void UIDragItem::Remove(Listeners& list, int id) {
  list.erase(std::remove_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; }), list.end());
}

void UIDragItem::Run(const Listeners& list, PointerEventData& e) {
  // A copy: a listener may add or remove listeners.
  const Listeners now = list;
  // A listener removed during the run is still called this time; one added waits for the next
  // event.
  for (const Entry& entry : now)
    if (entry.fn) entry.fn(e);
}

void UIDragItem::OnBeginDrag(PointerEventData& e) {
  // An element at (300, 200) grabbed at (310, 190) gives (-10, 10); with the pointer at (400, 300)
  // OnDrag then aims for (390, 310).
  _offSet = Util::WorldPointToScreenPoint(transform()->position()) - e.position;
  Run(_onDragBeginAction, e);
}

void UIDragItem::OnDrag(PointerEventData& e) {
  // Without a parent the element stays put, but the listeners still hear of the drag.
  if (engine::RectTransform* parent = transform()->parent())
    transform()->set_anchoredPosition(Util::ScreenPointToUILocalPoint(parent, e.position + _offSet));
  Run(_onDragAction, e);
}

void UIDragItem::OnEndDrag(PointerEventData& e) { Run(_onDragEndAction, e); }

void UIDragItem::OnDestroy() {
  ClearOnDragListener();
  ClearOnDragBeginListener();
  ClearOnDragEndListener();
  if (engine::ui::EventTrigger* trigger = _trigger.Get()) {
    trigger->RemoveAllListeners(EventKind::BeginDrag);
    trigger->RemoveAllListeners(EventKind::Drag);
    trigger->RemoveAllListeners(EventKind::EndDrag);
  }
}

}  // namespace Ostrel
