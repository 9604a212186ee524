// Challenge-tower tickets: the stored count, its setter, and the refill of
// one ticket every ten minutes up to ten, caught up whenever the countdown
// is read.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/kernel/day_book.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "engine/core/clock.h"

namespace Ostrel {

namespace {
constexpr const char* kTicketKey = "ChallengeTowerTicket";
constexpr const char* kTicketRecoveryKey = "ChallengeTowerTicketRecoveryDate";
constexpr int kFullTickets = 10;
constexpr std::int64_t kRefillSeconds = 600;
}  // namespace

int DataManager::ChallengeTowerTicket() const { return GameEntry::GameData()->GetInt(kTicketKey, kFullTickets); }

void DataManager::SetChallengeTowerTicket(int value) {
  auto& store = *GameEntry::GameData();
  const int before = ChallengeTowerTicket();
  if (value < kFullTickets) {
    const engine::DateTime now = engine::Clock::Now();
    // Never earlier than a moment already counted to, as energy does.
    engine::DateTime stored = DayBook::CountingStart(
        "挑战塔门票恢复", engine::DateTime::FromOADate(store.GetOADate(kTicketRecoveryKey, now.ToOADate())), now);
    // Only a ticket spent from a full stock starts the refill clock; a
    // count that rises to one below full keeps the interval already running.
    if (before >= kFullTickets) stored = std::max(now, stored);
    const auto whole = static_cast<std::int64_t>((now - stored).TotalSeconds());
    const engine::DateTime start = whole < 0 ? stored : now.AddSeconds(-static_cast<double>(whole));
    store.SetDouble(kTicketRecoveryKey, start.ToOADate());
  }
  store.SetInt(kTicketKey, value);
  EventManager::Send(EventID::RefreshDataUI);
}

int DataManager::NextChallengeTowerTicketRecoverySecond() {
  auto& store = *GameEntry::GameData();
  const engine::DateTime now = engine::Clock::Now();
  const engine::DateTime kept = engine::DateTime::FromOADate(store.GetOADate(kTicketRecoveryKey, now.ToOADate()));
  const engine::DateTime stored = DayBook::CountingStart("挑战塔门票恢复", kept, now);
  if (stored != kept) store.SetDouble(kTicketRecoveryKey, stored.ToOADate());
  std::int64_t elapsed = static_cast<std::int64_t>((now - stored).TotalSeconds());
  // The clock is behind the interval under way: nothing refills until it has passed it again.
  if (elapsed < 0) return static_cast<int>(std::min<std::int64_t>(kRefillSeconds - elapsed, INT32_MAX));
  // Every whole interval at once; the clock moves on even while the stock is
  // full, and no ticket is added past ten.
  const std::int64_t steps = elapsed / kRefillSeconds;
  if (steps > 0) {
    store.SetDouble(kTicketRecoveryKey, stored.AddSeconds(static_cast<double>(steps * kRefillSeconds)).ToOADate());
    const int cur = ChallengeTowerTicket();
    if (cur < kFullTickets) {
      store.SetInt(kTicketKey, cur + static_cast<int>(std::min<std::int64_t>(steps, kFullTickets - cur)));
      EventManager::Send(EventID::RefreshDataUI);
    }
    elapsed -= steps * kRefillSeconds;
  }
  return static_cast<int>(kRefillSeconds - elapsed);
}

}  // namespace Ostrel
