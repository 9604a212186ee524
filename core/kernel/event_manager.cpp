/*
 * Keeps a channel of subscribers for each event id and each registered string key, and calls them
 * synchronously in the order they subscribed. Every subscription gets a slot with a serial unique
 * across the bus; unsubscribing finds the slot by that serial, marks it dead and leaves it in
 * place. Sweeping waits until no delivery runs on the channel, which lets handlers subscribe,
 * unsubscribe or send from inside a call. The state is shared without locks, so calls must not
 * overlap across threads.
 */
#include "core/kernel/event_manager.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"

namespace Ostrel {

namespace {

struct Slot {
  void* target;
  EventHandler::Thunk thunk;  // null once unsubscribed
  // Kept when the slot dies, since FindSlot's binary search still needs it in order.
  std::uint64_t serial;
};

struct HandlerKey {
  void* target;
  EventHandler::Thunk thunk;
  bool operator==(const HandlerKey&) const = default;
};
struct HandlerKeyHash {
  std::size_t operator()(const HandlerKey& k) const noexcept {
    auto a = reinterpret_cast<std::uintptr_t>(k.target);
    auto b = reinterpret_cast<std::uintptr_t>(k.thunk);
    return std::hash<std::uintptr_t>{}(a ^ (b * 0x9E3779B97F4A7C15ull));
  }
};

struct Channel {
  // In subscription order; serials only grow, so the list stays sorted by
  // serial even with dead slots in it.
  std::vector<Slot> slots;
  // Finds a handler's serial without a scan and reveals a repeated subscription; callbacks are not
  // in it, as two std::function objects cannot be compared.
  std::unordered_map<HandlerKey, std::uint64_t, HandlerKeyHash> byHandler;
  // Keyed by serial; the slot's target points at the heap object, whose address holds when the map
  // rehashes.
  std::unordered_map<std::uint64_t, std::unique_ptr<EventCallback>> owned;
  // Callbacks removed while the channel delivers; one may be running still.
  std::vector<std::unique_ptr<EventCallback>> graveyard;
  std::size_t dead = 0;
  // Nesting depth, not a flag: a handler sending the same event again makes it 2, and the inner
  // return must not permit a sweep.
  int sending = 0;
};

void CallbackThunk(void* target, int eventId, const EventArgs& args) {
  (*static_cast<EventCallback*>(target))(eventId, args);
}

struct Bus {
  std::array<Channel, kEventIDCount> ids;
  std::unordered_map<std::string, int> stringIndex;
  // Held by pointer so that a Channel& in use by Deliver survives a handler that registers a new
  // string key and grows this vector.
  std::vector<std::unique_ptr<Channel>> strings;
  // Starts at 1 because EventSubscription::valid() takes serial 0 as no subscription.
  std::uint64_t nextSerial = 1;
};

Bus& TheBus() {
  // Never destroyed: components may still unsubscribe while the process exits.
  static Bus* bus = [] {
    auto* b = new Bus;
    engine::App::Get().AddResetHook([] { EventManager::UnRegisterAll(); });
    return b;
  }();
  return *bus;
}

Channel* ChannelOf(EventID id) {
  int v = static_cast<int>(id);
  if (!IsValidEventID(v)) return nullptr;
  return &TheBus().ids[static_cast<std::size_t>(v)];
}

Channel* ChannelOf(const EventSubscription& s) {
  Bus& bus = TheBus();
  if (s.stringChannel) {
    if (s.channel < 0 || s.channel >= static_cast<int>(bus.strings.size())) return nullptr;
    return bus.strings[static_cast<std::size_t>(s.channel)].get();
  }
  return ChannelOf(static_cast<EventID>(s.channel));
}

// Does nothing during a delivery: erasing slots would shift the indices Deliver walks, and
// clearing the graveyard could destroy a running callback.
void Compact(Channel& ch) {
  if (ch.sending > 0) return;
  if (ch.dead > 0) {
    std::erase_if(ch.slots, [](const Slot& s) { return s.thunk == nullptr; });
    ch.dead = 0;
  }
  ch.graveyard.clear();
}

void Kill(Channel& ch, Slot& slot) {
  if (!slot.thunk) return;
  // A callback may be unsubscribing itself, so it moves to the graveyard instead of being
  // destroyed under its own call.
  if (slot.thunk == &CallbackThunk) {
    if (auto it = ch.owned.find(slot.serial); it != ch.owned.end()) {
      ch.graveyard.push_back(std::move(it->second));
      ch.owned.erase(it);
    }
  } else {
    ch.byHandler.erase(HandlerKey{slot.target, slot.thunk});
  }
  slot.thunk = nullptr;
  slot.target = nullptr;
  ++ch.dead;
}

Slot* FindSlot(Channel& ch, std::uint64_t serial) {
  auto it = std::lower_bound(ch.slots.begin(), ch.slots.end(), serial,
                             [](const Slot& s, std::uint64_t v) { return s.serial < v; });
  return it != ch.slots.end() && it->serial == serial ? &*it : nullptr;
}

// Dead slots are swept when they are many, or by the next Send: keeps a burst
// of unsubscribes (a pool torn down) linear.
void MaybeCompact(Channel& ch) {
  // With 10 slots, 5 dead ones stay (10 > 10 fails) and the sixth triggers the sweep.
  if (ch.sending == 0 && ch.dead * 2 > ch.slots.size()) Compact(ch);
}

std::uint64_t Append(Channel& ch, void* target, EventHandler::Thunk thunk) {
  std::uint64_t serial = TheBus().nextSerial++;
  ch.slots.push_back(Slot{target, thunk, serial});
  return serial;
}

std::uint64_t AddCallback(Channel& ch, EventCallback callback) {
  auto owned = std::make_unique<EventCallback>(std::move(callback));
  EventCallback* raw = owned.get();
  std::uint64_t serial = Append(ch, raw, &CallbackThunk);
  ch.owned.emplace(serial, std::move(owned));
  return serial;
}

void Deliver(Channel& ch, int eventId, std::string_view name, const EventArgs& args) {
  if (ch.sending == 0 && ch.dead > 0) Compact(ch);
  ++ch.sending;
  // Lowers the depth on every way out of the scope. The outermost delivery frees removed
  // callbacks; dead slots wait for a later sweep.
  struct Guard {
    Channel& ch;
    ~Guard() {
      if (--ch.sending == 0) ch.graveyard.clear();
    }
  } guard{ch};
  // Slots appended during delivery lie past n; removed ones turn null in
  // place, and nothing is erased while sending > 0, so indices hold.
  const std::size_t n = ch.slots.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Copied, not referenced: the handler may subscribe to this event and make the vector
    // reallocate.
    const Slot s = ch.slots[i];
    if (!s.thunk) continue;
    // One handler's exception is logged and the remaining subscribers still get the event.
    try {
      s.thunk(s.target, eventId, args);
    } catch (const std::exception& e) {
      engine::log::Errorf("事件 {} 的处理出错: {}", name, e.what());
    } catch (...) {
      engine::log::Errorf("事件 {} 的处理出错", name);
    }
  }
}

}  // namespace

