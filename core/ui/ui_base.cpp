#include "core/ui/ui_base.h"

#include "engine/scene/game_object.h"

namespace Ostrel {

UIBase::UIBase() : m_ResLoader(engine::AssetLoader::Allocate()) {}

// Torn down without a close (the whole scene going at once): leave the bus.
UIBase::~UIBase() { UnRegisterEvents(); }

void UIBase::OnShow() {
  UIPanel::OnShow();
  m_HandleAble = true;
}

void UIBase::OnHide() {
  UIPanel::OnHide();
  m_HandleAble = false;
}

void UIBase::OnInit(const UIPanelDataPtr& data) {
  UIPanel::OnInit(data);
  m_HandleAble = true;
  if (!registered_) {
    CollectEventIds(HandledEvents(), _events);
    const EventHandler self = EventHandler::Of<&UIBase::HandleEvent>(this);
    for (EventID id : _events) EventManager::Register(id, self);
    registered_ = true;
  }
  m_IsInit = true;
}

void UIBase::OnClose() {
  UIPanel::OnClose();
  m_HandleAble = false;
  if (m_IsInit) {
    engine::AssetLoader::Release(m_ResLoader);
    m_ResLoader = nullptr;
    UnRegisterEvents();
  }
}

void UIBase::HandleEvent(int eventID, const EventArgs& args) {
  engine::GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy() || IsDestroying()) return;
  DoEvent(eventID, args);
}

void UIBase::DoEvent(int, const EventArgs&) {}

void UIBase::OnDestroy() {
  UIPanel::OnDestroy();
  // A panel destroyed without being closed (or never initialised) still
  // gives its loader back and leaves the bus.
  if (m_ResLoader) {
    engine::AssetLoader::Release(m_ResLoader);
    m_ResLoader = nullptr;
  }
  UnRegisterEvents();
}

void UIBase::UnRegisterEvents() {
  if (!registered_) return;
  registered_ = false;
  const EventHandler self = EventHandler::Of<&UIBase::HandleEvent>(this);
  for (EventID id : _events) EventManager::UnRegister(id, self);
}

}  // namespace Ostrel
