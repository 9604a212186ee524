// The pet yard in the booted game: reached from home through the Equipment
// tab's pet button, it stands in for the equipment screen and hides the tab
// bar while it is open, leads to the pet list, draws an egg, and gives the
// equipment screen back when it closes; the egg task's jump lands on it too.
#include <gtest/gtest.h>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/task_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/core_tables.h"
#include "flow_fixture.h"
#include "screens/companions/pets/ui_pet.h"
#include "screens/companions/pets/ui_pet_draw.h"
#include "screens/companions/pets/ui_pet_list.h"
#include "screens/companions/pets/ui_pet_lottery.h"
#include "screens/companions/pets/ui_pet_odds.h"
#include "screens/companions/pets/ui_pet_raising.h"
#include "screens/hero/equipment/ui_equip.h"

namespace flowtest {
namespace {


// Drives the booted game by clicking widgets at their full paths and stepping frames, then checks
// which panels exist, whether they are shown and what the player's data holds. SetUp leaves each
// test at home with the pop-ups closed, level 3 passed and the system rows unlocked. Two tests
// then enter the yard through UIEquip's button, the third through a task's jump. Panel<T>() is
// asked again after each step, because a panel that has closed is seen as null and a pointer kept
// from before would dangle.
class PetYardFlowTest : public FlowFixture {
 protected:
  // The tests grant no pet themselves, so the pets they find in CurPlayerPets() and roaming the
  // yard have to come from this seed, which must be in place before the game starts.
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    // Past the second chapter, where the pets open.
    GameEntry::Level()->SetPassedLevel(3);
    // The loop variable is a reference so that the flag lands in the live rows; with a copy the
    // systems would stay locked.
    for (GameSystemData& row : GameEntry::Data()->GetAllGameSystemData()) row.SetIsUnlock(true);
    // Comes after the level and the flags, so that the bar is refreshed from their final state
    // before a test clicks a tab.
    GameEntry::NavigationBar()->RefreshNavigationBar();
    StepFrames(1);
  }
  // Needs both halves: Panel<UIPet>() is null while the yard is closed, and under the pet list the
  // yard can exist without being shown.
  bool YardShown() { return Panel<UIPet>() && Panel<UIPet>()->IsShow(); }
};

TEST_F(PetYardFlowTest, FromHomeThroughTheEquipmentTabToTheYardAnEggAndBack) {
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && Panel<UIEquip>()->IsShow(); }, kFps));
  // The panel being shown is not taken as being ready for input; half a second passes before the
  // button on it is clicked.
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/ButtonList/NavPet"));
  ASSERT_TRUE(RunUntil([this] { return YardShown(); }, kFps));
  StepFrames(2);
  EXPECT_EQ(Panel<UIEquip>(), nullptr) << "the yard stands in for the equipment screen";
  EXPECT_FALSE(GameEntry::NavigationBar()->NavigationIsShow());
  EXPECT_FALSE(Panel<UIPet>()->_actors.empty()) << "the owned pets roam";

  ASSERT_TRUE(Click("UIRoot/PopUI/UIPet/Buttons/Right/PetListButton"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIPetList>() != nullptr; }, kFps));
  UI()->CloseUI<UIPetList>();
  StepFrames(2);

  // Exactly one egg, so that a single draw shows as the count going from 1 to 0.
  GameEntry::Data()->SetPetEgg(1);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIPet/BottomPanel/PetEggTable/NormalEgg/Bg"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIPetLottery>() != nullptr; }, kFps * 10));
  EXPECT_EQ(GameEntry::Data()->PetEgg(), 0);
  // The condition reads the panel without a null check and relies on the wait above having found
  // it. The egg is already spent here, while the results are still being listed.
  ASSERT_TRUE(RunUntil([this] { return !Panel<UIPetLottery>()->IsListing(); }, kFps * 5));
  UI()->CloseUI<UIPetLottery>();
  StepFrames(2);

  ASSERT_TRUE(Click("UIRoot/PopUI/UIPet/Buttons/BackButton"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && Panel<UIEquip>()->IsShow(); }, kFps));
  EXPECT_EQ(Panel<UIPet>(), nullptr);
  EXPECT_TRUE(GameEntry::NavigationBar()->NavigationIsShow());
}

