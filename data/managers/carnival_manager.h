#pragma once
// The seven-day carnival: a period of 14 days in which one more of seven day
// tabs opens each calendar day. Each tab holds task cards that count one task
// kind from the start of the period; claimed cards give activity points, and
// every 30 points reach one of five milestones. A period ends lazily: the
// carnival screen finds NeedReset and calls Reset, which starts the next one.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "data/tables/live_tables.h"
#include "engine/core/datetime.h"
#include "ids/live_ids.h"

namespace Ostrel {

class CarnivalManager : public Singleton<CarnivalManager, BehaviourEx> {
 public:
  static constexpr std::string_view PrevName = "CarnivalManager_";
  static constexpr int kResetSpanDays = 14;
  static constexpr int kPointsPerMilestone = 30;
  static constexpr int kMilestones = 5;

  // Each value reads its key and stores the default when absent: period 1,
  // the next reset today (midnight) + 14 days, no activity. An end more than
  // one period ahead (left by a clock set forward and put back) is brought
  // back to today + 14 days, or the carnival would stand still until then.
  int Period();
  void SetPeriod(int value);
  engine::DateTime NextResetTime();
  void SetNextResetTime(engine::DateTime value);
  // (defined in data/rewards/live_counters.cpp)
  int Activity();
  void SetActivity(int value);

  // Milestones reached (Activity / 30) and the bar's fill (0..1).
  int ActivityIndex();
  float Progress();
  // Today is on or after the next reset.
  bool NeedReset();
  // Day tabs open: 1 on the period's first day, one more each calendar day,
  // 15 once the reset day has passed.
  int UnLockDays();
  // Days, the localized day word, then hh:mm:ss left ("2天 03:04:05").
  std::string RemainingTime();

  // Milestone flags, the index clamped to 0..5.
  bool ActiveHasGet(int index);
  void SetActiveHasGet(int index, bool value);

  // Adds count to every card of the task kind (each capped at its need).
  void CompleteTask(CarnivalTaskID taskID, int count);
  // The cards that count the task kind, in table order.
  const std::vector<CarnivalCardData*>& CardsOf(CarnivalTaskID taskID) const;
  // Starts the next period: new end, next number, no activity, milestones 1-5
  // unclaimed, every card back to nothing.
  void Reset();

  // The carnival screen's claims. A card in state 2 is marked claimed and its
  // rewards granted and shown, then ReflushCarnival goes out; milestone k (1
  // to 4) reached and unclaimed is marked and its progress-bar row granted,
  // then ReflushCarnivalProgress goes out. False (nothing changes) otherwise.
  // closed runs when the card's reward pop-up closes.
  bool ClaimCard(const CarnivalCardData& card, std::function<void()> closed = {});
  bool ClaimMilestone(int k);

  // Jump-to of the carnival tasks that have no daily twin. Throws
  // std::out_of_range for a value outside the enumeration.
  void OnMoveClick(CarnivalTaskID id);

 protected:
  void OnSingletonInit() override;

 private:
  std::map<CarnivalTaskID, std::vector<CarnivalCardData*>> _map;
};

}  // namespace Ostrel
