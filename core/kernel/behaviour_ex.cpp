#include "core/kernel/behaviour_ex.h"

#include <algorithm>

#include "core/kernel/game_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

BehaviourEx::BehaviourEx() = default;

// Torn down without its destroy hook (the process ending): leave the bus. The
// loader is not touched here, its cache may already be gone.
BehaviourEx::~BehaviourEx() { UnRegisterEvents(); }

void BehaviourEx::Awake() {
  // Taken on waking rather than at construction: a component that never
  // wakes never runs its destroy hook either, and would keep it for good.
  if (!m_ResLoader) m_ResLoader = engine::AssetLoader::Allocate();
  if (NeedRegisterEvent) {
    RegisterEvent();
    const EventHandler self = EventHandler::Of<&BehaviourEx::HandleEvent>(this);
    for (EventID id : _events) EventManager::Register(id, self);
    registered_ = true;
  }
  OnCreated();
}

void BehaviourEx::RegisterEvent() {
  // The count comes from the game manager once it is in its slot; before
  // that (tools, tests without the registry) the enumeration's own count.
  int length = kEventIDCount;
  if (GameManager* gm = GameEntry::GM()) length = std::clamp(gm->EventLength, 0, kEventIDCount);
  _events.clear();
  _events.reserve(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) _events.push_back(static_cast<EventID>(i));
}

void BehaviourEx::HandleEvent(int eventID, const EventArgs& args) {
  engine::GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy() || IsDestroying()) return;
  DoEvent(eventID, args);
}

void BehaviourEx::DoEvent(int, const EventArgs&) {}

void BehaviourEx::OnDestroy() {
  OnDestroyed();
  if (m_ResLoader) {
    engine::AssetLoader::Release(m_ResLoader);
    m_ResLoader = nullptr;
  }
  UnRegisterEvents();
}

void BehaviourEx::UnRegisterEvents() {
  if (!registered_) return;
  registered_ = false;
  const EventHandler self = EventHandler::Of<&BehaviourEx::HandleEvent>(this);
  for (EventID id : _events) EventManager::UnRegister(id, self);
}

}  // namespace Ostrel
