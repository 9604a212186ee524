/*
 * Stores the progress, claims and activity points of the daily tasks and passes each count on to
 * the carnival and gacha tasks. Progress enters through CompleteTask, where the matching rows cap
 * and save it; ClaimTask turns a finished row into points, and the two chest getters pay the tiers
 * those points have reached. All progress lives in the store, none in the manager. Daily keys end
 * in the day text, so a new day reads defaults without a reset, whereas weekly keys carry no date
 * and must be cleared by WeakActiveValue. The last part is a twin table that also routes jump
 * buttons back to OnMoveClick.
 */
#include "data/managers/task_manager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/kernel/day_text.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/navigation_tab.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

// Saved progress sits under these exact strings, so another spelling would make an existing week
// read as absent.
constexpr const char* kWeekValueKey = "WeakActiveValue";
constexpr const char* kWeekStartKey = "WeakActiveValueRefreshDate";

std::string DailyValueKey() { return "DailyActiveValue" + TodayText(); }
// The threshold identifies the chest, not the row's position: the tier at 20 points uses
// HasGetDailyReward20 followed by the day text. Reordering the tiers keeps the claims, while
// changing a threshold starts an unclaimed chest.
std::string DailyChestKey(int active) { return "HasGetDailyReward" + std::to_string(active) + TodayText(); }
// Without a day text this flag stays set until WeakActiveValue clears it at the start of a new
// week.
std::string WeekChestKey(int active) { return "HasGetWeakReward" + std::to_string(active); }

// Grants one chest: a copy of the reward row at the tier's amount. False when
// the row is missing (the chest stays unclaimed, so nothing is lost).
bool GrantChest(const std::string& rewardId, int count, std::vector<RewardData>& shown) {
  std::shared_ptr<RewardData> reward = GameEntry::Data()->GetRewardData(rewardId);
  if (!reward) return false;
  reward->Reward = count;
  GameEntry::Data()->AddReward(*reward);
  // The row moves into the popup list only after AddReward has read it, as its contents are
  // unspecified once moved from.
  shown.push_back(std::move(*reward));
  return true;
}

}  // namespace

// ---- Rows

TaskID TaskData::TaskID() const { return ParseIdOr<Ostrel::TaskID>(ID); }
int TaskData::CompleteCount() const { return Store().GetInt("TaskCompleteCount" + ID + Ostrel::TodayText(), 0); }
void TaskData::SetCompleteCount(int value) const {
  Store().SetInt("TaskCompleteCount" + ID + Ostrel::TodayText(), value);
}
bool TaskData::HasGet() const { return Store().GetBool("TaskHasGet" + ID + Ostrel::TodayText(), false); }
void TaskData::SetHasGet(bool value) const { Store().SetBool("TaskHasGet" + ID + Ostrel::TodayText(), value); }

// The parameter type is qualified because the member function TaskID hides the enum's name inside
// this class.
void TaskData::Check(Ostrel::TaskID id, int count) const {
  if (id != TaskID()) return;
  // Added in a wider type, as two ints could overflow; the cap then brings the sum back into
  // range. With 8 stored, a count of 5 and a target of 10, the sum 13 is saved as 10.
  const long long sum = static_cast<long long>(CompleteCount()) + count;
  SetCompleteCount(static_cast<int>(std::min<long long>(sum, TargetCount)));
}

// ---- Manager

std::vector<TaskData>& TaskManager::TaskDatas() const { return GameEntry::Data()->GetAllTaskData(); }
std::vector<TaskRewardData>& TaskManager::TaskRewardDatas() const { return GameEntry::Data()->GetAllTaskRewardData(); }

void TaskManager::OnSingletonInit() {
  // Counts starts of the program, up to the log-in task's target.
  CompleteTask(TaskID::登录游戏, 1);
}

// Reads the first row of the identifier only, while CompleteTask advances every row that carries
// it.
int TaskManager::GetCompleteCount(TaskID id) const {
  DataManager* data = GameEntry::Data();
  if (!data) return 0;
  for (const TaskData& row : data->GetAllTaskData())
    if (row.TaskID() == id) return row.CompleteCount();
  return 0;
}

