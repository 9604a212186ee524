// The player's place on the challenge tower (floor, clear flag, auto-advance,
// the floor label) and its tickets against a moving clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data_test_helpers.h"
#include "engine/core/clock.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;

using testsupport::DM;

class TowerProgressTest : public testsupport::RegistryFixture {
 protected:
  // The size comes from the loaded table, so the tests name the last floor without repeating its
  // number.
  int Floors() { return static_cast<int>(DM().GetAllChallengeTowerData().size()); }
};

// Block and place both count from one: (floor - 1) / 10 + 1 and (floor - 1) % 10 + 1. Floor 10
// gives 1-10, floor 11 gives 2-1 and floor 999 gives 100-9; without the subtraction, the tenth
// floor would slip into the next block.
TEST_F(TowerProgressTest, FloorLabelCountsBlocksOfTen) {
  struct Case {
    int floor;
    const char* label;
  };
  const Case cases[] = {{1, "1-1"},   {9, "1-9"},  {10, "1-10"},   {11, "2-1"},
                        {20, "2-10"}, {21, "3-1"}, {999, "100-9"}, {1000, "100-10"}};
  for (const Case& c : cases) EXPECT_EQ(DataManager::FloorMsgOf(c.floor), c.label) << c.floor;
  DM().SetFloorIndex(21);
  EXPECT_EQ(DM().FloorMsg(), "3-1");
}

TEST_F(TowerProgressTest, ANewPlayerStandsUnclearedOnTheFirstFloor) {
  EXPECT_EQ(DM().FloorIndex(), 1);
  EXPECT_FALSE(DM().IsClearFloor());
  EXPECT_FALSE(DM().IsAutoNextFloor());
  EXPECT_FALSE(DM().IsCompleteAll());
  EXPECT_EQ(DM().ChallengeTowerTicket(), 10);
  // Compares the row pointers, so the current floor must be the table's own row and not a copy.
  EXPECT_EQ(DM().CurChallengeTowerData(), DM().GetChallengeTowerData(1));
  DM().SetIsAutoNextFloor(true);
  EXPECT_TRUE(GameEntry::GameData()->GetBool("IsAutoNextFloor"));
}

TEST_F(TowerProgressTest, OnlyAClearedFloorMovesOn) {
  // Refused while the floor is uncleared, and the place must stay as it was.
  EXPECT_FALSE(DM().ToNextFloor());
  EXPECT_EQ(DM().FloorIndex(), 1);
  DM().SetIsClearFloor(true);
  EXPECT_TRUE(DM().ToNextFloor());
  EXPECT_EQ(DM().FloorIndex(), 2);
  EXPECT_FALSE(DM().IsClearFloor()) << "the next floor is still to beat";
  EXPECT_EQ(GameEntry::GameData()->GetInt("ChallengeTowerFloor"), 2);
}

TEST_F(TowerProgressTest, TheLastFloorClearedLeavesTheTowerComplete) {
  // The label 100-10 below depends on this table size.
  ASSERT_EQ(Floors(), 1000);
  DM().SetFloorIndex(Floors());
  // Standing on the last floor is not enough; completion also needs the clear flag.
  EXPECT_FALSE(DM().IsCompleteAll()) << "the last floor can still be fought";
  DM().SetIsClearFloor(true);
  EXPECT_TRUE(DM().IsCompleteAll());
  EXPECT_FALSE(DM().ToNextFloor());
  DM().SetFloorIndex(Floors() + 1);  // what opening the last box used to do
  // The floor is held at 1000, and the clear flag must outlast that write or the tower would no
  // longer count as complete.
  EXPECT_EQ(DM().FloorIndex(), Floors());
  EXPECT_EQ(DM().CurChallengeTowerData(), DM().GetChallengeTowerData(Floors()));
  EXPECT_EQ(DM().FloorMsg(), "100-10");
  EXPECT_TRUE(DM().IsCompleteAll());
}

