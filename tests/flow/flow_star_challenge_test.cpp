// The star challenge in the booted game: a chapter replayed from its row
// plays the same run as the home screen's start, and the run ends back home;
// the milestone rows preloaded at launch are the real rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/shell/navigation_bar_manager.h"
#include "core/pool/pool_manager.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "flow_fixture.h"
#include "run/chapters/ui_star_challenge.h"
#include "run/chapters/ui_star_challenge_reward.h"
#include "run/settlement/ui_settlement.h"

namespace flowtest {
namespace {

// Replays a chapter from the star challenge list and follows it through the run and its settlement
// to the home screen, comparing energy and the tab bar with their state at the start. A second
// test compares how many milestone rows the pool has created before and after their screen opens.
// SetUp closes the pop-ups at home first, so that none is in the way of the clicks.
class StarChallengeFlowTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    StepFrames(1);
  }
  static LevelManager& Levels() { return *GameEntry::Level(); }
  bool RunScreenOpen() const { return Panel<UIBattleScene>() && !Panel<UISplash>(); }
};

TEST_F(StarChallengeFlowTest, AReplayedChapterRunsLikeTheHomeStartAndEndsBackHome) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::星级挑战)->SetIsUnlock(true);
  Levels().SetPassedLevel(2);
  // Home is hidden and opened again so that it picks up the unlock and the passed level set just
  // above.
  UI()->HideUI<UIHome>();
  StepFrames(1);
  UI()->OpenUI<UIHome>(UILevel::Common);
  StepFrames(1);
  // Both values are read before the challenge opens, since they are what the cost and the final
  // state are compared with.
  const int energy = GameEntry::Data()->CurEnergy();
  const bool navigationAtHome = GameEntry::NavigationBar()->NavigationIsShow();

  ASSERT_TRUE(Click("UIRoot/Common/UIHome/BtnStarChallenge"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIStarChallenge>() && Panel<UIStarChallenge>()->IsCreated(); }, kFps));
  EXPECT_FALSE(GameEntry::NavigationBar()->NavigationIsShow()) << "the screen covers the tab bar";
  // Level 1 sits in the cell with index 2. The check on Level catches a change in the row order
  // before the wrong chapter is started.
  UIStarChallengeItem* second = Panel<UIStarChallenge>()->_items->Cells()[2];
  ASSERT_EQ(second->Level, 1);
  second->OnStartClick();
  ASSERT_TRUE(RunUntil([&] { return RunScreenOpen(); }, 3 * kFps));
  EXPECT_EQ(Panel<UIBattleScene>()->Data()->Level, 1);
  EXPECT_EQ(Panel<UIStarChallenge>(), nullptr);
  EXPECT_EQ(GameEntry::Data()->CurEnergy(), energy - LevelManager::kStartEnergy);
  EXPECT_FALSE(HomeShown()) << "the home screen hides behind the run";

  ASSERT_TRUE(GiveUpRun());
  ASSERT_TRUE(RunUntil([&] { return Panel<UISettlement>() != nullptr; }, kFps));
  StepSeconds(4);
  ASSERT_TRUE(Click("UIRoot/PopUI/UISettlement/Win/btnClaim"));
  ASSERT_TRUE(RunUntil([&] { return !Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  ASSERT_TRUE(RunUntil([&] { return HomeShown(); }, kFps));
  EXPECT_EQ(GameEntry::NavigationBar()->NavigationIsShow(), navigationAtHome) << "the shell is as it was";
}

TEST_F(StarChallengeFlowTest, TheLaunchPreloadsRealMilestoneRowsThatTheScreenReuses) {
  PoolManager* pool = GameEntry::Pool();
  ASSERT_FALSE(IsPoolStandIn(UIStarChallengeRewardItem::Name));
  // Counted before the screen opens, so rows created by the screen itself can be told from the
  // preloaded ones.
  const std::size_t preloaded = pool->CreatedCount(UIStarChallengeRewardItem::Name);
  ASSERT_GE(preloaded, 50u);
  auto* screen = UI()->OpenUI<UIStarChallengeReward>(UILevel::PopUI);
  ASSERT_TRUE(RunUntil([screen] { return screen->IsCreated(); }, 2 * kFps));
  const std::size_t rows = screen->_items->Cells().size();
  ASSERT_EQ(rows, GameEntry::Level()->LevelDatas.size());
  ASSERT_NE(screen->_items->Cells().front()->txtCount, nullptr) << "a row of the milestone template";
  // With 50 rows preloaded, a screen of 30 creates none and the count stays 50, while a screen of
  // 60 adds only the missing 10.
  EXPECT_EQ(pool->CreatedCount(UIStarChallengeRewardItem::Name), std::max(preloaded, rows))
      << "the preloaded rows are used first";
}

}  // namespace
}  // namespace flowtest
