#include "core/kernel/day_text.h"

#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"

namespace Ostrel {

// The clock's day, or the last counted login day when the clock has been
// set back before it: a daily key of a day already gone never comes back.
std::string TodayText() {
  const engine::DateTime now = engine::Clock::Now();
  if (GameManager* gm = GameEntry::GameData() ? GameEntry::GM() : nullptr) {
    const int last = gm->LoginDate();
    const int y = last / 10000, m = last / 100 % 100, d = last % 100;
    if (y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= 31 && last > now.Year() * 10000 + now.Month() * 100 + now.Day())
      return DayText(engine::DateTime(y, m, d));
  }
  return DayText(now);
}

std::string DayText(engine::DateTime local) { return engine::FormatShortDate(local); }

}  // namespace Ostrel
