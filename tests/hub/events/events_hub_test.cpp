// The events hub on its own: the mine card's lock and pickaxe catch-up, the
// tower card, the two tabs and their dots, the jump to the dungeon list, and
// home closed while the hub shows and back when it goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/ui/open_panel.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/mining_manager.h"
#include "engine/core/clock.h"
#include "engine/scene/game_object.h"
#include "hub/events/ui_events.h"
#include "hub/mining/ui_mining.h"
#include "support/panel_fixture.h"
#include "support/stand_in_panel.h"

namespace {

using namespace Ostrel;
using UI::UIEvents::UIEventsExcavationCar;
using UI::UIEvents::UIEventsTowerCar;

class EventsHubTest : public testsupport::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    OpenPanel(PanelID::UIHome, UILevel::Common);
    StepFrames(1);
  }
  // Call this before OpenHub when the first drawing matters, as the tests here do.
  static void UnlockMining(bool on) { GameEntry::Data()->GetGameSystemData(GameSystemID::哥布林矿工)->SetIsUnlock(on); }
  UIEvents* OpenHub() {
    UIEvents* hub = Open<UIEvents>(UILevel::PopUI);
    StepSeconds(0.5);
    return hub;
  }
  // The cards are found by position, the mine at 0 and the tower at 1, so reordering them breaks
  // these helpers. With too few cards, at() throws.
  static UIEventsExcavationCar* MineCard(UIEvents* hub) { return hub->Cards().at(0)->GetSlot<UIEventsExcavationCar>(); }
  static UIEventsTowerCar* TowerCard(UIEvents* hub) { return hub->Cards().at(1)->GetSlot<UIEventsTowerCar>(); }

  // Open() gives null while its panel is not open, which is how the tests tell whether home or the
  // tower is showing.
  testsupport::StandIn<PanelID::UIHome> home;
  testsupport::StandIn<PanelID::UIChallengeTower> tower;
};

struct CatchUpCase {
  const char* name;
  bool miningCard;
  int held;
  // Counted back from now; a negative value puts the due time ahead, so -3 means the next pickaxe
  // is three minutes away.
  double minutesOverdue;
  int after;
};

// 25 minutes overdue are worth three pickaxes, 10 to 13 or 70 to 73. The cap is 60, or 100 with
// the card: 55 stops at 60 after two hours, while 80 held without the card stays 80.
const CatchUpCase kCatchUps[] = {
    {"full_no_catch_up", false, 60, 25, 60},
    {"full_with_the_card", true, 100, 25, 100},
    {"ten_overdue_25_minutes", false, 10, 25, 13},
    {"stops_at_the_cap", false, 55, 120, 60},
    {"with_the_card_cap_100", true, 70, 25, 73},
    {"above_the_cap_never_lowered", false, 80, 25, 80},
    {"not_due_yet", false, 10, -3, 10},
};

class EventsCatchUpTest : public EventsHubTest, public ::testing::WithParamInterface<CatchUpCase> {};

TEST_P(EventsCatchUpTest, TheMineCardCreditsThePickaxesThatCameBack) {
  const CatchUpCase& c = GetParam();
  // The card's flag is set before the hub opens, because the catch-up run on opening already
  // depends on the higher cap.
  if (c.miningCard) GameEntry::GameData()->SetBool(IAPManager::ProductKey(MyIAPID::挖矿卡), true);
  MiningManager* mine = GameEntry::Mining();
  mine->SetNowCount(c.held);
  // Going through microseconds keeps fractions of a minute. 120 minutes are 7,200,000,000, more
  // than 32 bits hold, hence the 64-bit cast.
  const engine::DateTime due = engine::Clock::Now() - engine::TimeSpan::FromMicros(static_cast<std::int64_t>(
                                                          c.minutesOverdue * engine::TimeSpan::kMicrosPerMinute));
  mine->SetNextRecoverTime(due);
  UIEvents* hub = OpenHub();
  EXPECT_EQ(mine->NowCount(), c.after);
  EXPECT_EQ(MineCard(hub)->PickCountText->text(), std::to_string(c.after) + "/" + std::to_string(mine->MaxCount()));
  // A full stock with an overdue time takes the other branch: 60 held and 25 minutes late credits
  // nothing, so the due time stays in the past.
  if (c.after != c.held) EXPECT_GT(mine->NextRecoverTime(), engine::Clock::Now()) << "the next pickaxe set anew";
  else EXPECT_EQ(mine->NextRecoverTime(), due) << "nothing credited, nothing moved";
}

