#pragma once
// The calendar days the game has run on, so that a clock moved back and
// forth pays each day once and a clock that was set ahead freezes nothing.
//
// A daily system keeps its own day and the latest day it ever counted. A
// new day begins for it when the clock's day is past that latest day, or
// when it is a day the game has never run on (the clock had been set ahead
// over it). A day already seen never counts again, and a stored day ahead
// of the clock is brought back to today (and logged) instead of being
// waited for. Days before the earliest one remembered count as seen.
#include <cstddef>
#include <string_view>

#include "engine/core/datetime.h"

namespace Ostrel {

class DayBook {
 public:
  static constexpr std::string_view kKey = "SeenDays";
  // Days remembered; the oldest are forgotten (and then count as seen).
  static constexpr std::size_t kRemembered = 64;

  // yyyymmdd of a local date, and back.
  static int DayNumber(engine::DateTime local);
  static engine::DateTime DateOf(int day);
  // The clock's day, noted among the days seen (kept in the save).
  static int Today();

  // The game had run on `day` before (today: before the clock came to it
  // this time). Days before the earliest one remembered count as seen.
  static bool SeenBefore(int day);
  // The earliest and the latest day remembered (0 when none).
  static int EarliestRemembered();
  static int LatestSeen();

  // Whether a new day begins for a daily system whose stored day is `day`
  // and whose latest counted day is `latest` (0: only `day`). Reads only.
  static bool IsNewDay(int day, int latest);
  // The stored day after today's check: today, whether or not it counted.
  // A stored day ahead of the clock is logged under `what`.
  static int BringToToday(std::string_view what, int day);
  // The day a daily system may next wait for at most, from today: the first
  // later day that would count as new. A stored "next" date beyond it was
  // written under a clock set ahead (or is a day already paid and seen
  // again): it is brought back to that day.
  static int NextNewDay(int latest);

  // Elapsed-time rewards (refills, idle income) count only forward from the
  // latest moment they counted to. A clock behind `start` counts nothing and
  // leaves it where it is, so that setting the clock back and then forward
  // again pays nothing twice; that is logged once a session under `what`. A
  // start on a day later than any the game has run on was not written by
  // it: it is brought back to `now` (logged). Returns the start to count from.
  static engine::DateTime CountingStart(std::string_view what, engine::DateTime start, engine::DateTime now);
};

}  // namespace Ostrel
