// The daily and weekly tasks with the shipped tables: progress and its cap,
// the forwarding to the carnival and gacha tasks, claims, the daily and
// weekly chests, the rolling week with the clock moved both ways, the
// jump-to, and the game actions that count tasks; across restarts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/task_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/pet_tables.h"
#include "engine/core/clock.h"
#include "restart_fixture.h"
#include "support/event_log.h"
#include "support/stand_in_panel.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using engine::TimeSpan;

// The helpers look the managers up through GameEntry at each call and keep no pointer, so a test
// can go on using them after RestartGame().
class TasksTest : public testsupport::RestartFixture {
 protected:
  void RestartGame() { Restart(); }
  // The screen a jump starts from, open; the journal then holds what the jump opens and closes.
  static void From(PanelID screen) {
    // Opening comes before the clearing, so the start screen's own "open" entry is not in the
    // journal when the jump begins.
    OpenPanel(screen, UILevel::PopUI);
    testsupport::StandInJournal().clear();
  }
  static const std::vector<std::string>& Places() { return testsupport::StandInJournal(); }

  static TaskManager* Tasks() { return GameEntry::Task(); }
  // Dereferences the lookup unchecked, so the id must have a row; TaskID::None has none.
  static TaskData& Row(TaskID id) { return *GameEntry::Data()->GetTaskData(id); }
  static int Count(TaskID id) { return Tasks()->GetCompleteCount(id); }
  // Moves the fixed clock relative to its present reading, so successive calls add up. Between
  // calls time stands still, which lets tests compare Clock::Now() exactly.
  static void Later(TimeSpan span) { engine::Clock::SetFixed(engine::Clock::Now() + span); }
  static void UnlockTasks() { GameEntry::Data()->GetGameSystemData(GameSystemID::任务)->SetIsUnlock(true); }
  // Makes the task ready and claims it.
  static void Finish(TaskID id) {
    Tasks()->CompleteTask(id, Row(id).TargetCount);
    ASSERT_TRUE(Tasks()->ClaimTask(Row(id)));
  }
  static UIReward* Popup() { return GameEntry::UI()->GetUI<UIReward>(); }
  static void ClosePopup() {
    GameEntry::UI()->CloseUI<UIReward>();
    // One frame runs after the close, because the tests that follow read a null Popup() as
    // "nothing new opened" and need the earlier popup gone by then.
    engine::App::Get().StepFrames(1);
  }

  // The gacha event tasks that have moved, with the count of their first row.
  static std::vector<std::pair<GachaEventTaskID, int>> GachaCounts() {
    // The pairs come out in rising id order, which matters to callers that compare the whole list.
    // Kinds at zero are left out, so an exact match also proves that no other kind moved.
    std::vector<std::pair<GachaEventTaskID, int>> moved;
    // Ids are taken as the values 1 to IdCount inclusive; 0 is left out.
    for (int v = 1; v <= IdCount<GachaEventTaskID>(); ++v) {
      const auto id = static_cast<GachaEventTaskID>(v);
      const std::vector<GachaEventData*>& rows = GameEntry::Gacha()->EventRows(id);
      // Only the first row is read, so a kind without rows is skipped before front() is touched.
      if (!rows.empty() && rows.front()->NowCount() != 0) moved.emplace_back(id, rows.front()->NowCount());
    }
    return moved;
  }

  // The screens of the hub and of the screens layer that the jumps close and open.
  testsupport::StandIn<PanelID::UITask> taskScreen;
  testsupport::StandIn<PanelID::UICarnival> carnivalScreen;
  testsupport::StandIn<PanelID::UIEvents> eventsScreen;
  testsupport::StandIn<PanelID::UIChallengeTower> towerScreen;
  testsupport::StandIn<PanelID::UIPet> petScreen;
  testsupport::StandIn<PanelID::UIPetList> petListScreen;
  testsupport::StandIn<PanelID::UIBlackMarket> marketScreen;
  testsupport::StandIn<PanelID::UICollectible> albumScreen;
};

// ---- Progress and its forwarding

