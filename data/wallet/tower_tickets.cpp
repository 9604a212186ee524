// Challenge-tower tickets as the reward grant sees them: the stored count
// and its setter. The refill catch-up belongs to the tower.
#include <cstdint>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "engine/core/clock.h"

namespace Ostrel {

namespace {
constexpr const char* kTicketKey = "ChallengeTowerTicket";
constexpr const char* kRecoveryKey = "ChallengeTowerTicketRecoveryDate";
constexpr int kFullTickets = 10;
}  // namespace

int DataManager::ChallengeTowerTicket() const { return GameEntry::GameData()->GetInt(kTicketKey, kFullTickets); }

void DataManager::SetChallengeTowerTicket(int value) {
  auto& store = *GameEntry::GameData();
  const int before = ChallengeTowerTicket();
  if (value < kFullTickets) {
    const engine::DateTime now = engine::Clock::Now();
    // Only a ticket spent from a full stock starts the refill clock; a
    // count that rises to one below full keeps the interval already running.
    if (before >= kFullTickets) store.SetDouble(kRecoveryKey, now.ToOADate());
    const engine::DateTime stored =
        engine::DateTime::FromOADate(store.GetDouble(kRecoveryKey, now.ToOADate()));
    const auto whole = static_cast<std::int64_t>((now - stored).TotalSeconds());
    // A clock set back behind the running interval restarts it from now,
    // as energy does: the refill date is never left in the future.
    const engine::DateTime start = whole < 0 ? now : now.AddSeconds(-static_cast<double>(whole));
    store.SetDouble(kRecoveryKey, start.ToOADate());
  }
  store.SetInt(kTicketKey, value);
  EventManager::Send(EventID::RefreshDataUI);
}

}  // namespace Ostrel
