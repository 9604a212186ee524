// The four dungeons: their stages, the highest stage cleared, and the day's
// tickets with the tasks that a spent ticket counts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/dungeon_manager.h"
#include "data/managers/gacha_manager.h"
#include "engine/core/clock.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;

DungeonManager& Dungeons() { return *GameEntry::Dungeon(); }

// Counts on the first row listed for the task. With no row it gives -1, which a caller can tell
// apart from a task that stands at 0.
int GachaTaskCount(GachaEventTaskID id) {
  const auto& rows = GameEntry::Gacha()->EventRows(id);
  return rows.empty() ? -1 : rows.front()->NowCount();
}

// The first carnival card that counts dungeon tickets.
int CarnivalDungeonCount() {
  return GameEntry::Data()->GetCarnivalCardData(CarnivalCardID::挑战5次副本)->NowTaskCount();
}

using DungeonsTest = testsupport::RegistryFixture;

TEST_F(DungeonsTest, ANewPlayerHasNoStageClearedAndTwoTicketsInEachDungeon) {
  // Listed in the order of the dungeon numbers 1 to 4, so dungeon i has names[i - 1].
  const char* names[] = {"太阳神庙", "时空裂痕", "火焰岛", "英雄圣殿"};
  for (int i = 1; i <= 4; ++i) {
    DungeonInfo* d = Dungeons().GetDungeonInfo(i);
    ASSERT_NE(d, nullptr) << i;
    EXPECT_EQ(d->Name(), names[i - 1]);
    EXPECT_EQ(d->DungeonLv(), 0) << names[i - 1];
    EXPECT_EQ(d->Tickets(), 2) << names[i - 1];
    ASSERT_FALSE(d->DungeonDatas.empty()) << names[i - 1];
    // With nothing cleared, the stage to fight is the first one.
    EXPECT_EQ(d->CurDungeonData(), d->DungeonDatas.front()) << names[i - 1];
    // Stages are numbered in table order and know their dungeon.
    for (std::size_t s = 0; s < d->DungeonDatas.size(); ++s) {
      const DungeonData* stage = d->DungeonDatas[s];
      EXPECT_EQ(stage->Name, names[i - 1]);
      EXPECT_EQ(stage->Lv, static_cast<int>(s) + 1);
      EXPECT_EQ(stage->Index(), i);
    }
  }
  // The named member and the lookup by number give the same object. Numbers start at 1, and 5
  // gives null.
  EXPECT_EQ(Dungeons().Dungeon4Info, Dungeons().GetDungeonInfo(4));
  EXPECT_EQ(Dungeons().GetDungeonInfo(5), nullptr);
}

TEST_F(DungeonsTest, TheStageToFightIsTheOneAfterTheHighestClearedAndStopsAtTheLast) {
  DungeonInfo& d = *Dungeons().Dungeon2Info;
  const int stages = static_cast<int>(d.DungeonDatas.size());
  // With fewer than three stages the first two cases below would be the same one.
  ASSERT_GE(stages, 3);
  struct Case {
    int lv;
    int position;
  };
  // Stages count from 1 and positions from 0, so the number of cleared stages is also the position
  // of the next one: after stage 1 comes position 1, which is stage 2. From the last stage on, the
  // position stays at stages - 1, even for a level beyond the table.
  const Case cases[] = {{1, 1}, {stages - 1, stages - 1}, {stages, stages - 1}, {stages + 5, stages - 1}};
  for (const Case& c : cases) {
    d.SetDungeonLv(c.lv);
    EXPECT_EQ(d.CurDungeonData(), d.DungeonDatas[static_cast<std::size_t>(c.position)]) << "cleared " << c.lv;
  }
  // The lookup by position does not clamp as CurDungeonData does: one past the end gives null.
  EXPECT_EQ(d.GetDungeonData(stages), nullptr);
  // A stage writes through to its dungeon.
  d.DungeonDatas.front()->SetDungeonLv(2);
  EXPECT_EQ(d.DungeonLv(), 2);
  // The level belongs to one dungeon, so raising the second leaves the first at 0.
  EXPECT_EQ(Dungeons().Dungeon1Info->DungeonLv(), 0);
}