INSTANTIATE_TEST_SUITE_P(Pickaxes, EventsCatchUpTest, ::testing::ValuesIn(kCatchUps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventsHubTest, ALockedMineCardShowsItsLockAndOpensNothing) {
  UnlockMining(false);
  UIEvents* hub = OpenHub();
  EXPECT_TRUE(hub->Cards()[0]->IsLocked());
  EXPECT_TRUE(hub->Cards()[0]->BlackMask->activeSelf());
  EXPECT_FALSE(hub->Cards()[1]->IsLocked()) << "only the mine's card is locked";
  EXPECT_FALSE(hub->ChallengeRedPoint->activeSelf()) << "no dot for a locked mine";
  // The handler is invoked directly, past the black mask, so the card itself has to refuse.
  MineCard(hub)->_selfBt->onClick().Invoke();
  StepFrames(2);
  EXPECT_EQ(Panel<UIMining>(), nullptr);
}

TEST_F(EventsHubTest, TheCardsOpenTheMineAndTheTowerAndRedrawOnTheirEvent) {
  UnlockMining(true);
  UIEvents* hub = OpenHub();
  EXPECT_FALSE(hub->Cards()[0]->IsLocked());
  EXPECT_TRUE(hub->ChallengeRedPoint->activeSelf());
  EXPECT_EQ(MineCard(hub)->LevelCountText->text(), "Lv." + std::to_string(GameEntry::Mining()->Level()));
  EXPECT_EQ(TowerCard(hub)->CountText->text(), std::to_string(GameEntry::Data()->ChallengeTowerTicket()));
  EXPECT_NE(TowerCard(hub)->LevelCountText->text().find(GameEntry::Data()->FloorMsg()), std::string::npos);

  MineCard(hub)->_selfBt->onClick().Invoke();
  StepFrames(2);
  ASSERT_NE(Panel<UIMining>(), nullptr);
  GameEntry::Mining()->SetNowCount(0);
  // No frame is stepped after the count changes, so the dot must be updated within SetNowCount's
  // own call. The card's text is checked only after the mine closes.
  EXPECT_FALSE(hub->ChallengeRedPoint->activeSelf()) << "the dot follows the pickaxes";
  UI()->CloseUI<UIMining>();
  StepFrames(2);
  EXPECT_EQ(MineCard(hub)->PickCountText->text(), "0/60") << "the mine's close redraws the card";

  TowerCard(hub)->_selfMb->onClick().Invoke();
  StepFrames(1);
  EXPECT_NE(tower.Open(), nullptr);
}

TEST_F(EventsHubTest, TheCardsSlideInOneAfterAnother) {
  // OpenHub is not used here, because its half-second wait would run past the moment when the
  // second card is still hidden.
  UIEvents* hub = Open<UIEvents>(UILevel::PopUI);
  auto cards = hub->Cards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_FALSE(cards[1]->Container->gameObject()->activeSelf());
  // Two card steps cover the staggered starts, and the extra 0.35 seconds let the last slide come
  // to rest at height 0.
  StepSeconds(UIEvents::kCardStep * 2 + 0.35);
  for (auto* card : cards) {
    EXPECT_TRUE(card->Container->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(card->Container->anchoredPosition().y, 0);
  }
}

TEST_F(EventsHubTest, TheTabsSwitchTheListsAndTheDungeonJumpLandsOnItsList) {
  UIEvents* hub = OpenHub();
  EXPECT_TRUE(hub->Challenge->activeSelf());
  EXPECT_FALSE(hub->Dungeon->activeSelf());
  // False is what a tab reports when it is switched off; acting on it would show the dungeon list
  // while another tab is being chosen.
  hub->OnDungeonClick(false);
  EXPECT_TRUE(hub->Challenge->activeSelf()) << "turning a tab off changes nothing";
  // The jump is made with the hub already open, so it must switch the list on the existing panel,
  // whose pointer is checked next.
  ASSERT_TRUE(ShowPanelPage(PanelID::UIEvents, UIEvents::kDungeonPage));
  EXPECT_FALSE(hub->Challenge->activeSelf());
  EXPECT_TRUE(hub->Dungeon->activeSelf());
  hub->PageButtons[UIEvents::kChallengePage]->onClick().Invoke();
  EXPECT_TRUE(hub->Challenge->activeSelf());
}

TEST_F(EventsHubTest, HomeIsClosedWhileTheHubShowsAndBackWhenItCloses) {
  // Home has to be open to begin with, or finding it closed behind the hub would prove nothing.
  ASSERT_NE(home.Open(), nullptr);
  UIEvents* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(home.Open(), nullptr);
  hub->BackButton->onClick().Invoke();
  StepFrames(2);
  EXPECT_EQ(Panel<UIEvents>(), nullptr);
  ASSERT_NE(home.Open(), nullptr);
  EXPECT_TRUE(IsPanelShown(PanelID::UIHome));
}

}  // namespace
