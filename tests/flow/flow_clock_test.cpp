// Login days and the idle-income clock.
#include <optional>

#include "data/attributes/attribute.h"
#include "data/managers/player_data_manager.h"
#include "flow_fixture.h"

namespace flowtest {
namespace {

// Dates are whole numbers in the form yyyymmdd, so 5 March 2024 is 20240305. The stored days are
// written only when there is a stored date.
struct LoginDaysCase {
  const char* name;
  std::optional<int> storedDate;  // "LoginDate" before the start (none: empty save)
  int storedDays;
  engine::DateTime now;
  int expectedDays;
  int expectedDate;
};

class LoginDaysTest : public FlowFixture, public ::testing::WithParamInterface<LoginDaysCase> {
 protected:
  // The day is counted while the game boots, so the save and the clock must both be in place
  // before it. The test body then only reads the result.
  void BeforeBoot() override {
    const LoginDaysCase& c = GetParam();
    if (c.storedDate) {
      engine::Store::Get().SetInt("LoginDate", *c.storedDate);
      engine::Store::Get().SetInt("LoginDays", c.storedDays);
    }
    engine::Clock::SetFixed(c.now);
  }
};

TEST_P(LoginDaysTest, CountsEachCalendarDayOnce) {
  const LoginDaysCase& c = GetParam();
  EXPECT_EQ(GM()->LoginDays(), c.expectedDays);
  EXPECT_EQ(GM()->LoginDate(), c.expectedDate);
}

// The rows that repeat a day of the month would fail if only that day were compared. A stored 5 or
// 31 is a bare day number: on 5 March the 5 counts as today, so the days stay at 4 and the full
// date is written; on 1 April the 31 is another day and the count becomes 5.
const LoginDaysCase kLoginCases[] = {
    {"EmptySave", std::nullopt, 0, {2024, 3, 5, 10}, 1, 20240305},
    {"SameDayLater", 20240305, 4, {2024, 3, 5, 23, 59}, 4, 20240305},
    {"NextDay", 20240305, 4, {2024, 3, 6, 0, 1}, 5, 20240306},
    {"AcrossMonthEnd", 20240331, 4, {2024, 4, 1, 8}, 5, 20240401},
    {"SameDayOfMonthNextMonth", 20240305, 4, {2024, 4, 5, 10}, 5, 20240405},
    {"SameDayOfMonthNextYear", 20240305, 4, {2025, 3, 5, 10}, 5, 20250305},
    {"OldDayOfMonthIsToday", 5, 4, {2024, 3, 5, 10}, 4, 20240305},
    {"OldDayOfMonthIsAnotherDay", 31, 4, {2024, 4, 1, 10}, 5, 20240401},
};
INSTANTIATE_TEST_SUITE_P(Dates, LoginDaysTest, ::testing::ValuesIn(kLoginCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LoginAcrossStartsTest : public FlowFixture {
 protected:
  // Booting is left to the test, which has to set the clock before the first start.
  bool BootOnSetUp() const override { return false; }
};

TEST_F(LoginAcrossStartsTest, StartsOnTheLastAndFirstDayOfAMonthCountTwice) {
  engine::Clock::SetFixed({2024, 1, 31, 22});
  Boot();
  engine::Clock::SetFixed({2024, 1, 31, 23, 30});
  Restart();
  EXPECT_EQ(GM()->LoginDays(), 1) << "twice on one day";
  // Only 40 minutes after the last start, yet a new day: the calendar date counts, not the hours
  // gone by.
  engine::Clock::SetFixed({2024, 2, 1, 0, 10});
  Restart();
  EXPECT_EQ(GM()->LoginDays(), 2);
  // The days without a start in February add nothing; this start adds one.
  engine::Clock::SetFixed({2024, 3, 1, 9});
  Restart();
  EXPECT_EQ(GM()->LoginDays(), 3) << "1 February and 1 March are different days";
}

// ------------------------------------------------------------ idle seconds

struct IdleCase {
  const char* name;
  // The cap in minutes: 120 allows 7200 seconds.
  float idleMinutes;
  double elapsedSeconds;  // from the period's start to now
  int expectedSeconds;
  bool expectedFull;
};

class IdleSecondsTest : public FlowFixture, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleSecondsTest, CapsAtTheIdleTime) {
  const IdleCase& c = GetParam();
  GameEntry::PlayerData()->GetAttributeData(AttributeID::挂机时间).SetRealData(c.idleMinutes);
  const engine::DateTime now = engine::Clock::Now();
  // The start is stored as a count of days in a double, so the elapsed seconds are first taken
  // from the current time and then converted.
  GM()->set_IdleRewardData(now.AddSeconds(-c.elapsedSeconds).ToOADate());
  // The flag begins at the opposite of what is expected, so it can only match if IdleSeconds
  // writes it, whether to true or to false. That is why the seconds are read before the flag.
  GM()->IsFullIdleReward = !c.expectedFull;
  EXPECT_EQ(GM()->IdleSeconds(), c.expectedSeconds);
  EXPECT_EQ(GM()->IsFullIdleReward, c.expectedFull);
}

// The period is full at 7200 seconds exactly, not at 7199. A time of 120.5 minutes would be 7230
// seconds, but the half minute is dropped and the cap stays 7200. A start 600 seconds in the
// future gives 0, not a negative number.
const IdleCase kIdleCases[] = {
    {"JustStarted", 120, 0, 0, false},
    {"AnHourIn", 120, 3600, 3600, false},
    {"FractionsOfASecondAreDropped", 120, 3600.9, 3600, false},
    {"OneSecondShort", 120, 7199, 7199, false},
    {"AtTheCap", 120, 7200, 7200, true},
    {"WellPastTheCap", 120, 100000, 7200, true},
    {"FractionalMinutesCapAtWholeMinutes", 120.5f, 8000, 7200, true},
    {"ClockSetBack", 120, -600, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Periods, IdleSecondsTest, ::testing::ValuesIn(kIdleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowFixture, IdlePeriodStartsNowWhenNeverSet) {
  EXPECT_FALSE(Store()->HasKey("IdleRewardData"));
  EXPECT_DOUBLE_EQ(GM()->IdleRewardData(), engine::Clock::Now().ToOADate());
  // With no stored start the getter follows the clock, so these 90 seconds earn nothing.
  engine::Clock::Advance(90);
  EXPECT_DOUBLE_EQ(GM()->IdleRewardData(), engine::Clock::Now().ToOADate()) << "absent: always now";
  EXPECT_EQ(GM()->IdleSeconds(), 0);
}

}  // namespace
}  // namespace flowtest
