/*
 * Keeps one process-wide clock state and derives every reading from it. UtcNow is the root: it
 * yields the frozen instant, or system time plus skew, and the local readings pass that through
 * UtcOffsetAt. Freezing and the zone override are independent settings, so changing one leaves the
 * other in force.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/invariant.h"

namespace engine {
namespace {

struct ClockState {
  bool fixed = false;
  DateTime fixedUtc;
  TimeSpan skew;
  bool fixedZone = false;
  TimeSpan offset;
};

ClockState& TheClockState() {
  static ClockState s;
  return s;
}

DateTime SystemUtc() {
  using namespace std::chrono;
  const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return DateTime::FromUnixSeconds(0).Add(TimeSpan::FromMicros(us));
}

}  // namespace

DateTime Clock::UtcNow() {
  ClockState& s = TheClockState();
  return s.fixed ? s.fixedUtc : SystemUtc().Add(s.skew);
}

DateTime Clock::Now() { return ToLocal(UtcNow()); }

std::string Clock::TodayText() { return FormatShortDate(Now()); }

void Clock::SetFixed(DateTime local) { SetFixedUtc(ToUtc(local)); }

// Any skew stays stored but is ignored while frozen; UseSystem clears it on the way back.
void Clock::SetFixedUtc(DateTime utc) {
  TheClockState().fixed = true;
  TheClockState().fixedUtc = utc;
}

void Clock::Advance(double seconds) {
  ClockState& s = TheClockState();
  if (s.fixed) s.fixedUtc = s.fixedUtc.AddSeconds(seconds);
  else s.skew = s.skew + TimeSpan::FromSeconds(seconds);
}

void Clock::UseSystem() {
  TheClockState().fixed = false;
  TheClockState().skew = TimeSpan();
}

bool Clock::IsFixed() { return TheClockState().fixed; }

void Clock::SetUtcOffset(TimeSpan offset) {
  TheClockState().fixedZone = true;
  TheClockState().offset = offset;
}

void Clock::UseSystemZone() { TheClockState().fixedZone = false; }

std::optional<TimeSpan> Clock::FixedUtcOffset() {
  if (!TheClockState().fixedZone) return std::nullopt;
  return TheClockState().offset;
}

TimeSpan Clock::UtcOffsetAt(DateTime utc) {
  if (TheClockState().fixedZone) return TheClockState().offset;
  // Rounds down because the cast alone truncates toward zero: half a second before 1970 must count
  // as second -1, not 0.
  const double unixSeconds = std::floor(utc.ToUnixSeconds());
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  // If the platform can't convert the instant, local time equals UTC.
  if (!localtime_r(&t, &tm)) return TimeSpan();
  return TimeSpan::FromSeconds(static_cast<double>(tm.tm_gmtoff));
}

DateTime Clock::ToLocal(DateTime utc) { return utc + UtcOffsetAt(utc); }

DateTime Clock::ToUtc(DateTime local) {
  // The offset depends on the instant; one correction step settles it except
  // inside a DST gap or overlap, where either neighbour is acceptable.
  TimeSpan off = UtcOffsetAt(local);
  // The first guess reads the local time as if it were UTC. Say the offset goes from +1h to +2h at
  // 01:00 UTC: local 01:30 first gets +2h, giving 23:30 the day before, where the offset is +1h,
  // so the result becomes 00:30.
  DateTime utc = local - off;
  const TimeSpan off2 = UtcOffsetAt(utc);
  if (off2 != off) utc = local - off2;
  return utc;
}

}  // namespace engine
