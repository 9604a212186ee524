#pragma once
// The daily tasks as far as the game reports progress: CompleteTask counts
// an action towards today's task of its kind, up to the task's target.
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "ids/live_ids.h"

namespace Ostrel {

class TaskManager : public Singleton<TaskManager, BehaviourEx> {
 public:
  // Today's progress of the task ("TaskCompleteCount" + ID + today's day
  // text); 0 for an identifier without a row.
  int GetCompleteCount(TaskID id) const;
  // Adds count to today's progress of every task row of the identifier (never
  // past its TargetCount), then announces RefreshDailyTask.
  void CompleteTask(TaskID taskID, int count);

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
