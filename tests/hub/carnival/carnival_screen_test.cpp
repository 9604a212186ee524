// The carnival panel and its parts: the day tabs open one a calendar day and
// a locked one refuses whatever its mask does, the cards show their state
// and sort claimable first, a claim redraws the bar and the tabs and flies
// activity icons after its pop-up, the chests and the equipment prize claim
// once, and the period starts again when its end comes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/format/util_extension.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "core/widgets/ui_naughty_ghost.h"
#include "core/widgets/ui_reward_icon_item.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/equipment_tables.h"
#include "data/widgets/ui_equip_item.h"
#include "engine/core/clock.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "hub/carnival/ui_carnival.h"
#include "hub/carnival/ui_carnival_rule.h"
#include "support/event_log.h"
#include "support/panel_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using UI::UICarnival::UICarnivalCard;
using UI::UICarnival::UICarnivalDayItem;
using UI::UICarnival::ValueBarRewardItem;

// A null pointer counts as not shown, so EXPECT_FALSE(Shown(x)) also passes when x was never
// bound, while EXPECT_TRUE fails on it without crashing.
bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
// A missing image and an image without a sprite both give an empty name, so a comparison with a
// sprite name fails instead of dereferencing null.
std::string SpriteOf(const engine::ui::Image* image) {
  return image && image->sprite() ? image->sprite()->name : std::string();
}

class CarnivalScreenTest : public testsupport::PanelFixture {
 protected:
  // The click goes to a canvas position, not to the widget itself, so whatever lies on top there
  // receives it. A null widget ends this helper alone: a fatal gtest assertion returns from the
  // current function, and the calling test runs on.
  void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(widget->transform()));
    StepFrames(2);
  }
  // A tap on the mask above the pop-up's card.
  void TapAbove(engine::Component* mask) {
    ASSERT_NE(mask, nullptr);
    // The centre of a full mask lies behind the pop-up's card, so the point is moved 920 units up
    // to land on the mask itself.
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(mask->transform()) +
                                         engine::Vec2{0, 920});
    StepFrames(2);
  }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
  static CarnivalManager* Carnival() { return GameEntry::Carnival(); }
  // The lookup result is dereferenced unchecked, so the id must have a row in the table.
  static const CarnivalCardData& Card(CarnivalCardID id) { return *GameEntry::Data()->GetCarnivalCardData(id); }
  // Days count from 1 as on the tabs: Day(3) reads index 2. Day(0) would wrap to a huge index.
  static const CarnivalDayData& Day(int n) {
    return GameEntry::Data()->GetAllCarnivalDayData()[static_cast<std::size_t>(n - 1)];
  }
  // Opened, with the cards slid in and their reward icons built.
  UICarnival* OpenCarnival() {
    UICarnival* panel = Open<UICarnival>(UILevel::PopUI);
    StepSeconds(1.5);
    return panel;
  }
  // The rows are compared by address, so two equal lists mean the same table rows in the same
  // order, not merely cards that look alike.
  static std::vector<const CarnivalCardData*> ShownRows(const UICarnival* panel) {
    std::vector<const CarnivalCardData*> rows;
    for (const UICarnivalCard* card : panel->cards) rows.push_back(card->carnivalCardData);
    return rows;
  }
  // In the lists the tests expect, 0 is the selected tab, 1 an open one that is not selected and 2
  // a locked one.
  static std::vector<int> TabTypes(const UICarnival* panel) {
    std::vector<int> types;
    for (const UICarnivalDayItem* tab : panel->dayItems) types.push_back(tab->type);
    return types;
  }
  // The shift is relative to the current clock, so calls add up: 20 days and then 2 leave it 22
  // days on.
  static void MoveClock(double days) { engine::Clock::SetFixed(engine::Clock::Now().AddDays(days)); }
  // This is also called when no reward pop-up is open. A UICarnival pointer taken earlier must not
  // be used afterwards; callers assign the result of the next OpenCarnival.
  void ClosePanels() {
    UI()->CloseUI<UIReward>();
    UI()->CloseUI<UICarnival>();
    StepFrames(2);
  }
};