void TaskManager::CompleteTask(TaskID taskID, int count) {
  // Zero passes this check, so it still sends the event and is forwarded.
  if (count < 0) {
    engine::log::Warningf("任务{}的进度数量无效:{}", IdName(taskID), count);
    return;
  }
  // Without a data manager no row advances, but the event and the forwarding below still happen.
  if (DataManager* data = GameEntry::Data())
    for (const TaskData& row : data->GetAllTaskData()) row.Check(taskID, count);
  EventManager::Send(EventID::RefreshDailyTask);
  // The full count goes on, not the part that fitted under the daily target, so a finished daily
  // task still advances its twins.
  TaskAdapter::TaskToCompleteCarnival(taskID, count);
}

bool TaskManager::ClaimTask(const TaskData& task) {
  if (task.HasGet() || !task.IsReady2Claim()) {
    engine::log::Warningf("任务{}不可领取", task.ID);
    return false;
  }
  // Marked before the points are added, so a second claim on the same day stops at the check
  // above.
  task.SetHasGet(true);
  SetDailyActiveValue(DailyActiveValue() + task.ActiveValue);
  // Reading the weekly total first runs any overdue reset, so these points are added to the new
  // week's zero and not to the old total.
  SetWeakActiveValue(WeakActiveValue() + task.ActiveValue);
  EventManager::Send(EventID::RefreshDailyTask);
  return true;
}

int TaskManager::DailyActiveValue() const { return Store().GetInt(DailyValueKey(), 0); }
void TaskManager::SetDailyActiveValue(int value) { Store().SetInt(DailyValueKey(), value); }

engine::DateTime TaskManager::WeekStart() {
  const engine::DateTime now = engine::Clock::Now();
  std::optional<engine::DateTime> start;
  // A missing key leaves start empty, so the very first read and an unreadable value both take the
  // branch that begins the week now.
  if (Store().HasKey(kWeekStartKey))
    start = engine::DateTime::TryFromOADate(Store().GetDouble(kWeekStartKey, std::numeric_limits<double>::quiet_NaN()));
  // An unreadable start begins the week now; the points and claims stay.
  if (!start) {
    Store().SetDouble(kWeekStartKey, now.ToOADate());
    return now;
  }
  // A start later than now (a clock set forward, then back) would hold the
  // week for as long as the clock was ahead: the week starts now instead.
  if (*start > now) {
    Store().SetDouble(kWeekStartKey, now.ToOADate());
    return now;
  }
  return *start;
}

int TaskManager::WeakActiveValue() {
  const engine::DateTime now = engine::Clock::Now();
  // Whole days count: 6 days 23 hours gives 6 and keeps the week, 7 days gives 7 and resets it.
  // The new week starts at this moment, not seven days after the old start, so a long absence
  // costs one reset.
  if ((now - WeekStart()).Days() > 6) {
    Store().SetDouble(kWeekStartKey, now.ToOADate());
    Store().SetInt(kWeekValueKey, 0);
    for (const TaskRewardData& tier : TaskRewardDatas()) Store().SetBool(WeekChestKey(tier.WeakActive), false);
  }
  return Store().GetInt(kWeekValueKey, 0);
}

// Writes the total without checking the week; call WeakActiveValue first, as ClaimTask does.
void TaskManager::SetWeakActiveValue(int value) { Store().SetInt(kWeekValueKey, value); }

bool TaskManager::CheckIsGetDailyReward(int active) const {
  for (const TaskRewardData& tier : TaskRewardDatas())
    if (tier.DailyActive == active) return Store().GetBool(DailyChestKey(active), false);
  return false;
}

// Reads the flag without running the weekly reset, so WeakActiveValue has to come first for the
// answer to concern the current week.
bool TaskManager::CheckIsGetWeakReward(int active) const {
  for (const TaskRewardData& tier : TaskRewardDatas())
    if (tier.WeakActive == active) return Store().GetBool(WeekChestKey(active), false);
  return false;
}

