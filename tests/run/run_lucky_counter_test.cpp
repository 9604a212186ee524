// The lucky counter: the counter buttons' clamps and spending, and the
// holder's events and slides.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "counter_stub.h"
#include "lucky_fixture.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"
#include "engine/assets/templates.h"
#include "engine/core/random.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "run/lucky/draw_machine.h"
#include "run/lucky/lucky_counter.h"
#include "run/lucky/ui_big_lucky_count.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/merchant/ui_adv_wheel_roulette.h"
#include "run_fixture.h"
#include "support/event_log.h"

namespace runtest {
namespace {

using UI::UILuckyCounter::DrawMachine;
using UI::UILuckyCounter::LuckyCounterButton;
using UI::UILuckyCounter::LuckyCounterEnter;
using UI::UILuckyCounter::LuckyRewardCard;

// ------------------------------------------------------------------ counter button

struct ClampCase {
  const char* name;
  // The order matters, because SetCount clamps against the maximum in force at that moment.
  int max;    // set first through SetMaxCount
  int count;  // then through SetCount
  int wantMax, wantCount;
};

class CounterClampTest : public LuckyTest, public ::testing::WithParamInterface<ClampCase> {};

// A maximum below 1 becomes 1, and the count is then held between 0 and that maximum. The caption
// is compared with the clamped numbers, not with those passed in.
TEST_P(CounterClampTest, CountAndMaximumStayInRangeAndTheCaptionFollows) {
  const ClampCase& c = GetParam();
  LuckyCounterButton* button = Widget()->GreatButton;
  button->SetMaxCount(c.max);
  button->SetCount(c.count);
  EXPECT_EQ(button->MaxCount(), c.wantMax);
  EXPECT_EQ(button->Count(), c.wantCount);
  EXPECT_EQ(button->CountText->text(), std::to_string(c.wantCount) + "/" + std::to_string(c.wantMax));
}

// For "max_zero_is_one", SetMaxCount(0) leaves 1 and SetCount(5) is then cut to 1, so the caption
// reads "1/1". In "max_negative_is_one" the count of 0 is already in range and stays.
INSTANTIATE_TEST_SUITE_P(Clamps, CounterClampTest,
                         ::testing::Values(ClampCase{"negative_count_is_zero", 12, -3, 12, 0},
                                           ClampCase{"count_above_max_is_max", 12, 40, 12, 12},
                                           ClampCase{"max_zero_is_one", 0, 5, 1, 1},
                                           ClampCase{"max_negative_is_one", -4, 0, 1, 0},
                                           ClampCase{"max_one_stays_one", 1, 1, 1, 1},
                                           ClampCase{"in_range_kept", 5, 3, 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The button starts with a maximum of 12, so 10 is accepted. SetMaxCount must then pull the count
// down and redraw the caption by itself, as no SetCount follows.
TEST_F(LuckyTest, LoweringTheMaximumClampsTheCountAlready) {
  LuckyCounterButton* button = Widget()->GreatButton;
  button->SetCount(10);
  button->SetMaxCount(4);
  EXPECT_EQ(button->Count(), 4);
  EXPECT_EQ(button->CountText->text(), "4/4");
}

// The counts 11 and 12 stand on the two sides of the default maximum. A refused ToUse returns
// false and takes nothing; a granted one empties the counter to 0, so a second call in a row is
// refused.
TEST_F(LuckyTest, ToUseSpendsOnlyAFullCounter) {
  LuckyCounterButton* button = Widget()->GreatButton;
  button->SetCount(11);
  EXPECT_FALSE(button->CanUse());
  EXPECT_FALSE(button->ToUse());
  EXPECT_EQ(button->Count(), 11) << "a counter below its maximum keeps its count";
  button->SetCount(12);
  EXPECT_TRUE(button->CanUse());
  EXPECT_TRUE(button->ToUse());
  EXPECT_EQ(button->Count(), 0);
  EXPECT_EQ(button->CountText->text(), "0/12");
  EXPECT_FALSE(button->ToUse()) << "spent once";
}

TEST_F(LuckyTest, AHandleOfAButtonThatIsGoneReadsEmpty) {
  LuckyCounterButton* button = Widget()->GreatButton;
  button->SetCount(12);
  std::shared_ptr<LuckyCounterAccess> handle = button->Share();
  EXPECT_TRUE(handle->CanUse());
  // DestroyImmediate removes the widget at once, so the handle is read after its button is gone
  // without a frame in between. The raw button pointer is dead from here on.
  engine::Scene::DestroyImmediate(widget_);
  // Cleared so that nothing later reaches for the destroyed object through widget_.
  widget_ = nullptr;
  EXPECT_FALSE(handle->CanUse());
  EXPECT_FALSE(handle->ToUse());
  // A dead handle reads as 0 of 1: the maximum keeps its lower bound of 1, and a count of 0 can
  // never look full.
  EXPECT_EQ(handle->Count(), 0);
  EXPECT_EQ(handle->MaxCount(), 1);
}

// ------------------------------------------------------------------ holder

struct EventCase {
  const char* name;
  EventID id;
  // An empty optional sends the event with no arguments at all, which is a different call from
  // sending one with an unusable value.
  std::optional<std::any> payload;
  int start;
  int wantBig, wantSmall;
};

class CounterEventTest : public LuckyTest, public ::testing::WithParamInterface<EventCase> {};

// Both counters start at the same count, so an event that reached the wrong button, or both, would
// show in the other value.
TEST_P(CounterEventTest, EachEventRaisesItsOwnCounter) {
  const EventCase& c = GetParam();
  LuckyCounterEnter* enter = Widget();
  enter->GreatButton->SetCount(c.start);
  enter->MinorButton->SetCount(c.start);
  if (c.payload) EventManager::Send(c.id, MakeEventArgs(*c.payload));
  else EventManager::Send(c.id);
  EXPECT_EQ(enter->BigLuckyCount(), c.wantBig);
  EXPECT_EQ(enter->SmallLuckyCount(), c.wantSmall);
}

// A payload that is not an int counts as 1, even the text "3". The sum is held between 0 and 12: 2
// - 7 gives 0, and 2 + 2147483647 must end at 12, although a plain int addition would overflow.
INSTANTIATE_TEST_SUITE_P(
    Events, CounterEventTest,
    ::testing::ValuesIn(std::vector<EventCase>{
        EventCase{"big_without_payload_adds_one", EventID::AddBigLuckyCount, std::nullopt, 2, 3, 2},
        EventCase{"big_with_three_adds_three", EventID::AddBigLuckyCount, std::any(3), 2, 5, 2},
        EventCase{"big_with_text_adds_one", EventID::AddBigLuckyCount, std::any(std::string("3")), 2, 3, 2},
        EventCase{"big_stops_at_max", EventID::AddBigLuckyCount, std::any(100), 2, 12, 2},
        EventCase{"big_huge_does_not_wrap", EventID::AddBigLuckyCount, std::any(2147483647), 2, 12, 2},
        EventCase{"big_negative_stops_at_zero", EventID::AddBigLuckyCount, std::any(-7), 2, 0, 2},
        EventCase{"small_without_payload_adds_one", EventID::AddSmallLuckyCount, std::nullopt, 2, 2, 3},
        EventCase{"small_with_three_adds_three", EventID::AddSmallLuckyCount, std::any(3), 2, 2, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// Events sent while the holder is inactive are dropped, not kept for later. The final 3 shows
// this, and also that switching it back on makes it listen once: a second subscription would give
// 6.
TEST_F(LuckyTest, AnInactiveHolderIgnoresTheEvents) {
  LuckyCounterEnter* enter = Widget();
  widget_->SetActive(false);
  EventManager::Send(EventID::AddBigLuckyCount, MakeEventArgs(3));
  widget_->SetActive(true);
  EXPECT_EQ(enter->BigLuckyCount(), 0);
  EventManager::Send(EventID::AddBigLuckyCount, MakeEventArgs(3));
  EXPECT_EQ(enter->BigLuckyCount(), 3);
}

// The widget is made by name here instead of through Widget(), to check what the template alone
// supplies: both buttons, the 0/12 caption and the slid-in state.
TEST_F(LuckyTest, TheWidgetIsMadeByItsTemplateName) {
  widget_ = engine::Templates::Instantiate(LuckyCounterEnter::Name);
  ASSERT_NE(widget_, nullptr);
  auto* enter = widget_->GetComponent<LuckyCounterEnter>();
  ASSERT_NE(enter, nullptr);
  ASSERT_NE(enter->GreatButton, nullptr);
  ASSERT_NE(enter->MinorButton, nullptr);
  EXPECT_EQ(enter->GreatButton->CountText->text(), "0/12");
  EXPECT_TRUE(enter->isEnter);
}

TEST_F(LuckyTest, TheButtonsSlideOutToTheirSidesAndBackInUnscaledTime) {
  LuckyCounterEnter* enter = Widget();
  engine::RectTransform* great = enter->GreatButton->transform();
  engine::RectTransform* minor = enter->MinorButton->transform();
  EXPECT_TRUE(enter->isEnter);
  enter->Exit();
  EXPECT_FALSE(enter->isEnter);
  // Exit places the buttons at once, each by its own width: the great one to the left, the minor
  // one to the right.
  EXPECT_FLOAT_EQ(great->anchoredPosition().x, -great->sizeDelta().x);
  EXPECT_FLOAT_EQ(minor->anchoredPosition().x, minor->sizeDelta().x);
  // The battle may stand still: the slide runs on real time.
  engine::Time::set_timeScale(0);
  enter->DoEnterAnimation();
  EXPECT_TRUE(enter->isEnter);
  // The slide must still be running after 0.1 seconds and be over after 0.25 in all, with the time
  // scale at 0 throughout.
  StepFixedSeconds(0.1);
  EXPECT_LT(great->anchoredPosition().x, -1) << "still on its way";
  StepFixedSeconds(0.15);
  EXPECT_FLOAT_EQ(great->anchoredPosition().x, 0);
  EXPECT_FLOAT_EQ(minor->anchoredPosition().x, 0);
  enter->DoExitAnimation();
  enter->Enter();  // a later placement wins over a running slide
  // The wait is longer than a whole slide, so an exit slide that had not been stopped would have
  // carried the button away by now.
  StepFixedSeconds(0.3);
  EXPECT_FLOAT_EQ(great->anchoredPosition().x, 0);
}

// Each full counter is emptied by the pop-up its own button opens, while the other keeps its 12.
// The first pop-up is closed before the second button is clicked.
TEST_F(LuckyTest, TheButtonsOpenTheirPopUpsWithTheirOwnCounters) {
  MakeLevel(1, {{LevelEventType::Story}, {LevelEventType::Story}});
  Open(1);
  StepFixedSeconds(0.5);
  LuckyCounterEnter* enter = Widget();
  enter->GreatButton->SetCount(12);
  enter->MinorButton->SetCount(12);
  Click(enter->GreatButton->MyButton);
  StepFixedFrames(1);
  ASSERT_NE(Panel<UIBigLuckyCount>(), nullptr);
  EXPECT_EQ(enter->BigLuckyCount(), 0) << "the draw spends the big-luck counter";
  EXPECT_EQ(enter->SmallLuckyCount(), 12);
  GameEntry::UI()->CloseUI<UIBigLuckyCount>();
  StepFixedFrames(1);
  Click(enter->MinorButton->MyButton);
  StepFixedFrames(1);
  ASSERT_NE(Panel<UIAdvWheel>(), nullptr);
  EXPECT_EQ(enter->SmallLuckyCount(), 0) << "the big wheel spends the small-luck counter";
}

TEST_F(LuckyTest, TheRunScreenHoldsTheCounterSlidOut) {
  MakeLevel(1, {{LevelEventType::Story}, {LevelEventType::Story}});
  UIBattleScene* scene = Open(1);
  ASSERT_NE(scene, nullptr);
  StepFixedSeconds(0.5);
  LuckyCounterEnter* enter = scene->LuckyCounterEnter.Get();
  ASSERT_NE(enter, nullptr);
  EXPECT_FALSE(enter->isEnter);
  EXPECT_FLOAT_EQ(enter->GreatButton->transform()->anchoredPosition().x,
                  -enter->GreatButton->transform()->sizeDelta().x);
  // The counter is slid out here but still active, so it goes on counting events while it is off
  // the screen.
  EventManager::Send(EventID::AddBigLuckyCount, MakeEventArgs(2));
  EventManager::Send(EventID::AddSmallLuckyCount);
  EXPECT_EQ(enter->BigLuckyCount(), 2);
  EXPECT_EQ(enter->SmallLuckyCount(), 1);
  // Slid in, the two buttons stand at the screen's two edges.
  enter->Enter();
  // Corner 0 gives a rectangle's left edge and corner 2 its right edge. The great button's left
  // edge is compared with the screen's left, and the minor button's right edge with the screen's
  // right, to within half a unit.
  const auto screen = scene->transform()->GetWorldCorners();
  const auto great = enter->GreatButton->transform()->GetWorldCorners();
  const auto minor = enter->MinorButton->transform()->GetWorldCorners();
  EXPECT_NEAR(great[0].x, screen[0].x, 0.5f);
  EXPECT_NEAR(minor[2].x, screen[2].x, 0.5f);
  EXPECT_LT(great[2].x, minor[0].x) << "side by side, not overlapping";
}

}  // namespace
}  // namespace runtest