TEST_F(CarnivalScreenTest, DayTabsOpenOneACalendarDayAndALockedOneRefuses) {
  Carnival()->NextResetTime();
  UICarnival* panel = OpenCarnival();
  ASSERT_EQ(panel->dayItems.size(), 7u);
  EXPECT_EQ(TabTypes(panel), (std::vector<int>{0, 2, 2, 2, 2, 2, 2}));
  EXPECT_TRUE(Shown(panel->dayItems[0]->SelectBg));
  EXPECT_FALSE(Shown(panel->dayItems[0]->LockMask));
  EXPECT_TRUE(Shown(panel->dayItems[1]->LockMask));
  EXPECT_EQ(panel->dayItems[2]->DayText->text(), "3 " + Loc("天"));
  // Kept as the reference for both halves of the test: a refused tab must leave this list as it
  // is, and day 2 must replace it.
  const auto dayOne = ShownRows(panel);
  ASSERT_FALSE(dayOne.empty());

  // The tab's own click, mask or no mask, changes nothing.
  for (bool maskShown : {true, false}) {
    panel->dayItems[3]->LockMask->SetActive(maskShown);
    // Invoke reaches the tab without a hit test, so the mask cannot swallow the click. With the
    // mask switched off as well, the refusal has to come from the tab's own state.
    panel->dayItems[3]->Invoke();
    StepFrames(2);
    EXPECT_EQ(panel->selectIndex, 0) << "mask shown: " << maskShown;
    EXPECT_EQ(ShownRows(panel), dayOne);
    EXPECT_TRUE(Shown(panel->dayItems[0]->SelectBg));
  }

  ClosePanels();
  // One day on, the second tab turns from 2 to 1 while the first stays selected, because a newly
  // opened day is not chosen by itself.
  MoveClock(1);
  panel = OpenCarnival();
  EXPECT_EQ(TabTypes(panel), (std::vector<int>{0, 1, 2, 2, 2, 2, 2}));
  Tap(panel->dayItems[1]->NoSelectBg);
  EXPECT_EQ(panel->selectIndex, 1);
  EXPECT_EQ(panel->dayItems[1]->carnivalDayData, &Day(2));
  EXPECT_TRUE(Shown(panel->dayItems[1]->SelectBg));
  EXPECT_FALSE(Shown(panel->dayItems[0]->SelectBg));
  // The cards come in over time, so the list is counted after the same wait that OpenCarnival
  // uses.
  StepSeconds(1.5);
  ASSERT_EQ(panel->cards.size(), Day(2).CardDataList().size());
  EXPECT_NE(ShownRows(panel), dayOne);
}

struct CardCase {
  const char* name;
  int progress;  // of a goal of 500
  bool claimed;
  // The test reads the first character to decide whether a button is expected, so a row must give
  // a string here and not a null pointer.
  const char* sprite;  // of the go/claim button; empty: the button is hidden
  const char* action;
  bool redPoint;
};

// The red point belongs to the middle state alone: 120 of 500 has nothing to claim yet, and a
// claimed 500 has nothing left.
const CardCase kCards[] = {
    {"in progress", 120, false, "Bt_goty_yellow4", "前往", false},
    {"ready", 500, false, "Bt_goty_green4", "领取", true},
    {"claimed", 500, true, "", "", false},
};

class CarnivalCardTest : public CarnivalScreenTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CarnivalCardTest, ShowsItsState) {
  const CardCase& c = GetParam();
  const CarnivalCardData& row = Card(CarnivalCardID::消耗体力500);
  // The table's goal is pinned first, because the progress values and the "/500" text below are
  // written for it. If the goal changed, 500 would no longer mean ready.
  ASSERT_EQ(row.TaskNeedCount, 500);
  row.SetNowTaskCount(c.progress);
  row.SetHasComplete(c.claimed);
  // The card comes straight from the pool with no panel around it, so its progress and claim flag
  // are set on the row before SetData draws them.
  auto* card = GameEntry::Pool()->CreateObj<UICarnivalCard>();
  ASSERT_NE(card, nullptr);
  card->SetData(&row);
  // Reward icons are built one a frame, so five frames suit a row with a handful of rewards; a
  // longer row would need more steps before its icons are counted.
  StepFrames(5);
  EXPECT_NE(card->TaskName->text().find("500"), std::string::npos) << card->TaskName->text();
  // The goal must have taken the place of the XX marker in the task's text, so finding 500 is not
  // enough if a marker is left over.
  EXPECT_EQ(card->TaskName->text().find("XX"), std::string::npos);
  EXPECT_EQ(card->CountText->text(), "(" + std::to_string(c.progress) + "/500)");
  EXPECT_EQ(Shown(card->InteractionButton), *c.sprite != '\0');
  if (*c.sprite) {
    EXPECT_EQ(SpriteOf(card->InteractionButton), c.sprite);
    EXPECT_EQ(card->InteractionText->text(), Loc(c.action));
  }
  EXPECT_EQ(Shown(card->DoneMask), c.claimed);
  EXPECT_EQ(Shown(card->RedPoint), c.redPoint);
  ASSERT_EQ(card->items.size(), row.RewardDataList().size()) << "one icon a frame";
  EXPECT_EQ(card->items[0]->ValueCountText->text(), std::to_string(row.RewardCountList[0]));
  card->RecycleSelf();
  EXPECT_TRUE(card->items.empty());
  // The idle count is compared exactly, so it relies on no other reward icons lying in the pool
  // when the card is recycled.
  EXPECT_EQ(GameEntry::Pool()->IdleCount("UICarnivalRewardItem"), row.RewardDataList().size())
      << "the icons go back with their card";
}