struct ForwardCase {
  const char* name;
  TaskID task;
  // Expected uncapped in the gacha list, but capped at the target for the daily task and at
  // TaskNeedCount for the carnival cards. A larger number here has to respect that difference.
  int count;
  CarnivalTaskID carnival;  // None: no carnival card moves
  GachaEventTaskID gacha;   // None: the gacha tasks hear nothing
};

// The rows cover the four combinations: both twins, carnival alone, gacha alone and neither.
// Energy with 30 stays under its daily target of 50, so the daily count, the carnival card that
// needs 100 and the gacha row should each read 30.
const ForwardCase kForwards[] = {
    {"black market raises carnival 6 and gacha 3", TaskID::黑市, 1, CarnivalTaskID::黑市, GachaEventTaskID::黑市},
    {"energy raises carnival 1 and gacha 2", TaskID::消耗体力, 30, CarnivalTaskID::消耗体力,
     GachaEventTaskID::消耗体力},
    {"equipment upgrades reach only the carnival", TaskID::装备强化, 2, CarnivalTaskID::装备强化,
     GachaEventTaskID::None},
    {"the tower raises carnival 2 and gacha 1", TaskID::参加挑战之塔, 1, CarnivalTaskID::参加挑战之塔,
     GachaEventTaskID::参加挑战之塔},
    {"chapters reach only the gacha", TaskID::参与章节, 1, CarnivalTaskID::None, GachaEventTaskID::参与章节},
    {"diamonds raise only the daily task", TaskID::消耗钻石, 50, CarnivalTaskID::None, GachaEventTaskID::None},
};

class TaskForwardTest : public TasksTest, public ::testing::WithParamInterface<ForwardCase> {};

