// The seven-day carnival with the shipped cards: the period and its day
// unlocks with the clock moved both ways, activity milestones and their
// clamped flags, card progress and claims, the reset to the next period,
// the purchase count, and that all of it survives a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/iap_manager.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "engine/core/clock.h"
#include "engine/device/device.h"
#include "support/event_log.h"
#include "restart_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using engine::TimeSpan;

// Tests share one starting clock and reach the managers through these static helpers, which look
// the object up on every call. That matters after a Restart: the tests then ask GameEntry again
// rather than going on with a manager, card or data reference taken earlier.
class CarnivalTest : public testsupport::RestartFixture {
 protected:
  static CarnivalManager* Carnival() { return GameEntry::Carnival(); }
  static CarnivalCardData& Card(CarnivalCardID id) { return *GameEntry::Data()->GetCarnivalCardData(id); }
  // Picks the cards by their task text, independently of CardsOf, so the two ways of finding them
  // can be compared. The loop has to bind by reference: the addresses of copies would dangle once
  // the loop moved on.
  static std::vector<CarnivalCardData*> DungeonCards() {
    std::vector<CarnivalCardData*> cards;
    for (CarnivalCardData& card : GameEntry::Data()->GetAllCarnivalCardData())
      if (card.CarnivalTaskId == "挑战副本") cards.push_back(&card);
    return cards;
  }
  // Relative to the current fixed time, so moves add up: -3 and then 9 leaves the clock six days
  // after the start. Fractions work too, 0.5 being twelve hours.
  static void MoveClock(double days) { engine::Clock::SetFixed(engine::Clock::Now().AddDays(days)); }
};

// ---- The period and its days

struct CarnivalDayCase {
  const char* name;
  // An empty list means no move and no restart, so that case checks the state right after the
  // first read.
  std::vector<double> moves;  // days, one restart after each
  int unlockDays;
  bool needReset;
  // An end more than a period ahead of today comes back to today + 14 days.
  bool endPulledBack = false;
};

// The expected day is 15 minus the days left to the end, held between 1 and 15. Six days on, 8 of
// 14 days are left, giving 7; on the reset day none are left, giving 15, and 40 days on it is
// still 15. Three days back would give -2, and 1 is expected.
const CarnivalDayCase kCarnivalDays[] = {
    {"first day", {}, 1, false},
    {"later the same day", {0.5}, 1, false},
    {"six days later", {6}, 7, false},
    {"the last day", {13}, 14, false},
    {"the reset day", {14}, 15, true},
    {"long after", {40}, 15, true},
    {"clock set back keeps the first day", {-3}, 1, false, true},
    {"back and forward again keeps the period", {-3, 9}, 7, false},
};

class CarnivalDaysTest : public CarnivalTest, public ::testing::WithParamInterface<CarnivalDayCase> {};

TEST_P(CarnivalDaysTest, OneMoreDayEachCalendarDay) {
  // This read has to come before any move, because the first read fixes and stores the end. Made
  // after the moves, it would start the period at the moved clock and every case would look like a
  // first day.
  const engine::DateTime end = Carnival()->NextResetTime();
  EXPECT_EQ(end, engine::Clock::Today().AddDays(14));
  for (double d : GetParam().moves) {
    // No carnival value is read between the moves. For the case -3 then 9 this shows that a
    // restart with the clock set back does not shorten the stored end by itself: the original end
    // still stands when the clock returns.
    MoveClock(d);
    Restart();
  }
  EXPECT_EQ(Carnival()->UnLockDays(), GetParam().unlockDays);
  EXPECT_EQ(Carnival()->NeedReset(), GetParam().needReset);
  if (GetParam().endPulledBack)
    EXPECT_EQ(Carnival()->NextResetTime(), engine::Clock::Today().AddDays(14)) << "never more than a period ahead";
  else EXPECT_EQ(Carnival()->NextResetTime(), end) << "nothing moves the end but a reset";
  // Running past the end only raises NeedReset. Even 40 days on, the period number stays 1, since
  // nothing here calls Reset.
  EXPECT_EQ(Carnival()->Period(), 1);
}

INSTANTIATE_TEST_SUITE_P(Carnival, CarnivalDaysTest, ::testing::ValuesIn(kCarnivalDays), testsupport::NameField{});

