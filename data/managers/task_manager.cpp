#include "data/managers/task_manager.h"

#include <algorithm>
#include <string>

#include "core/kernel/day_text.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"

namespace Ostrel {

namespace {
std::string CountKey(const TaskData& row) { return "TaskCompleteCount" + row.ID + TodayText(); }
}  // namespace

int TaskManager::GetCompleteCount(TaskID id) const {
  DataManager* data = GameEntry::Data();
  if (!data) return 0;
  const std::string_view name = IdName(id);
  for (const TaskData& row : data->GetAllTaskData())
    if (row.ID == name) return GameEntry::GameData()->GetInt(CountKey(row), 0);
  return 0;
}

void TaskManager::CompleteTask(TaskID taskID, int count) {
  if (DataManager* data = GameEntry::Data()) {
    const std::string_view name = IdName(taskID);
    for (const TaskData& row : data->GetAllTaskData()) {
      if (row.ID != name) continue;
      const std::string key = CountKey(row);
      const long long sum = static_cast<long long>(GameEntry::GameData()->GetInt(key, 0)) + count;
      GameEntry::GameData()->SetInt(key, static_cast<int>(std::min<long long>(sum, row.TargetCount)));
    }
  }
  EventManager::Send(EventID::RefreshDailyTask);
}

}  // namespace Ostrel