void TaskManager::GetDailyReward() {
  std::vector<RewardData> shown;
  const int value = DailyActiveValue();
  for (const TaskRewardData& tier : TaskRewardDatas()) {
    // Tiers are tested one by one, so several can pay at once: 60 points with tiers at 20, 40, 60
    // and 80 opens the first three.
    if (value < tier.DailyActive || CheckIsGetDailyReward(tier.DailyActive)) continue;
    // Marked first, as granting may open screens that read the flag.
    Store().SetBool(DailyChestKey(tier.DailyActive), true);
    if (!GrantChest(tier.DailyRewardId, tier.DailyRewardCount, shown))
      Store().SetBool(DailyChestKey(tier.DailyActive), false);
  }
  if (!shown.empty()) UIReward::ToShow(std::move(shown));
}

void TaskManager::GetWeakReward() {
  std::vector<RewardData> shown;
  // Must precede the loop: this read clears the flags of an ended week, which the loop would
  // otherwise take for claimed chests.
  const int value = WeakActiveValue();
  for (const TaskRewardData& tier : TaskRewardDatas()) {
    if (value < tier.WeakActive || CheckIsGetWeakReward(tier.WeakActive)) continue;
    Store().SetBool(WeekChestKey(tier.WeakActive), true);
    if (!GrantChest(tier.WeekRewardId, tier.WeekRewardCount, shown))
      Store().SetBool(WeekChestKey(tier.WeakActive), false);
  }
  if (!shown.empty()) UIReward::ToShow(std::move(shown));
}

bool TaskManager::CheckHasCanGetItem() {
  const GameSystemData* gate = GameEntry::Data()->GetGameSystemData(GameSystemID::任务);
  if (!gate || !gate->IsUnlock()) return false;
  // Both totals are read before any flag, and the weekly read may reset the week, so this check
  // can write to the store.
  const int daily = DailyActiveValue(), weekly = WeakActiveValue();
  for (const TaskRewardData& tier : TaskRewardDatas()) {
    if (daily >= tier.DailyActive && !CheckIsGetDailyReward(tier.DailyActive)) return true;
    if (weekly >= tier.WeakActive && !CheckIsGetWeakReward(tier.WeakActive)) return true;
  }
  for (const TaskData& task : TaskDatas())
    if (task.IsReady2Claim() && !task.HasGet()) return true;
  return false;
}

void TaskManager::OnMoveClick(const TaskData& data) {
  // Closes for every task, including those that reach the default case and open nothing.
  ClosePanel(PanelID::UITask);
  switch (data.TaskID()) {
    case TaskID::装备强化: ChangeTab(ENavigationBar::Equipment); break;
    // The tower opens over the events hub, which the tower's close redraws.
    case TaskID::参加挑战之塔:
      if (!FindPanel(PanelID::UIEvents)) OpenPanel(PanelID::UIEvents, UILevel::PopUI);
      OpenPanel(PanelID::UIChallengeTower, UILevel::PopUI);
      break;
    case TaskID::开启宝箱: ChangeTab(ENavigationBar::Chests); break;
    case TaskID::抽取装备: ChangeTab(ENavigationBar::Shop); break;
    case TaskID::开启宠物蛋:
      ChangeTab(ENavigationBar::Equipment);
      OpenPanel(PanelID::UIPet, UILevel::PopUI);
      break;
    case TaskID::宠物升级:
      ChangeTab(ENavigationBar::Equipment);
      OpenPanel(PanelID::UIPet, UILevel::PopUI);
      OpenPanel(PanelID::UIPetList, UILevel::PopUI);
      break;
    case TaskID::黑市: OpenPanel(PanelID::UIBlackMarket, UILevel::PopUI); break;
    case TaskID::升级天赋: ChangeTab(ENavigationBar::Talent); break;
    default: break;  // log-in, energy, chapters and diamonds have no place of their own
  }
}


// ---- Forwarding

