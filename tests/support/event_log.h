#pragma once
// Records the payloads of one event while it lives.
#include <vector>

#include "core/kernel/event_manager.h"

namespace testsupport {

class EventLog {
 public:
  explicit EventLog(Ostrel::EventID id) {
    sub_ = Ostrel::EventManager::Register(id, [this](int, const Ostrel::EventArgs& args) { events.push_back(args); });
  }
  ~EventLog() { Ostrel::EventManager::UnRegister(sub_); }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  std::vector<Ostrel::EventArgs> events;

 private:
  Ostrel::EventSubscription sub_;
};

}  // namespace testsupport
