#pragma once
// The top-level game flow. The one event-aware manager that never subscribes
// to the bus: it is created before its own registry slot exists.
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"

namespace Ostrel {

class GameManager : public Singleton<GameManager, BehaviourEx> {
 public:
  GameManager();

  // Number of EventID values; event-aware components read it to subscribe.
  int EventLength = 0;

  // Starts the launch. For now it only announces the start.
  void Launcher();
  int LaunchCount() const { return launchCount_; }

 protected:
  void OnSingletonInit() override;

 private:
  int launchCount_ = 0;
};

}  // namespace Ostrel