TEST_F(PetYardFlowTest, FromTheYardToTheListItsLevelUpAndRaisingThenTheOdds) {
  PetData& first = *GameEntry::Pet()->CurPlayerPets().front();
  // The stocks are filled before any panel opens. The upgrade step expects the quick panel, which
  // appears when several levels can be paid for, so smaller amounts may stop the test there.
  first.SetSelfCount(100);
  GameEntry::Data()->SetPetCookie(100);
  GameEntry::Data()->SetPetStone(200);
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && Panel<UIEquip>()->IsShow(); }, kFps));
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/ButtonList/NavPet"));
  ASSERT_TRUE(RunUntil([this] { return YardShown(); }, kFps));
  StepFrames(2);

  ASSERT_TRUE(Click("UIRoot/PopUI/UIPet/Buttons/Right/PetListButton"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIPetList>() && Panel<UIPetList>()->IsShow(); }, kFps));
  StepSeconds(0.5);
  EXPECT_FALSE(YardShown()) << "the list stands over a hidden yard";
  // Kept as a number, because curPetData is the live record and will hold the new level by the
  // time the two are compared.
  const int level = Panel<UIPetList>()->curPetData->CurLevel();
  ASSERT_TRUE(Click("UIRoot/PopUI/UIPetList/BottomBar/UpgradeButton"));
  StepFrames(2);
  ASSERT_TRUE(Panel<UIPetList>()->QuickUpgradeShown()) << "several levels paid for";
  ASSERT_TRUE(Click("UIRoot/PopUI/UIPetList/QuickUpgradePanel/Plate/QuickUpgradeButton"));
  StepFrames(2);
  EXPECT_GT(Panel<UIPetList>()->curPetData->CurLevel(), level);

  ASSERT_TRUE(Click("UIRoot/PopUI/UIPetList/PetPanel/Stats/PassiveEffectBar/RaisingText"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIPetRaising>() != nullptr; }, kFps));
  StepSeconds(0.5);
  // Compares pointers: both panels must work on one record, so that what is confirmed in the
  // raising panel reaches the list.
  EXPECT_EQ(Panel<UIPetRaising>()->petData, Panel<UIPetList>()->curPetData);
  // Raising takes two steps. This button fills TempCultivationDatas with a proposal, and the lines
  // count as the pet's own, in CultivationDatas, after the confirm button.
  ASSERT_TRUE(Click("UIRoot/PopUI/UIPetRaising/Background/Buttons/ReBreedButton"));
  StepFrames(2);
  EXPECT_FALSE(Panel<UIPetRaising>()->petData->TempCultivationDatas().empty());
  ASSERT_TRUE(Click("UIRoot/PopUI/UIPetRaising/Background/Buttons/ConfirmButton"));
  StepFrames(2);
  EXPECT_FALSE(Panel<UIPetRaising>()->petData->CultivationDatas().empty());
  ASSERT_TRUE(Click("UIRoot/PopUI/UIPetRaising/Background/CloseButton"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIPetRaising>() == nullptr; }, kFps));
  StepFrames(2);
  EXPECT_TRUE(Panel<UIPetList>()->passiveEffectBar->items[0]->gameObject()->activeSelf())
      << "the list shows the accepted lines";

  ASSERT_TRUE(Click("UIRoot/PopUI/UIPetList/BottomBar/BackButton"));
  ASSERT_TRUE(RunUntil([this] { return YardShown(); }, kFps));
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIPet/LevelBar/TipButon"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIPetDetailsPreview>() != nullptr; }, kFps));
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIPetDetailsPreview/Background/TipButton"));
  // The rate panel fills over several frames, so the wait covers both its existence and the end of
  // its building; only then is the item list read.
  ASSERT_TRUE(
      RunUntil([this] { return Panel<UIPetRatePreview>() && !Panel<UIPetRatePreview>()->IsBuilding(); }, kFps * 3));
  EXPECT_FALSE(Panel<UIPetRatePreview>()->_items.empty());
}

TEST_F(PetYardFlowTest, TheEggTasksJumpLandsOnTheYard) {
  // Calls the task's move directly from home, with no tab clicked first, so the jump has to find
  // its own way to the yard.
  GameEntry::Task()->OnMoveClick(*GameEntry::Data()->GetTaskData(TaskID::开启宠物蛋));
  ASSERT_TRUE(RunUntil([this] { return YardShown(); }, kFps));
  StepFrames(2);
  EXPECT_EQ(Panel<UIEquip>(), nullptr);
  EXPECT_NE(FindWidget("UIRoot/PopUI/UIPet/BottomPanel/PetEggTable/SpecialEgg1"), nullptr);
}

}  // namespace
}  // namespace flowtest
