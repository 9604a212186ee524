// The talent tab in the booted game, as a player goes through it: the tab
// from home, trainings bought by tapping up to the first shift of the
// track, each milestone's pop-up closed by a tap, and the talent road.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/data_manager.h"
#include "engine/ui/event_system.h"
#include "data/game_system_data.h"
#include "data/managers/talent_manager.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "flow_fixture.h"
#include "screens/hero/talents/ui_talent.h"
#include "screens/hero/talents/ui_talent_preview.h"
#include "screens/hero/talents/ui_talent_skill.h"

namespace flowtest {
namespace {

// Buys talent trainings by tapping until two milestones are reached, then opens and closes the
// talent road. The number of taps and the coins both come from the current stage's step and price,
// so the test follows the data instead of fixed amounts. The tab must be unlocked and the
// navigation bar refreshed before the first click.
constexpr const char* kTalentScreen = "UIRoot/Common/UITalent/Background/";

class TalentScreenFlowTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    StepSeconds(1.5);
    GameEntry::Data()->GetGameSystemData(GameSystemID::天赋)->SetIsUnlock(true);
    GameEntry::NavigationBar()->RefreshNavigationBar();
  }
  static TalentManager& TM() { return *GameEntry::Talent(); }
  static std::string Path(std::string_view rest) {
    std::string path(kTalentScreen);
    path.append(rest);
    return path;
  }
};

TEST_F(TalentScreenFlowTest, APlayerTrainsUpToTheShiftAndOpensTheRoad) {
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavTalent"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UITalent>() && Panel<UITalent>()->IsShow(); }, kFps));
  StepSeconds(1);
  TalentData* stage = TM().CurTalentData();
  const int step = stage->Step();
  // Pays for two full steps at the current price: with a price of 100 and a step of 10, that is
  // 2000 coins for 20 trainings.
  GameEntry::Data()->SetCoin(stage->UpgradePrice * 2 * step);
  const char* buttons[] = {"HpButton", "AtkButton", "DefButton"};
  for (int i = 0; i < 2 * step; ++i) {
    // Takes health, attack and defence in turn, so the trainings are spread over the three
    // buttons.
    ASSERT_TRUE(Click(Path(buttons[i % 3]))) << i;
    StepFrames(3);
    if (Panel<UIReward>()) {
      // i counts from 0, so with a step of 10 the coins are due after the tap with i = 9.
      EXPECT_EQ(i + 1, step) << "the coins come at the first milestone";
      // Closed at once, so that the pop-up does not cover the buttons for the next tap.
      UI()->CloseUI<UIReward>();
      StepFrames(2);
    }
  }
  EXPECT_EQ(TM().TotalTalentLv(), 2 * step);
  ASSERT_NE(Panel<UITalentSkill>(), nullptr) << "the effect at the second milestone";
  EXPECT_EQ(TM().StateType(), 1) << "the track shifted";
  StepSeconds(1);
  // A tap on the dimmer beside the card.
  engine::GameObject* mask = FindWidget("UIRoot/PopUI/UITalentSkill/Mask");
  ASSERT_NE(mask, nullptr);
  // Keeps the dimmer's own height but moves to x = 40, near the edge, because a tap at its centre
  // could land on the card.
  engine::ui::EventSystem::Get().Click({40, engine::ui::EventSystem::CanvasPositionOf(mask->transform()).y});
  StepFrames(1);
  ASSERT_TRUE(RunUntil([this] { return !Panel<UITalentSkill>(); }, kFps));
  EXPECT_NEAR(Panel<UITalent>()->Position(), 0.1f, 1e-6);

  ASSERT_TRUE(Click(Path("PreviewButton")));
  ASSERT_TRUE(RunUntil([this] { return Panel<UITalentPreview>() && Panel<UITalentPreview>()->HasInit(); }, 2 * kFps));
  // The road should open at the level that belongs to the trainings just bought.
  EXPECT_EQ(Panel<UITalentPreview>()->selectIndex, UITalentPreview::GetLevel(2 * step));
  ASSERT_TRUE(Click("UIRoot/PopUI/UITalentPreview/Background/CloseButton"));
  EXPECT_TRUE(RunUntil([this] { return !Panel<UITalentPreview>(); }, kFps));
}

}  // namespace
}  // namespace flowtest
