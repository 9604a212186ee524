// The gacha in the booted game: opened from home, it covers the shell (both
// bars hidden, home closed); a player draws one and ten, with and without
// the skip switch, claims a milestone, and going back brings home and the
// bars back as they were.
#include <gtest/gtest.h>

#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/live_tables.h"
#include "data/managers/task_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "flow_fixture.h"
#include "hub/events/ui_events.h"
#include "shop/gacha/ui_gacha_bundle.h"
#include "shop/gacha/ui_gacha_event.h"
#include "shop/gacha/ui_gacha_exchange.h"
#include "shop/gacha/ui_gacha_rate.h"
#include "shop/gacha/ui_gacha_rule.h"
#include "shop/gacha/ui_gacha.h"

namespace flowtest {
namespace {

// Common start of the paths inside the gacha panel. At() appends the rest.
constexpr const char* kGacha = "UIRoot/PopUI/UIGacha/";

// Starts on a clean home screen and plays the gacha through taps, jumps and purchases. Balances
// are set to exactly what a test will spend, so the leftovers prove the prices as well as the
// rewards. Each draw, claim or purchase puts up reward pop-ups that have to be cleared through
// TakeRewards() before the next tap, and the tests end by checking which panels are left.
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
    // Without skipping, the draw plays its animation first, hence the wait of up to ten seconds. A
    // failure here leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(RunUntil([this] { return Panel<UIReward>() != nullptr; }, 10 * kFps));
    StepSeconds(1);
    // Several reward pop-ups may follow one another. The two frames let the next one come up
    // before the loop looks again.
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
  // Exactly enough for the draws below at one coin each: 1 + 10 with the animation, then 2 x 10
  // with the skip switch, which makes 31. A balance of 0 and a draw count of 31 at the end confirm
  // both.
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
  // The switch stays on for both draws of ten that follow, so it is tapped once, outside the loop.
  ASSERT_TRUE(Click(At("DrawMachine/SkipAnimationTogle")));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Click(At("DrawButton10/Bg")));
    TakeRewards();
  }
  EXPECT_EQ(GameEntry::Gacha()->DrawCount(), 31);
  EXPECT_EQ(Owned(RewardID::宝藏银币), 0);

  // The first milestone (30 draws) pays its treasure gold coins.
  const double gold = Owned(RewardID::宝藏金币);
  // The 31 draws are past the first milestone of 30, so its cell can be claimed.
  ASSERT_TRUE(Click(At("LimitContainer/ItemScrollView/Content/UIGachaLimitItem/Bg")));
  StepFrames(2);
  ASSERT_NE(Panel<UIReward>(), nullptr);
  TakeRewards();
  EXPECT_GE(Owned(RewardID::宝藏金币), gold + 5);
  // The milestone's row keeps the claim as well, so the check does not rest on the coins alone.
  EXPECT_TRUE(GameEntry::Data()->GetAllGachaCountRewardData().front().HasGet());

  ASSERT_TRUE(Click(At("BottomBar/BackButton")));
  StepFrames(2);
  EXPECT_EQ(Panel<UIGacha>(), nullptr);
  EXPECT_TRUE(IsPanelShown(PanelID::UIHome));
  // Both bars were on show before the gacha hid them, so both have to come back.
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

// The task list lies on top of the gacha when the jump is made. Both must be gone afterwards, or
// the panel jumped to would open underneath or beside them.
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

