/*
 * Runs a repeating event in which finished tasks fill cards and activity points open milestones.
 * Game actions arrive through CompleteTask, which finds the cards of that task kind in a map built
 * at start and raises their counters. A full card or a reached milestone can then be claimed once;
 * the claim is stored first, then the reward is shown and an event tells the screens to refresh.
 * Counters and flags live in the store, while the rows cache just their looked-up rewards and
 * cards. When NeedReset turns true, Reset clears the progress and starts the next period.
 */
#include "data/managers/carnival_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "data/data_manager.h"
#include "data/managers/task_manager.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/navigation_tab.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

// The events hub's second page, the dungeons'.
constexpr int kEventsDungeonPage = 1;

std::string CarnivalKey(std::string_view name) { return std::string(CarnivalManager::PrevName) + std::string(name); }
std::string MilestoneKey(int index) {
  // An index outside 0 to 5 shares the key of the nearest end: 7 reads and writes the flag of 5.
  // Callers that need a strict range must check it themselves, as ClaimMilestone does.
  return fmt::format("{0}ActivityHasGet_{1}", CarnivalManager::PrevName, std::clamp(index, 0, 5));
}
std::string CardKey(const CarnivalCardData& card, std::string_view field) {
  return fmt::format("{}CarnivalCardData_{}_{}", CarnivalManager::PrevName, card.ID, field);
}

// Reading has a side effect: an absent key is created with the fallback, so later reads find a
// stored value.
int ReadOrStoreInt(const std::string& key, int fallback) {
  if (!Store().HasKey(key)) Store().SetInt(key, fallback);
  return Store().GetInt(key, fallback);
}
bool ReadOrStoreBool(const std::string& key) {
  if (!Store().HasKey(key)) Store().SetBool(key, false);
  return Store().GetBool(key, false);
}

// Counted from the start of today, not from the current time, so a period ends at midnight
// whatever the hour it began.
engine::DateTime PeriodEndFromToday() { return engine::Clock::Today().AddDays(CarnivalManager::kResetSpanDays); }

}  // namespace

// ---- Rows

int CarnivalCardData::NowTaskCount() const { return ReadOrStoreInt(CardKey(*this, "NowTaskCount"), 0); }
void CarnivalCardData::SetNowTaskCount(int value) const {
  // Caps the upper end alone; a negative value would be stored as given. CompleteTask clamps both
  // ends before it calls this.
  Store().SetInt(CardKey(*this, "NowTaskCount"), std::min(value, TaskNeedCount));
}
bool CarnivalCardData::HasComplete() const { return ReadOrStoreBool(CardKey(*this, "HasComplete")); }
void CarnivalCardData::SetHasComplete(bool value) const { Store().SetBool(CardKey(*this, "HasComplete"), value); }

// 0 is claimed, 1 still in progress, 2 ready to claim. The claimed flag is tested first, because a
// claimed card keeps its full counter and would otherwise read as 2 again.
int CarnivalCardData::State() const {
  if (HasComplete()) return 0;
  return NowTaskCount() < TaskNeedCount ? 1 : 2;
}

std::string CarnivalCardData::TaskName() const {
  const CarnivalTaskData* task = GameEntry::Data()->GetCarnivalTaskData(CarnivalTaskId);
  return task ? UtilExtension::AsLocalization(task->KeyText) : std::string();
}

const std::vector<RewardData>& CarnivalCardData::RewardDataList() const {
  // The list is built on first use and kept, so the returned reference stays valid for the life of
  // the cache. Ids and counts pair by position and the shorter list sets the length: three ids
  // with two counts give two rewards. Unknown ids are skipped.
  if (!rewardList_) {
    auto list = std::make_shared<std::vector<RewardData>>();
    for (std::size_t i = 0; i < RewardIdList.size() && i < RewardCountList.size(); ++i) {
      std::shared_ptr<RewardData> reward = GameEntry::Data()->GetRewardData(RewardIdList[i]);
      if (!reward) continue;
      reward->Reward = RewardCountList[i];
      list->push_back(std::move(*reward));
    }
    rewardList_ = std::move(list);
  }
  return *rewardList_;
}

void CarnivalCardData::ResetData() const {
  SetHasComplete(false);
  SetNowTaskCount(0);
}

