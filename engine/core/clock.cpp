#include "engine/core/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/invariant.h"

namespace engine {
namespace {

struct State {
  bool fixed = false;
  DateTime fixedUtc;
  TimeSpan skew;
  bool fixedZone = false;
  TimeSpan offset;
};

State& S() {
  static State s;
  return s;
}

DateTime SystemUtc() {
  using namespace std::chrono;
  const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return DateTime::FromUnixSeconds(0).Add(TimeSpan::FromMicros(us));
}

}  // namespace

DateTime Clock::UtcNow() {
  State& s = S();
  return s.fixed ? s.fixedUtc : SystemUtc().Add(s.skew);
}

DateTime Clock::Now() { return ToLocal(UtcNow()); }

std::string Clock::TodayText() { return FormatShortDate(Now()); }

void Clock::SetFixed(DateTime local) { SetFixedUtc(ToUtc(local)); }

void Clock::SetFixedUtc(DateTime utc) {
  S().fixed = true;
  S().fixedUtc = utc;
}

void Clock::Advance(double seconds) {
  State& s = S();
  if (s.fixed) s.fixedUtc = s.fixedUtc.AddSeconds(seconds);
  else s.skew = s.skew + TimeSpan::FromSeconds(seconds);
}

void Clock::UseSystem() {
  S().fixed = false;
  S().skew = TimeSpan();
}

bool Clock::IsFixed() { return S().fixed; }

void Clock::SetUtcOffset(TimeSpan offset) {
  S().fixedZone = true;
  S().offset = offset;
}

void Clock::UseSystemZone() { S().fixedZone = false; }

std::optional<TimeSpan> Clock::FixedUtcOffset() {
  if (!S().fixedZone) return std::nullopt;
  return S().offset;
}

TimeSpan Clock::UtcOffsetAt(DateTime utc) {
  if (S().fixedZone) return S().offset;
  const double unixSeconds = std::floor(utc.ToUnixSeconds());
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return TimeSpan();
  return TimeSpan::FromSeconds(static_cast<double>(tm.tm_gmtoff));
}

DateTime Clock::ToLocal(DateTime utc) { return utc + UtcOffsetAt(utc); }

DateTime Clock::ToUtc(DateTime local) {
  // The offset depends on the instant; one correction step settles it except
  // inside a DST gap or overlap, where either neighbour is acceptable.
  TimeSpan off = UtcOffsetAt(local);
  DateTime utc = local - off;
  const TimeSpan off2 = UtcOffsetAt(utc);
  if (off2 != off) utc = local - off2;
  return utc;
}

}  // namespace engine
