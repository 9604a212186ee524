/*
 * Checks calendar arithmetic, time spans, OLE date conversion and the wall clock against known
 * values, a day-by-day walk and round trips. The date and span tests work on plain values. The
 * clock tests change process-wide state, namely the clock's source, its zone and the TZ
 * environment variable, so they share a fixture that undoes this after each test, even when an
 * expectation fails.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/datetime.h"
#include "engine/core/invariant.h"
#include "engine/core/random.h"

using namespace engine;

namespace {

TEST(DateTimeTest, KnownDatesHaveTheirWeekdayAndDayOfYear) {
  struct Case {
    int y, m, d;
    DayOfWeek dow;
    int dayOfYear;
  };
  // The rows sit at the ends of the range and around leap days: 29 February 2000 is day 31 + 29 =
  // 60 and the next day 61, while 31 December is day 366 in 2024 but 365 in 2023.
  const Case cases[] = {
      {1, 1, 1, DayOfWeek::Monday, 1},         {1899, 12, 30, DayOfWeek::Saturday, 364},
      {1970, 1, 1, DayOfWeek::Thursday, 1},    {2000, 2, 29, DayOfWeek::Tuesday, 60},
      {2000, 3, 1, DayOfWeek::Wednesday, 61},  {2023, 12, 31, DayOfWeek::Sunday, 365},
      {2024, 12, 31, DayOfWeek::Tuesday, 366}, {2024, 3, 5, DayOfWeek::Tuesday, 65},
      {9999, 12, 31, DayOfWeek::Friday, 365},
  };
  for (const Case& c : cases) {
    const DateTime t(c.y, c.m, c.d, 13, 14, 15);
    SCOPED_TRACE(FormatDateTime(t));
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.m);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 14);
    EXPECT_EQ(t.Second(), 15);
    EXPECT_EQ(t.DayOfWeek(), c.dow);
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
  }
}

// Walks day numbers and an independent calendar counter side by side.
void ExpectDaysFollowTheCalendar(int y, int m, int d, int days) {
  // DayNumber supplies only the starting value; after that n and the y/m/d counter advance
  // separately, so a wrong conversion shows up as a mismatch.
  std::int64_t n = DateTime(y, m, d).DayNumber();
  for (int i = 0; i < days; ++i, ++n) {
    const DateTime t = DateTime::FromMicros(n * TimeSpan::kMicrosPerDay);
    if (t.Year() != y || t.Month() != m || t.Day() != d || t.DayNumber() != n) {
      // FAIL returns from this helper, so the first wrong day ends the walk and does not repeat
      // for all the days after it.
      FAIL() << "day " << n << " is " << FormatShortDate(t) << ", expected " << y << "-" << m << "-" << d;
    }
    // Carries like an odometer: after 31 December the day goes to 32, is set to 1, the month
    // reaches 13, and the counter moves on to January of the next year.
    if (++d > DateTime::DaysInMonth(y, m)) {
      d = 1;
      if (++m > 12) m = 1, ++y;
    }
  }
}

TEST(DateTimeTest, DaysFollowTheCalendar) {
  ExpectDaysFollowTheCalendar(1, 1, 1, 800);               // the start of the range
  ExpectDaysFollowTheCalendar(1599, 1, 1, 803 * 365);      // four centuries around the present
  // 31 days of December 9997 plus the common years 9998 and 9999 end exactly on 9999-12-31; a
  // longer walk would leave the range.
  ExpectDaysFollowTheCalendar(9997, 12, 1, 2 * 365 + 31);  // the end
  EXPECT_EQ(DateTime(9999, 12, 31).DayNumber(), DateTime::MaxValue().DayNumber());
}

TEST(DateTimeTest, InvalidFieldsAreRefusedByMakeAndClampedByTheConstructor) {
  EXPECT_FALSE(DateTime::Make(2023, 2, 29).has_value());
  EXPECT_TRUE(DateTime::Make(2024, 2, 29).has_value());
  // 1900 is divisible by 100 but not by 400, so it has no leap day.
  EXPECT_FALSE(DateTime::Make(1900, 2, 29).has_value());
  EXPECT_FALSE(DateTime::Make(2024, 13, 1).has_value());
  EXPECT_FALSE(DateTime::Make(2024, 1, 1, 24).has_value());
  EXPECT_FALSE(DateTime::Make(0, 1, 1).has_value());
  EXPECT_EQ(DateTime(2023, 2, 30), DateTime(2023, 2, 28));
  // Each field is clamped by itself, the day against the month already clamped: month 13 becomes
  // 12, day 40 becomes 31, and 25:61:61 becomes 23:59:59.
  EXPECT_EQ(DateTime(2023, 13, 40, 25, 61, 61), DateTime(2023, 12, 31, 23, 59, 59));
}

TEST(DateTimeTest, ArithmeticAcrossMonthsYearsAndTheEnds) {
  EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2023, 2, 28).AddDays(1), DateTime(2023, 3, 1));
  EXPECT_EQ(DateTime(2023, 12, 31, 23, 59, 59).AddSeconds(1), DateTime(2024, 1, 1));
  EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(-1), DateTime(2023, 12, 31, 23, 59, 59));
  EXPECT_EQ(DateTime(2024, 3, 5).AddDays(15.5), DateTime(2024, 3, 20, 12));
  EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2023, 1, 31).AddMonths(1), DateTime(2023, 2, 28));
  // Thirteen months before March 2024 is February 2023, where day 31 is cut to 28 and the hour is
  // kept.
  EXPECT_EQ(DateTime(2024, 3, 31, 8).AddMonths(-13), DateTime(2023, 2, 28, 8));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  // Results beyond either end stay at that end and do not wrap.
  EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
  EXPECT_EQ(DateTime(2024, 3, 5, 17, 30).Date(), DateTime(2024, 3, 5));
  EXPECT_LT(DateTime(2024, 3, 5), DateTime(2024, 3, 5, 0, 0, 1));
}

TEST(DateTimeTest, SpanComponentsTruncateTowardZero) {
  // One day and 2:03:04.5 is 86400 + 7200 + 180 + 4.5 = 93784.5 seconds.
  const TimeSpan s = DateTime(2024, 3, 6, 2, 3, 4, 500) - DateTime(2024, 3, 5);
  EXPECT_EQ(s.Days(), 1);
  EXPECT_EQ(s.Hours(), 2);
  EXPECT_EQ(s.Minutes(), 3);
  EXPECT_EQ(s.Seconds(), 4);
  EXPECT_EQ(s.Milliseconds(), 500);
  EXPECT_DOUBLE_EQ(s.TotalSeconds(), 93784.5);
  // 36.5 hours is 1 day, 12 hours and 30 minutes, and each part carries the sign. Rounding down
  // would give -2 days here.
  const TimeSpan neg = -TimeSpan::FromHours(36.5);
  EXPECT_EQ(neg.Days(), -1);
  EXPECT_EQ(neg.Hours(), -12);
  EXPECT_EQ(neg.Minutes(), -30);
  EXPECT_EQ(static_cast<long long>(neg.TotalSeconds()), -131400);
}

TEST(OleDateTest, KnownValuesBothWays) {
  struct Case {
    DateTime t;
    double oa;
  };
  // The whole part counts days from 1899-12-30, and the fraction is a time of day that runs
  // forward even for negative values. So -1.25 is 29 December at 06:00, and -2.75 is 28 December
  // at 18:00.
  const Case cases[] = {
      {DateTime(1899, 12, 30), 0.0},       {DateTime(1899, 12, 30, 6), 0.25}, {DateTime(1899, 12, 31), 1.0},
      {DateTime(1900, 1, 1), 2.0},         {DateTime(1899, 12, 29), -1.0},    {DateTime(1899, 12, 29, 6), -1.25},
      {DateTime(1899, 12, 28, 18), -2.75}, {DateTime(2000, 1, 1), 36526.0},   {DateTime(2024, 3, 5, 12), 45356.5},
      {DateTime(100, 1, 1), -657434.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatDateTime(c.t));
    EXPECT_DOUBLE_EQ(c.t.ToOADate(), c.oa);
    ASSERT_TRUE(DateTime::TryFromOADate(c.oa).has_value());
    EXPECT_EQ(*DateTime::TryFromOADate(c.oa), c.t);
  }
  // A bare time of day (no date) converts on the OLE epoch.
  EXPECT_EQ(DateTime::MinValue().ToOADate(), 0.0);
  EXPECT_DOUBLE_EQ(DateTime::MinValue().AddHours(12).ToOADate(), 0.5);
}

TEST(OleDateTest, RoundTripKeepsMilliseconds) {
  // The fixed seed makes each run test the same instants.
  Rng r(11);
  // Bounds are in milliseconds, so each drawn instant is a whole one. The range spans 1899, which
  // covers negative and positive OLE values.
  const std::int64_t lo = DateTime(1800, 1, 1).Micros() / 1000, hi = DateTime(2200, 1, 1).Micros() / 1000;
  for (int i = 0; i < 5000; ++i) {
    const std::int64_t ms = lo + static_cast<std::int64_t>(r.NextDouble() * static_cast<double>(hi - lo));
    const DateTime t = DateTime::FromMicros(ms * 1000);
    const auto back = DateTime::TryFromOADate(t.ToOADate());
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(*back, t) << FormatDateTime(t) << " ms " << t.Millisecond();
  }
}

TEST(OleDateTest, OutOfRangeIsRefusedOrClamped) {
  // 2958466 is the day after 9999-12-31 and -657435 the day before 100-01-01, so both lie just
  // outside the range.
  for (double bad : {std::nan(""), 2958466.0, 1e300, -657435.0, -1e300})
    EXPECT_FALSE(DateTime::TryFromOADate(bad).has_value()) << bad;
  EXPECT_EQ(DateTime::FromOADate(std::nan("")), DateTime(1899, 12, 30));
  EXPECT_EQ(DateTime::FromOADate(1e300), DateTime::MaxValue());
  EXPECT_EQ(DateTime::FromOADate(-1e300), DateTime(100, 1, 1));
  EXPECT_EQ(DateTime(50, 6, 1).ToOADate(), -657434.0);
  // Numerically below the lowest whole day, yet valid: day -657434 with a fraction of .5 is noon
  // on that day. A plain comparison with -657434 would refuse it.
  EXPECT_EQ(DateTime::FromOADate(-657434.5), DateTime(100, 1, 1, 12));
}

class WallClockTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Clock::UseSystem();
    Clock::UseSystemZone();
    RestoreTz();
  }
  void SetTz(const char* tz) {
    // Only the first call saves the value, so setting the zone twice in a test still restores the
    // original.
    if (!saved_) {
      const char* old = getenv("TZ");
      // "\x01" marks that TZ was not set at all, while an empty optional means nothing was
      // changed. The text is copied because setenv may invalidate getenv's pointer.
      saved_ = old ? std::optional<std::string>(old) : std::optional<std::string>(std::string("\x01"));
    }
    setenv("TZ", tz, 1);
    // Makes the C library read the changed TZ; not every local time function does so by itself.
    tzset();
  }
  void RestoreTz() {
    if (!saved_) return;
    if (*saved_ == "\x01") unsetenv("TZ");
    else setenv("TZ", saved_->c_str(), 1);
    tzset();
    saved_.reset();
  }
  std::optional<std::string> saved_;
};

TEST_F(WallClockTest, FixedClockWithOffsetMovesOnlyByAdvanceAndRollsTheDay) {
  // Set before SetFixed, which takes local time: 23:59:58 at +8 hours is 15:59:58 UTC.
  Clock::SetUtcOffset(TimeSpan::FromHours(8));
  Clock::SetFixed(DateTime(2024, 3, 5, 23, 59, 58));
  EXPECT_TRUE(Clock::IsFixed());
  EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 5, 23, 59, 58));
  EXPECT_EQ(Clock::UtcNow(), DateTime(2024, 3, 5, 15, 59, 58));
  EXPECT_EQ(Clock::Today(), DateTime(2024, 3, 5));
  EXPECT_EQ(Clock::TodayText(), "2024-03-05");
  EXPECT_EQ(Clock::NextMidnight(), DateTime(2024, 3, 6));
  // Reaches 23:59:59.5, still the 5th; the next half second lands exactly on midnight.
  Clock::Advance(1.5);
  EXPECT_EQ(Clock::TodayText(), "2024-03-05");
  Clock::Advance(0.5);
  EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 6));
  EXPECT_EQ(Clock::TodayText(), "2024-03-06");
  Clock::Advance(-86400);
  EXPECT_EQ(Clock::Today(), DateTime(2024, 3, 5));

  // The same instant under another offset.
  Clock::SetUtcOffset(TimeSpan::FromHours(-5));
  // The clock stood at midnight on the 5th at +8, which is 16:00 UTC on the 4th and so 11:00 at
  // -5.
  EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 4, 11));
  Clock::SetFixedUtc(DateTime(2024, 1, 1, 2));
  EXPECT_EQ(Clock::Now(), DateTime(2023, 12, 31, 21));
}

TEST_F(WallClockTest, MachineZoneIsUsedIncludingDaylightSaving) {
  // Central European rules, written out so that no zone database is needed.
  SetTz("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(Clock::ToLocal(DateTime(2024, 1, 15, 12)), DateTime(2024, 1, 15, 13));
  EXPECT_EQ(Clock::ToLocal(DateTime(2024, 7, 1, 12)), DateTime(2024, 7, 1, 14));
  EXPECT_EQ(Clock::ToUtc(DateTime(2024, 7, 1, 14)), DateTime(2024, 7, 1, 12));
  EXPECT_EQ(Clock::ToUtc(DateTime(2024, 1, 15, 13)), DateTime(2024, 1, 15, 12));
  // Half past midnight in summer is two hours ahead of UTC, so the UTC date is still 30 June while
  // TodayText gives the local day.
  Clock::SetFixed(DateTime(2024, 7, 1, 0, 30));
  EXPECT_EQ(Clock::UtcNow(), DateTime(2024, 6, 30, 22, 30));
  EXPECT_EQ(Clock::TodayText(), "2024-07-01");
}

TEST_F(WallClockTest, SystemClockFollowsRealTimeAndKeepsASkew) {
  Clock::SetUtcOffset(TimeSpan());
  Clock::UseSystem();
  EXPECT_FALSE(Clock::IsFixed());
  const double real = static_cast<double>(std::time(nullptr));
  EXPECT_NEAR(Clock::UtcNow().ToUnixSeconds(), real, 5.0);
  // On the system clock Advance adds a lasting shift while time keeps running; the UseSystem call
  // below has to clear it. The 5 s tolerance allows for a slow run.
  Clock::Advance(3600);
  EXPECT_NEAR(Clock::UtcNow().ToUnixSeconds(), real + 3600, 5.0);
  Clock::UseSystem();
  EXPECT_NEAR(Clock::UtcNow().ToUnixSeconds(), real, 5.0);
}

}  // namespace
