// A claimed tiered offer shows what it grants in the reward popup, which the
// game installs for the rewards it grants.
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "tests/hub/gradient/gradient_panel.h"

namespace flowtest {
namespace {

using hubtest::Button;

// Runs the tiered-offer panel's helpers inside the booted game, so that tapping a card reaches the
// real wallet, offer index and reward popup. Home is reached first and all screens are closed
// before a test opens the panel.
class GradientRewardsShownTest : public hubtest::GradientPanel<FlowFixture> {
 protected:
  void BeforeBoot() override {
    // This override replaces the panel base's preparation, so it is called explicitly before the
    // save is seeded.
    GradientPanel::BeforeBoot();
    SeedReturningPlayer();
  }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllUI();
    StepFrames(1);
  }
};

TEST_F(GradientRewardsShownTest, FreeCardShowsAndGrantsItsRewardsAndTheNextTurnsClaimable) {
  Open();
  const double diamonds = GameEntry::Data()->Diamond();
  TapCard(0);
  ASSERT_TRUE(Panel<UIReward>());
  EXPECT_EQ(GameEntry::Data()->Diamond(), diamonds + 10);
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(Label(0), Loc("已领取"));
  EXPECT_EQ(CardButton(0)->buttonState, Button::Claimed);
  EXPECT_EQ(CardButton(1)->buttonState, Button::Claimable);
  EXPECT_EQ(Offers()->cards[1]->Bg->color(), Offers()->cards[1]->bgImgArray[0]);
}

TEST_F(GradientRewardsShownTest, AdvertCardCountsItsViewsDownAndTheLastOneClaimsIt) {
  // Starts at the second card, as if the free one had been claimed.
  GameEntry::Gradient()->GradientPanelIndex[0] = 1;
  Open();
  TapCard(1);
  EXPECT_EQ(Label(1), "2/3");
  EXPECT_EQ(Index(), 1);
  TapCard(1);
  EXPECT_EQ(Label(1), "1/3");
  EXPECT_FALSE(Panel<UIReward>());
  // The third view brings the count to zero; only then do the rewards appear and the index move
  // from 1 to 2.
  TapCard(1);
  EXPECT_EQ(Index(), 2);
  EXPECT_TRUE(Panel<UIReward>());
  EXPECT_EQ(Label(1), Loc("已领取"));
  EXPECT_EQ(CardButton(2)->buttonState, Button::Claimable);
}

}  // namespace
}  // namespace flowtest