TEST_F(DungeonsTest, ASpentTicketCountsTheCarnivalAndTheDungeonsOwnGachaTask) {
  const GachaEventTaskID tasks[] = {GachaEventTaskID::通过太阳神庙, GachaEventTaskID::通过时空裂痕,
                                    GachaEventTaskID::通过火焰岛, GachaEventTaskID::通过英雄圣殿};
  for (int i = 1; i <= 4; ++i) {
    DungeonInfo& d = *Dungeons().GetDungeonInfo(i);
    const int carnivalBefore = CarnivalDungeonCount();
    // Read afresh in each pass, because the carnival count keeps rising from dungeon to dungeon.
    std::vector<int> before;
    for (GachaEventTaskID t : tasks) before.push_back(GachaTaskCount(t));
    int refreshes = 0, redPoints = 0;
    auto a = EventManager::Register(EventID::RefreshDataUI, [&](int, const EventArgs&) { ++refreshes; });
    auto b = EventManager::Register(EventID::CheckRedPoint, [&](int, const EventArgs&) { ++redPoints; });
    // Spending is setting a lower number, here 2 to 1, and it goes through a stage rather than the
    // dungeon itself.
    d.DungeonDatas.front()->SetTicket(d.Tickets() - 1);
    // The handlers hold references to this pass's counters, so they must be gone before the
    // counters are.
    EventManager::UnRegister(a);
    EventManager::UnRegister(b);

    EXPECT_EQ(d.Tickets(), 1) << i;
    EXPECT_EQ(CarnivalDungeonCount(), carnivalBefore + 1) << i;
    for (int t = 0; t < 4; ++t) {
      // The shipped events have no row for the fourth dungeon: nothing to count there.
      if (before[static_cast<std::size_t>(t)] < 0) continue;
      // tasks[t] belongs to dungeon t + 1. For dungeon 2 the entry at t = 1 must rise by one and
      // the others must stay.
      EXPECT_EQ(GachaTaskCount(tasks[t]), before[static_cast<std::size_t>(t)] + (t == i - 1 ? 1 : 0))
          << "dungeon " << i << ", task " << t + 1;
    }
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(redPoints, 1);
  }
}

TEST_F(DungeonsTest, AGrantAddsToTodaysTicketsOfItsDungeonOnlyAndCountsNoTask) {
  GameEntry::Data()->AddReward(RewardData(RewardID::时空裂痕挑战券, 3));
  // The grant comes on top of the day's two: 2 + 3 = 5.
  EXPECT_EQ(Dungeons().Dungeon2Info->Tickets(), 5);
  for (int i : {1, 3, 4}) EXPECT_EQ(Dungeons().GetDungeonInfo(i)->Tickets(), 2) << i;
  Dungeons().Dungeon2Info->SetTickets(7);  // a rise through the setter counts nothing either
  EXPECT_EQ(CarnivalDungeonCount(), 0);
  EXPECT_EQ(GachaTaskCount(GachaEventTaskID::通过时空裂痕), 0);
}

TEST_F(DungeonsTest, TicketsAreBackAtTwoAfterMidnight) {
  Dungeons().Dungeon1Info->SetTickets(0);
  Dungeons().Dungeon3Info->SetTickets(6);
  // One minute into the next day, without any call that resets the tickets: reading them is enough
  // to get two again, whether 0 or 6 were left.
  engine::Clock::SetFixed(engine::Clock::Today().AddDays(1).AddMinutes(1));
  EXPECT_EQ(Dungeons().Dungeon1Info->Tickets(), 2);
  EXPECT_EQ(Dungeons().Dungeon3Info->Tickets(), 2);
  engine::Clock::SetFixed(StartTime());
  EXPECT_EQ(Dungeons().Dungeon1Info->Tickets(), 0) << "yesterday's key is left as it was";
}

TEST_F(DungeonsTest, TicketRecordIsANewOneOfOneEachTime) {
  DungeonInfo& d = *Dungeons().Dungeon4Info;
  RewardData first = d.TicketData();
  EXPECT_EQ(first.ID, "英雄圣殿挑战券");
  EXPECT_EQ(first.Reward, 1);
  // Changing the returned record must not show in the next one.
  first.Reward = 9;
  EXPECT_EQ(d.TicketData().Reward, 1);
  EXPECT_EQ(d.AdsID(), AdsID::副本4挑战券);
  EXPECT_EQ(Dungeons().Dungeon1Info->AdsID(), AdsID::副本1挑战券);
}

}  // namespace
