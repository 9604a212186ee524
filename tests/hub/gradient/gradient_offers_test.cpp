// The tiered-offer panel: its tabs and arrows, the cards' states and labels,
// claiming by tap (adverts, a purchase), the toasts of cards that cannot be
// claimed, and the chains starting again each day. The rewards a claim shows
// are the game's (tests/flow).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/localization/localization_manager.h"
#include "core/localization/localization_text.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/iap_manager.h"
#include "engine/sdk/sdk.h"
#include "data/popups/ui_reward_item.h"
#include "data/tables/live_tables.h"
#include "support/panel_fixture.h"
#include "support/test_support.h"
#include "tests/hub/gradient/gradient_panel.h"

namespace {

using namespace hubtest;

// Runs over the layer's own fixture; the opening, tapping and reading of labels all come from
// GradientPanel.
class GradientPanelTest : public hubtest::GradientPanel<testsupport::PanelFixture> {};

// The tab is an index among the chains on offer, so one chain can sit at different places: 冒险者 is
// at 2 with both systems unlocked, but at 1 while 宠物 is locked.
struct TabCase {
  const char* name;
  bool pets, adventurers;
  GradientPanelID open;
  int tab;
};

const TabCase kTabs[] = {
    {"no data opens the first tab", true, true, GradientPanelID::None, 0},
    {"a chain on offer opens its own tab", true, true, GradientPanelID::冒险者, 2},
    {"the adventurers sit second while pets are locked", false, true, GradientPanelID::冒险者, 1},
    {"a locked chain falls back to the first tab", true, false, GradientPanelID::冒险者, 0},
};

class GradientTabTest : public GradientPanelTest, public ::testing::WithParamInterface<TabCase> {};

// The unlocks come before Open, so the panel is built on the finished list of chains. Title and
// rebate are compared with the selected chain's own data, so they follow the table when it
// changes.
TEST_P(GradientTabTest, OpensOnTheAskedChainWhenItIsOnOffer) {
  if (GetParam().pets) Unlock(GameSystemID::宠物);
  if (GetParam().adventurers) Unlock(GameSystemID::冒险者);
  UIGradientRewards* panel = Open(GetParam().open);
  EXPECT_EQ(panel->selectPanelIndex, GetParam().tab);
  EXPECT_EQ(panel->TitleName->text(), Loc(panel->SelectedPanel()->Name));
  EXPECT_EQ(panel->RebateCountText->text(), std::to_string(panel->SelectedPanel()->Rabate) + "%");
  // There is one tab for each chain on offer. The loop below then wants the toggle of the expected
  // tab on and every other one off.
  ASSERT_EQ(panel->selectIItems.size(), GameEntry::Gradient()->CurrentPeriodicalPanelList().size());
  for (std::size_t i = 0; i < panel->selectIItems.size(); ++i)
    EXPECT_EQ(panel->selectIItems[i]->Toggle->isOn(), static_cast<int>(i) == GetParam().tab) << i;
}

INSTANTIATE_TEST_SUITE_P(Gradient, GradientTabTest, ::testing::ValuesIn(kTabs), testsupport::NameField{});

// Nothing is unlocked for the first opening, which leaves a single chain. The second opening has
// three tabs, 0 to 2, so both ends of the row can be checked.
TEST_F(GradientPanelTest, ArrowsShowOnlyWhereThereIsAnotherTab) {
  UIGradientRewards* panel = Open();
  EXPECT_FALSE(panel->LeftArrow->gameObject()->activeSelf());
  EXPECT_FALSE(panel->RightArrow->gameObject()->activeSelf()) << "one chain: no arrows";
  UI()->CloseUI<UIGradientRewards>();
  StepFrames(1);
  Unlock(GameSystemID::宠物);
  Unlock(GameSystemID::冒险者);
  panel = Open();
  EXPECT_TRUE(panel->RightArrow->gameObject()->activeSelf());
  // Two steps to the right go from tab 0 to 1 and then to 2, the last.
  Tap(panel->RightArrow);
  Tap(panel->RightArrow);
  EXPECT_EQ(panel->selectPanelIndex, 2);
  EXPECT_TRUE(panel->LeftArrow->gameObject()->activeSelf());
  EXPECT_FALSE(panel->RightArrow->gameObject()->activeSelf()) << "on the last tab only the left arrow";
  EXPECT_EQ(panel->TitleName->text(), Loc("冒险者"));
  // A tab can also be tapped directly, here jumping from 2 back to 0 without passing 1; the cards
  // must follow the new selection.
  Tap(panel->selectIItems[0]->Button);
  EXPECT_EQ(panel->selectPanelIndex, 0);
  EXPECT_EQ(panel->cards.size(), panel->SelectedPanel()->CardDataList().size());
}

// Every card of the selected chain is on show, bound to its own row, with one
// cell per reward in order.
void ExpectCardsOf(const UIGradientRewards* panel) {
  const std::vector<GradientCardData*>& rows = panel->SelectedPanel()->CardDataList();
  // Asserted because the loop indexes both lists by k. A failed ASSERT only leaves this helper;
  // the test that called it goes on.
  ASSERT_EQ(panel->cards.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const UIGradientRewardsCard* card = panel->cards[k];
    // Compares pointers: the card has to hold the table's row itself, not another row with equal
    // contents.
    EXPECT_EQ(card->gradientCardData, rows[k]) << k;
    EXPECT_TRUE(card->gameObject()->activeSelf()) << k;
    const std::vector<RewardData>& rewards = rows[k]->RewardList();
    ASSERT_EQ(card->items.size(), rewards.size()) << k;
    for (std::size_t r = 0; r < rewards.size(); ++r) EXPECT_EQ(card->items[r]->rewardData.ID, rewards[r].ID) << k;
  }
}

// Goes from seven cards to three and back to seven, so cards put away for the short chain must
// return with the right rows and rewards.
TEST_F(GradientPanelTest, ALongChainAfterAShorterOneShowsAllItsCardsAgain) {
  Unlock(GameSystemID::宠物);
  // The pets' chain cut to its first three cards.
  GradientPanelData* pets = GameEntry::Data()->GetGradientPanelData(GradientPanelID::宠物好礼);
  // A fresh object is filled and then assigned over the row, so the row keeps its address. That is
  // why the selected panel can still be compared with the pets pointer further down.
  GradientPanelData shorter;
  shorter.ID = pets->ID;
  shorter.Name = pets->Name;
  shorter.Rabate = pets->Rabate;
  // Needs at least three ids in the chain, or the end iterator would be out of range.
  shorter.CardIdList.assign(pets->CardIdList.begin(), pets->CardIdList.begin() + 3);
  *pets = shorter;

  UIGradientRewards* panel = Open();
  ASSERT_EQ(panel->SelectedPanel()->CardDataList().size(), 7u);
  ExpectCardsOf(panel);
  Tap(panel->RightArrow);
  // Tap itself runs just two frames, so another second is given to the change of cards before they
  // are checked.
  StepSeconds(1);
  ASSERT_EQ(panel->SelectedPanel(), pets);
  ExpectCardsOf(panel);
  Tap(panel->LeftArrow);
  StepSeconds(1);
  ExpectCardsOf(panel);
}

// The index is the position of the claimable card. At 1, card 0 lies below it and is claimed, card
// 1 is claimable, and card 2 lies above it and is locked.
TEST_F(GradientPanelTest, CardsShowClaimableClaimedAndLocked) {
  GameEntry::Gradient()->GradientPanelIndex[0] = 1;
  Open();
  EXPECT_EQ(Label(0), Loc("已领取"));
  EXPECT_EQ(CardButton(0)->buttonState, Button::Claimed);
  EXPECT_EQ(CardButton(1)->buttonState, Button::Claimable);
  EXPECT_EQ(Label(1), "3/3");
  EXPECT_EQ(CardButton(2)->buttonState, Button::Locked);
  // A locked card keeps showing its price; only its button state tells that it cannot be bought
  // yet.
  EXPECT_EQ(Label(2), GameEntry::IAP()->GetPrice(MyIAPID::钻石1));
  // Entry 0 of the array is the colour of the claimable card, entry 1 that of the claimed one.
  EXPECT_EQ(Offers()->cards[1]->Bg->color(), Offers()->cards[1]->bgImgArray[0]) << "the claimable card stands out";
  EXPECT_EQ(Offers()->cards[0]->Bg->color(), Offers()->cards[0]->bgImgArray[1]);
  EXPECT_FALSE(Offers()->cards[0]->TallIcon->activeSelf());
  EXPECT_TRUE(Offers()->cards[1]->TallIcon->activeSelf());
}

// The two taps expect different toasts, so the second check cannot pass on the text left by the
// first. Neither tap may move the index.
TEST_F(GradientPanelTest, TappingACardThatCannotBeClaimedToastsWhy) {
  GameEntry::Gradient()->GradientPanelIndex[0] = 1;
  Open();
  TapCard(2);
  EXPECT_EQ(Toast(), Loc("未解锁"));
  TapCard(0);
  EXPECT_EQ(Toast(), Loc("已领取"));
  EXPECT_EQ(Index(), 1);
}

// The index is 1 so that the advert card is the claimable one. After the failure both its count
// and the index must read as they did before the tap.
TEST_F(GradientPanelTest, FailedAdvertClaimsNothingAndShowsNoToastOfItsOwn) {
  engine::sdk::SdkRuntime::Get().script().advertOutcome = engine::sdk::AdOutcome::Failed;
  GameEntry::Gradient()->GradientPanelIndex[0] = 1;
  Open();
  TapCard(1);
  EXPECT_EQ(Label(1), "3/3");
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(Toast(), Loc("广告未加载")) << "the advert facade's toast";
}

// With the index at 2 the purchase card is the claimable one. The purchase is complete within the
// frames TapCard runs, as nothing more is stepped before the checks.
TEST_F(GradientPanelTest, PurchaseCardBuysItsProductAndTheChainMovesOn) {
  GameEntry::Gradient()->GradientPanelIndex[0] = 2;
  Open();
  // Read just before the tap, so the difference is what the purchase alone brought.
  const double diamonds = GameEntry::Data()->Diamond();
  TapCard(2);
  EXPECT_EQ(Index(), 3);
  EXPECT_EQ(GameEntry::Data()->Diamond(), diamonds + 120) << "the pack and its first-purchase bonus";
  EXPECT_EQ(Label(2), Loc("已领取"));
  EXPECT_EQ(CardButton(3)->buttonState, Button::Claimable);
}

// Claiming the first card moves the index off 0; otherwise the check after the reopening would
// pass without any reset.
TEST_F(GradientPanelTest, ChainsStartAgainOnTheFirstOpeningOfANewDay) {
  Open();
  TapCard(0);
  CloseRewards();
  UI()->CloseUI<UIGradientRewards>();
  StepFrames(1);
  engine::Clock::SetFixed(StartTime().AddDays(1));
  Open();
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(CardButton(0)->buttonState, Button::Claimable);
}

// The clock is fixed, so the frames that Open and the claim run do not move it, and ten seconds
// still remain. Eleven more seconds lead to 00:00:01 of the next day, which leaves 23:59:59.
TEST_F(GradientPanelTest, ChainsStartAgainAtMidnightWhileThePanelIsOpen) {
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 5, 23, 59, 50));
  Open();
  TapCard(0);
  CloseRewards();
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(Offers()->TimeText->text(), "00:00:10");
  engine::Clock::Advance(11);
  StepSeconds(1.5);
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(CardButton(0)->buttonState, Button::Claimable) << "the cards on show start again too";
  EXPECT_EQ(Offers()->TimeText->text(), "23:59:59");
}

// The language is set before opening so the first texts do not depend on the default one. The
// expected texts are literals, because Loc would follow the language as well and hide a label that
// was not updated.
TEST_F(GradientPanelTest, LanguageChangeReTextsTitleTabsAndLabels) {
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::Chinese);
  Open();
  EXPECT_EQ(Offers()->TitleName->text(), "钥匙特惠");
  EXPECT_EQ(Label(0), "免费");
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::English);
  StepFrames(1);
  EXPECT_EQ(Offers()->TitleName->text(), "Key Deals");
  EXPECT_EQ(Offers()->selectIItems[0]->Label->text(), "Key Deals");
  EXPECT_EQ(Label(0), "Free");
}

TEST_F(GradientPanelTest, ClosingAsksForTheRedPointsAgain) {
  Open();
  int asked = 0;
  // Registered after Open, so requests made by the opening are not counted, and removed before the
  // local counter it refers to goes away.
  auto sub = EventManager::Register(EventID::CheckRedPoint, [&](int, const EventArgs&) { ++asked; });
  Tap(Offers()->CloseButton);
  EventManager::UnRegister(sub);
  EXPECT_FALSE(Offers());
  EXPECT_EQ(asked, 1);
}

}  // namespace
