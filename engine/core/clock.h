#pragma once
// The wall clock of the game. Every "now", local date and day rollover goes
// through here so that tests can pin it and move it. Local time uses the
// machine's time zone unless a fixed UTC offset is set.
#include <optional>
#include <string>

#include "engine/core/datetime.h"

namespace engine {

class Clock {
 public:
  static DateTime UtcNow();
  // Local date-time now.
  static DateTime Now();
  // Local midnight of today.
  static DateTime Today() { return Now().Date(); }
  // The next local midnight after now.
  static DateTime NextMidnight() { return Today().AddDays(1); }
  // Local short date of today ("yyyy-MM-dd"), the day part of daily keys.
  static std::string TodayText();

  // Freezes the clock so that Now() is the given local time (or UtcNow() the
  // given UTC time); it then moves only by Advance.
  static void SetFixed(DateTime local);
  static void SetFixedUtc(DateTime utc);
  // Moves the clock forward (or back, for negative seconds); on the system
  // clock this adds a lasting skew.
  static void Advance(double seconds);
  // Back to the system clock with no skew.
  static void UseSystem();
  static bool IsFixed();

  // Local time as UTC plus a fixed offset instead of the machine's zone.
  static void SetUtcOffset(TimeSpan offset);
  static void UseSystemZone();
  static std::optional<TimeSpan> FixedUtcOffset();

  static DateTime ToLocal(DateTime utc);
  static DateTime ToUtc(DateTime local);
  // Offset of local time from UTC at that UTC instant.
  static TimeSpan UtcOffsetAt(DateTime utc);
};

}  // namespace engine