TEST_F(CarnivalTest, FirstReadsStoreTheirDefaults) {
  GameDataManager& store = *GameEntry::GameData();
  // Must precede the Period call below, which writes the key as a side effect of reading it.
  EXPECT_FALSE(store.HasKey("CarnivalManager_Period"));
  EXPECT_EQ(Carnival()->Period(), 1);
  EXPECT_EQ(Carnival()->Activity(), 0);
  EXPECT_FALSE(Carnival()->ActiveHasGet(3));
  EXPECT_EQ(Card(CarnivalCardID::充值1次).NowTaskCount(), 0);
  for (const char* key : {"CarnivalManager_Period", "CarnivalManager_Activity", "CarnivalManager_ActivityHasGet_3",
                          "CarnivalManager_CarnivalCardData_充值1次_NowTaskCount"})
    EXPECT_TRUE(store.HasKey(key)) << key;
  Carnival()->NextResetTime();
  // The stored form is a date at midnight followed by the time. With the clock starting on
  // 2024-03-05, 14 days on gives 2024-03-19.
  EXPECT_EQ(store.GetString("CarnivalManager_NextResetTime"), "2024-03-19 00:00:00");
}

TEST_F(CarnivalTest, AnEndFarAheadComesBackToAPeriodFromToday) {
  // The first read was made with the clock a month forward.
  MoveClock(30);
  // Stores an end 30 + 14 = 44 days after the real start. Once the clock is back, that is more
  // than a period ahead, so the next read replaces it with today + 14.
  Carnival()->NextResetTime();
  MoveClock(-30);
  Restart();
  EXPECT_EQ(Carnival()->NextResetTime(), engine::Clock::Today().AddDays(14));
  EXPECT_EQ(Carnival()->UnLockDays(), 1);
  MoveClock(14);
  EXPECT_TRUE(Carnival()->NeedReset()) << "the period ends two weeks on, not six";
}

TEST_F(CarnivalTest, RemainingTimeCountsDownToTheEnd) {
  // Each part of the span differs, so a swapped or dropped unit shows up in the text: 2 days, 3
  // hours, 4 minutes and 5 seconds read as 2 and 03:04:05. Moving three days on passes the end by
  // almost 21 hours, where the text stays at zero.
  Carnival()->SetNextResetTime(engine::Clock::Now() + TimeSpan::FromDays(2) + TimeSpan::FromHours(3) +
                               TimeSpan::FromMinutes(4) + TimeSpan::FromSeconds(5));
  EXPECT_EQ(Carnival()->RemainingTime(), "2" + UtilExtension::AsLocalization("天") + " 03:04:05");
  MoveClock(3);
  EXPECT_EQ(Carnival()->RemainingTime(), "0" + UtilExtension::AsLocalization("天") + " 00:00:00")
      << "never below nothing";
}

// ---- Activity and milestones

struct ActivityCase {
  const char* name;
  int activity, index;
  float progress;
};

// The index is the activity divided by 30 and rounded down, so 29 gives 0 and 30 gives 1. Progress
// is the share of 150 and stops at 1, while the index goes on to 6 at 180 points, one beyond the
// highest flag.
const ActivityCase kActivities[] = {
    {"none", 0, 0, 0.0f},         {"29 points", 29, 0, 29 / 150.0f}, {"30 points", 30, 1, 0.2f},
    {"150 points", 150, 5, 1.0f}, {"180 points", 180, 6, 1.0f},
};

class CarnivalActivityTest : public CarnivalTest, public ::testing::WithParamInterface<ActivityCase> {};

TEST_P(CarnivalActivityTest, MilestonesEveryThirtyPoints) {
  Carnival()->SetActivity(GetParam().activity);
  EXPECT_EQ(Carnival()->ActivityIndex(), GetParam().index);
  EXPECT_FLOAT_EQ(Carnival()->Progress(), GetParam().progress);
}

INSTANTIATE_TEST_SUITE_P(Carnival, CarnivalActivityTest, ::testing::ValuesIn(kActivities), testsupport::NameField{});

struct FlagCase {
  const char* name;
  int index, stored;
};

