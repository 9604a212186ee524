// Starting a run in the booted game: its energy, the energy offer when it is
// short, the task it counts, the splash before the run screen, the home
// screen's start button, and the in-run flag across a restart.
#include <gtest/gtest.h>

#include "core/widgets/my_button.h"
#include "data/managers/level_manager.h"
#include "data/managers/task_manager.h"
#include "flow_fixture.h"
#include "run/settlement/ui_settlement.h"
#include "hub/popups/ui_buy_energy.h"

namespace flowtest {
namespace {

// Starts runs from a booted game that has already reached home, and checks what a start changes at
// once and what it changes later. The save is seeded before boot, so the launch leads home and not
// into the first-launch story. StartLevel first weighs the energy: too little opens the offer and
// changes nothing else, while enough is spent immediately, together with the level and task
// updates. The run screen, the caller's action and the in-run flag follow only at the midpoint of
// the splash, so tests step frames before they look for them.
class LevelStartTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
  }

  // Looked up on every call and not kept, so a call after Restart() reaches the current manager.
  LevelManager& Levels() const { return *GameEntry::Level(); }
  int Chapters() const { return GameEntry::Task()->GetCompleteCount(TaskID::参与章节); }
  // The run panel opens while the splash still covers it, so its presence alone does not mean the
  // player can see it.
  bool RunScreenOpen() const { return Panel<UIBattleScene>() && !Panel<UISplash>(); }
};

TEST_F(LevelStartTest, FourEnergyOpensTheEnergyOfferAndNoSplash) {
  GameEntry::Data()->SetCurEnergy(4);
  // A level other than the one asked for, so that a refused start which still wrote CurLevel would
  // show.
  Levels().CurLevel = 2;
  bool acted = false;
  EXPECT_FALSE(Levels().StartLevel(3, [&] { acted = true; }));
  EXPECT_NE(Panel<UIBuyEnergy>(), nullptr);
  EXPECT_EQ(Panel<UISplash>(), nullptr);
  // The successful start below gets 2 s to open its run, so a start that was wrongly under way
  // would show up in this wait.
  StepSeconds(2);
  EXPECT_EQ(Panel<UIBattleScene>(), nullptr);
  EXPECT_FALSE(acted);
  EXPECT_EQ(GameEntry::Data()->CurEnergy(), 4);
  EXPECT_EQ(Levels().CurLevel, 2);
  EXPECT_EQ(Chapters(), 0);
  EXPECT_FALSE(Levels().IsInBattle());
}

TEST_F(LevelStartTest, FiveEnergyIsSpentTheTaskCountedAndTheRunOpensBehindTheSplash) {
  // Exactly the price of a start: 5 - 5 leaves 0, and the limit itself must be enough.
  GameEntry::Data()->SetCurEnergy(5);
  bool acted = false;
  ASSERT_TRUE(Levels().StartLevel(3, [&] { acted = true; }));
  EXPECT_EQ(GameEntry::Data()->CurEnergy(), 0);
  EXPECT_EQ(Levels().CurLevel, 3);
  EXPECT_EQ(Chapters(), 1);
  EXPECT_EQ(Panel<UIBuyEnergy>(), nullptr);
  ASSERT_NE(Panel<UISplash>(), nullptr);
  EXPECT_EQ(Panel<UIBattleScene>(), nullptr) << "the run opens once the splash covers the screen";
  EXPECT_FALSE(acted);
  EXPECT_FALSE(Levels().IsInBattle());

  // Stops on the first frame that has the run screen, so the checks below see the midpoint itself,
  // before the second splash has gone.
  ASSERT_TRUE(RunUntil([&] { return Panel<UIBattleScene>() != nullptr; }, 2 * kFps));
  EXPECT_TRUE(acted) << "the caller's action runs at the midpoint";
  EXPECT_NE(Panel<UISplash>(), nullptr) << "and the splash opens again over the run screen";
  EXPECT_EQ(Panel<UIBattleScene>()->Data()->Level, 3);
  EXPECT_EQ(Panel<UIBattleScene>()->Level(), UILevel::PopUI);
  EXPECT_TRUE(Levels().IsInBattle());
  ASSERT_TRUE(RunUntil([&] { return RunScreenOpen(); }, 2 * kFps));
}

TEST_F(LevelStartTest, HomeStartButtonPlaysTheOfferedLevelAndTheRunEndsBackHome) {
  // With 4 as the passed level the button offers level 4, not 5.
  Levels().SetPassedLevel(4);
  // Read before the click, because the start spends the energy at once.
  const int energy = GameEntry::Data()->CurEnergy();
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/Start"));
  ASSERT_TRUE(RunUntil([&] { return RunScreenOpen(); }, 3 * kFps));
  EXPECT_EQ(Panel<UIBattleScene>()->Data()->Level, 4);
  EXPECT_EQ(GameEntry::Data()->CurEnergy(), energy - LevelManager::kStartEnergy);
  EXPECT_EQ(Chapters(), 1);
  EXPECT_FALSE(HomeShown()) << "the home screen hides behind the run";

  ASSERT_TRUE(GiveUpRun());
  ASSERT_TRUE(RunUntil([&] { return Panel<UISettlement>() != nullptr; }, kFps));
  StepSeconds(4);
  ASSERT_TRUE(Click("UIRoot/PopUI/UISettlement/Win/btnClaim"));
  ASSERT_TRUE(RunUntil([&] { return !Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  EXPECT_FALSE(Levels().IsInBattle());
  ASSERT_TRUE(RunUntil([&] { return HomeShown(); }, kFps));
}

TEST_F(LevelStartTest, ARunInProgressIsStillKnownAfterARestart) {
  ASSERT_TRUE(Levels().StartLevel(0));
  // The flag is set only at the midpoint; a restart before that would have no run to remember.
  ASSERT_TRUE(RunUntil([&] { return Levels().IsInBattle(); }, 2 * kFps));
  Restart();
  EXPECT_TRUE(GameEntry::Level()->IsInBattle());
  // Still 1: the restart neither loses the count nor adds to it.
  EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::参与章节), 1);
}

}  // namespace
}  // namespace flowtest
