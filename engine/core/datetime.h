#pragma once
// Calendar date-time and time span, with microsecond resolution, in the
// proleptic Gregorian calendar from 0001-01-01 to 9999-12-31. A DateTime
// carries no zone: Clock says whether it is local or UTC. Arithmetic that
// would leave the range clamps to its ends instead of failing.
#include <compare>
#include <cstdint>
#include <optional>

namespace engine {

class TimeSpan {
 public:
  static constexpr std::int64_t kMicrosPerSecond = 1'000'000;
  static constexpr std::int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
  static constexpr std::int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
  static constexpr std::int64_t kMicrosPerDay = 24 * kMicrosPerHour;

  constexpr TimeSpan() = default;
  static constexpr TimeSpan FromMicros(std::int64_t us) { return TimeSpan(us); }
  static TimeSpan FromMilliseconds(double ms);
  static TimeSpan FromSeconds(double s);
  static TimeSpan FromMinutes(double m);
  static TimeSpan FromHours(double h);
  static TimeSpan FromDays(double d);

  constexpr std::int64_t Micros() const { return us_; }
  double TotalMilliseconds() const { return static_cast<double>(us_) / 1000.0; }
  double TotalSeconds() const { return static_cast<double>(us_) / kMicrosPerSecond; }
  double TotalMinutes() const { return static_cast<double>(us_) / kMicrosPerMinute; }
  double TotalHours() const { return static_cast<double>(us_) / kMicrosPerHour; }
  double TotalDays() const { return static_cast<double>(us_) / kMicrosPerDay; }
  // Whole components, truncated toward zero (a span of -1.5 days has Days -1, Hours -12).
  constexpr int Days() const { return static_cast<int>(us_ / kMicrosPerDay); }
  constexpr int Hours() const { return static_cast<int>(us_ / kMicrosPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(us_ / kMicrosPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(us_ / kMicrosPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(us_ / 1000 % 1000); }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(us_ + o.us_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(us_ - o.us_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-us_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  constexpr explicit TimeSpan(std::int64_t us) : us_(us) {}
  std::int64_t us_ = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  // 0001-01-01 00:00:00.
  constexpr DateTime() = default;
  // Fields out of range are clamped into range (month 13 -> 12, day 31 of
  // April -> 30), so a bad input never makes an invalid value.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
  static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      int millisecond = 0);
  static bool IsValidDate(int year, int month, int day);
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  static constexpr DateTime MinValue() { return DateTime(0); }
  static constexpr DateTime MaxValue() { return DateTime(kMaxMicros); }
  // Microseconds since 0001-01-01 00:00:00, clamped into range.
  static DateTime FromMicros(std::int64_t us);
  // Seconds since 1970-01-01 00:00:00 (as if UTC).
  static DateTime FromUnixSeconds(double seconds);
  double ToUnixSeconds() const;

  constexpr std::int64_t Micros() const { return us_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(us_ / TimeSpan::kMicrosPerHour % 24); }
  int Minute() const { return static_cast<int>(us_ / TimeSpan::kMicrosPerMinute % 60); }
  int Second() const { return static_cast<int>(us_ / TimeSpan::kMicrosPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(us_ / 1000 % 1000); }
  engine::DayOfWeek DayOfWeek() const;
  // 1 for 1 January.
  int DayOfYear() const;
  // Days since 0001-01-01 (which is day 0).
  std::int64_t DayNumber() const { return us_ / TimeSpan::kMicrosPerDay; }
  // Midnight of the same day.
  DateTime Date() const { return DateTime(us_ - us_ % TimeSpan::kMicrosPerDay); }
  TimeSpan TimeOfDay() const { return TimeSpan::FromMicros(us_ % TimeSpan::kMicrosPerDay); }

  DateTime Add(TimeSpan span) const;
  DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
  DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
  DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
  DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
  DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
  // Calendar months and years; the day is clamped to the target month (31 Jan + 1 month = 28/29 Feb).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const { return AddMonths(years * 12); }

  DateTime operator+(TimeSpan s) const { return Add(s); }
  DateTime operator-(TimeSpan s) const { return Add(-s); }
  TimeSpan operator-(DateTime o) const { return TimeSpan::FromMicros(us_ - o.us_); }
  constexpr auto operator<=>(const DateTime&) const = default;

  // OLE Automation date: days since 1899-12-30 00:00 as a double, the fraction
  // being the time of day (for negative values the fraction still counts
  // forward from midnight: -1.25 is 1899-12-29 06:00). Millisecond precision.
  // A value on the first day of the range (a time with no date) converts as
  // that time on 1899-12-30; dates before 0100-01-01 clamp to it.
  double ToOADate() const;
  // NaN or values outside the OLE range give nullopt.
  static std::optional<DateTime> TryFromOADate(double oa);
  // As TryFromOADate, but out-of-range values clamp to the range and NaN gives 1899-12-30.
  static DateTime FromOADate(double oa);

 private:
  static constexpr std::int64_t kMaxMicros = 3'652'059LL * TimeSpan::kMicrosPerDay - 1;
  constexpr explicit DateTime(std::int64_t us) : us_(us) {}
  std::int64_t us_ = 0;
};

}  // namespace engine