const FlagCase kFlags[] = {
    {"below the range reads milestone 0", -1, 0},
    {"milestone 3", 3, 3},
    {"five", 5, 5},
    {"above the range reads milestone 5", 7, 5},
};

class CarnivalFlagTest : public CarnivalTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(CarnivalFlagTest, MilestoneIndexIsClamped) {
  Carnival()->SetActiveHasGet(GetParam().index, true);
  // Looks at all six flags, so writing an out-of-range index must set its clamped neighbour and
  // nothing else: -1 sets only flag 0, and 7 only flag 5.
  for (int k = 0; k <= 5; ++k) EXPECT_EQ(Carnival()->ActiveHasGet(k), k == GetParam().stored) << k;
  EXPECT_TRUE(Carnival()->ActiveHasGet(GetParam().index));
  EXPECT_TRUE(GameEntry::GameData()->GetBool("CarnivalManager_ActivityHasGet_" + std::to_string(GetParam().stored)));
}

INSTANTIATE_TEST_SUITE_P(Carnival, CarnivalFlagTest, ::testing::ValuesIn(kFlags), testsupport::NameField{});

TEST_F(CarnivalTest, MilestoneIsClaimedOnceWhenReached) {
  DataManager& data = *GameEntry::Data();
  const double diamonds = data.Diamond();
  // Starts listening before the claims, so the count of one below also proves that the refused
  // claims send no event.
  testsupport::EventLog refreshed(EventID::ReflushCarnivalProgress);
  {
    testsupport::ExpectErrors quiet;
    EXPECT_FALSE(Carnival()->ClaimMilestone(1)) << "29 points short";
    // With 150 points every milestone up to 5 is reached, so the refusals of 0 and 5 that follow
    // come from the index and not from missing activity.
    Carnival()->SetActivity(150);
    EXPECT_FALSE(Carnival()->ClaimMilestone(0));
    EXPECT_FALSE(Carnival()->ClaimMilestone(5)) << "the fifth is the screen's own prize";
  }
  EXPECT_TRUE(Carnival()->ClaimMilestone(1));
  EXPECT_EQ(data.Diamond(), diamonds + 100);
  EXPECT_TRUE(Carnival()->ActiveHasGet(1));
  EXPECT_EQ(refreshed.events.size(), 1u);
  Restart();
  {
    testsupport::ExpectErrors quiet;
    EXPECT_FALSE(GameEntry::Carnival()->ClaimMilestone(1)) << "claimed before the restart";
  }
  EXPECT_EQ(GameEntry::Data()->Diamond(), diamonds + 100);
}

// ---- Cards

TEST_F(CarnivalTest, ProgressRaisesEveryCardOfTheKindUpToItsNeed) {
  const std::vector<CarnivalCardData*> dungeons = DungeonCards();
  ASSERT_EQ(dungeons.size(), 5u);
  EXPECT_EQ(Carnival()->CardsOf(CarnivalTaskID::挑战副本).size(), 5u);
  // Puts one card at its need beforehand, so a single CompleteTask call shows both outcomes: this
  // card stays at 5 of 5 while the other four go from 0 to 1.
  Card(CarnivalCardID::挑战5次副本).SetNowTaskCount(5);
  Carnival()->CompleteTask(CarnivalTaskID::挑战副本, 1);
  EXPECT_EQ(Card(CarnivalCardID::挑战5次副本).NowTaskCount(), 5) << "at its need already";
  for (CarnivalCardData* card : dungeons) {
    if (card->ID != "挑战5次副本") {
      EXPECT_EQ(card->NowTaskCount(), 1) << card->ID;
    }
  }
  EXPECT_EQ(Card(CarnivalCardID::充值1次).NowTaskCount(), 0);
  Carnival()->CompleteTask(CarnivalTaskID::None, 3);  // no card counts it
  Restart();
  EXPECT_EQ(Card(CarnivalCardID::挑战10次副本).NowTaskCount(), 1);
}

