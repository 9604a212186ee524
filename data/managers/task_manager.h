#pragma once
// The daily tasks: twelve kinds of task, each counted towards a target and
// claimed for activity points; the points fill a daily and a weekly total,
// and each total opens five chests at its thresholds. Progress, claims, the
// daily total and the daily chests carry today's day text in their keys;
// the week is a rolling seven days from its first read.
#include <functional>
#include <string>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "data/tables/live_tables.h"
#include "engine/core/datetime.h"
#include "ids/live_ids.h"

namespace Ostrel {

class TaskManager : public Singleton<TaskManager, BehaviourEx> {
 public:
  std::vector<TaskData>& TaskDatas() const;
  std::vector<TaskRewardData>& TaskRewardDatas() const;

  // Today's progress of the task; 0 for an identifier without a row.
  int GetCompleteCount(TaskID id) const;
  // Adds count to today's progress of every task row of the identifier (never
  // past its TargetCount), announces RefreshDailyTask and forwards the count
  // to the carnival and gacha tasks of the same name. A negative count is
  // refused with a warning (progress never goes back).
  void CompleteTask(TaskID taskID, int count);

  // The task screen's claim: a ready, unclaimed task is marked claimed and
  // its ActiveValue added to both totals, then RefreshDailyTask goes out.
  // False (nothing changes) for a task that is not ready or already claimed.
  bool ClaimTask(const TaskData& task);

  int DailyActiveValue() const;
  void SetDailyActiveValue(int value);
  // Runs the weekly reset first: a week start more than six whole days back
  // starts a new week with no points and no weekly chest claimed.
  int WeakActiveValue();
  void SetWeakActiveValue(int value);
  // The start of the current week (stored at the first read).
  engine::DateTime WeekStart();

  bool CheckIsGetDailyReward(int active) const;
  bool CheckIsGetWeakReward(int active) const;
  // Claims every reached, unclaimed chest of the day (week) at once and shows
  // them all in one reward popup; nothing opens when none was due.
  void GetDailyReward();
  void GetWeakReward();
  // Something on the task screen can be claimed (false while the tasks
  // system is locked).
  bool CheckHasCanGetItem();

  // Closes the task screen and goes where the task advances (its tab, the
  // screen it names through OpenPanel).
  void OnMoveClick(const TaskData& data);

 protected:
  void OnSingletonInit() override;
};

// Daily-task progress forwarded to the carnival and the gacha event tasks of
// the same value name, and their jump-to buttons routed to the daily task of
// the same name when there is one. The twins are a table written out once
// (a test holds it to the value names), so forwarding does no string work.
class TaskAdapter {
 public:
  // The twin of the same name; None when the other list has no such value.
  static CarnivalTaskID CarnivalTwin(TaskID id);
  static GachaEventTaskID GachaTwin(TaskID id);
  static TaskID TaskTwin(CarnivalTaskID id);
  static TaskID TaskTwin(GachaEventTaskID id);

  static void TaskToCompleteCarnival(TaskID taskID, int count);
  static void CarnivalToTaskMove(CarnivalTaskID id);
  static void GachaToTaskMove(GachaEventTaskID id);
};

}  // namespace Ostrel
