// The black market's purchase confirmation in the booted game: the market
// asks through the tip hook the game installs, and the skip toggle lasts
// until the next start.
#include <gtest/gtest.h>

#include <string>

#include "core/widgets/ui_full_screen_panel.h"
#include "engine/ui/selectable.h"
#include "flow_fixture.h"
#include "tests/hub/black_market/black_market_screen.h"

namespace flowtest {
namespace {

// Each test begins with the home screen reached and then closed with all other UI, so the market
// is opened by the test itself and not through a shortcut.
class BlackMarketTipTest : public hubtest::BlackMarketScreen<FlowFixture> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllUI();
    StepFrames(1);
  }
};

TEST_F(BlackMarketTipTest, ConfirmingBuysAndTheSkipToggleLastsUntilTheNextStart) {
  Open();
  const BlackMarketID coin = FirstOfType(BlackMarketManager::kPayCoin);
  // A round, known purse lets the later check subtract exactly one price from it.
  GameEntry::Data()->SetCoin(1'000'000);
  const int stock = Market()->Item(coin);

  Press(Cell(coin)->SelfBt);
  UIBlackMarketTip* tip = Panel<UIBlackMarketTip>();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(Market()->Item(coin), stock) << "nothing is sold before the answer";
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Coin(), 1'000'000);
  // The toggle goes on before Cancel, so the answer and the toggle are tested apart: the purchase
  // is dropped while the skip is kept.
  tip->Toggle->set_isOn(true);
  Press(tip->CancelButton);
  EXPECT_EQ(Panel<UIBlackMarketTip>(), nullptr);
  EXPECT_EQ(Market()->Item(coin), stock) << "cancel buys nothing";
  EXPECT_TRUE(Market()->SkipTip()) << "the toggle is kept however the pop-up closes";

  Press(Cell(coin)->SelfBt);
  EXPECT_EQ(Panel<UIBlackMarketTip>(), nullptr) << "skipped";
  EXPECT_EQ(Market()->Item(coin), stock - 1);
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Coin(), 1'000'000 - Market()->Price(coin));
  EXPECT_NE(Panel<UIReward>(), nullptr);
  // Both find and size count in the same string units, so a label of any script measures
  // correctly. With a stock of 5, the text "4/" must first appear two places past the label's
  // length.
  EXPECT_EQ(Cell(coin)->LimitCountText->text().find(std::to_string(stock - 1) + "/"), Loc("限购").size() + 2);
  CloseRewards();

  // The skip must not come back from the save: a new start asks again.
  Restart();
  EXPECT_FALSE(GameEntry::BlackMarket()->SkipTip());
}

TEST_F(BlackMarketTipTest, ConfirmButtonSellsOnce) {
  Open();
  const BlackMarketID diamond = FirstOfType(BlackMarketManager::kPayDiamond);
  GameEntry::Data()->SetDiamond(100000);
  const int stock = Market()->Item(diamond);
  Press(Cell(diamond)->SelfBt);
  UIBlackMarketTip* tip = Panel<UIBlackMarketTip>();
  ASSERT_NE(tip, nullptr);
  Press(tip->ConfirmButton);
  EXPECT_EQ(Market()->Item(diamond), stock - 1);
  EXPECT_EQ(Panel<UIBlackMarketTip>(), nullptr);
  // Nobody touched the toggle here, so confirming alone must not turn the skip on.
  EXPECT_FALSE(Market()->SkipTip());
}

// The close button and a tap on the mask answer nothing, buy nothing, and
// still keep the toggle.
TEST_F(BlackMarketTipTest, ClosingWithoutAnAnswerBuysNothingButKeepsTheToggle) {
  // The lambdas below capture nothing, so they convert to plain function pointers and each takes
  // its pop-up as an argument.
  struct Way {
    const char* name;
    void (*close)(UIBlackMarketTip&);
  };
  const Way ways[] = {
      {"close button", [](UIBlackMarketTip& t) { t.CloseButton->onClick().Invoke(); }},
      {"mask", [](UIBlackMarketTip& t) { t.Panel->Click(); }},
  };
  Open();
  const BlackMarketID diamond = FirstOfType(BlackMarketManager::kPayDiamond);
  GameEntry::Data()->SetDiamond(100000);
  // Read once, before both ways: a sale made by the first would also show in the second.
  const int stock = Market()->Item(diamond);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // The way before leaves the skip on. Without this reset the next press would buy at once and
    // no pop-up would be there to close.
    Market()->SetSkipTip(false);
    Press(Cell(diamond)->SelfBt);
    UIBlackMarketTip* tip = Panel<UIBlackMarketTip>();
    ASSERT_NE(tip, nullptr);
    tip->Toggle->set_isOn(true);
    way.close(*tip);
    StepFrames(2);
    EXPECT_EQ(Panel<UIBlackMarketTip>(), nullptr);
    EXPECT_EQ(Market()->Item(diamond), stock);
    EXPECT_DOUBLE_EQ(GameEntry::Data()->Diamond(), 100000);
    EXPECT_TRUE(Market()->SkipTip());
  }
}

}  // namespace
}  // namespace flowtest