TEST_F(CarnivalTest, CardIsClaimedOnceForItsRewards) {
  CarnivalCardData& card = Card(CarnivalCardID::开启宝箱5次);
  DataManager& data = *GameEntry::Data();
  const double diamonds = data.Diamond(), coins = data.Coin();
  // State is 1 while the need is not met, 2 when the card can be claimed and 0 once it has been
  // claimed.
  EXPECT_EQ(card.State(), 1);
  {
    testsupport::ExpectErrors quiet;
    EXPECT_FALSE(Carnival()->ClaimCard(card));
  }
  // Nine is more than the need, which takes the card straight to claimable in one call.
  Carnival()->CompleteTask(CarnivalTaskID::开启宝箱, 9);
  EXPECT_EQ(card.State(), 2);
  testsupport::EventLog refreshed(EventID::ReflushCarnival);
  EXPECT_TRUE(Carnival()->ClaimCard(card));
  EXPECT_EQ(card.State(), 0);
  EXPECT_EQ(Carnival()->Activity(), 10);
  EXPECT_EQ(data.Diamond(), diamonds + 30);
  EXPECT_EQ(data.Coin(), coins + 1000);
  EXPECT_EQ(refreshed.events.size(), 1u);
  {
    testsupport::ExpectErrors quiet;
    EXPECT_FALSE(Carnival()->ClaimCard(card)) << "claimed";
  }
  EXPECT_EQ(Carnival()->Activity(), 10);
  EXPECT_EQ(card.TaskName().find("XX") != std::string::npos, true) << "the screen fills in the need";
}

TEST_F(CarnivalTest, DaysListTheirCardsInOrder) {
  const CarnivalDayData* first = GameEntry::Data()->GetCarnivalDayData(CarnivalDayID::第1天);
  ASSERT_EQ(first->CardDataList().size(), 4u);
  EXPECT_EQ(first->CardDataList()[0]->ID, "消耗体力100");
  EXPECT_EQ(first->CardDataList()[3]->ID, "充值1次");
}

TEST_F(CarnivalTest, ResetStartsTheNextPeriod) {
  Carnival()->NextResetTime();  // the screen's first look starts the period
  // Fills every card to its need, so the reset has claimable cards as well as one claimed card to
  // return to state 1.
  for (CarnivalCardData& card : GameEntry::Data()->GetAllCarnivalCardData()) card.SetNowTaskCount(card.TaskNeedCount);
  Carnival()->ClaimCard(Card(CarnivalCardID::消耗体力100));
  Carnival()->SetActivity(120);
  for (int k = 0; k <= 5; ++k) Carnival()->SetActiveHasGet(k, true);
  MoveClock(15);
  ASSERT_TRUE(Carnival()->NeedReset());
  Carnival()->Reset();
  // The checks after this read a restarted game, so they hold only if Reset stored its changes.
  Restart();
  CarnivalManager& carnival = *GameEntry::Carnival();
  EXPECT_EQ(carnival.Period(), 2);
  EXPECT_EQ(carnival.Activity(), 0);
  EXPECT_EQ(carnival.NextResetTime(), engine::Clock::Today().AddDays(14));
  EXPECT_EQ(carnival.UnLockDays(), 1);
  EXPECT_FALSE(carnival.NeedReset());
  EXPECT_TRUE(carnival.ActiveHasGet(0)) << "milestone 0 is not touched";
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(carnival.ActiveHasGet(k)) << k;
  for (const CarnivalCardData& card : GameEntry::Data()->GetAllCarnivalCardData())
    EXPECT_EQ(card.State(), 1) << card.ID;
}

TEST_F(CarnivalTest, PurchaseCountsItsCard) {
  // The override is global state, so it is cleared again right after the purchase; left in place
  // it would reach later tests. One purchase is enough to make the card claimable.
  engine::device::SetNetworkReachabilityOverride(engine::device::Reachability::ViaLocalAreaNetwork);
  GameEntry::IAP()->Purchase(MyIAPID::钻石1);
  engine::device::SetNetworkReachabilityOverride(std::nullopt);
  EXPECT_EQ(Card(CarnivalCardID::充值1次).State(), 2);
}

TEST_F(CarnivalTest, UnknownTaskKindIsRefused) {
  // The cast makes a value outside the known kinds, which must end in an exception rather than a
  // silent return.
  EXPECT_THROW(Carnival()->OnMoveClick(static_cast<CarnivalTaskID>(40)), std::out_of_range);
}

}  // namespace
