/*
 * Stores a moment as one count of microseconds and converts to calendar fields only when asked.
 * DaysFromCivil and CivilFromDays are inverses and carry the calendar math; the constructor and
 * AddMonths build through the first, the field getters read through the second. Floating-point
 * spans enter through SaturatingMicros, and Add then clamps the result to the supported range. The
 * OLE conversions work in whole milliseconds around their own epoch.
 */
#include "engine/core/datetime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr std::int64_t kDay = TimeSpan::kMicrosPerDay;
// Day numbers (days since 0001-01-01) of two fixed points.
constexpr std::int64_t kOleEpochDay = 693593;   // 1899-12-30
constexpr std::int64_t kUnixEpochDay = 719162;  // 1970-01-01
constexpr double kOleMin = -657434.0;           // 0100-01-01
constexpr double kOleMaxExclusive = 2958466.0;  // 10000-01-01

// Days since 0001-01-01 of a valid date (Howard Hinnant's civil algorithm, shifted).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Counts years from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: 1 March gives 0, and 29 February gives 337 + 29 - 1 = 365.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t daysFrom1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
  return daysFrom1970 + kUnixEpochDay;
}

struct Civil {
  int y, m, d;
};

// Undoes DaysFromCivil, using the same March-based years and 400-year eras of 146097 days.
Civil CivilFromDays(std::int64_t dayNumber) {
  const std::int64_t z = dayNumber - kUnixEpochDay + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The correction terms take out leap days before dividing by 365. Day 1460, the last of the
  // first four years, becomes 1459 / 365 = 3; a plain division would give year 4, one too many.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400) + (m <= 2);
  return {y, m, d};
}

// Turns a scaled double into microseconds without an out-of-range cast. NaN becomes zero. Huge
// values become half the integer limit, which is still far wider than the calendar range, yet two
// such results can be added without overflow.
std::int64_t SaturatingMicros(double value, double unitMicros) {
  const double us = value * unitMicros;
  if (std::isnan(us)) return 0;
  constexpr double kLimit = 9.2e18;
  if (us >= kLimit) return std::numeric_limits<std::int64_t>::max() / 2;
  if (us <= -kLimit) return std::numeric_limits<std::int64_t>::min() / 2;
  return static_cast<std::int64_t>(std::llround(us));
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double ms) { return TimeSpan(SaturatingMicros(ms, 1000.0)); }
TimeSpan TimeSpan::FromSeconds(double s) { return TimeSpan(SaturatingMicros(s, kMicrosPerSecond)); }
TimeSpan TimeSpan::FromMinutes(double m) { return TimeSpan(SaturatingMicros(m, kMicrosPerMinute)); }
TimeSpan TimeSpan::FromHours(double h) { return TimeSpan(SaturatingMicros(h, kMicrosPerHour)); }
TimeSpan TimeSpan::FromDays(double d) { return TimeSpan(SaturatingMicros(d, kMicrosPerDay)); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  // Year and month must be clamped first: DaysInMonth returns 0 for a bad month, which would put
  // the upper bound below the lower one. 31 February 2023 becomes the 28th.
  day = std::clamp(day, 1, DaysInMonth(year, month));
  hour = std::clamp(hour, 0, 23);
  minute = std::clamp(minute, 0, 59);
  second = std::clamp(second, 0, 59);
  millisecond = std::clamp(millisecond, 0, 999);
  us_ = DaysFromCivil(year, month, day) * kDay + hour * TimeSpan::kMicrosPerHour + minute * TimeSpan::kMicrosPerMinute +
        second * TimeSpan::kMicrosPerSecond + millisecond * 1000LL;
}

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second,
                                       int millisecond) {
  // Rejects bad fields before calling the constructor, which would otherwise clamp them silently.
  if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || millisecond < 0 || millisecond > 999)
    return std::nullopt;
  return DateTime(year, month, day, hour, minute, second, millisecond);
}

DateTime DateTime::FromMicros(std::int64_t us) { return DateTime(std::clamp<std::int64_t>(us, 0, kMaxMicros)); }

DateTime DateTime::FromUnixSeconds(double seconds) {
  return DateTime(kUnixEpochDay * kDay).Add(TimeSpan::FromSeconds(seconds));
}

