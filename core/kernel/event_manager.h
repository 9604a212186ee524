#pragma once
// The game's one synchronous event bus, keyed by EventID (plus a string-keyed
// channel). Send calls every subscriber before it returns. Delivery works on
// the subscriber list as it was when Send began: a handler may subscribe,
// unsubscribe, destroy or send during delivery; a subscriber removed before
// it is reached gets nothing, one added during delivery waits for the next
// Send, and nobody gets one event twice.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/event_args.h"
#include "ids/event_id.h"
#include "core/singleton.h"

namespace Ostrel {

using EventCallback = std::function<void(int eventId, const EventArgs& args)>;

// A subscriber: a target object and a method. Two handlers with the same
// target and method are the same subscriber.
class EventHandler {
 public:
  using Thunk = void (*)(void* target, int eventId, const EventArgs& args);

  EventHandler() = default;
  EventHandler(void* target, Thunk thunk) : target_(target), thunk_(thunk) {}

  template <auto Method, class T>
  static EventHandler Of(T* target) {
    return EventHandler(static_cast<void*>(target), &MemberThunk<Method, T>);
  }
  // A plain function (no target).
  static EventHandler Of(void (*fn)(int, const EventArgs&));

  void* target() const { return target_; }
  Thunk thunk() const { return thunk_; }
  explicit operator bool() const { return thunk_ != nullptr; }
  bool operator==(const EventHandler&) const = default;

 private:
  template <auto Method, class T>
  static void MemberThunk(void* target, int eventId, const EventArgs& args) {
    (static_cast<T*>(target)->*Method)(eventId, args);
  }

  void* target_ = nullptr;
  Thunk thunk_ = nullptr;
};

// A fixed list of ids, for the HandledEvents of components and panels.
template <EventID... Ids>
inline constexpr std::array<EventID, sizeof...(Ids)> EventList{Ids...};

// Fills out with the valid ids of the list, each once, in list order; an
// invalid id is logged and left out.
void CollectEventIds(std::span<const EventID> ids, std::vector<EventID>& out);

// What Register returns; hands the subscription back to UnRegister.
struct EventSubscription {
  int channel = -1;  // EventID value, or a string channel's number
  bool stringChannel = false;
  std::uint64_t serial = 0;
  bool valid() const { return serial != 0; }
};

class EventManager : public Singleton<EventManager> {
 public:
  // Subscribing a handler that is already subscribed to the id changes
  // nothing and returns the existing subscription.
  static EventSubscription Register(EventID id, EventHandler handler);
  // A callable owned by the bus; only its subscription can remove it.
  static EventSubscription Register(EventID id, EventCallback callback);
  static void UnRegister(EventID id, EventHandler handler);
  static void UnRegister(const EventSubscription& subscription);
  static void UnRegister(EventID id);
  static void UnRegisterAll();

  static void Send(EventID id, const EventArgs& args = Empty());
  // The string-keyed channel.
  static EventSubscription Register(std::string_view id, EventCallback callback);
  static void Send(std::string_view id, const EventArgs& args = Empty());

  // The shared empty payload of events without data.
  static const EventArgs& Empty();
  // Subscribers of the id (tests and diagnostics).
  static std::size_t SubscriberCount(EventID id);
  static bool IsSubscribed(EventID id, EventHandler handler);
};

}  // namespace Ostrel
