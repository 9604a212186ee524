#pragma once
// The capsule machine: a ring of fifteen prizes drawn with treasure silver
// coins, the grand prize on every hundredth draw once the two prizes next to
// it are gone, draw-count milestones, an exchange paid in treasure gold
// coins, daily bundles and daily event tasks. Everything is kept in the save
// under "GachaManager_"; the screens pay, grant and decide when the resets
// run. The cycle of seven days ends at a stored midnight, the day at the
// first opening on a later calendar day.
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/kernel/game_data_manager.h"
#include "core/singleton.h"
#include "data/tables/live_tables.h"
#include "engine/core/datetime.h"
#include "ids/live_ids.h"

namespace Ostrel {

class GachaManager : public Singleton<GachaManager, BehaviourEx> {
 public:
  static constexpr std::string_view PrevName = "GachaManager_";
  static constexpr int kRingSize = 15;
  // Ring positions the hundredth draw looks at, and the grand prize's.
  static constexpr int kBeforeGrand = 13, kAfterGrand = 0, kGrandPrize = 14;
  static constexpr int kGrandEvery = 100;
  static constexpr int kBigDrawStart = 300;
  // What a full set of milestones takes off DrawCount.
  static constexpr int kMilestoneSpan = 300;
  static constexpr int kReflushDays = 7;

  // ---- Persisted counters
  int DrawCount() const;
  void SetDrawCount(int value);
  int NextDrawCount() const;
  void SetNextDrawCount(int value);
  // The countdown shown to the player; 300 on a new save, not clamped.
  int BigDrawCount() const;
  void SetBigDrawCount(int value);
  // End of the current cycle (a midnight); today + 7 days on first read.
  engine::DateTime NextReflushTime() const;
  void SetNextReflushTime(engine::DateTime value);
  // Day of the last daily reset; today on first read.
  engine::DateTime PrevOpenTime() const;
  void SetPrevOpenTime(engine::DateTime value);
  bool SkipAnimation() const;
  void SetSkipAnimation(bool value);

  bool NeedReflush() const;
  bool NeedDayReflush() const;

  // ---- The machine
  // The ring in table order (position 0 the first prize, 14 the grand one).
  std::vector<GachaPrizePoolData>& Prizes() const;
  // True when `times` draws in a row are sure to find a prize: checked before
  // the coins are spent.
  bool CanDraw(int times = 1) const;
  // One draw: the ring position won, the counters moved on. Takes no stock and
  // grants nothing. Refused (-1, nothing changes) when CanDraw is false.
  int Draw();
  // The whole paid draw of the machine: refused (empty, nothing spent) when
  // the coins or the prizes cannot cover `times`; else the coins are spent,
  // and per draw the stock of the prize won is taken. The caller grants the
  // prizes of the returned positions.
  std::vector<int> PayAndDraw(int times);

  // ---- Resets
  // A new cycle: the countdown, the end of the cycle, exchanges and stocks.
  void ReflushData();
  // After the last milestone is claimed: 300 draws off, milestones open again.
  void ReflushLimit();
  // A new day: event tasks and bundles.
  void ReflushDayData();

  // ---- Event tasks, exchange
  // Adds count to every event row of the task kind.
  void CompleteTask(GachaEventTaskID taskID, int count);
  const std::vector<GachaEventData*>& EventRows(GachaEventTaskID taskID) const;
  // Exchange of one row: counted, paid in treasure gold coins and granted as
  // one step; false (nothing changes) when it cannot be bought.
  bool Exchange(const GachaExchangeData& row);

  // The jump of an event task without a daily-task twin: closes the machine's
  // screens, and for the four dungeon tasks opens the dungeon page of the
  // events hub from the home tab. std::out_of_range for an unknown value.
  void OnMoveClick(GachaEventTaskID taskID);

 protected:
  void OnSingletonInit() override;

 private:
  GameDataManager& GameData() const;
  engine::DateTime DateOrDefault(std::string_view key, engine::DateTime fallback) const;

  std::map<GachaEventTaskID, std::vector<GachaEventData*>> _map;
};

}  // namespace Ostrel