double DateTime::ToUnixSeconds() const {
  return static_cast<double>(us_ - kUnixEpochDay * kDay) / TimeSpan::kMicrosPerSecond;
}

int DateTime::Year() const { return CivilFromDays(DayNumber()).y; }
int DateTime::Month() const { return CivilFromDays(DayNumber()).m; }
int DateTime::Day() const { return CivilFromDays(DayNumber()).d; }

DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<enum DayOfWeek>((DayNumber() + 1) % 7);
}

int DateTime::DayOfYear() const {
  const int y = Year();
  return static_cast<int>(DayNumber() - DaysFromCivil(y, 1, 1)) + 1;
}

DateTime DateTime::Add(TimeSpan span) const {
  const std::int64_t d = span.Micros();
  // Compares against the limit minus the span, because forming the sum first could overflow for a
  // very large span.
  if (d > 0 && us_ > kMaxMicros - d) return MaxValue();
  if (d < 0 && us_ < -d) return MinValue();
  return DateTime(us_ + d);
}

DateTime DateTime::AddMonths(int months) const {
  const Civil c = CivilFromDays(DayNumber());
  // Months counted from year 0, in 64 bits so that a large argument can't overflow. January of
  // year 1 is 12, which is why smaller totals clamp to the minimum. 31 January 2024 plus one month
  // is 24289, that is year 2024, month index 1, and the day drops to 29.
  const std::int64_t total = static_cast<std::int64_t>(c.y) * 12 + (c.m - 1) + months;
  if (total < 12) return MinValue();
  if (total >= 10000LL * 12) return MaxValue();
  const int y = static_cast<int>(total / 12);
  const int m = static_cast<int>(total % 12) + 1;
  const int d = std::min(c.d, DaysInMonth(y, m));
  return DateTime(DaysFromCivil(y, m, d) * kDay + us_ % kDay);
}

double DateTime::ToOADate() const {
  std::int64_t us = us_;
  // Must come before the lower clamp below, or a bare time would turn into midnight of 0100-01-01.
  if (us < kDay) us += kOleEpochDay * kDay;  // a bare time of day
  std::int64_t ms = (us - kOleEpochDay * kDay) / 1000;
  const std::int64_t msPerDay = kDay / 1000;
  const std::int64_t minMs = static_cast<std::int64_t>(kOleMin) * msPerDay;
  if (ms < minMs) ms = minMs;
  if (ms < 0) {
    // Before the epoch the whole part counts back but the fraction counts forward.
    const std::int64_t frac = ms % msPerDay;
    // For 1899-12-29 06:00, ms is -0.75 day, so frac is -0.75 day and twice the remaining 0.25 is
    // subtracted, giving -1.25. An exact midnight is skipped, as it would otherwise move by two
    // whole days.
    if (frac != 0) ms -= (msPerDay + frac) * 2;
  }
  return static_cast<double>(ms) / static_cast<double>(msPerDay);
}

std::optional<DateTime> DateTime::TryFromOADate(double oa) {
  // The lower bound reaches almost one day further down because fractions count forward: -657434.5
  // is noon on 0100-01-01.
  if (std::isnan(oa) || oa <= kOleMin - 1.0 || oa >= kOleMaxExclusive) return std::nullopt;
  const std::int64_t msPerDay = kDay / 1000;
  std::int64_t ms = static_cast<std::int64_t>(oa * static_cast<double>(msPerDay) + (oa >= 0 ? 0.5 : -0.5));
  // Mirrors the fraction back onto the time line: -1.25 days has a remainder of -0.25, and taking
  // away twice that leaves -0.75, which is 06:00 on 1899-12-29.
  if (ms < 0) ms -= (ms % msPerDay) * 2;
  const std::int64_t us = ms * 1000 + kOleEpochDay * kDay;
  // Rounding to milliseconds can lift a value just under the upper limit to year 10000, so the
  // range is tested again.
  if (us < 0 || us > kMaxMicros) return std::nullopt;
  return DateTime(us);
}

DateTime DateTime::FromOADate(double oa) {
  if (std::isnan(oa)) return DateTime(kOleEpochDay * kDay);
  if (auto d = TryFromOADate(oa)) return *d;
  // Infinities land here too and clamp by their sign.
  return oa < 0 ? DateTime(DaysFromCivil(100, 1, 1) * kDay) : MaxValue();
}

}  // namespace engine