// The case names become part of the test names, where googletest accepts only letters, digits and
// underscores, hence no spaces.
INSTANTIATE_TEST_SUITE_P(Tasks, GachaJumpTest,
                         ::testing::Values(JumpCase{"BlackMarketThroughTheDailyTwin", GachaEventTaskID::黑市,
                                                    PanelID::UIBlackMarket},
                                           JumpCase{"Dungeon", GachaEventTaskID::通过太阳神庙, PanelID::UIEvents}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GachaFlowTest, APlayerOpensEachPopUpBuysABundleClaimsATaskAndExchanges) {
  DataManager& data = *GameEntry::Data();
  // Index 1 is the second bundle, the one behind Item2 in the path tapped below. The two have to
  // change together.
  const GachaBundleData& bundle = data.GetAllGachaBundleData()[1];
  const GachaEventData& tower = data.GetAllGachaEventData().front();
  const GachaExchangeData& offer = data.GetAllGachaExchangeData().front();
  // Each step gets just what it needs: diamonds for one bundle, the task's full count, and gold
  // for one exchange. The exchange therefore leaves 0 gold behind.
  data.SetDiamond(bundle.NeedCount);
  tower.SetNowCount(tower.NeedCount);
  data.GetRewardData(RewardID::宝藏金币)->SetCount(offer.NeedCount);
  // Read before the purchase and the claim, both of which pay this coin, so the later sum can add
  // their two rewards to it.
  const double tickets = Owned(RewardID::宝藏银币);
  if (!Click("UIRoot/Common/UIHome/BtnGacha")) OpenPanel(PanelID::UIGacha, UILevel::PopUI);
  StepSeconds(1.5);
  ASSERT_NE(Panel<UIGacha>(), nullptr);

  ASSERT_TRUE(Click(At("BottomBar/BundleButton")));
  StepSeconds(1);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIGachaBundle/Background/ItemContainer/Item2/Button"));
  TakeRewards();
  EXPECT_EQ(bundle.NowCount(), 1);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIGachaBundle/Background/BackButton"));
  StepFrames(2);
  EXPECT_EQ(Panel<UIGachaBundle>(), nullptr);

  ASSERT_TRUE(Click(At("BottomBar/EventButton")));
  StepSeconds(1.5);
  // The path leads to a cell by name and not by row. The HasGet() check below proves that it was
  // the cell of the task completed above.
  ASSERT_TRUE(Click("UIRoot/PopUI/UIGachaEvent/Backgournd/ScrollView/Viewport/Content/UIGachaEventItem/Button"));
  TakeRewards();
  EXPECT_TRUE(tower.HasGet());
  EXPECT_EQ(Owned(RewardID::宝藏银币), tickets + bundle.RewardCount + tower.RewardCount);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIGachaEvent/Backgournd/CloseButton"));
  StepFrames(2);

  ASSERT_TRUE(Click(At("LimitContainer/RewardBox")));
  StepSeconds(1);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIGachaExchange/Backgournd/ScrollView/Viewport/Content/UIGachaExchangeItem/Button"));
  TakeRewards();
  EXPECT_EQ(offer.NowCount(), 1);
  EXPECT_EQ(Owned(RewardID::宝藏金币), 0);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIGachaExchange/Backgournd/CloseButton"));
  StepFrames(2);

  // The rule and rate pop-ups only open and close. The gacha below them has to survive all five
  // pop-ups of this test.
  ASSERT_TRUE(Click(At("TimeContainer/TipIcon")));
  StepSeconds(0.5);
  ASSERT_NE(Panel<UIGachaRule>(), nullptr);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIGachaRule/Background/CloseButton"));
  StepFrames(2);
  ASSERT_TRUE(Click(At("DrawMachine/RareContainer")));
  StepSeconds(1.5);
  ASSERT_NE(Panel<UIGachaRate>(), nullptr);
  EXPECT_FALSE(Panel<UIGachaRate>()->cards.empty());
  ASSERT_TRUE(Click("UIRoot/PopUI/UIGachaRate/Background/CloseButton"));
  StepFrames(2);
  EXPECT_EQ(Panel<UIGachaRate>(), nullptr);
  EXPECT_NE(Panel<UIGacha>(), nullptr);
}

// task is the key of a row in the event table, and toDungeons says where that row's button should
// lead.
struct GachaGoCase {
  const char* name;
  const char* task;  // the event row
  bool toDungeons;   // else home
};

class GachaGoTest : public GachaFlowTest, public ::testing::WithParamInterface<GachaGoCase> {};

// The tasks are left unfinished here, so the button in their cell leads away instead of claiming a
// reward.
TEST_P(GachaGoTest, AnOpenTasksGoButtonLeavesTheGacha) {
  const GachaEventData* row = GameEntry::Data()->GetGachaEventData(GetParam().task);
  ASSERT_NE(row, nullptr);
  OpenPanel(PanelID::UIGacha, UILevel::PopUI);
  StepSeconds(1.5);
  ASSERT_TRUE(Click(At("BottomBar/EventButton")));
  StepSeconds(1.5);
  UI::UIGachaEvent::UIGachaEventItem* cell = nullptr;
  Panel<UIGachaEvent>()->items->ForEach([&](UI::UIGachaEvent::UIGachaEventItem& c) {
    // Finds the cell by the address of its row, which works wherever the list has placed it. If no
    // cell has the row, the pointer stays null and the test stops before using it.
    if (c.gachaEventData == row) cell = &c;
  });
  ASSERT_NE(cell, nullptr);
  // Invokes the button's handler directly, so the cell need not be scrolled into view first.
  cell->Button->onClick().Invoke();
  StepFrames(3);
  EXPECT_EQ(Panel<UIGachaEvent>(), nullptr);
  EXPECT_EQ(Panel<UIGacha>(), nullptr);
  // The dungeon task has to land on the hub's dungeon page, not merely open the hub. The others
  // must end on home without the hub.
  if (GetParam().toDungeons) {
    ASSERT_TRUE(IsPanelShown(PanelID::UIEvents));
    EXPECT_EQ(Panel<UIEvents>()->page, UIEvents::kDungeonPage);
  } else {
    EXPECT_EQ(Panel<UIEvents>(), nullptr);
    EXPECT_TRUE(IsPanelShown(PanelID::UIHome));
  }
}

// The second value has to match the key of its table row exactly, count included. An unknown key
// stops the test at its first check.
INSTANTIATE_TEST_SUITE_P(Tasks, GachaGoTest,
                         ::testing::Values(GachaGoCase{"Dungeon", "通过太阳神庙3次", true},
                                           GachaGoCase{"Stamina", "消耗体力100", false},
                                           GachaGoCase{"Chapter", "参与3次章节", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flowtest