const std::vector<CarnivalCardData*>& CarnivalDayData::CardDataList() const {
  if (!cardsLooked_) {
    // Set before the search, so a day whose cards are all missing is not searched again on each
    // call.
    cardsLooked_ = true;
    cardDataList_.clear();
    for (const std::string& id : CardIDList)
      if (CarnivalCardData* card = GameEntry::Data()->GetCarnivalCardData(id)) cardDataList_.push_back(card);
  }
  return cardDataList_;
}

const RewardData* CarnivalProgressBarData::GetRewardData() const {
  // The flag is separate from the pointer because null is a valid outcome: a missing reward is
  // remembered too, and not looked up again.
  if (!rewardLooked_) {
    rewardLooked_ = true;
    reward_ = GameEntry::Data()->GetRewardData(RewardId);
    if (reward_) reward_->Reward = Count;
  }
  return reward_.get();
}

// ---- Manager

void CarnivalManager::OnSingletonInit() {
  // Groups the cards by task kind; several cards may share one. The map keeps pointers to the data
  // manager's own cards, so that list must not be rebuilt while the map is in use.
  DataManager* data = GameEntry::Data();
  if (!data) return;
  for (CarnivalCardData& card : data->GetAllCarnivalCardData()) {
    const auto id = ParseId<CarnivalTaskID>(card.CarnivalTaskId);
    // The data check refuses such a card before the start; a card that slips
    // through counts nothing instead of stopping the carnival.
    if (!id) {
      engine::log::Errorf("不存在{}", card.CarnivalTaskId);
      continue;
    }
    _map[*id].push_back(&card);
  }
}

int CarnivalManager::Period() { return ReadOrStoreInt(CarnivalKey("Period"), 1); }
void CarnivalManager::SetPeriod(int value) { Store().SetInt(CarnivalKey("Period"), value); }

engine::DateTime CarnivalManager::NextResetTime() {
  const std::string key = CarnivalKey("NextResetTime");
  const engine::DateTime end = PeriodEndFromToday();
  // A stored end more than a full span ahead is not accepted either, as after the clock was turned
  // back. It is replaced by a full span from today, which keeps a period from lasting longer than
  // that.
  if (const auto stored = engine::ParseDateTime(Store().GetString(key)); stored && *stored <= end) return *stored;
  // Absent (or unreadable): the first period starts today.
  SetNextResetTime(end);
  return end;
}
void CarnivalManager::SetNextResetTime(engine::DateTime value) {
  Store().SetString(CarnivalKey("NextResetTime"), engine::FormatDateTime(value));
}

// Whole milestones reached, by integer division: one point short of the second milestone still
// gives 1.
int CarnivalManager::ActivityIndex() { return Activity() / kPointsPerMilestone; }
float CarnivalManager::Progress() {
  return std::clamp(static_cast<float>(Activity()) / (kPointsPerMilestone * kMilestones), 0.0f, 1.0f);
}
bool CarnivalManager::NeedReset() { return engine::Clock::Today() >= NextResetTime(); }

int CarnivalManager::UnLockDays() {
  const int d = (NextResetTime() - engine::Clock::Today()).Days();
  // Past the end, every day counts as unlocked.
  if (d < 0) return kResetSpanDays + 1;
  // On the first day a full span is left and the result is 1; each day that passes adds one. The
  // min keeps the result from falling below 1.
  return kResetSpanDays - std::min(kResetSpanDays, d) + 1;
}

std::string CarnivalManager::RemainingTime() {
  engine::TimeSpan left = NextResetTime() - engine::Clock::Now();
  // Past the end the screen resets at once; it never shows a negative count.
  if (left < engine::TimeSpan()) left = engine::TimeSpan();
  return fmt::format("{0}{1} {2:02}:{3:02}:{4:02}", left.Days(), UtilExtension::AsLocalization("天"), left.Hours(),
                     left.Minutes(), left.Seconds());
}

bool CarnivalManager::ActiveHasGet(int index) { return ReadOrStoreBool(MilestoneKey(index)); }
void CarnivalManager::SetActiveHasGet(int index, bool value) { Store().SetBool(MilestoneKey(index), value); }