// Test names in gtest may hold only letters, digits and underscores, so the name generator has to
// turn "in progress" into a valid name.
INSTANTIATE_TEST_SUITE_P(Carnival, CarnivalCardTest, ::testing::ValuesIn(kCards), testsupport::NameField{});

TEST_F(CarnivalScreenTest, AClaimRedrawsTheBarTheTabAndTheOrderThenFliesIcons) {
  // The result is dropped: the call is there to have the period running from today before the
  // clock moves, so that two days later day 3 is open.
  Carnival()->NextResetTime();
  MoveClock(2);
  const auto& rows = Day(3).CardDataList();
  ASSERT_GE(rows.size(), 3u);
  // One card of each state, in reverse of the order they must show in.
  const CarnivalCardData* claimed = rows[0];
  // With rows[0] claimed, rows[1] untouched and rows[2] ready, the panel must begin with rows[2],
  // then rows[1], and end with rows[0].
  const CarnivalCardData* ready = rows[2];
  claimed->SetNowTaskCount(claimed->TaskNeedCount);
  claimed->SetHasComplete(true);
  ready->SetNowTaskCount(ready->TaskNeedCount);
  UICarnival* panel = OpenCarnival();
  Tap(panel->dayItems[2]->NoSelectBg);
  StepSeconds(1.5);
  ASSERT_EQ(panel->selectIndex, 2);
  EXPECT_EQ(ShownRows(panel).front(), ready);
  EXPECT_EQ(ShownRows(panel).back(), claimed);
  EXPECT_EQ(ShownRows(panel)[1], rows[1]) << "the sort is stable";
  EXPECT_TRUE(Shown(panel->dayItems[2]->RedPoint));

  // The log starts before the claim, so an effect sent too early, while the pop-up is still up,
  // would be caught by the emptiness check below.
  testsupport::EventLog effect(EventID::ShowCarnivalEffect);
  UICarnivalCard* first = panel->cards.front();
  Tap(first->InteractionButton);
  EXPECT_EQ(Carnival()->Activity(), ready->RewardCountList[0]);
  EXPECT_EQ(panel->ProgressBar->ValueText->text(), std::to_string(ready->RewardCountList[0]));
  EXPECT_FALSE(Shown(panel->dayItems[2]->RedPoint));
  EXPECT_EQ(panel->dayItems[2]->type, 0) << "still selected";
  StepSeconds(1.5);
  // Now rows[0] and rows[2] are both claimed and the tie falls back to table order, which puts
  // rows[2] last. Sorting the order already on screen would leave rows[0] there instead.
  EXPECT_EQ(ShownRows(panel).back(), ready) << "claimed ones last";
  EXPECT_EQ(panel->cards.size(), rows.size());
  EXPECT_TRUE(effect.events.empty()) << "the icons wait for the pop-up";

  ASSERT_NE(Panel<UIReward>(), nullptr);
  UI()->CloseUI<UIReward>();
  StepFrames(2);
  ASSERT_EQ(effect.events.size(), 1u);
  EXPECT_EQ(*EventArg<int>(effect.events[0], 0), ready->RewardCountList[0]);
  // One icon is created for each point of activity, so this exact count needs a pool that has made
  // none before the claim.
  EXPECT_EQ(GameEntry::Pool()->CreatedCount(UIRewardIconItem::Name),
            static_cast<std::size_t>(ready->RewardCountList[0]));
}

