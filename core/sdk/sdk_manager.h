#pragma once
#include <functional>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/singleton.h"
#include "ids/core_ids.h"
#include "engine/core/log.h"

namespace Ostrel {

class SDKManager : public Singleton<SDKManager> {
 public:
  // Starts the publisher SDK; the callback, if any, runs once it is ready.
  void Init(std::function<void()> onReady = {}) {
    initialized_ = true;
    if (onReady) onReady();
  }
  bool IsInitialized() const { return initialized_; }

  // The store page of this app; remembered so that the rate prompt never
  // asks again. (The SDK facade brings the real page.)
  void Go2Store() { GameEntry::GameData()->SetBool("HasRate", true); }
  // An analytics point; until the facade exists it only goes to the log.
  void SendEvent(DataPointID id) { engine::log::Infof("上报埋点:{}", IdName(id)); }

 protected:
  void OnSingletonInit() override {}

 private:
  bool initialized_ = false;
};

}  // namespace Ostrel
