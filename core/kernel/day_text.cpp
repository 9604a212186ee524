#include "core/kernel/day_text.h"

#include "engine/core/clock.h"
#include "engine/core/invariant.h"

namespace Ostrel {

std::string TodayText() { return DayText(engine::Clock::Now()); }

std::string DayText(engine::DateTime local) { return engine::FormatShortDate(local); }

}  // namespace Ostrel
