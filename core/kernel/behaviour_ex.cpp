#include "core/kernel/behaviour_ex.h"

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

void BehaviourEx::RegisterEvent() { CollectEventIds(HandledEvents(), _events); }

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
