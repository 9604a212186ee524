// A player's way into the mine, drawn in both languages: from home through
// the events hub to the mine card, a level dug to its chest, the chest's
// rolls, the stairs down, and back out to home.
#include <gtest/gtest.h>

#include <string>

#include "core/localization/localization_manager.h"
#include "core/ui/open_panel.h"
#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/mining_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"
#include "hub/events/ui_events.h"
#include "hub/mining/ui_mining.h"
#include "hub/mining/ui_mining_end_reward.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// Walks one continuous path from home into the mine and back, mostly by taps on the screen. SetUp
// unlocks the way in and writes a hand-made level cell by cell, so the test knows what lies under
// each wall it taps. The test then depends on its order: a wall is dug before its bomb or chest is
// used, and the chest is emptied before the stairs are taken. Most steps wait for a panel to
// appear or fall idle before the next tap.
constexpr const char* kMineCard =
    "UIRoot/PopUI/UIEvents/Background/Challenge/Viewport/Content/ExcavationCard/Container/Slot/UIEventsExcavationCar";

// Packs a cell into decimal digits: the count from ten thousands up, the stairs flag in the
// thousands, the wall in the hundreds and the reward in the last two. Code(3, 1, r) is 30100 + r,
// and with stairs Code(0, 1, r, true) is 1100 + r. The wall must stay below 10 and the reward
// below 100, or they spill into the next field.
constexpr int Code(int count, int wall, MiningRewardID reward, bool stairs = false) {
  return count * 10000 + (stairs ? 1000 : 0) + wall * 100 + static_cast<int>(reward);
}

class MiningPlayRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    UI()->CloseAllPopUI();
    StepFrames(1);
    for (GameSystemID id : {GameSystemID::活动, GameSystemID::哥布林矿工})
      GameEntry::Data()->GetGameSystemData(id)->SetIsUnlock(true);
    // Home is hidden and opened again after the language switch and the unlocks, so that its
    // opening runs with both in place.
    HidePanel(PanelID::UIHome);
    OpenPanel(PanelID::UIHome, UILevel::Common);
    StepFrames(2);
    // Stone over a small chest at (2, 2), pickaxes at (0, 0), a bomb at (5, 0).
    MiningManager* mine = GameEntry::Mining();
    mine->Map();
    // Walls run from 1 to 5 along the diagonals: (5, 1) gets 1 + 6 % 5 = 2 and (5, 3) gets 1 + 8 %
    // 5 = 4. The blast checks in the test rely on these two values.
    for (int y = 0; y < MiningManager::M; ++y)
      for (int x = 0; x < MiningManager::N; ++x) mine->SetCode(y, x, Code(1, 1 + (x + y) % 5, MiningRewardID::空));
    // The special cells are written after the fill, which would overwrite them. Each gets wall 1
    // so that a single tap opens it; the fill alone would give (2, 2) a wall of 5.
    mine->SetCode(0, 0, Code(3, 1, MiningRewardID::矿镐));
    mine->SetCode(5, 0, Code(1, 1, MiningRewardID::雷管));
    mine->SetCode(2, 2, Code(0, 1, MiningRewardID::None, true));
    mine->SetEndRewardType(0);
    mine->SetEndRewardPoint({2, 2});
    mine->SetIsEndRewardReceive(false);
    // Saving comes last so that the cells and the chest's settings are stored together.
    mine->SaveMap();
  }
  // A tap on the widget where a player's finger would land.
  void Tap(engine::GameObject* go) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the steps after a
    // missed tap still run.
    ASSERT_NE(go, nullptr);
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(go->transform()));
    StepFrames(1);
  }
  // Takes the row first, then the column, like SetCode. The second of waiting lets the dig play
  // out before the next tap.
  void TapWall(int y, int x) {
    Tap(Panel<UIMining>()->WallAt(y, x)->gameObject());
    StepSeconds(1);
  }
  void CloseRewards() {
    ASSERT_TRUE(RunUntil([this] { return Panel<UIReward>() != nullptr; }, kFps));
    StepSeconds(0.5);
    UI()->CloseUI<UIReward>();
    StepFrames(2);
  }
  testsupport::Png Shot(const std::string& what) { return Picture("mining_" + what + "_" + GetParam().name); }
};

