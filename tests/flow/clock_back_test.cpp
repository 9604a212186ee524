// A player moving the device clock back and forth across days: login days
// count only a later date, and no refill or idle income is paid for time
// that never passed or left waiting in the future.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/kernel/day_text.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "data/attributes/attribute.h"
#include "data/data_manager.h"
#include "engine/core/clock.h"
#include "engine/store/store.h"
#include "support/game_fixture.h"

namespace {

using namespace Ostrel;
namespace fs = std::filesystem;

DataManager& DM() { return *GameEntry::Data(); }
GameManager& GM() { return *GameEntry::GM(); }
double Now() { return engine::Clock::Now().ToOADate(); }
constexpr double kDay = 24 * 3600.0;

// The game on a save file, so that a restart is a real quit and start.
class ClockBackTest : public testsupport::GameFixture {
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
  // Quits and starts again at the given clock offset from now.
  void RestartAfter(double seconds) {
    const engine::DateTime when = engine::Clock::Now().AddSeconds(seconds);
    Ostrel::GameEntry::ResetForTests();
    engine::Clock::SetFixed(when);
    ASSERT_TRUE(engine::Store::Get().OpenFile((dir_ / "prefs.db").string()));
    Boot();
    StepFrames(1);
  }
  fs::path dir_;
};

TEST_F(ClockBackTest, FiveClockChangesWithinOneDayCountOneLoginDay) {
  StepFrames(1);
  ASSERT_EQ(GM().LoginDays(), 1);
  const int firstDate = GM().LoginDate();
  const std::string firstDay = TodayText();
  // Back a day, forward again, back three days, forward, back: each followed by a start.
  for (double move : {-kDay, kDay, -3 * kDay, 3 * kDay + 3600, -kDay - 3600}) {
    SCOPED_TRACE(move / kDay);
    RestartAfter(move);
    EXPECT_EQ(GM().LoginDays(), 1);
    EXPECT_EQ(GM().LoginDate(), firstDate);
    // Daily keys stay on the day already counted: a day gone by pays nothing again.
    EXPECT_EQ(TodayText(), firstDay);
  }
  RestartAfter(2 * kDay);  // now truly the next day
  EXPECT_EQ(GM().LoginDays(), 2);
  EXPECT_EQ(GM().LoginDate(), firstDate + 1);
  EXPECT_NE(TodayText(), firstDay);
}

TEST_F(ClockBackTest, EnergySpentAfterTheClockWentBackRestartsItsRefillFromNow) {
  const int interval = DM().EnergyRecoveryInterval();
  ASSERT_GT(interval, 0);
  ASSERT_TRUE(DM().UseEnergy(10));
  const int left = DM().CurEnergy();
  RestartAfter(-kDay);
  ASSERT_TRUE(DM().UseEnergy(1));
  EXPECT_LE(DM().EnergyRecoveryDate(), Now()) << "refill date left in the future";
  EXPECT_EQ(DM().NextEnergyRecoverySecond(), interval);
  EXPECT_EQ(DM().CurEnergy(), left - 1) << "nothing paid for going back";
  // Forward across the day again: one interval pays one point, from now on.
  RestartAfter(interval);
  EXPECT_EQ(DM().NextEnergyRecoverySecond(), interval);
  EXPECT_EQ(DM().CurEnergy(), left);
}

TEST_F(ClockBackTest, TowerTicketRefillDateIsNeverLeftInTheFuture) {
  constexpr const char* kDate = "ChallengeTowerTicketRecoveryDate";
  ASSERT_EQ(DM().ChallengeTowerTicket(), 10);
  DM().SetChallengeTowerTicket(9);  // the refill clock starts
  EXPECT_DOUBLE_EQ(GameEntry::GameData()->GetDouble(kDate, 0), Now());
  RestartAfter(-kDay);
  DM().SetChallengeTowerTicket(8);
  EXPECT_LE(GameEntry::GameData()->GetDouble(kDate, 0), Now());
  EXPECT_DOUBLE_EQ(GameEntry::GameData()->GetDouble(kDate, 0), Now());
  EXPECT_EQ(DM().ChallengeTowerTicket(), 8);
  // Forward a day and a half: the running interval keeps its start.
  RestartAfter(1.5 * kDay);
  const double start = Now() - 1.5;  // OLE dates count days
  DM().SetChallengeTowerTicket(7);
  EXPECT_NEAR(GameEntry::GameData()->GetDouble(kDate, 0), start, 1e-6);
}

TEST_F(ClockBackTest, IdleIncomeAfterTheClockWentBackIsZeroAndStartsFromNow) {
  GM().set_IdleRewardData(Now());
  RestartAfter(-kDay);
  EXPECT_EQ(GM().IdleSeconds(), 0);
  EXPECT_FALSE(GM().IsFullIdleReward);
  EXPECT_DOUBLE_EQ(GM().IdleRewardData(), Now()) << "the period's start is not left a day ahead";
  // Forward again: only the time since the clock went back counts.
  RestartAfter(600);
  ASSERT_NE(GM().IdleTime(), nullptr);
  const int cap = static_cast<int>(GM().IdleTime()->RealData()) * 60;
  ASSERT_GT(cap, 0);
  EXPECT_EQ(GM().IdleSeconds(), std::min(600, cap));
}

}  // namespace
