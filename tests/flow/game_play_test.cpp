// The game played through its own widgets, the way a player taps it.
#include <gtest/gtest.h>

#include "flow/game_flow.h"
#include "core/kernel/game_entry.h"
#include "support/game_fixture.h"

namespace {

class GamePlayTest : public testsupport::GameFixture {
 protected:
  static bool Shown(std::string_view path) {
    engine::GameObject* go = FindWidget(path);
    return go && go->activeInHierarchy() && !go->IsDestroying();
  }
};

TEST_F(GamePlayTest, FirstLaunchReachesTheRunScreenAndItsPauseButtonGivesUp) {
#define RUN_SCREEN "UIRoot/PopUI/UIBattleScene"
  ASSERT_TRUE(RunUntil([] { return Shown(RUN_SCREEN); }, 60 * 120)) << "the first launch never reached the run screen";
  EXPECT_EQ(TextOf(RUN_SCREEN "/Stats/txtLv"), "Lv.1");
  ASSERT_TRUE(Click(RUN_SCREEN "/Day/btnPause"));
  StepFrames(60);  // the pause menu pops in
  ASSERT_TRUE(Click("UIRoot/PopUI/UISkillsLearned/Background/HomeSwitch"));
  StepFrames(60);
  ASSERT_TRUE(Click("UIRoot/PopUI/UISkillsLearnedTips/Background/ConfirmButton"));
  // The run ends in its settlement; leaving it closes the run screen.
  ASSERT_TRUE(RunUntil([] { return Shown("UIRoot/PopUI/UISettlement"); }, 60));
  StepSeconds(4);
  ASSERT_TRUE(Click("UIRoot/PopUI/UISettlement/Win/btnClaim"));
  ASSERT_TRUE(RunUntil([] { return !Shown(RUN_SCREEN); }, 180));
#undef RUN_SCREEN
}

TEST_F(GamePlayTest, LoadingScreenShowsItsLocalizedTexts) {
  StepFrames(2);
  ASSERT_TRUE(Shown("UIRoot/PopUI/UILoading"));
  // Whatever the widget layout, the loading tip is one of the screen's texts.
  auto* loading = FindWidget("UIRoot/PopUI/UILoading");
  bool found = false;
  for (auto* t : loading->GetComponentsInChildren<engine::ui::Text>())
    found = found || t->text().find("Loading") != std::string::npos;
  EXPECT_TRUE(found);
}

}  // namespace