// One CompleteTask call is checked in three places: the daily count, the carnival cards and the
// gacha rows.
TEST_P(TaskForwardTest, ProgressReachesTheTwinsOfTheSameName) {
  const ForwardCase& c = GetParam();
  // Listening starts just before the call, so the single event expected below belongs to this call
  // and not to the log-in task counted at the start.
  testsupport::EventLog refreshed(EventID::RefreshDailyTask);
  Tasks()->CompleteTask(c.task, c.count);
  EXPECT_EQ(Count(c.task), std::min(c.count, Row(c.task).TargetCount));
  EXPECT_EQ(refreshed.events.size(), 1u);
  int moved = 0;
  for (const CarnivalCardData& card : GameEntry::Data()->GetAllCarnivalCardData()) {
    // Cards are matched by the name of the kind, and several cards may share one kind with
    // different needs.
    const bool twin = card.CarnivalTaskId == IdName(c.carnival);
    // Cards of other kinds are checked too and must still be at zero, so progress leaking to a
    // wrong card fails here.
    EXPECT_EQ(card.NowTaskCount(), twin ? std::min(c.count, card.TaskNeedCount) : 0) << card.ID;
    moved += twin;
  }
  // Without this check a kind that matches no card would pass the loop above, since each card
  // would then simply be expected at zero.
  if (c.carnival != CarnivalTaskID::None) {
    EXPECT_GT(moved, 0) << "the shipped cards count this kind";
  }
  if (c.gacha == GachaEventTaskID::None) {
    EXPECT_TRUE(GachaCounts().empty());
  } else {
    // Comparing the complete list shows both that the twin moved by the full count and that the
    // other gacha kinds stayed still.
    EXPECT_EQ(GachaCounts(), (std::vector<std::pair<GachaEventTaskID, int>>{{c.gacha, c.count}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Tasks, TaskForwardTest, ::testing::ValuesIn(kForwards), testsupport::NameField{});

// The written-out twins follow the value names of the three lists, both ways.
TEST(TaskTwins, FollowTheValueNames) {
  // Starts at 1, while the two reverse loops below start at 0 and so also cover the lowest value.
  for (int v = 1; v <= IdCount<TaskID>(); ++v) {
    const auto id = static_cast<TaskID>(v);
    // A name that the other list lacks must give the same fallback as ParseIdOr. A renamed or
    // added id whose written-out twin was not updated fails here with its name.
    EXPECT_EQ(TaskAdapter::CarnivalTwin(id), ParseIdOr<CarnivalTaskID>(IdName(id))) << IdName(id);
    EXPECT_EQ(TaskAdapter::GachaTwin(id), ParseIdOr<GachaEventTaskID>(IdName(id))) << IdName(id);
  }
  for (int v = 0; v <= IdCount<CarnivalTaskID>(); ++v) {
    const auto id = static_cast<CarnivalTaskID>(v);
    EXPECT_EQ(TaskAdapter::TaskTwin(id), ParseIdOr<TaskID>(IdName(id))) << IdName(id);
  }
  for (int v = 0; v <= IdCount<GachaEventTaskID>(); ++v) {
    const auto id = static_cast<GachaEventTaskID>(v);
    EXPECT_EQ(TaskAdapter::TaskTwin(id), ParseIdOr<TaskID>(IdName(id))) << IdName(id);
  }
}

TEST_F(TasksTest, ProgressStopsAtTheTargetAndKeepsTheDay) {
  // The literal numbers below rest on this target, so a changed table stops the test here instead
  // of failing further down.
  ASSERT_EQ(Row(TaskID::消耗体力).TargetCount, 50);
  // The carnival gets the amount reported, not the part that fitted under the daily cap. Of these
  // 500 the daily task keeps 50, the card that needs 100 stops at 100 and the card that needs 800
  // takes the full 500.
  Tasks()->CompleteTask(TaskID::消耗体力, 500);
  EXPECT_EQ(Count(TaskID::消耗体力), 50);
  // The storage key joins the task's name and the calendar date, which is how one day's count
  // stays apart from the next.
  EXPECT_EQ(GameEntry::GameData()->GetInt("TaskCompleteCount消耗体力2024-03-05"), 50);
  EXPECT_EQ(GameEntry::Data()->GetCarnivalCardData(CarnivalCardID::消耗体力100)->NowTaskCount(), 100);
  EXPECT_EQ(GameEntry::Data()->GetCarnivalCardData(CarnivalCardID::消耗体力800)->NowTaskCount(), 500);
  // The task already stands at its target, so one more point must neither raise the count nor undo
  // its readiness.
  Tasks()->CompleteTask(TaskID::消耗体力, 1);
  EXPECT_EQ(Count(TaskID::消耗体力), 50);
  EXPECT_TRUE(Row(TaskID::消耗体力).IsReady2Claim());
  {
    testsupport::ExpectErrors quiet;  // only a warning is expected; nothing may change
    Tasks()->CompleteTask(TaskID::消耗体力, -20);
  }
  EXPECT_EQ(Count(TaskID::消耗体力), 50) << "progress never goes back";
  RestartGame();
  EXPECT_EQ(Count(TaskID::消耗体力), 50);
  // A new calendar day starts from nothing, without any reset.
  Later(TimeSpan::FromHours(14));
  // The new date leads to a key that has not been written, hence zero. Fourteen hours reach the
  // next date as long as the fixture starts its day at ten in the morning or later.
  EXPECT_EQ(Count(TaskID::消耗体力), 0);
  EXPECT_FALSE(Row(TaskID::消耗体力).IsReady2Claim());
}

TEST_F(TasksTest, ProgressWithoutARowStillRefreshesAndForwards) {
  testsupport::EventLog refreshed(EventID::RefreshDailyTask);
  Tasks()->CompleteTask(TaskID::None, 3);
  EXPECT_EQ(refreshed.events.size(), 1u);
  // The log-in task stands at 1 because the start itself counted it. Zero in the other rows shows
  // that the 3 points did not land on some default row.
  for (const TaskData& task : Tasks()->TaskDatas())
    EXPECT_EQ(task.CompleteCount(), task.TaskID() == TaskID::登录游戏 ? 1 : 0) << task.ID;
  EXPECT_TRUE(GachaCounts().empty());
}

TEST_F(TasksTest, EveryStartCountsTheLogInTaskUpToItsTarget) {
  EXPECT_EQ(Count(TaskID::登录游戏), 1);
  RestartGame();
  EXPECT_EQ(Count(TaskID::登录游戏), 1) << "its target is 1";
  Later(TimeSpan::FromDays(1));
  // A change of date alone gives no log-in point; it takes the restart on the new day to count
  // one.
  EXPECT_EQ(Count(TaskID::登录游戏), 0);
  RestartGame();
  EXPECT_EQ(Count(TaskID::登录游戏), 1);
  EXPECT_TRUE(GachaCounts().empty()) << "no twin for the log-in task";
}

// ---- Claims and the two totals

TEST_F(TasksTest, ClaimAddsTheActivityOnceToTheDayAndTheWeek) {
  // This reference is used only up to RestartGame(); after it the test fetches the row again
  // through Row().
  TaskData& energy = Row(TaskID::消耗体力);
  {
    testsupport::ExpectErrors quiet;
    EXPECT_FALSE(Tasks()->ClaimTask(energy)) << "not ready";
  }
  Tasks()->CompleteTask(TaskID::消耗体力, 50);
  // Created after CompleteTask, which announces a refresh of its own; created earlier, the log
  // would hold two events instead of the claim's one.
  testsupport::EventLog refreshed(EventID::RefreshDailyTask);
  EXPECT_TRUE(Tasks()->ClaimTask(energy));
  EXPECT_TRUE(energy.HasGet());
  EXPECT_EQ(refreshed.events.size(), 1u);
  // The claim adds the row's ActiveValue to two separate totals, and the refused second claim
  // below must leave the daily one as it is.
  EXPECT_EQ(Tasks()->DailyActiveValue(), energy.ActiveValue);
  EXPECT_EQ(Tasks()->WeakActiveValue(), energy.ActiveValue);
  EXPECT_FALSE(Tasks()->ClaimTask(energy)) << "claimed already";
  EXPECT_EQ(Tasks()->DailyActiveValue(), energy.ActiveValue);

  RestartGame();
  EXPECT_TRUE(Row(TaskID::消耗体力).HasGet());
  // Ten is the ActiveValue of the energy task, written out here because the old row reference is
  // no longer used.
  EXPECT_EQ(Tasks()->DailyActiveValue(), 10);
  Later(TimeSpan::FromDays(1));
  EXPECT_EQ(Tasks()->DailyActiveValue(), 0) << "a new day";
  // One day later the daily total reads zero with its date, while the weekly total waits for seven
  // whole days to pass.
  EXPECT_EQ(Tasks()->WeakActiveValue(), 10) << "the week keeps its points";
  EXPECT_FALSE(Row(TaskID::消耗体力).HasGet());
}

// ---- The rolling week

struct WeekCase {
  const char* name;
  // Offsets are absolute, not steps added to one another: {-240, -73} means ten days back and then
  // 73 hours before the first read, so 167 hours pass between the two moves.
  std::vector<double> hoursFromStart;  // the clock's moves, each from the week's first read
  bool reset;                          // at the last move
  // Where the stored start must lie at the end: unmoved while the week holds, otherwise at the
  // move that began a new week.
  double startHours;                   // the week's start then, from the first read
};

// A week ends at 168 hours. Going from -240 to -73 hours is 167 and keeps it; from -240 to -72 is
// 168 and ends it. A new week starts at the moment it is noticed, not on a seven-day grid: after
// 30 days the start is day 30, not day 28.
const WeekCase kWeeks[] = {
    {"six days and 23 hours keep the week", {6 * 24 + 23}, false, 0},
    {"seven whole days start a new week", {7 * 24}, true, 7 * 24},
    {"forward a month", {30 * 24}, true, 30 * 24},
    // A start later than now would hold the week until the clock caught up.
    {"the clock set back starts the week now and keeps the points", {-3 * 24}, false, -3 * 24},
    {"back and then six days on keeps the new week", {-10 * 24, -4 * 24 + 23}, false, -10 * 24},
    {"back and then seven days on ends the new week", {-10 * 24, -3 * 24}, true, -3 * 24},
};

class TaskWeekTest : public TasksTest, public ::testing::WithParamInterface<WeekCase> {};

TEST_P(TaskWeekTest, WeekRunsOutAfterSevenWholeDays) {
  const engine::DateTime start = engine::Clock::Now();
  // The inner read comes first and starts the week at the current clock, which makes it the zero
  // point for the hours of the cases. Only then are the 250 points written.
  Tasks()->SetWeakActiveValue(Tasks()->WeakActiveValue() + 250);
  // Claims the tiers at 100 and 250, so that the end can tell kept claims from cleared ones.
  Tasks()->GetWeakReward();
  ASSERT_TRUE(Tasks()->CheckIsGetWeakReward(100));
  for (double h : GetParam().hoursFromStart) {
    // Counted from the first read, not from the previous move.
    engine::Clock::SetFixed(start + TimeSpan::FromHours(h));
    // Restarting after each move shows that the start, the points and the claims are judged from
    // what was saved.
    RestartGame();
    // Without this read a step back would go unnoticed. In the case {-240, -73} the clock would
    // then first be seen at -73, still before the original start, and the week would begin there
    // instead of at -240.
    Tasks()->WeekStart();  // each move is seen, as the home screen's dot sees it
  }
  const bool reset = GetParam().reset;
  // Setting the clock back moves the start but clears nothing, so points and claims stay together
  // in both outcomes.
  EXPECT_EQ(Tasks()->WeakActiveValue(), reset ? 0 : 250);
  EXPECT_EQ(Tasks()->CheckIsGetWeakReward(100), !reset);
  EXPECT_EQ(Tasks()->CheckIsGetWeakReward(250), !reset);
  EXPECT_EQ(Tasks()->WeekStart(), start + TimeSpan::FromHours(GetParam().startHours));
}

INSTANTIATE_TEST_SUITE_P(Tasks, TaskWeekTest, ::testing::ValuesIn(kWeeks), testsupport::NameField{});

TEST_F(TasksTest, WeekStartsAtItsFirstReadAndAnUnreadableStartBeginsAnew) {
  EXPECT_FALSE(GameEntry::GameData()->HasKey("WeakActiveValueRefreshDate"));
  // Called for its side effect: the first read stores the start of the week.
  Tasks()->WeakActiveValue();
  // The start is saved as an OLE Automation date, a double that counts days with the time as the
  // fraction.
  EXPECT_EQ(GameEntry::GameData()->GetDouble("WeakActiveValueRefreshDate"), engine::Clock::Now().ToOADate());
  Tasks()->SetWeakActiveValue(40);
  // Text in place of the number makes the saved start unreadable while the 40 points stay intact.
  GameEntry::GameData()->SetString("WeakActiveValueRefreshDate", "not a date");
  // An hour passes so that the new start checked at the end cannot be mistaken for the earlier
  // one.
  Later(TimeSpan::FromHours(1));
  {
    testsupport::ExpectErrors quiet;
    EXPECT_EQ(Tasks()->WeakActiveValue(), 40) << "points kept";
  }
  EXPECT_EQ(Tasks()->WeekStart(), engine::Clock::Now());
}

// ---- Chests

TEST_F(TasksTest, AllReachedDailyChestsComeInOnePopupAndOnlyOnce) {
  DataManager& data = *GameEntry::Data();
  // Holdings are noted first and compared as differences, so the test does not depend on what a
  // new player owns.
  const double coins = data.Coin(), diamonds = data.Diamond(), stones = data.EquipmentStone();
  const double eggs = data.PetEgg(), silver = data.SilverBox();
  // Written directly, without claiming tasks; 100 reaches the tiers at 20, 40, 60, 80 and 100.
  Tasks()->SetDailyActiveValue(100);
  Tasks()->GetDailyReward();
  ASSERT_NE(Popup(), nullptr);
  // One entry for each of the five tiers, gathered in a single popup.
  EXPECT_EQ(Popup()->Data()->RewardList->size(), 5u);
  EXPECT_EQ(data.Coin(), coins + 5000);
  EXPECT_EQ(data.Diamond(), diamonds + 50);
  EXPECT_EQ(data.EquipmentStone(), stones + 50);
  EXPECT_EQ(data.PetEgg(), eggs + 1);
  EXPECT_EQ(data.SilverBox(), silver + 1);
  for (int active : {20, 40, 60, 80, 100}) EXPECT_TRUE(Tasks()->CheckIsGetDailyReward(active)) << active;
  ClosePopup();

  Tasks()->GetDailyReward();
  EXPECT_EQ(Popup(), nullptr) << "nothing due, nothing opens";
  EXPECT_EQ(data.Coin(), coins + 5000);
  RestartGame();
  // The managers are fetched anew from here on, since the reference taken at the top belongs to
  // the time before the restart.
  GameEntry::Task()->GetDailyReward();
  EXPECT_EQ(Popup(), nullptr) << "the claims survive a restart";
  EXPECT_EQ(GameEntry::Data()->Coin(), coins + 5000);
}

TEST_F(TasksTest, ChestsOpenOnlyUpToTheTotalAndTheRestFollowLater) {
  // 45 lies between tiers, so the chests at 20 and 40 open and the one at 60 stays closed.
  Tasks()->SetDailyActiveValue(45);
  Tasks()->GetDailyReward();
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->Data()->RewardList->size(), 2u);
  ClosePopup();
  EXPECT_FALSE(Tasks()->CheckIsGetDailyReward(60));
  Tasks()->SetDailyActiveValue(60);
  Tasks()->GetDailyReward();
  ASSERT_NE(Popup(), nullptr);
  // Only the chest at 60 is new; the two claimed at 45 must not appear again.
  EXPECT_EQ(Popup()->Data()->RewardList->size(), 1u);
  // 55 is below the total of 60, so a check that merely compared with the total would wrongly
  // answer true.
  EXPECT_FALSE(Tasks()->CheckIsGetDailyReward(55)) << "no tier at 55";
  ClosePopup();
  // Tomorrow the day's chests are closed again.
  Later(TimeSpan::FromDays(1));
  EXPECT_FALSE(Tasks()->CheckIsGetDailyReward(20));
}

TEST_F(TasksTest, WeeklyChestsGrantTheWeekRows) {
  DataManager& data = *GameEntry::Data();
  const double diamonds = data.Diamond(), gold = data.GoldBox();
  // 250 reaches two weekly tiers, at 100 and at 250, which together give 200 diamonds and one gold
  // box.
  Tasks()->SetWeakActiveValue(250);
  Tasks()->GetWeakReward();
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->Data()->RewardList->size(), 2u);
  EXPECT_EQ(data.Diamond(), diamonds + 200);
  EXPECT_EQ(data.GoldBox(), gold + 1);
  // The key names the tier but no date, unlike the daily task counts, so a change of date alone
  // does not free the chest; the new week has to do that.
  EXPECT_EQ(GameEntry::GameData()->GetBool("HasGetWeakReward250"), true);
}

struct ClaimableCase {
  const char* name;
  bool unlocked;
  int daily, weekly;  // the totals
  // Both refer to the log-in task, which the start has already brought to its target.
  bool taskReady, taskClaimed;
  bool expected;
};

// The totals sit at the edges: 20 and 100 are the first daily and weekly tiers, and 19 with 99
// falls one short of both. The locked rows have something due, so a false there can come only from
// the lock.
const ClaimableCase kClaimables[] = {
    {"locked system hides a ready task", false, 0, 0, true, false, false},
    {"locked system hides a due chest", false, 100, 700, false, false, false},
    {"a ready task", true, 0, 0, true, false, true},
    {"a claimed task with no chest due", true, 10, 10, true, true, false},
    {"a due daily chest", true, 20, 0, false, false, true},
    {"a due weekly chest", true, 0, 100, false, false, true},
    {"nothing", true, 19, 99, false, false, false},
};

class TaskClaimableTest : public TasksTest, public ::testing::WithParamInterface<ClaimableCase> {};

TEST_P(TaskClaimableTest, SomethingToClaim) {
  const ClaimableCase& c = GetParam();
  // The system begins locked, so the locked cases just skip this call.
  if (c.unlocked) UnlockTasks();
  // The start's log-in task is ready; claimed here unless the case is about a ready one.
  if (!c.taskReady || c.taskClaimed) Row(TaskID::登录游戏).SetHasGet(true);
  // The totals are written after the claim flag, so they hold the case's numbers whatever the flag
  // did.
  Tasks()->SetDailyActiveValue(c.daily);
  Tasks()->SetWeakActiveValue(c.weekly);
  EXPECT_EQ(Tasks()->CheckHasCanGetItem(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Tasks, TaskClaimableTest, ::testing::ValuesIn(kClaimables), testsupport::NameField{});

// ---- Jump-to

struct MoveCase {
  const char* name;
  TaskID task;
  // The expected journal in order: the task screen closes first, then the hub opens before the
  // screen that lies over it.
  std::vector<std::string> places;
};

// Talents change a tab, which leaves no journal entry, so that row shows no more than the close.
const MoveCase kMoves[] = {
    {"chapters only close the task panel", TaskID::参与章节, {"close UITask"}},
    {"diamonds only close the task panel", TaskID::消耗钻石, {"close UITask"}},
    {"the tower over the events hub", TaskID::参加挑战之塔, {"close UITask", "open UIEvents", "open UIChallengeTower"}},
    {"eggs open the pets", TaskID::开启宠物蛋, {"close UITask", "open UIPet"}},
    {"pet levels open the pet list over the pets", TaskID::宠物升级, {"close UITask", "open UIPet", "open UIPetList"}},
    {"black market", TaskID::黑市, {"close UITask", "open UIBlackMarket"}},
    {"talents only change the tab", TaskID::升级天赋, {"close UITask"}},
};

class TaskMoveTest : public TasksTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TaskMoveTest, JumpGoesWhereTheTaskAdvances) {
  From(PanelID::UITask);
  Tasks()->OnMoveClick(Row(GetParam().task));
  // The lists must match exactly, so an extra screen or a different order fails as well.
  EXPECT_EQ(Places(), GetParam().places);
}

INSTANTIATE_TEST_SUITE_P(Tasks, TaskMoveTest, ::testing::ValuesIn(kMoves), testsupport::NameField{});

TEST_F(TasksTest, CarnivalAndGachaJumpsUseTheDailyTwinWhenThereIsOne) {
  // The task screen is open below the carnival, as when the carnival was opened from it.
  OpenPanel(PanelID::UITask, UILevel::PopUI);
  From(PanelID::UICarnival);
  TaskAdapter::CarnivalToTaskMove(CarnivalTaskID::黑市);
  // The black market has a daily twin, so its jump also closes the task screen lying below before
  // the market opens.
  EXPECT_EQ(Places(), (std::vector<std::string>{"close UICarnival", "close UITask", "open UIBlackMarket"}));
  // The first jump closed the task screen and nothing reopens it, so from here on only the
  // carnival's close comes before the target.
  From(PanelID::UICarnival);
  TaskAdapter::CarnivalToTaskMove(CarnivalTaskID::藏品升星);
  EXPECT_EQ(Places(), (std::vector<std::string>{"close UICarnival", "open UICollectible"}));
  From(PanelID::UICarnival);
  TaskAdapter::CarnivalToTaskMove(CarnivalTaskID::挑战副本);
  EXPECT_EQ(Places(), (std::vector<std::string>{"close UICarnival", "open UIEvents"})) << "on its dungeon page";

  // The capsule machine and its event tasks have no screens yet: only the task's own jump is seen.
  From(PanelID::UITask);
  TaskAdapter::GachaToTaskMove(GachaEventTaskID::开启宠物蛋);
  EXPECT_EQ(Places(), (std::vector<std::string>{"close UITask", "open UIPet"}));
  From(PanelID::UITask);
  TaskAdapter::GachaToTaskMove(GachaEventTaskID::通过火焰岛);
  // The journal stays empty, so even the task screen is left open when the daily jump is not used.
  EXPECT_TRUE(Places().empty()) << "no daily twin: the gacha's own jump";
}

// ---- The game actions that count tasks

TEST_F(TasksTest, SpendingCountsItsTasks) {
  DataManager& data = *GameEntry::Data();
  // Enough for the first payment whatever the player starts with.
  data.AddDiamond(1000);
  // The fraction is dropped, not rounded: 30.9 counts as 30.
  ASSERT_TRUE(data.UseDiamond(30.9));
  EXPECT_EQ(Count(TaskID::消耗钻石), 30) << "whole diamonds only";
  ASSERT_TRUE(data.UseEnergy(5));
  EXPECT_EQ(Count(TaskID::消耗体力), 5);
  EXPECT_EQ(GameEntry::Data()->GetCarnivalCardData(CarnivalCardID::消耗体力100)->NowTaskCount(), 5);
  // Energy stands alone in the list, so the diamonds spent before it reached no gacha task.
  EXPECT_EQ(GachaCounts(), (std::vector<std::pair<GachaEventTaskID, int>>{{GachaEventTaskID::消耗体力, 5}}));
  {
    testsupport::ExpectErrors quiet;
    // Far more than the player owns; the refused payment must return before the task is counted.
    EXPECT_FALSE(data.UseDiamond(1e9));
    EXPECT_FALSE(data.UseEnergy(10000));
  }
  EXPECT_EQ(Count(TaskID::消耗钻石), 30) << "a shortfall counts nothing";
  EXPECT_EQ(Count(TaskID::消耗体力), 5);
  // More diamonds than an int holds still count, up to the target.
  data.AddDiamond(5e9);
  // 4e9 exceeds the largest 32-bit int, 2147483647. Converting such a double to int directly is
  // undefined in C++, so the amount has to be limited before the conversion.
  ASSERT_TRUE(data.UseDiamond(4e9));
  EXPECT_EQ(Count(TaskID::消耗钻石), Row(TaskID::消耗钻石).TargetCount);
}

TEST_F(TasksTest, PetEggsAndLevelsCountTheirTasks) {
  PetManager& pets = *GameEntry::Pet();
  // Opens two eggs in one call; both the daily task and the carnival card must rise by the number
  // of eggs, not by one for the call.
  EXPECT_EQ(pets.GetPetDatas(2).size(), 2u);
  EXPECT_EQ(Count(TaskID::开启宠物蛋), 2);
  EXPECT_EQ(GameEntry::Data()->GetCarnivalCardData(CarnivalCardID::开启宠物蛋5次)->NowTaskCount(), 2);

  PetData* panda = GameEntry::Data()->GetPetData(PetID::熊猫达达);
  ASSERT_NE(panda, nullptr);
  // Copies and cookies are given in plenty so that the one click below can pay for several levels.
  panda->SetSelfCount(500);
  GameEntry::Data()->AddPetCookie(100000);
  ASSERT_TRUE(panda->DoLevelUp());
  EXPECT_EQ(Count(TaskID::宠物升级), 1);
  // Read after the single DoLevelUp, whose level is the 1 added to gained in the checks below.
  const int before = panda->Level();
  panda->OnClickLevelUp();
  const int gained = panda->Level() - before;
  // With a gain of just one level the test could not tell counting by level from counting by
  // click.
  ASSERT_GT(gained, 1);
  // Each level counts once, up to the cap: with 25 levels gained the sum is 26, and the carnival
  // card would stop at 20.
  EXPECT_EQ(Count(TaskID::宠物升级), std::min(1 + gained, Row(TaskID::宠物升级).TargetCount));
  EXPECT_EQ(GameEntry::Data()->GetCarnivalCardData(CarnivalCardID::宠物升级20次)->NowTaskCount(),
            std::min(1 + gained, 20));
}

}  // namespace