TEST_P(MiningPlayRenderTest, FromHomeALevelIsDugToItsChestAndTheStairsLeadDown) {
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/BtnEvents"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEvents>() && Panel<UIEvents>()->IsShow(); }, kFps));
  StepSeconds(0.6);
  EXPECT_EQ(FindPanel(PanelID::UIHome), nullptr) << "the hub stands in for home";
  ASSERT_TRUE(Shot("hub").ok());

  ASSERT_TRUE(Click(kMineCard));
  // The panel exists before it is ready for play, so the wait also asks for it to be idle.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIMining>() && Panel<UIMining>()->IsIdle(); }, 2 * kFps));
  UIMining* mine = Panel<UIMining>();
  TapWall(0, 0);
  TapWall(2, 2);
  TapWall(5, 0);
  TapWall(4, 4);
  ASSERT_TRUE(Shot("level").ok());
  // The bomb can be tapped only because its wall at (5, 0) was dug above.
  Tap(mine->WallAt(5, 0)->tntItem->Figure->gameObject());
  ASSERT_TRUE(RunUntil([mine] { return mine->IsIdle(); }, kFps));
  // The bomb clears the wall of 2 at (5, 1), while the wall of 4 at (5, 3) is left at 2.
  EXPECT_TRUE(mine->WallAt(5, 1)->IsDug()) << "the blast's row";
  EXPECT_EQ(mine->WallAt(5, 3)->index, 2) << "gold stone only weakens";

  Tap(mine->EndRewardItems[0]->gameObject());
  ASSERT_TRUE(RunUntil([this] { return Panel<UIMiningEndReward>() != nullptr; }, kFps));
  UIMiningEndReward* chest = Panel<UIMiningEndReward>();
  StepSeconds(0.5);  // the pop-in
  for (int tap = 0; tap < 4; ++tap) {
    // The chest blocks input while a roll plays, so each tap waits for the cover to go; a tap made
    // too early would be lost.
    ASSERT_TRUE(RunUntil([chest] { return !chest->NoClickPanel->activeSelf(); }, 3 * kFps));
    ASSERT_TRUE(Click("UIRoot/PopUI/UIMiningEndReward/Background/Chest"));
  }
  StepSeconds(1.5);
  ASSERT_TRUE(Shot("chest").ok());
  EXPECT_GE(chest->Rolls().rewardList.size(), 3u) << "a small chest's first roll always wins";
  // This fifth tap ends the visit: it brings up the rewards and closes the chest panel.
  ASSERT_TRUE(Click("UIRoot/PopUI/UIMiningEndReward/Background/Chest"));
  CloseRewards();
  EXPECT_EQ(Panel<UIMiningEndReward>(), nullptr);

  ASSERT_TRUE(mine->Stairs->gameObject()->activeSelf());
  Tap(mine->StairsButton->gameObject());
  CloseRewards();  // the pickaxes left at (0, 0) come first
  // The first tap on the stairs only hands over what was left behind, so the level is unchanged;
  // it takes a second tap to go down.
  EXPECT_EQ(GameEntry::Mining()->Level(), 1);
  Tap(mine->StairsButton->gameObject());
  EXPECT_EQ(GameEntry::Mining()->Level(), 2);
  // Going down starts a new level, which must settle before the back button is tapped.
  ASSERT_TRUE(RunUntil([mine] { return mine->IsIdle(); }, 2 * kFps));

  ASSERT_TRUE(Click("UIRoot/PopUI/UIMining/BackButton"));
  StepFrames(2);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIEvents/Background/BackButton"));
  StepFrames(2);
  EXPECT_EQ(Panel<UIEvents>(), nullptr);
  EXPECT_TRUE(IsPanelShown(PanelID::UIHome)) << "home is back";
}

INSTANTIATE_TEST_SUITE_P(Languages, MiningPlayRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