const std::vector<CarnivalCardData*>& CarnivalManager::CardsOf(CarnivalTaskID taskID) const {
  // Lets an unknown kind return a reference to an empty list that outlives the call.
  static const std::vector<CarnivalCardData*> kNone;
  const auto it = _map.find(taskID);
  return it == _map.end() ? kNone : it->second;
}

void CarnivalManager::CompleteTask(CarnivalTaskID taskID, int count) {
  for (const CarnivalCardData* card : CardsOf(taskID)) {
    // Added in 64 bits so that a large count cannot overflow before the clamp. With 5 needed, 4
    // done and 3 more arriving, the sum 7 is stored as 5.
    const long long sum = static_cast<long long>(card->NowTaskCount()) + count;
    card->SetNowTaskCount(static_cast<int>(std::clamp<long long>(sum, 0, card->TaskNeedCount)));
  }
}

// Does not test NeedReset, so a caller must do that first; each call advances the period and wipes
// the progress.
void CarnivalManager::Reset() {
  SetNextResetTime(PeriodEndFromToday());
  SetPeriod(Period() + 1);
  SetActivity(0);
  // Milestones are numbered from 1, matching ClaimMilestone.
  for (int k = 1; k <= kMilestones; ++k) SetActiveHasGet(k, false);
  for (const CarnivalCardData& card : GameEntry::Data()->GetAllCarnivalCardData()) card.ResetData();
}

bool CarnivalManager::ClaimCard(const CarnivalCardData& card, std::function<void()> closed) {
  if (card.State() != 2) {
    engine::log::Warningf("嘉年华任务{}不可领取", card.ID);
    return false;
  }
  // Stored before the reward is shown, so a second click finds State 0 and is refused. On refusal
  // closed is not called; the caller has to act on the false result.
  card.SetHasComplete(true);
  UIReward::ToShowWithGetAllReward(card.RewardDataList(), {}, std::move(closed));
  EventManager::Send(EventID::ReflushCarnival);
  return true;
}

bool CarnivalManager::ClaimMilestone(int k) {
  const auto& bar = GameEntry::Data()->GetAllCarnivalProgressBarData();
  // The range is tested first, so a bad k neither reaches the list nor creates a flag through
  // ActiveHasGet. With ActivityIndex 3, milestones 1 to 3 pass and 4 is refused.
  if (k < 1 || k > static_cast<int>(bar.size()) || ActiveHasGet(k) || ActivityIndex() < k) {
    engine::log::Warningf("嘉年华活跃度奖励{}不可领取", k);
    return false;
  }
  const RewardData* reward = bar[static_cast<std::size_t>(k - 1)].GetRewardData();
  // Leaving before the flag is set keeps a milestone without a reward from being marked as taken.
  if (!reward) return false;
  SetActiveHasGet(k, true);
  UIReward::ToShowWithGetAllReward(*reward);
  // Sent after the flag is stored, so a listener that redraws reads the milestone as taken.
  EventManager::Send(EventID::ReflushCarnivalProgress);
  return true;
}

void CarnivalManager::OnMoveClick(CarnivalTaskID id) {
  // The carnival closes first for every kind, even one that leads nowhere below.
  ClosePanel(PanelID::UICarnival);
  switch (id) {
    case CarnivalTaskID::藏品升星:
      ChangeTab(ENavigationBar::Equipment);
      OpenPanel(PanelID::UICollectible, UILevel::PopUI);
      return;
    case CarnivalTaskID::充值:
      ChangeTab(ENavigationBar::Shop);
      ShowPanelPage(PanelID::UIShop, 1);
      return;
    case CarnivalTaskID::挑战副本:
      ChangeTab(ENavigationBar::Home);
      // An events panel already open is reused; the dungeon page is selected in both cases.
      if (!FindPanel(PanelID::UIEvents)) OpenPanel(PanelID::UIEvents, UILevel::PopUI);
      ShowPanelPage(PanelID::UIEvents, kEventsDungeonPage);
      return;
    default:
      // The kinds with a daily twin were routed by TaskAdapter before this.
      if (static_cast<int>(id) < 0 || static_cast<int>(id) > static_cast<int>(CarnivalTaskID::挑战副本))
        throw std::out_of_range("carnivalTaskID");
      // A known kind without a route here ends quietly, while a value outside the enum's range
      // throws.
      return;
  }
}

}  // namespace Ostrel
