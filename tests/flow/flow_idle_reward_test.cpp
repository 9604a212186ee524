// The idle-income pop-up in the booted game: the amounts it shows for the
// time since the last claim and the chapter's rates, the cap, the first
// opening, and the claim, which pays what has accrued at the tap and
// restarts the clock; a player reaches it from home through the travel screen.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "engine/core/clock.h"
#include "flow_fixture.h"
#include "hub/idle_reward/ui_idle_reward.h"
#include "screens/hero/travel/ui_travel.h"
#include "support/test_support.h"

namespace flowtest {
namespace {

// Runs the idle-income panel against a fixed clock and known rates. IdleFor moves the stored start
// into the past, Open draws the panel from it, and the tests then compare whole amounts, since no
// time passes unless a test advances the clock.
class IdleRewardTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    StepFrames(1);
    // From here on running frames adds no idle time, so 59 seconds stay 59 however long the panel
    // takes to open.
    engine::Clock::SetFixed(engine::Clock::Now());
    // Plain rates for the player's chapter.
    row_ = GameEntry::Data()->GetIdleIncomeData(GameEntry::Level()->PassedLevel());
    // A fatal failure in SetUp skips the test body, so no test runs without its row.
    ASSERT_NE(row_, nullptr);
    // Ten coins a minute is one every 6 seconds; 60 diamonds an hour is one a minute.
    row_->Coin = 10;
    row_->Diamond = 60;
  }
  // Stores the start as a date number counted in days. Call it before Open, so the first drawing
  // already uses it.
  void IdleFor(int seconds) { GM()->set_IdleRewardData(engine::Clock::Now().AddSeconds(-seconds).ToOADate()); }
  UIIdleReward* Open() {
    UIIdleReward* panel = UI()->OpenUI<UIIdleReward>(UILevel::PopUI);
    StepFrames(2);
    return panel;
  }
  // Gives -1 when the panel holds no such reward, which keeps that apart from a reward whose
  // amount is 0.
  static int Amount(UIIdleReward* panel, RewardID id) {
    const RewardData* reward = panel->GetReward(id);
    return reward ? reward->Reward : -1;
  }
  // Which of the egg, stone and drawing cells show.
  static std::array<bool, 3> CellsShown(UIIdleReward* panel) {
    std::array<bool, 3> shown{};
    // A missing cell counts as hidden, the same as an inactive one.
    for (std::size_t i = 0; i < shown.size(); ++i)
      shown[i] = panel->RewardItems[i] && panel->RewardItems[i]->gameObject()->activeSelf();
    return shown;
  }
  // Points at the game's own row, so a rate written here is the rate the panel and the claim use.
  IdleIncomeData* row_ = nullptr;
};

struct AmountCase {
  const char* name;
  int seconds;
  int coins, diamonds, eggs, stones, drawings;
  // A cell shows exactly when its amount is above 0.
  std::array<bool, 3> cells;
};

// Amounts are rounded down. 59 seconds give 10 * 59 / 60 = 9.83, so 9 coins, and 0.98 diamonds, so
// 0. 3000 seconds are 50 minutes: 500 coins and 50 diamonds.
const AmountCase kAmounts[] = {
    {"fifty_nine_seconds", 59, 9, 0, 0, 0, 0, {false, false, false}},
    {"three_thousand_seconds", 3000, 500, 50, 1, 3, 0, {true, true, false}},
    {"one_hour", 3600, 600, 60, 1, 4, 1, {true, true, true}},
};

class IdleAmountsTest : public IdleRewardTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(IdleAmountsTest, AmountsFollowTheTimeAndTheRates) {
  const AmountCase& c = GetParam();
  IdleFor(c.seconds);
  UIIdleReward* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Amount(panel, RewardID::金币), c.coins);
  EXPECT_EQ(Amount(panel, RewardID::钻石), c.diamonds);
  EXPECT_EQ(Amount(panel, RewardID::宠物蛋), c.eggs);
  EXPECT_EQ(Amount(panel, RewardID::装备强化石), c.stones);
  EXPECT_EQ(Amount(panel, RewardID::装备图纸), c.drawings);
  EXPECT_EQ(panel->txtCoin->text(), std::to_string(c.coins));
  EXPECT_EQ(panel->txtDiamond->text(), std::to_string(c.diamonds)) << "shown at 0 too";
  EXPECT_EQ(CellsShown(panel), c.cells);
  EXPECT_FALSE(panel->RedPoint->activeSelf());
  EXPECT_EQ(panel->txtCoinSpeed->text(), "10/" + UtilExtension::AsLocalization("分钟"));
}

INSTANTIATE_TEST_SUITE_P(Times, IdleAmountsTest, ::testing::ValuesIn(kAmounts), testsupport::NameField{});

