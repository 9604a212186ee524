// A player moving the device clock back and forth, with a quit and a start
// after each move: every reward paid by time or by the day pays nothing for
// time that never passed and no day twice, and nothing is left waiting for
// a date that only a clock set ahead could have written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/kernel/day_text.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "data/data_manager.h"
#include "data/managers/black_market_manager.h"
#include "data/managers/dungeon_manager.h"
#include "data/managers/shop_manager.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"
#include "engine/store/store.h"
#include "support/game_fixture.h"
#include "support/test_support.h"
#include "tests/flow/flow_test_helpers.h"

namespace {

using namespace Ostrel;
namespace fs = std::filesystem;

using flowtest::DM;
GameManager& GM() { return *GameEntry::GM(); }
ShopManager& Shop() { return *GameEntry::Shop(); }
constexpr double kDay = 24 * 3600.0;

// The game on a save file, so that a restart is a real quit and start.
class ClockFixture : public testsupport::GameFixture {
 protected:
  void BeforeBoot() override {
    std::string pattern = (fs::temp_directory_path() / "ostrel-clock-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(engine::Store::Get().OpenFile((dir_ / "prefs.db").string()));
  }
  void TearDown() override {
    GameFixture::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Quits and starts again with the clock at StartTime() plus seconds.
  void RestartAt(double seconds) {
    Ostrel::GameEntry::ResetForTests();
    engine::Clock::SetFixed(StartTime().AddSeconds(seconds));
    ASSERT_TRUE(engine::Store::Get().OpenFile((dir_ / "prefs.db").string()));
    Boot();
    StepFrames(1);
  }
  fs::path dir_;
};

// One reward paid by time. `take` takes it now, as a player would; `paid`
// measures what it has paid or would pay now (it grows only when it pays).
// A daily reward also names the stored date it waits for and how far ahead
// of today that date may lawfully be.
struct TimedReward {
  const char* name;
  std::function<void()> take;
  std::function<double()> paid;
  bool daily;
  std::function<engine::DateTime()> waitsFor = nullptr;
  int aheadDays = 0;
  bool paysNextDay = true;
};

void PrintTo(const TimedReward& r, std::ostream* os) { *os << r.name; }

engine::DateTime StoredDate(std::string_view key) {
  return engine::ParseDateTime(GameEntry::GameData()->GetString(key)).value_or(engine::DateTime::MinValue());
}

engine::DateTime DayOf(int yyyymmdd) {
  return yyyymmdd > 0 ? engine::DateTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100)
                      : engine::DateTime::MinValue();
}

const std::vector<TimedReward>& Rewards() {
  static const std::vector<TimedReward> rewards = {
      {"energy refill", [] { ASSERT_TRUE(DM().UseEnergy(10)); },
       [] {
         DM().NextEnergyRecoverySecond();
         return static_cast<double>(DM().CurEnergy());
       },
       false},
      {"challenge tower tickets", [] { DM().SetChallengeTowerTicket(5); },
       [] {
         DM().NextChallengeTowerTicketRecoverySecond();
         return static_cast<double>(DM().ChallengeTowerTicket());
       },
       false},
      {"idle income", [] { GM().set_IdleRewardData(engine::Clock::Now().ToOADate()); },
       [] { return static_cast<double>(GM().IdleSeconds()); }, false},
      {"login days", [] {}, [] { return static_cast<double>(GM().LoginDays()); }, true,
       [] { return DayOf(GM().LoginDate()); }, 0},
      {"daily keys (dungeon tickets)", [] { GameEntry::Dungeon()->GetDungeonInfo(1)->SetTickets(0); },
       [] { return static_cast<double>(GameEntry::Dungeon()->GetDungeonInfo(1)->Tickets()); }, true},
      {"shop chest draws of the day",
       [] {
         Shop().SetTodaySilverChestDrawsNumber(3);
         Shop().SetLastDayTimeToNow();
       },
       [] { return 3.0 - Shop().TodaySilverChestDrawsNumber(); }, true,
       [] {
         auto& g = *GameEntry::GameData();
         return engine::DateTime(g.GetInt("NowDayDateTimeYear", 1), 1, 1).AddDays(g.GetInt("NowDayDateTimeDay", 1) - 1);
       },
       0},
      {"free silver chest", [] { Shop().UpdateNextRareChestFreeTime(); },
       [] { return Shop().SilverChestIsFree() ? 1.0 : 0.0; }, true,
       [] { return StoredDate("NextSilverChestFreeTime"); }, 1},
      {"limited pool refresh", [] { Shop().UpdateNextLimitedChestRefreshTime(); },
       [] { return Shop().LimitedPrizePoolNeedRefresh() ? 1.0 : 0.0; }, true,
       [] { return StoredDate("NextLimitedChestPrizePoolRefreshTime"); }, ShopManager::LimitedChestPrizePoolRefreshDays,
       false},
      {"black market stock", [] { GameEntry::BlackMarket()->ReflushData(); },
       [] { return GameEntry::BlackMarket()->NeedToReflushData() ? 1.0 : 0.0; }, true,
       [] { return GameEntry::BlackMarket()->NextReflushTime(); }, 1},
  };
  return rewards;
}

std::vector<TimedReward> DailyRewards() {
  std::vector<TimedReward> daily;
  for (const TimedReward& r : Rewards())
    if (r.daily) daily.push_back(r);
  return daily;
}

class TimedRewardTest : public ClockFixture, public ::testing::WithParamInterface<TimedReward> {
 protected:
  // After a start: nothing more paid than `before`, and no date waited for
  // beyond what the latest day truly reached allows (the start day's: every
  // later one was a clock set ahead).
  void ExpectNothingPaidAndNothingAhead(double before) {
    const TimedReward& r = GetParam();
    EXPECT_EQ(r.paid(), before) << "paid again";
    const engine::DateTime reached = std::max(engine::Clock::Today(), StartTime().Date());
    if (r.waitsFor) {
      EXPECT_LE(r.waitsFor(), reached.AddDays(r.aheadDays)) << "waits for " << engine::FormatDateTime(r.waitsFor());
    }
  }
};

// Back a day, forward to where the clock was, back a day again: each a
// start. Then a day truly goes by, and the reward pays as usual.
TEST_P(TimedRewardTest, BackForwardAndBackAgainPaysNothingTwice) {
  const TimedReward& r = GetParam();
  StepFrames(1);
  r.take();
  const double taken = r.paid();
  for (double at : {-kDay, 0.0, -kDay - 3600}) {
    SCOPED_TRACE("clock at " + std::to_string(at / 3600) + " h");
    RestartAt(at);
    ExpectNothingPaidAndNothingAhead(taken);
  }
  RestartAt(kDay + 3600);
  if (r.paysNextDay) {
    EXPECT_GT(r.paid(), taken) << "a day that truly went by pays";
  }
}

INSTANTIATE_TEST_SUITE_P(Rewards, TimedRewardTest, ::testing::ValuesIn(Rewards()), testsupport::NameField{});

class DailyRewardTest : public TimedRewardTest {};

// A start a month ahead pays that day; back to now, nothing is paid again
// and nothing waits for the month to pass: the next day pays as usual.
TEST_P(DailyRewardTest, AMonthAheadAndBackFreezesNothing) {
  const TimedReward& r = GetParam();
  StepFrames(1);
  r.take();
  RestartAt(30 * kDay);
  r.take();
  const double taken = r.paid();
  RestartAt(0);
  ExpectNothingPaidAndNothingAhead(taken);
  RestartAt(kDay + 3600);
  if (r.paysNextDay) {
    EXPECT_GT(r.paid(), taken) << "frozen by the month ahead";
  }
}

INSTANTIATE_TEST_SUITE_P(Rewards, DailyRewardTest, ::testing::ValuesIn(DailyRewards()), testsupport::NameField{});

TEST_F(ClockFixture, FiveClockChangesWithinOneDayCountOneLoginDay) {
  StepFrames(1);
  ASSERT_EQ(GM().LoginDays(), 1);
  const int firstDate = GM().LoginDate();
  const std::string firstDay = TodayText();
  // Back a day, forward again, back three days, forward, back: each followed by a start.
  double at = 0;
  for (double move : {-kDay, kDay, -3 * kDay, 3 * kDay + 3600, -kDay - 3600}) {
    at += move;
    SCOPED_TRACE(at / kDay);
    RestartAt(at);
    EXPECT_EQ(GM().LoginDays(), 1);
    EXPECT_LE(GM().LoginDate(), firstDate) << "brought back with the clock, never left ahead";
    // Daily keys stay on a day already seen: a day gone by pays nothing again.
    EXPECT_EQ(TodayText(), firstDay);
  }
  RestartAt(kDay);  // now truly the next day
  EXPECT_EQ(GM().LoginDays(), 2);
  EXPECT_EQ(GM().LoginDate(), firstDate + 1);
  EXPECT_NE(TodayText(), firstDay);
}

}  // namespace