namespace {

// One row links a daily task to its carnival and gacha counterparts, with None where there is
// none. The table is also searched backwards, so a carnival or gacha value other than None must
// stand in one row only.
struct Twins {
  TaskID task;
  CarnivalTaskID carnival;
  GachaEventTaskID gacha;
};

constexpr Twins kTwins[] = {
    {TaskID::登录游戏, CarnivalTaskID::None, GachaEventTaskID::None},
    {TaskID::消耗体力, CarnivalTaskID::消耗体力, GachaEventTaskID::消耗体力},
    {TaskID::装备强化, CarnivalTaskID::装备强化, GachaEventTaskID::None},
    {TaskID::参加挑战之塔, CarnivalTaskID::参加挑战之塔, GachaEventTaskID::参加挑战之塔},
    {TaskID::开启宝箱, CarnivalTaskID::开启宝箱, GachaEventTaskID::开启宝箱},
    {TaskID::抽取装备, CarnivalTaskID::抽取装备, GachaEventTaskID::抽取装备},
    {TaskID::开启宠物蛋, CarnivalTaskID::开启宠物蛋, GachaEventTaskID::开启宠物蛋},
    {TaskID::宠物升级, CarnivalTaskID::宠物升级, GachaEventTaskID::None},
    {TaskID::黑市, CarnivalTaskID::黑市, GachaEventTaskID::黑市},
    {TaskID::参与章节, CarnivalTaskID::None, GachaEventTaskID::参与章节},
    {TaskID::升级天赋, CarnivalTaskID::None, GachaEventTaskID::None},
    {TaskID::消耗钻石, CarnivalTaskID::None, GachaEventTaskID::None},
};

// Null for an identifier without a row, such as TaskID::None; the callers turn that into None.
const Twins* TwinsOf(TaskID id) {
  for (const Twins& t : kTwins)
    if (t.task == id) return &t;
  return nullptr;
}

}  // namespace

CarnivalTaskID TaskAdapter::CarnivalTwin(TaskID id) {
  const Twins* t = TwinsOf(id);
  return t ? t->carnival : CarnivalTaskID::None;
}
GachaEventTaskID TaskAdapter::GachaTwin(TaskID id) {
  const Twins* t = TwinsOf(id);
  return t ? t->gacha : GachaEventTaskID::None;
}
TaskID TaskAdapter::TaskTwin(CarnivalTaskID id) {
  // None fills the carnival column of several rows, so without this check the search would stop at
  // the first row and return 登录游戏.
  if (id == CarnivalTaskID::None) return TaskID::None;
  for (const Twins& t : kTwins)
    if (t.carnival == id) return t.task;
  return TaskID::None;
}
TaskID TaskAdapter::TaskTwin(GachaEventTaskID id) {
  // Needed for the same reason as in the carnival lookup: the first row's gacha column is None
  // too.
  if (id == GachaEventTaskID::None) return TaskID::None;
  for (const Twins& t : kTwins)
    if (t.gacha == id) return t.task;
  return TaskID::None;
}

void TaskAdapter::TaskToCompleteCarnival(TaskID taskID, int count) {
  if (const CarnivalTaskID carnival = CarnivalTwin(taskID); carnival != CarnivalTaskID::None)
    if (CarnivalManager* manager = GameEntry::Carnival()) manager->CompleteTask(carnival, count);
  if (const GachaEventTaskID gacha = GachaTwin(taskID); gacha != GachaEventTaskID::None)
    if (GachaManager* manager = GameEntry::Gacha()) manager->CompleteTask(gacha, count);
}

void TaskAdapter::CarnivalToTaskMove(CarnivalTaskID id) {
  const TaskData* task = nullptr;
  if (const TaskID twin = TaskTwin(id); twin != TaskID::None) task = GameEntry::Data()->GetTaskData(twin);
  // The daily route needs both a twin and its row in the task table; if either is lacking, the
  // carnival manager handles its own identifier and this panel is not closed here.
  if (task) {
    ClosePanel(PanelID::UICarnival);
    GameEntry::Task()->OnMoveClick(*task);
  } else if (CarnivalManager* carnival = GameEntry::Carnival()) {
    carnival->OnMoveClick(id);
  }
}

void TaskAdapter::GachaToTaskMove(GachaEventTaskID id) {
  const TaskData* task = nullptr;
  if (const TaskID twin = TaskTwin(id); twin != TaskID::None) task = GameEntry::Data()->GetTaskData(twin);
  if (task) {
    // Both gacha panels are closed before the jump, where the carnival route has just one to
    // close.
    ClosePanel(PanelID::UIGachaEvent);
    ClosePanel(PanelID::UIGacha);
    GameEntry::Task()->OnMoveClick(*task);
  } else if (GachaManager* gacha = GameEntry::Gacha()) {
    gacha->OnMoveClick(id);
  }
}

}  // namespace Ostrel