TEST_F(IdleRewardTest, FirstOpeningStartsTheClockAtZero) {
  // A missing key stands for a player who has never opened the panel.
  if (Store()->HasKey("IdleRewardData")) Store()->DeleteKey("IdleRewardData");
  UIIdleReward* panel = Open();
  EXPECT_EQ(panel->txtTime->text(), "00:00:00");
  EXPECT_EQ(panel->txtCoin->text(), "0");
  EXPECT_EQ(CellsShown(panel), (std::array<bool, 3>{false, false, false}));
  EXPECT_TRUE(Store()->HasKey("IdleRewardData")) << "the first opening stores its start";

  // The redraw runs every second with the clock.
  engine::Clock::Advance(6);
  // Long enough for one redraw. The clock moved only by the 6 seconds above, which earn 10 * 6 /
  // 60 = 1 coin.
  StepSeconds(1.2);
  EXPECT_EQ(panel->txtTime->text(), "00:00:06");
  EXPECT_EQ(panel->txtCoin->text(), "1");
}

TEST_F(IdleRewardTest, AtTheCapTheTimeIsRedMarkedAndStopsGrowing) {
  // Three days must lie beyond the cap for this test to mean anything.
  IdleFor(3 * 24 * 3600);
  UIIdleReward* panel = Open();
  EXPECT_TRUE(GM()->IsFullIdleReward);
  EXPECT_TRUE(panel->RedPoint->activeSelf());
  EXPECT_EQ(panel->txtTime->color(), UIIdleReward::kFullColor);
  const std::string capped = UtilExtension::AsLocalization("最大");
  EXPECT_TRUE(panel->txtTime->text().ends_with("(" + capped + ")")) << panel->txtTime->text();
  const int coins = Amount(panel, RewardID::金币);
  EXPECT_GT(coins, 0);
  // Below the cap, two more minutes would add 20 coins.
  engine::Clock::Advance(120);
  StepSeconds(1.2);
  EXPECT_EQ(Amount(panel, RewardID::金币), coins) << "no growth past the cap";
}

TEST_F(IdleRewardTest, ClaimPaysWhatHasAccruedAtTheTapAndRestartsTheClock) {
  IdleFor(59);
  UIIdleReward* panel = Open();
  ASSERT_EQ(Amount(panel, RewardID::金币), 9);
  // The player may already own some, so the checks compare the difference.
  const int coins = GameEntry::Data()->GetRewardCount(RewardID::金币);
  const int stones = GameEntry::Data()->GetRewardCount(RewardID::装备强化石);
  // A minute passes between the last redraw and the tap.
  engine::Clock::Advance(3541);
  // Called before any frame runs, so the panel still holds the 9 coins of its last redraw. The
  // claim has to work the amounts out again: 59 + 3541 = 3600 seconds, which pay 600 coins and 4
  // stones.
  panel->OnClaimClick();
  StepFrames(2);
  EXPECT_EQ(GameEntry::Data()->GetRewardCount(RewardID::金币), coins + 600);
  EXPECT_EQ(GameEntry::Data()->GetRewardCount(RewardID::装备强化石), stones + 4);
  EXPECT_EQ(GM()->IdleSeconds(), 0);
  EXPECT_EQ(panel->txtTime->text(), "00:00:00");
  EXPECT_NE(Panel<UIReward>(), nullptr) << "the paid rewards shown";
}

TEST_F(IdleRewardTest, ClaimOfNothingGrantsNothingAndStillRestartsTheClock) {
  // Half a minute at 1 coin a minute is 0.5, rounded down to 0. The diamonds come to 0.5 as well,
  // so there is nothing to pay and no reward panel opens.
  row_->Coin = 1;
  IdleFor(30);
  UIIdleReward* panel = Open();
  const int coins = GameEntry::Data()->GetRewardCount(RewardID::金币);
  panel->OnClaimClick();
  StepFrames(2);
  EXPECT_EQ(GameEntry::Data()->GetRewardCount(RewardID::金币), coins);
  EXPECT_EQ(Panel<UIReward>(), nullptr);
  EXPECT_EQ(GM()->IdleSeconds(), 0);
}

TEST_F(IdleRewardTest, PlayerClaimsFromHomeThroughTheTravelScreen) {
  // Must come before home is opened again below, as the travel entry is drawn from it.
  GameEntry::Data()->GetGameSystemData(GameSystemID::游历)->SetIsUnlock(true);
  IdleFor(3600);
  const int coins = GameEntry::Data()->GetRewardCount(RewardID::金币);
  // Home redrawn with the travel entry unlocked.
  UI()->HideUI<UIHome>();
  StepFrames(1);
  UI()->OpenUI<UIHome>(UILevel::Common);
  StepFrames(1);
  // Clicks go by the path in the scene, so renaming or moving one of these nodes breaks the test.
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/BtnTravel"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UITravel>() != nullptr; }, kFps));
  StepSeconds(1.5);
  ASSERT_TRUE(Click("UIRoot/PopUI/UITravel/Bg/Scene/btnIdleIncome"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIIdleReward>() != nullptr; }, kFps));
  StepSeconds(0.5);  // popped in
  ASSERT_TRUE(Click("UIRoot/PopUI/UIIdleReward/Bg/btnClaim"));
  // Exactly one hour is paid: the clock stood still while the player went through the screens.
  EXPECT_EQ(GameEntry::Data()->GetRewardCount(RewardID::金币), coins + 600);
  EXPECT_EQ(GM()->IdleSeconds(), 0);
}

}  // namespace
}  // namespace flowtest
