#include "core/kernel/day_text.h"

#include "core/kernel/day_book.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"

namespace Ostrel {

// The clock's day. A day the game has seen keeps the keys it had, so going
// back to it pays nothing again; a day before every day remembered takes
// the earliest one's, so that no day before the first launch pays.
std::string TodayText() {
  const int today = DayBook::Today();
  const int earliest = DayBook::EarliestRemembered();
  if (earliest != 0 && today < earliest) return DayText(DayBook::DateOf(earliest));
  return DayText(engine::Clock::Now());
}

std::string DayText(engine::DateTime local) { return engine::FormatShortDate(local); }

}  // namespace Ostrel
