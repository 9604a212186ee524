#pragma once
// Base of every event-aware scene component. On creation it subscribes to
// the events it handles (HandledEvents), and to nothing else; on destruction
// it unsubscribes and gives back its asset loader. While its object is
// inactive it drops events (they are not queued).
#include <span>
#include <vector>

#include "core/kernel/event_manager.h"
#include "engine/assets/asset_loader.h"
#include "engine/scene/component.h"

namespace Ostrel {

class BehaviourEx : public engine::Component {
 public:
  BehaviourEx();
  ~BehaviourEx() override;

  // Whether the component takes part in the bus; set it before the
  // component wakes (in a constructor, or on an inactive template).
  bool NeedRegisterEvent = true;

  // The ids DoEvent acts on, read once when the component wakes:
  //   std::span<const EventID> HandledEvents() const override {
  //     return EventList<EventID::RefreshPet, EventID::ChangePower>;
  //   }
  virtual std::span<const EventID> HandledEvents() const { return {}; }

  engine::AssetLoader* resLoader() const { return m_ResLoader; }
  // The ids the component is subscribed to.
  const std::vector<EventID>& events() const { return _events; }

  // The form the bus calls: the active-object filter, then DoEvent.
  void HandleEvent(int eventID, const EventArgs& args);

 protected:
  // Creation and destroy hooks: the base's own work (subscribing, releasing)
  // happens around them, so overrides need not call the base.
  virtual void OnCreated() {}
  virtual void DoEvent(int eventID, const EventArgs& args);
  virtual void OnDestroyed() {}

  void RegisterEvent();

  void Awake() final;
  void OnDestroy() final;

  engine::AssetLoader* m_ResLoader = nullptr;
  std::vector<EventID> _events;

 private:
  void UnRegisterEvents();
  bool registered_ = false;
};

}  // namespace Ostrel
