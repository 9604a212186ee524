// The gacha in the booted game: opened from home, it covers the shell (both
// bars hidden, home closed); a player draws one and ten, with and without
// the skip switch, claims a milestone, and going back brings home and the
// bars back as they were.
#include <gtest/gtest.h>

#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "data/data_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/popups/ui_reward.h"
#include "data/managers/task_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "flow_fixture.h"
#include "shop/gacha/gacha_popups.h"
#include "shop/gacha/ui_gacha.h"

namespace flowtest {
namespace {

constexpr const char* kGacha = "UIRoot/PopUI/UIGacha/";

class GachaFlowTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    StepFrames(1);
  }
  static std::string At(const char* path) { return std::string(kGacha) + path; }
  static double Owned(RewardID id) { return GameEntry::Data()->GetRewardData(id)->Count(); }
  // Taps through the reward pop-up of a draw once it is up.
  void TakeRewards() {
    ASSERT_TRUE(RunUntil([this] { return Panel<UIReward>() != nullptr; }, 10 * kFps));
    StepSeconds(1);
    while (Panel<UIReward>()) {
      UI()->CloseUI<UIReward>();
      StepFrames(2);
    }
  }
};

TEST_F(GachaFlowTest, APlayerDrawsClaimsAMilestoneAndGoesBackHome) {
  NavigationBarManager* nav = GameEntry::NavigationBar();
  ASSERT_TRUE(nav->NavigationIsShow());
  ASSERT_TRUE(nav->ResourceIsShow());
  GameEntry::Data()->GetRewardData(RewardID::宝藏银币)->SetCount(31);
  // Home's gacha button once home has one; its id otherwise.
  if (!Click("UIRoot/Common/UIHome/BtnGacha")) OpenPanel(PanelID::UIGacha, UILevel::PopUI);
  StepSeconds(1.5);
  ASSERT_NE(Panel<UIGacha>(), nullptr);
  EXPECT_FALSE(nav->NavigationIsShow());
  EXPECT_FALSE(nav->ResourceIsShow());
  EXPECT_FALSE(IsPanelShown(PanelID::UIHome));

  ASSERT_TRUE(Click(At("DrawButton/Bg")));
  TakeRewards();
  ASSERT_TRUE(Click(At("DrawButton10/Bg")));
  TakeRewards();
  ASSERT_TRUE(Click(At("DrawMachine/SkipAnimationTogle")));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Click(At("DrawButton10/Bg")));
    TakeRewards();
  }
  EXPECT_EQ(GameEntry::Gacha()->DrawCount(), 31);
  EXPECT_EQ(Owned(RewardID::宝藏银币), 0);

  // The first milestone (30 draws) pays its treasure gold coins.
  const double gold = Owned(RewardID::宝藏金币);
  ASSERT_TRUE(Click(At("LimitContainer/ItemScrollView/Content/UIGachaLimitItem/Bg")));
  StepFrames(2);
  ASSERT_NE(Panel<UIReward>(), nullptr);
  TakeRewards();
  EXPECT_GE(Owned(RewardID::宝藏金币), gold + 5);
  EXPECT_TRUE(GameEntry::Data()->GetAllGachaCountRewardData().front().HasGet());

  ASSERT_TRUE(Click(At("BottomBar/BackButton")));
  StepFrames(2);
  EXPECT_EQ(Panel<UIGacha>(), nullptr);
  EXPECT_TRUE(IsPanelShown(PanelID::UIHome));
  EXPECT_TRUE(nav->NavigationIsShow());
  EXPECT_TRUE(nav->ResourceIsShow());
  EXPECT_EQ(nav->Depth(), 0);
}

struct JumpCase {
  const char* name;
  GachaEventTaskID task;
  PanelID opened;
};

class GachaJumpTest : public GachaFlowTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(GachaJumpTest, AnEventTaskJumpClosesTheGachaAndItsTasks) {
  OpenPanel(PanelID::UIGacha, UILevel::PopUI);
  StepFrames(2);
  OpenPanel(PanelID::UIGachaEvent, UILevel::PopUI);
  StepFrames(2);
  TaskAdapter::GachaToTaskMove(GetParam().task);
  StepFrames(2);
  EXPECT_EQ(Panel<UIGacha>(), nullptr);
  EXPECT_EQ(Panel<UIGachaEvent>(), nullptr);
  EXPECT_TRUE(IsPanelShown(GetParam().opened));
}

INSTANTIATE_TEST_SUITE_P(Tasks, GachaJumpTest,
                         ::testing::Values(JumpCase{"BlackMarketThroughTheDailyTwin", GachaEventTaskID::黑市,
                                                    PanelID::UIBlackMarket},
                                           JumpCase{"Dungeon", GachaEventTaskID::通过太阳神庙, PanelID::UIEvents}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flowtest