void CollectEventIds(std::span<const EventID> ids, std::vector<EventID>& out) {
  out.clear();
  out.reserve(ids.size());
  for (EventID id : ids) {
    if (!IsValidEventID(static_cast<int>(id))) {
      engine::log::Warningf("无效的事件注册: {}", static_cast<int>(id));
      continue;
    }
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  }
}

// Two handlers made from the same function compare equal, so it subscribes once and UnRegister can
// find it again.
EventHandler EventHandler::Of(void (*fn)(int, const EventArgs&)) {
  // The function pointer rides in the target; one shared thunk calls it.
  return EventHandler(reinterpret_cast<void*>(fn), [](void* target, int eventId, const EventArgs& args) {
    reinterpret_cast<void (*)(int, const EventArgs&)>(target)(eventId, args);
  });
}

EventSubscription EventManager::Register(EventID id, EventHandler handler) {
  Channel* ch = ChannelOf(id);
  if (!ch || !handler) {
    engine::log::Warningf("无效的事件注册: {}", static_cast<int>(id));
    return {};
  }
  HandlerKey key{handler.target(), handler.thunk()};
  // A repeated subscriber keeps its old place in the order.
  if (auto it = ch->byHandler.find(key); it != ch->byHandler.end())
    return EventSubscription{static_cast<int>(id), false, it->second};
  std::uint64_t serial = Append(*ch, handler.target(), handler.thunk());
  ch->byHandler.emplace(key, serial);
  return EventSubscription{static_cast<int>(id), false, serial};
}

