// The events hub on the booted game, as a player reaches it from
// home: the tower card into a floor's fight and back, a dungeon cell into a
// level's fight and back, and the jump-to places that land on it.
#include <gtest/gtest.h>

#include <string>

#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/dungeon_cell.h"
#include "data/managers/dungeon_manager.h"
#include "data/managers/task_manager.h"
#include "flow_fixture.h"
#include "hub/events/ui_events.h"
#include "screens/companions/dungeons/ui_dungeon_battle.h"
#include "screens/companions/dungeons/ui_dungeon_check.h"
#include "screens/companions/dungeons/ui_dungeon_item.h"
#include "screens/companions/dungeons/ui_dungeon_result.h"
#include "screens/companions/tower/ui_challenge_tower.h"
#include "screens/companions/tower/ui_challenge_tower_battle.h"
#include "screens/companions/tower/ui_challenge_tower_result.h"

namespace flowtest {
namespace {

// The full scene path of the button inside the tower card. Click() reports failure when no shown
// object lies at the path, so a change in the card's layout has to be followed here.
constexpr const char* kTowerCard =
    "UIRoot/PopUI/UIEvents/Background/Challenge/Viewport/Content/TowerCard/Container/Slot/BtnChallengeTower";

// Starts at home with the 活动 system unlocked and follows the events hub into its fights and back.
// The hub stays open below the panels it leads to, so each round trip ends by checking that it is
// on show again. The fights are really played in frames and may end either way, so the tests go on
// from whichever result comes.
class EventsHubTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    StepFrames(1);
    GameEntry::Data()->GetGameSystemData(GameSystemID::活动)->SetIsUnlock(true);
    // Home was opened while the system was still locked. Opening it again brings up the events
    // button the tests tap.
    UI()->HideUI<UIHome>();
    UI()->OpenUI<UIHome>(UILevel::Common);
    StepFrames(2);
  }
  // Opens nothing itself: it waits up to five seconds for a panel that a tap or jump has asked
  // for, until it both exists and is shown.
  template <class T>
  bool Open() {
    return RunUntil([this] { return Panel<T>() != nullptr && Panel<T>()->IsShow(); }, 5 * kFps);
  }
};

TEST_F(EventsHubTest, FromHomeToATowerFightAndBack) {
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/BtnEvents"));
  ASSERT_TRUE(Open<UIEvents>());
  // Half a second for the hub to finish appearing before the next tap is aimed at it.
  StepFrames(kFps / 2);
  ASSERT_TRUE(Click(kTowerCard));
  ASSERT_TRUE(Open<UIChallengeTower>());
  StepFrames(kFps / 2);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIChallengeTower/btnTrial"));
  ASSERT_TRUE(Open<UIChallengeTowerBattle>());
  // The limit is 300 seconds of game time, stepped frame by frame. It only has to be longer than
  // any fight on the first floor.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIChallengeTowerResult>() != nullptr; }, 300 * kFps))
      << "the floor's fight never ended";
  StepSeconds(1.5);
  UIChallengeTowerResult* result = Panel<UIChallengeTowerResult>();
  // The result screen has one way out for a win and another for a loss. The test accepts both,
  // since the trip back must end at the tower either way.
  result->Data()->IsWin ? result->OnConfirmClick() : result->OnFailCloseClick();
  ASSERT_TRUE(Open<UIChallengeTower>());
  EXPECT_EQ(Panel<UIChallengeTowerBattle>(), nullptr);
  StepFrames(kFps / 2);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIChallengeTower/btnBack"));
  StepFrames(2);
  EXPECT_EQ(Panel<UIChallengeTower>(), nullptr);
  EXPECT_TRUE(Panel<UIEvents>()->IsShow());
}

TEST_F(EventsHubTest, FromHomeToADungeonFightAndBack) {
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/BtnEvents"));
  ASSERT_TRUE(Open<UIEvents>());
  StepFrames(kFps / 2);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIEvents/Background/BtnDungeonPage"));
  UIEvents* hub = Panel<UIEvents>();
  ASSERT_NE(hub->UIDungeonItems[0], nullptr);
  // No level is won in this save. The label counts from 1, so position 0 reads as level 1.
  EXPECT_EQ(static_cast<UIDungeonItem*>(hub->UIDungeonItems[0])->txtLv->text(), "Lv. 1");
  static_cast<UIDungeonItem*>(hub->UIDungeonItems[0])->OnClick();
  ASSERT_TRUE(Open<UIDungeonCheck>());
  StepFrames(kFps / 2);
  Panel<UIDungeonCheck>()->OnChallengeClick();
  ASSERT_TRUE(Open<UIDungeonBattle>());
  ASSERT_TRUE(RunUntil([this] { return Panel<UIDungeonResult>() != nullptr; }, 300 * kFps))
      << "the level's fight never ended";
  StepSeconds(1.5);
  UIDungeonResult* result = Panel<UIDungeonResult>();
  result->Data()->IsWin ? result->OnConfirmClick() : result->OnFailCloseClick();
  // Waits for both panels to go: with the result closed but the battle still up, the hub would not
  // be back yet.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIDungeonResult>() == nullptr && Panel<UIDungeonBattle>() == nullptr; },
                       3 * kFps));
  EXPECT_TRUE(Panel<UIEvents>()->IsShow());
}

// Starts from home without touching the hub, as a task's jump does: the jump has to open the hub
// and turn it to the dungeon page in one go.
TEST_F(EventsHubTest, TheDungeonJumpLandsOnTheDungeonCells) {
  TaskAdapter::CarnivalToTaskMove(CarnivalTaskID::挑战副本);
  ASSERT_TRUE(Open<UIEvents>());
  UIEvents* hub = Panel<UIEvents>();
  EXPECT_EQ(hub->page, UIEvents::kDungeonPage);
  ASSERT_NE(hub->UIDungeonItems[3], nullptr);
  EXPECT_TRUE(hub->UIDungeonItems[3]->gameObject()->activeInHierarchy());
  // A second jump with the hub open keeps the one hub.
  hub->OnChallengeClick(true);
  // The hub was just turned to its challenge page, so this jump has something to change. Without
  // that the page check would pass even if the jump did nothing.
  TaskAdapter::CarnivalToTaskMove(CarnivalTaskID::挑战副本);
  StepFrames(1);
  // The same pointer as before shows that the open hub was reused and not replaced by a second
  // one.
  EXPECT_EQ(Panel<UIEvents>(), hub);
  EXPECT_EQ(hub->page, UIEvents::kDungeonPage);
}

}  // namespace
}  // namespace flowtest