TEST_F(CarnivalScreenTest, ChestsClaimWhenReachedAndShowTheirRewardOtherwise) {
  // Activity is set before the panel opens, so the first drawing already shows it. At 95 three
  // chests are reached, the fourth is not, and the bar stands at 95/150, about 0.63.
  Carnival()->SetActivity(95);
  UICarnival* panel = OpenCarnival();
  const auto& chests = panel->ProgressBar->Items();
  ASSERT_EQ(chests.size(), 4u);
  EXPECT_FLOAT_EQ(panel->ProgressBar->ValueBar->fillAmount(), 95.0f / 150);
  EXPECT_EQ(panel->ProgressBar->ValueText->text(), "95");
  for (int k = 0; k < 4; ++k) {
    const bool reached = k < 3;
    EXPECT_EQ(chests[static_cast<std::size_t>(k)]->canGet, reached) << "chest " << k + 1;
    EXPECT_EQ(chests[static_cast<std::size_t>(k)]->_ghost->enabled(), reached) << "chest " << k + 1;
    EXPECT_EQ(SpriteOf(chests[static_cast<std::size_t>(k)]->_selfImg), reached ? "Img_gojnh_box2" : "Img_gojnh_box1");
  }

  Tap(chests[3]->_selfBt);
  ASSERT_TRUE(Shown(panel->TipMask));
  EXPECT_EQ(panel->TipMask->rewardData.ID, chests[3]->rewardData.ID);
  EXPECT_EQ(panel->TipMask->TipBubble->RewardItem->rewardData.ID, chests[3]->rewardData.ID);
  StepSeconds(1);
  // Any tap on the mask closes the bubble, on the bubble itself too.
  Tap(panel->TipMask->TipBubble);
  EXPECT_FALSE(Shown(panel->TipMask));
  // The claim flags count from 1 while the chest list counts from 0, so flag 4 belongs to
  // chests[3]; flag 5 is the equipment prize.
  EXPECT_FALSE(Carnival()->ActiveHasGet(4));

  const double diamonds = GameEntry::Data()->Diamond();
  Tap(chests[0]->_selfBt);
  EXPECT_TRUE(Carnival()->ActiveHasGet(1));
  EXPECT_EQ(GameEntry::Data()->Diamond(), diamonds + 100);
  EXPECT_EQ(SpriteOf(chests[0]->_selfImg), "Img_gojnh_box3");
  EXPECT_FALSE(chests[0]->_ghost->enabled());
  // The reward pop-up is closed first because the next tap goes by position and could land on the
  // pop-up instead of the chest.
  UI()->CloseUI<UIReward>();
  StepFrames(2);
  Tap(chests[0]->_selfBt);
  EXPECT_EQ(GameEntry::Data()->Diamond(), diamonds + 100) << "once";
  EXPECT_TRUE(Shown(panel->TipMask)) << "a claimed chest shows what it held";
}

TEST_F(CarnivalScreenTest, TheEquipmentPrizeIsClaimedOnceAtTheLastMilestone) {
  EquipmentManager* equipment = GameEntry::Equipment();
  Carnival()->SetActivity(185);
  UICarnival* panel = OpenCarnival();
  UIEquipItem* cell = panel->ProgressBar->EquipItem;
  ASSERT_NE(cell, nullptr);
  // The count is taken before the first tap, so each later check is relative and does not depend
  // on what the player starts with.
  const std::size_t owned = equipment->CurPlayerEquipments().size();
  cell->OnClick();
  ASSERT_EQ(equipment->CurPlayerEquipments().size(), owned + 1);
  const auto& prize = equipment->CurPlayerEquipments().back();
  EXPECT_EQ(prize->ID, "复活战袍");
  EXPECT_EQ(prize->QualityLv(), 3);
  // The cell shows a preview piece, and the granted one must carry an identity of its own; sharing
  // the preview's GUID would make the two indistinguishable by it.
  EXPECT_NE(prize->GUID, equipment->GlobalPreviewGUID());
  EXPECT_TRUE(Carnival()->ActiveHasGet(5));
  EXPECT_EQ(GameEntry::Tips()->_txtMsg->text(), Loc("领取成功"));
  cell->OnClick();
  EXPECT_EQ(equipment->CurPlayerEquipments().size(), owned + 1) << "the second tap only previews";

  // The claimed flag is cleared so that it cannot explain the refusal. What remains is the
  // activity of 149, one short of the 150 that fills the bar.
  Carnival()->SetActiveHasGet(5, false);
  Carnival()->SetActivity(149);
  panel->ProgressBar->SetData();
  cell->OnClick();
  EXPECT_EQ(equipment->CurPlayerEquipments().size(), owned + 1) << "not reached yet";
}