EventSubscription EventManager::Register(EventID id, EventCallback callback) {
  Channel* ch = ChannelOf(id);
  if (!ch || !callback) {
    engine::log::Warningf("无效的事件注册: {}", static_cast<int>(id));
    return {};
  }
  return EventSubscription{static_cast<int>(id), false, AddCallback(*ch, std::move(callback))};
}

EventSubscription EventManager::Register(std::string_view id, EventCallback callback) {
  if (!callback) return {};
  Bus& bus = TheBus();
  // The new number is the vector's size before the push: the first key gets 0, the second 1.
  // Channels are not removed, so a number keeps its key.
  auto [it, added] = bus.stringIndex.try_emplace(std::string(id), static_cast<int>(bus.strings.size()));
  if (added) bus.strings.push_back(std::make_unique<Channel>());
  Channel& ch = *bus.strings[static_cast<std::size_t>(it->second)];
  return EventSubscription{it->second, true, AddCallback(ch, std::move(callback))};
}

void EventManager::UnRegister(EventID id, EventHandler handler) {
  Channel* ch = ChannelOf(id);
  if (!ch) return;
  auto it = ch->byHandler.find(HandlerKey{handler.target(), handler.thunk()});
  if (it == ch->byHandler.end()) return;
  if (Slot* s = FindSlot(*ch, it->second)) Kill(*ch, *s);
  MaybeCompact(*ch);
}

void EventManager::UnRegister(const EventSubscription& subscription) {
  if (!subscription.valid()) return;
  Channel* ch = ChannelOf(subscription);
  if (!ch) return;
  // A subscription handed back twice finds no slot or a dead one, which Kill ignores.
  if (Slot* s = FindSlot(*ch, subscription.serial)) Kill(*ch, *s);
  MaybeCompact(*ch);
}

void EventManager::UnRegister(EventID id) {
  Channel* ch = ChannelOf(id);
  if (!ch) return;
  for (Slot& s : ch->slots) Kill(*ch, s);
  Compact(*ch);
}

// Clears subscribers only: string channels keep their numbers and serials go on rising, so an
// older subscription matches nothing registered later.
void EventManager::UnRegisterAll() {
  Bus& bus = TheBus();
  auto clear = [](Channel& ch) {
    for (Slot& s : ch.slots) Kill(ch, s);
    Compact(ch);
  };
  for (Channel& ch : bus.ids) clear(ch);
  for (auto& ch : bus.strings) clear(*ch);
}

void EventManager::Send(EventID id, const EventArgs& args) {
  Channel* ch = ChannelOf(id);
  if (!ch) {
    engine::log::Warningf("无效的事件: {}", static_cast<int>(id));
    return;
  }
  Deliver(*ch, static_cast<int>(id), EventIDName(id), args);
}

void EventManager::Send(std::string_view id, const EventArgs& args) {
  Bus& bus = TheBus();
  auto it = bus.stringIndex.find(std::string(id));
  // Sending creates no channel; a key nobody has registered is dropped without a log.
  if (it == bus.stringIndex.end()) return;
  Deliver(*bus.strings[static_cast<std::size_t>(it->second)], it->second, id, args);
}

const EventArgs& EventManager::Empty() {
  static const EventArgs empty;
  return empty;
}

std::size_t EventManager::SubscriberCount(EventID id) {
  Channel* ch = ChannelOf(id);
  // Dead slots sit in the list until a sweep, hence the subtraction.
  return ch ? ch->slots.size() - ch->dead : 0;
}

bool EventManager::IsSubscribed(EventID id, EventHandler handler) {
  Channel* ch = ChannelOf(id);
  return ch && ch->byHandler.contains(HandlerKey{handler.target(), handler.thunk()});
}

}  // namespace Ostrel