TEST_F(TowerProgressTest, ASavePastTheLastFloorReadsAsTheLastOneCleared) {
  // Written straight to storage to get round the limit in SetFloorIndex. The clear flag is not
  // set, so the reads must derive it from the number being past the end.
  GameEntry::GameData()->SetInt("ChallengeTowerFloor", Floors() + 1);
  EXPECT_EQ(DM().FloorIndex(), Floors());
  EXPECT_TRUE(DM().IsClearFloor());
  EXPECT_TRUE(DM().IsCompleteAll());
  EXPECT_NE(DM().CurChallengeTowerData(), nullptr);
  EXPECT_FALSE(DM().ToNextFloor());
}

// The refill keeps whatever part of an interval has run: only a ticket spent
// from a full stock starts the clock again.
TEST_F(TowerProgressTest, TicketCountdownKeepsItsRunningIntervalAsTheClockMoves) {
  struct Step {
    double advance;  // seconds the clock moves first
    // A write comes after the clock has moved, at the new time.
    int setTickets;  // -1: no write
    int countdown;
    int tickets;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Each refill takes 600 seconds. In the second case 1500 seconds are two refills plus 300, so 7
  // becomes 9 with 300 left. At a full stock the countdown keeps cycling: 5000 is eight intervals
  // plus 200, which leaves 400, and the next ticket spent restarts it at 600.
  const Case cases[] = {
      {"spent from a full stock whose clock ran on",
       {{0, 9, 600, 9}, {0, 10, 600, 10}, {5000, -1, 400, 10}, {0, 9, 600, 9}, {100, -1, 500, 9}}},
      {"two refills reach nine and the rest of the interval stays",
       {{0, 9, 600, 9}, {0, 7, 600, 7}, {1500, -1, 300, 9}, {0, -1, 300, 9}, {300, -1, 600, 10}}},
      {"a grant from eight to nine keeps the interval", {{0, 9, 600, 9}, {0, 8, 600, 8}, {200, 9, 400, 9}}},
      {"five refills due at once never run ahead of now",
       {{0, 9, 600, 9}, {0, 5, 600, 5}, {3000, -1, 600, 10}, {0, -1, 600, 10}, {10, -1, 590, 10}}},
  };
  for (const Case& c : cases) {
    // Tickets and the refill time live in the saved data, so both these and the clock must go back
    // to the start before the next case.
    GameEntry::GameData()->DeleteAll();
    engine::Clock::SetFixed(StartTime());
    int i = 0;
    for (const Step& s : c.steps) {
      engine::Clock::Advance(s.advance);
      if (s.setTickets >= 0) DM().SetChallengeTowerTicket(s.setTickets);
      // The countdown is read before the tickets, and the two must agree on the same refill.
      EXPECT_EQ(DM().NextChallengeTowerTicketRecoverySecond(), s.countdown) << c.name << ", step " << i;
      EXPECT_EQ(DM().ChallengeTowerTicket(), s.tickets) << c.name << ", step " << i;
      ++i;
    }
  }
}

TEST_F(TowerProgressTest, ACatchUpOfManyTicketsAnnouncesOnce) {
  // The first write leaves the full stock and starts the interval; the second lowers the count
  // without restarting it.
  DM().SetChallengeTowerTicket(9);
  DM().SetChallengeTowerTicket(5);
  int refreshes = 0;
  auto sub = EventManager::Register(EventID::RefreshDataUI, [&](int, const EventArgs&) { ++refreshes; });
  // 3000 seconds are exactly five intervals, so five tickets come due at once.
  engine::Clock::Advance(3000);
  EXPECT_EQ(DM().NextChallengeTowerTicketRecoverySecond(), 600);
  // Unregistered before the ticket count is read, so the one refresh was raised no later than the
  // countdown read. The handler also holds a reference to the local counter and must not outlive
  // it.
  EventManager::UnRegister(sub);
  EXPECT_EQ(DM().ChallengeTowerTicket(), 10);
  EXPECT_EQ(refreshes, 1);
}

}  // namespace