TEST_F(CarnivalScreenTest, ThePeriodStartsAgainOnOpeningAfterItsEndAndWhileShown) {
  Carnival()->NextResetTime();
  // Progress of 60 is put on a task in the first period, so that the zero read after reopening
  // proves a reset and not merely an untouched row.
  Card(CarnivalCardID::消耗体力100).SetNowTaskCount(60);
  MoveClock(20);
  UICarnival* panel = OpenCarnival();
  EXPECT_EQ(Carnival()->Period(), 2);
  EXPECT_NE(panel->NameText->text().find('2'), std::string::npos) << panel->NameText->text();
  EXPECT_EQ(Card(CarnivalCardID::消耗体力100).NowTaskCount(), 0);
  EXPECT_EQ(TabTypes(panel), (std::vector<int>{0, 2, 2, 2, 2, 2, 2}));

  // Two days on, day 3 chosen and a chest reached; then the end arrives.
  ClosePanels();
  MoveClock(2);
  Carnival()->SetActivity(40);
  panel = OpenCarnival();
  Tap(panel->dayItems[2]->NoSelectBg);
  ASSERT_EQ(panel->selectIndex, 2);
  // The end time is read before the clock is moved, so the clock stands exactly on it: reaching
  // the end already counts as a new period.
  engine::Clock::SetFixed(Carnival()->NextResetTime());
  // The panel stays open and nothing is called on it; this wait of just over a second is its
  // chance to notice the end by itself.
  StepSeconds(1.1);
  EXPECT_EQ(Carnival()->Period(), 3);
  EXPECT_NE(panel->NameText->text().find('3'), std::string::npos) << panel->NameText->text();
  EXPECT_EQ(panel->ProgressBar->ValueBar->fillAmount(), 0.0f);
  EXPECT_EQ(panel->ProgressBar->ValueText->text(), "0");
  EXPECT_EQ(panel->selectIndex, 0);
  EXPECT_EQ(TabTypes(panel), (std::vector<int>{0, 2, 2, 2, 2, 2, 2}));
  StepSeconds(1.5);
  EXPECT_EQ(panel->cards.size(), Day(1).CardDataList().size());
  EXPECT_EQ(panel->cards.front()->carnivalCardData->NowTaskCount(), 0);
  EXPECT_EQ(panel->EndTimeText->text(), Loc("结束于") + ": " + Carnival()->RemainingTime());
}

TEST_F(CarnivalScreenTest, TheRulesOpenFromTheTipButtonAndCloseOnlyByTheirButton) {
  UICarnival* panel = OpenCarnival();
  Tap(panel->TipButton);
  StepFrames(kFps / 2);
  UICarnivalRule* rule = Panel<UICarnivalRule>();
  ASSERT_NE(rule, nullptr);
  TapAbove(rule->Mask);
  EXPECT_NE(Panel<UICarnivalRule>(), nullptr) << "the mask does nothing";
  Tap(rule->CloseButton);
  EXPECT_EQ(Panel<UICarnivalRule>(), nullptr);
  EXPECT_NE(Panel<UICarnival>(), nullptr);

  // The log is created after the rules are closed, so the single event it must hold comes from
  // closing the carnival.
  testsupport::EventLog redPoints(EventID::CheckRedPoint);
  TapAbove(panel->Mask);
  EXPECT_EQ(Panel<UICarnival>(), nullptr) << "the carnival's mask closes it";
  EXPECT_EQ(redPoints.events.size(), 1u);
  EXPECT_EQ(GameEntry::Pool()->IdleCount(UIEquipItem::Name), 1u) << "the prize's cell goes back to its pool";
  EXPECT_EQ(GameEntry::Pool()->IdleCount("UICarnivalDayItem"), 7u);
}

}  // namespace
