#pragma once
// The four dungeons: each a ladder of stages (the Dungeon rows of its name,
// in table order), the highest stage cleared and today's tickets, two at the
// start of every calendar day.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "data/tables/level_tables.h"
#include "data/tables/reward_tables.h"
#include "ids/core_ids.h"
#include "ids/live_ids.h"

namespace Ostrel {

class DungeonInfo {
 public:
  static constexpr int kDailyTickets = 2;

  // Index 1..4; the stages are bound to this object, which must therefore
  // stay where it is (DungeonManager keeps the four for the whole game).
  explicit DungeonInfo(int index);
  DungeonInfo(const DungeonInfo&) = delete;
  DungeonInfo& operator=(const DungeonInfo&) = delete;

  int Index;
  std::vector<DungeonData*> DungeonDatas;

  // The dungeon's name in the rows, "" for an index outside 1..4.
  std::string_view Name() const;

  // The highest stage cleared, 0 for none ("DungeonLv_" + Index).
  int DungeonLv() const;
  void SetDungeonLv(int value);
  // The stage to fight next, the last one once every stage is cleared (null
  // when the dungeon has no stage).
  DungeonData* CurDungeonData() const;
  // The stage at 0-based position lv, null outside the list.
  DungeonData* GetDungeonData(int lv) const;

  // One ticket of this dungeon, a new record at every read.
  RewardData TicketData() const;
  Ostrel::AdsID AdsID() const;
  // The gacha event task a spent ticket counts towards.
  GachaEventTaskID GachaTask() const;

  // Tickets left today (today's key; two while it is absent). Setting fewer
  // than there are spends: the carnival's dungeon task and this dungeon's
  // gacha task each count one.
  int Tickets() const;
  void SetTickets(int value);
};

class DungeonManager : public Singleton<DungeonManager, BehaviourEx> {
 public:
  DungeonInfo* Dungeon1Info = nullptr;
  DungeonInfo* Dungeon2Info = nullptr;
  DungeonInfo* Dungeon3Info = nullptr;
  DungeonInfo* Dungeon4Info = nullptr;
  // The dungeon of index 1..4, null otherwise.
  DungeonInfo* GetDungeonInfo(int index) const;

 protected:
  void OnSingletonInit() override;

 private:
  std::array<std::unique_ptr<DungeonInfo>, 4> infos_;
};

}  // namespace Ostrel
