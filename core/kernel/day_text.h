#pragma once
// The day part of every daily key ("TaskCompleteCount" + id + day, ...): one
// fixed "yyyy-MM-dd" text that no locale or format setting can change, so a
// new day is a new key and nothing else is.
#include <string>

#include "engine/core/datetime.h"

namespace Ostrel {

// Today by the game clock.
std::string TodayText();
// The day of a given local date-time (a count finished after midnight keeps
// the key of the day it began on).
std::string DayText(engine::DateTime local);

}  // namespace Ostrel
