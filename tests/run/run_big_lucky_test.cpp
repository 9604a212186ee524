// The big-luck draw of the lucky counter: the reel's timing and its middle
// card, and the pop-up's visits (empty, filled, locked) with its flying item.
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

// ------------------------------------------------------------------ reel and pop-up

using testsupport::CounterStub;

// Plays visits to the big-luck pop-up, whole and interrupted, against a stub counter and usually
// with the results given in advance. A pull locks the pop-up, scrolls the reel, settles a card in
// the middle and sends its result as an event. The pop-up answers 0 with an item flying to the
// angel panel, 1 with one flying to the demon panel, and 2 with nothing. The visit ends when a
// panel is full, which brings up the prize, or when the pulls run out. Pulls must follow one
// another, each waiting until the mask is down.
class BigLuckTest : public LuckyTest {
 protected:
  // Without results the counter decides: a full one is spent on a fresh visit, a short one leaves
  // the reel locked. The half second afterwards lets the entrance finish, so tests that watch the
  // entrance open the pop-up themselves.
  UIBigLuckyCount* OpenDraw(std::shared_ptr<LuckyCounterAccess> counter, std::optional<std::vector<int>> results) {
    auto record = std::make_shared<UIBigLuckyCountData>();
    record->LuckyCounterButton = std::move(counter);
    record->DrawResult = std::move(results);
    UIBigLuckyCount* panel = GameEntry::UI()->OpenUI<UIBigLuckyCount>(UILevel::PopUI, record);
    StepFixedSeconds(0.5);
    return panel;
  }
  // The number of results is also the number of pulls: three results show three spins left, not
  // the usual five.
  UIBigLuckyCount* OpenFull(std::vector<int> results) {
    return OpenDraw(std::make_shared<CounterStub>(12, 12), std::move(results));
  }

  // One pull by the spin button, until its result has been handled (the
  // mask down again), within a few seconds.
  bool Pull(UIBigLuckyCount* panel) {
    // The mask stays up while an item flies, so waiting for it covers the landing and the new
    // count as well as the reel's stop. False means the pull was still unfinished after five
    // seconds.
    Click(panel->SpinButton->Button);
    return RunFor([panel] { return !panel->NoClickMask->activeSelf() && !panel->DrawMachine->IsDrawing(); }, 5);
  }

  // Builds the expected text from the same localized template as the reel, with the number in
  // place of XX. The template must contain XX, since replacing at a position that was not found
  // throws.
  static std::string Remaining(int n) {
    std::string text = UtilExtension::AsLocalization(DrawMachine::LOC_KEY_REMAINING_TEXT);
    return text.replace(text.find("XX"), 2, std::to_string(n));
  }
};

struct ReelCase {
  const char* name;
  // The results are given, so the seed cannot change them; it varies whatever else is drawn at
  // random.
  std::uint64_t seed;
  std::vector<int> results;
  double frame;  // seconds per frame
};

class ReelTest : public BigLuckTest, public ::testing::WithParamInterface<ReelCase> {};

TEST_P(ReelTest, EveryPullSpinsAtLeastASecondAndSettlesItsResultInTheMiddle) {
  const ReelCase& c = GetParam();
  // Seeded before the pop-up opens, so that draws made during opening repeat too.
  engine::Random::Seed(c.seed);
  // No panel fills, so every pull runs.
  UIBigLuckyCount* panel = OpenFull(c.results);
  ASSERT_NE(panel, nullptr);
  DrawMachine* reel = panel->DrawMachine;
  testsupport::EventLog locks(EventID::LockUILucky), draws(EventID::AddLuckyDraw);
  for (std::size_t pull = 0; pull < c.results.size(); ++pull) {
    SCOPED_TRACE("pull " + std::to_string(pull));
    // Calls the reel directly instead of clicking, so the button's own lock plays no part in the
    // timing measured here.
    reel->Draw();
    ASSERT_EQ(locks.events.size(), pull + 1) << "the pull starts by locking the pop-up";
    double spun = 0, settled = 0;
    // The frame limit turns a reel that never stops into a failure instead of a hang. Even at 144
    // frames per second it allows about four seconds.
    for (int frame = 0; frame < 600 && reel->IsSpinning(); ++frame) {
      // Ticks the engine by hand because the length of a frame is what the cases vary.
      engine::App::Get().Tick(c.frame);
      spun += c.frame;
    }
    ASSERT_FALSE(reel->IsSpinning());
    // The small allowance absorbs rounding from adding up many frame lengths.
    EXPECT_GE(spun, DrawMachine::kMinSpinSeconds - 1e-6);
    for (int frame = 0; frame < 600 && draws.events.size() == pull; ++frame) {
      engine::App::Get().Tick(c.frame);
      settled += c.frame;
    }
    ASSERT_EQ(draws.events.size(), pull + 1);
    // One extra frame is allowed because the end is noticed only on a frame boundary. With frames
    // of 0.125 s, settling for 0.2 s takes two frames, 0.25 s, which is within the limit of 0.325
    // s.
    EXPECT_LE(settled, DrawMachine::kSettleSeconds + c.frame + 1e-6) << "settled within 0.2 s of the stop";
    const EventArgs& args = draws.events.back();
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(std::any_cast<int>(args[0]), c.results[pull]);
    // The second value marks the last pull: with five results it is true for the fifth alone.
    EXPECT_EQ(std::any_cast<bool>(args[1]), pull + 1 == c.results.size());
    auto* origin = std::any_cast<engine::RectTransform*>(args[2]);
    ASSERT_NE(origin, nullptr);
    LuckyRewardCard* middle = nullptr;
    // Every card has to rest on one of the three slots, not just the middle one, so a reel that
    // stops part of the way between cards fails even if its result is right.
    for (LuckyRewardCard* card : reel->Cards()) {
      const float y = card->transform()->anchoredPosition().y;
      EXPECT_TRUE(std::abs(y - DrawMachine::kSlots[0]) < 0.01f || std::abs(y - DrawMachine::kSlots[1]) < 0.01f ||
                  std::abs(y - DrawMachine::kSlots[2]) < 0.01f)
          << "a card between slots at " << y;
      if (std::abs(y - DrawMachine::kSlots[1]) < 0.01f) middle = card;
    }
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->Type(), c.results[pull]) << "the middle card shows the result";
    EXPECT_EQ(middle->IconRt, origin) << "the item starts from the middle card";
    StepFixedSeconds(0.6);  // a flight, if any, lands
  }
  EXPECT_EQ(reel->RemainingDraws(), 0);
}

// The frame lengths run from 1/144 s to 0.7 s. At 0.7 s a single frame falls short of the
// one-second minimum, so the spin needs at least two frames, 1.4 s.
INSTANTIATE_TEST_SUITE_P(Seeds, ReelTest,
                         ::testing::Values(ReelCase{"seed_1_mixed", 1, {0, 1, 2, 1, 0}, 1.0 / 60},
                                           ReelCase{"seed_42_empties", 42, {2, 2, 2, 2, 2}, 1.0 / 60},
                                           ReelCase{"seed_7_angel_first", 7, {0, 2, 1, 2, 0}, 1.0 / 30},
                                           ReelCase{"seed_99_slow_frames", 99, {1, 0, 2, 0, 1}, 1.0 / 8},
                                           ReelCase{"seed_3_fast_frames", 3, {2, 1, 0, 2, 1}, 1.0 / 144},
                                           // A stalled device: each frame moves the reel a card or more.
                                           ReelCase{"seed_5_hitches", 5, {0, 1, 2, 0, 1}, 0.7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BigLuckTest, FiveEmptyCardsFlyNothingGrantNothingAndEndWithTheBackButton) {
  UIBigLuckyCount* panel = OpenFull({2, 2, 2, 2, 2});
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->BackButton->gameObject()->activeSelf());
  EXPECT_TRUE(panel->SpinButton->gameObject()->activeSelf());
  EXPECT_FALSE(panel->ClosesOnBack()) << "a full counter's visit is pulled through";
  // Taken after opening, so items created before the first pull are not counted against the pulls.
  const std::size_t made = GameEntry::Pool()->CreatedCount(UIBigLuckyCount::BigLuckyItem::Name);
  for (int pull = 0; pull < 5; ++pull) {
    SCOPED_TRACE(pull);
    ASSERT_TRUE(Pull(panel));
    // The index starts at 0, so 4 is the fifth pull. The back button must still be hidden after
    // each of the first four.
    EXPECT_EQ(panel->BackButton->gameObject()->activeSelf(), pull == 4) << "the back button after the fifth pull";
    EXPECT_EQ(panel->DrawMachine->RemainingCountText->text(), Remaining(4 - pull));
  }
  StepFixedSeconds(0.3);
  EXPECT_EQ(GameEntry::Pool()->CreatedCount(UIBigLuckyCount::BigLuckyItem::Name), made) << "no item flew";
  EXPECT_EQ(Panel<UIAdvWheelRouletteReward>(), nullptr);
  EXPECT_EQ(panel->AngelPanel->Count() + panel->DemonPanel->Count(), 0);
  EXPECT_FALSE(panel->SpinButton->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(panel->BackButton->transform()->anchoredPosition().x, 0) << "slid in";
  EXPECT_TRUE(panel->ClosesOnBack()) << "the device's back leaves as the back button does";
  // The button is hidden by now, but its handlers still run when invoked directly, so the pop-up
  // itself has to refuse the pull.
  Click(panel->SpinButton->Button);
  StepFixedSeconds(2);
  EXPECT_EQ(panel->DrawMachine->drawIndex, 5) << "no sixth pull";
  Click(panel->BackButton);
  StepFixedFrames(2);
  EXPECT_EQ(Panel<UIBigLuckyCount>(), nullptr);
}

struct FillCase {
  const char* name;
  std::vector<int> results;
  // Counted from 1: with 0, 1, 0, 0, 1 the third angel card comes on the fourth pull, so the value
  // is 4 and the fifth result is never pulled.
  int pullsToFill;
  SkillID skill;
  int skillNumber;  // its number in the skill list
};

class FillTest : public BigLuckTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ThePullThatFillsAPanelEndsTheVisitWithItsSkill) {
  const FillCase& c = GetParam();
  UIBigLuckyCount* panel = OpenFull(c.results);
  ASSERT_NE(panel, nullptr);
  for (int pull = 0; pull < c.pullsToFill; ++pull) {
    SCOPED_TRACE(pull);
    // Checked before each pull, so a prize that comes before the panel is full fails here.
    EXPECT_EQ(Panel<UIAdvWheelRouletteReward>(), nullptr);
    ASSERT_TRUE(Pull(panel));
  }
  auto* prize = Panel<UIAdvWheelRouletteReward>();
  ASSERT_NE(prize, nullptr);
  ASSERT_NE(prize->Data()->SkillData, nullptr);
  EXPECT_EQ(prize->Data()->SkillData->ID, IdText(c.skill));
  // The enum and the number must lead to the same skill, which ties the two ways of naming it
  // together.
  EXPECT_EQ(prize->Data()->SkillData->ID, GameEntry::Skill()->GetSkillData(c.skillNumber)->ID);
  EXPECT_EQ(prize->Data()->CharacterBase, nullptr) << "no run screen, no hero";
  EXPECT_LT(c.pullsToFill, static_cast<int>(c.results.size())) << "pulls were left";
  // The text drops to zero although results are left, because a full panel ends the visit early.
  EXPECT_EQ(panel->DrawMachine->RemainingCountText->text(), Remaining(0));
  EXPECT_TRUE(panel->BackButton->gameObject()->activeSelf());
  EXPECT_FALSE(panel->SpinButton->gameObject()->activeSelf());
  // Index 0 is the angel panel and 1 the demon panel, the same numbers as their results.
  const int filled = c.skill == SkillID::三项之力 ? 0 : 1;
  EXPECT_EQ(panel->_countPanels[static_cast<std::size_t>(filled)]->Count(),
            panel->_countPanels[static_cast<std::size_t>(filled)]->Capacity());
}

// In the demon case 1, 1, 2, 1 fills the panel on the fourth pull, since the empty card uses up a
// pull without adding to the count. The last case fills a panel as early as possible, on the third
// pull.
INSTANTIATE_TEST_SUITE_P(
    Panels, FillTest,
    ::testing::Values(FillCase{"angels_give_triple_power", {0, 1, 0, 0, 1}, 4, SkillID::三项之力, 50},
                      FillCase{"demons_give_five_venom", {1, 1, 2, 1, 0}, 4, SkillID::五毒攻击, 20},
                      FillCase{"three_in_a_row", {0, 0, 0, 2, 2}, 3, SkillID::三项之力, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BigLuckTest, ACounterOneShortShowsNoSpinButtonAndKeepsItsCount) {
  auto counter = std::make_shared<CounterStub>(11, 12);
  // No results are passed, so that the counter's 11 of 12 decides the visit.
  UIBigLuckyCount* panel = OpenDraw(counter, std::nullopt);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->SpinButton->gameObject()->activeSelf());
  EXPECT_TRUE(panel->BackButton->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(panel->BackButton->transform()->anchoredPosition().x, 0) << "slid in";
  EXPECT_EQ(counter->Count(), 11) << "not reset";
  MyText* unlock = panel->DrawMachine->UnlockText;
  EXPECT_TRUE(unlock->gameObject()->activeSelf());
  EXPECT_NE(unlock->text().find("(11/12)"), std::string::npos) << unlock->text();
  EXPECT_EQ(unlock->text().find("XX"), std::string::npos) << unlock->text();
  EXPECT_NE(unlock->text().find('1'), std::string::npos);
  // Invoked on the hidden button on purpose: a locked visit must ignore the click, which the
  // unchanged draw index then shows.
  Click(panel->SpinButton->Button);
  StepFixedSeconds(2);
  EXPECT_EQ(panel->DrawMachine->drawIndex, 0);
}

TEST_F(BigLuckTest, ACountPanelColoursItsFilledIconsAndPointsAtTheNext) {
  // The single result only gets the pop-up open. Nothing is pulled, and the counts are set
  // directly below.
  UIBigLuckyCount* panel = OpenFull({2});
  ASSERT_NE(panel, nullptr);
  UIBigLuckyCount::BigLuckyCountPanel* p = panel->DemonPanel;
  ASSERT_EQ(p->Capacity(), 3);
  ASSERT_EQ(p->_icons.size(), 3u);
  for (int count : {0, 1, 2, 3}) {
    SCOPED_TRACE(count);
    // Goes through every count from empty to full, so both limits are covered: 0 leaves all icons
    // grey and 3 colours them all.
    p->SetCount(count);
    for (std::size_t i = 0; i < p->_icons.size(); ++i)
      for (engine::ui::Image* image : p->_icons[i]) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->material(),
                  static_cast<int>(i) < count ? engine::gfx::Material::Normal : engine::gfx::Material::Grey)
            << "icon " << i;
      }
    // A full panel has no next icon, so the target stays on the last one: counts 0, 1, 2, 3 point
    // at icons 0, 1, 2, 2.
    const std::size_t next = std::min<std::size_t>(static_cast<std::size_t>(count), 2);
    EXPECT_EQ(p->NowCountRt(), p->_icons[next][0]->rectTransform());
  }
}

TEST_F(BigLuckTest, OpenedWithoutItsRecordItOnlyOffersTheWayBack) {
  // With no record passed the pop-up still has data to read, holding the default of five draws,
  // but with no counter there is nothing to spend on a spin.
  UIBigLuckyCount* panel = GameEntry::UI()->OpenUI<UIBigLuckyCount>(UILevel::PopUI);
  ASSERT_NE(panel, nullptr);
  StepFixedSeconds(0.5);
  EXPECT_EQ(panel->Data()->DrawCount, 5);
  EXPECT_FALSE(panel->SpinButton->gameObject()->activeSelf());
  EXPECT_TRUE(panel->BackButton->gameObject()->activeSelf());
  EXPECT_FALSE(panel->DrawMachine->UnlockText->gameObject()->activeSelf()) << "no counter to speak of";
  Click(panel->BackButton);
  StepFixedFrames(2);
  EXPECT_EQ(Panel<UIBigLuckyCount>(), nullptr);
}

TEST_F(BigLuckTest, AFullCounterIsSpentOnOpeningAndAFreshVisitDrawsFiveResults) {
  auto counter = std::make_shared<CounterStub>(12, 12);
  UIBigLuckyCount* panel = OpenDraw(counter, std::nullopt);
  ASSERT_NE(panel, nullptr);
  // The counter is spent by opening, before any pull, so leaving early would not give the count
  // back.
  EXPECT_EQ(counter->Count(), 0);
  EXPECT_FALSE(panel->DrawMachine->UnlockText->gameObject()->activeSelf());
  EXPECT_EQ(panel->DrawMachine->RemainingCountText->text(), Remaining(5));
  ASSERT_TRUE(Pull(panel));
  ASSERT_TRUE(panel->DrawMachine->_drawResult.has_value());
  EXPECT_EQ(panel->DrawMachine->_drawResult->size(), 5u);
  // These results are random, so only their number and their range can be checked.
  for (int r : *panel->DrawMachine->_drawResult) EXPECT_TRUE(r >= 0 && r <= 2) << r;
}

TEST_F(BigLuckTest, TheFlyingItemShrinksToFourTenthsAlongItsCurve) {
  UIBigLuckyCount* panel = OpenFull({0, 2, 2, 2, 2});
  ASSERT_NE(panel, nullptr);
  testsupport::EventLog draws(EventID::AddLuckyDraw);
  Click(panel->SpinButton->Button);
  // The event marks the end of the reel's part and the start of the flight, so the item can be
  // picked up from here on.
  ASSERT_TRUE(RunFor([&] { return !draws.events.empty(); }, 5));
  UIBigLuckyCount::BigLuckyItem* item = panel->_luckyItem.Get();
  ASSERT_NE(item, nullptr);
  const engine::Vec3 begin = std::any_cast<engine::RectTransform*>(draws.events[0][2])->position();
  // Read before the item lands: the landing raises the count, and the target then moves on to the
  // next icon.
  const engine::Vec3 end = panel->AngelPanel->NowCountRt()->position();
  const engine::Vec3 mid = (begin + end) * 0.5f;
  // Half the distance between the two ends. The control point is expected to lie this far from
  // their midpoint.
  const float r = (mid - begin).Length();
  // The scale tells how far along the item is; its place must then be the
  // curve's point there, for one control point as far from the midpoint as
  // the ends are.
  std::optional<engine::Vec3> control;
  int samples = 0;
  float furthest = 0;
  while (panel->_luckyItem.Get()) {
    StepFixedFrames(1);
    // The item may have landed during this frame. It has then left the flight, so it gives no
    // further sample.
    if (!panel->_luckyItem.Get()) break;
    // The scale runs from 1 down to 0.4, a drop of 0.6. At a scale of 0.7 the item is halfway: 0.3
    // / 0.6 = 0.5.
    const float t = (1 - item->transform()->localScale().x) / 0.6f;
    furthest = std::max(furthest, t);
    // Close to the ends the control point hardly affects the position, and solving for it
    // magnifies rounding. At t = 0.05 the divisor below is 0.095, which enlarges an error more
    // than ten times.
    if (t < 0.05f || t > 0.95f) continue;
    const engine::Vec3 p = item->transform()->position();
    // Solves the quadratic Bezier p = (1-t)²·begin + 2(1-t)t·c + t²·end for its control point c.
    const engine::Vec3 c = (p - begin * ((1 - t) * (1 - t)) - end * (t * t)) * (1 / (2 * (1 - t) * t));
    // The first sample fixes the control point and later ones must agree with it. The bend may
    // differ between flights but must hold throughout one.
    if (!control) control = c;
    EXPECT_LT((c - *control).Length(), 1.0f) << "off the curve at t=" << t;
    ++samples;
  }
  EXPECT_GT(samples, 10);
  ASSERT_TRUE(control.has_value());
  EXPECT_NEAR((*control - mid).Length(), r, 1.0f);
  // Still readable after landing, because the item went back to its pool with its last scale.
  EXPECT_NEAR(item->transform()->localScale().x, UIBigLuckyCount::kEndScale, 1e-4) << "arrived at 0.4";
  EXPECT_GT(furthest, 0.9f) << "seen close to its end";
  EXPECT_TRUE(item->IsInPool()) << "back in its pool";
  EXPECT_EQ(panel->AngelPanel->Count(), 1);
  // The curve's own clamps.
  EXPECT_LT((UIBigLuckyCount::Bezier(begin, *control, end, -1) - begin).Length(), 1e-3f);
  // A parameter of 2 gives the end point itself instead of running on past it, and -1 gives the
  // start in the same way.
  EXPECT_LT((UIBigLuckyCount::Bezier(begin, *control, end, 2) - end).Length(), 1e-3f);
}

TEST_F(BigLuckTest, ClosingMidFlightReturnsTheItemAndCountsNothing) {
  UIBigLuckyCount* panel = OpenFull({1, 1, 1, 2, 2});
  ASSERT_NE(panel, nullptr);
  Click(panel->SpinButton->Button);
  ASSERT_TRUE(RunFor([panel] { return panel->_luckyItem.Get() != nullptr; }, 5));
  // Kept separately because the panel is not touched again once it has been closed.
  UIBigLuckyCount::BigLuckyItem* item = panel->_luckyItem.Get();
  GameEntry::UI()->CloseUI(panel);
  StepFixedSeconds(1);
  EXPECT_TRUE(item->IsInPool());
  EXPECT_EQ(Panel<UIAdvWheelRouletteReward>(), nullptr);
}

TEST_F(BigLuckTest, ClosingMidPullReportsNothingLater) {
  // Shared by both rounds, so a late report from the first one would also show up in the second.
  testsupport::EventLog draws(EventID::AddLuckyDraw);
  for (bool settling : {false, true}) {
    SCOPED_TRACE(settling ? "while settling" : "while scrolling");
    UIBigLuckyCount* panel = OpenFull({0, 0, 0});
    ASSERT_NE(panel, nullptr);
    DrawMachine* reel = panel->DrawMachine;
    Click(panel->SpinButton->Button);
    // Settling is the short stage in which the reel no longer spins but the pull is still under
    // way. The other round closes after 0.4 s, well inside the minimum spin of one second.
    if (settling) ASSERT_TRUE(RunFor([reel] { return !reel->IsSpinning(); }, 5));
    else StepFixedSeconds(0.4);
    ASSERT_TRUE(reel->IsDrawing());
    GameEntry::UI()->CloseUI(panel);
    StepFixedSeconds(3);
    EXPECT_TRUE(draws.events.empty());
    EXPECT_EQ(Panel<UIAdvWheelRouletteReward>(), nullptr);
  }
}

// The same seed plays the same visit: every draw comes from the seeded source.
TEST_F(BigLuckTest, ASeedReplaysTheSameVisit) {
  const auto play = [this] {
    engine::Random::Seed(77);
    auto record = std::make_shared<UIBigLuckyCountData>();
    // Each visit needs a new counter, because opening the pop-up empties the one it is given.
    record->LuckyCounterButton = std::make_shared<CounterStub>(12, 12);
    UIBigLuckyCount* panel = GameEntry::UI()->OpenUI<UIBigLuckyCount>(UILevel::PopUI, record);
    std::vector<int> shown;
    int frames = 0;
    // Random results may fill a panel before the fifth pull. The spin button is then hidden and
    // the loop ends early.
    for (int pull = 0; pull < 5 && panel->SpinButton->gameObject()->activeSelf(); ++pull) {
      StepFixedSeconds(0.5);
      Click(panel->SpinButton->Button);
      // The frame count runs on across all pulls, so the limit of 6000 applies to the whole visit.
      while ((panel->NoClickMask->activeSelf() || panel->DrawMachine->IsDrawing()) && frames < 6000) {
        StepFixedFrames(1);
        ++frames;
      }
      for (LuckyRewardCard* card : panel->DrawMachine->Cards()) shown.push_back(card->Type());
    }
    // The number of frames is compared along with the cards, so the two visits must match in
    // timing as well as in results.
    shown.push_back(frames);
    GameEntry::UI()->CloseUI(panel);
    StepFixedFrames(2);
    return shown;
  };
  const std::vector<int> first = play();
  EXPECT_EQ(play(), first);
}

TEST_F(BigLuckTest, APayloadOfAnotherShapeIsIgnored) {
  UIBigLuckyCount* panel = OpenFull({0, 0, 0, 0, 0});
  ASSERT_NE(panel, nullptr);
  // Three malformed payloads: one value too few, then a string for the result and a number for the
  // origin, then an int for the flag.
  EventManager::Send(EventID::AddLuckyDraw, MakeEventArgs(0, true));
  EventManager::Send(EventID::AddLuckyDraw, MakeEventArgs(std::string("0"), true, 3));
  // std::any compares exact types, so the int 1 does not pass for a bool. The origin is cast to
  // the expected pointer type, which leaves the flag as the only mismatch.
  EventManager::Send(EventID::AddLuckyDraw,
                     MakeEventArgs(0, 1, static_cast<engine::RectTransform*>(panel->DrawMachine->Machine)));
  StepFixedSeconds(1);
  EXPECT_EQ(panel->AngelPanel->Count(), 0);
  EXPECT_FALSE(panel->BackButton->gameObject()->activeSelf());
  EXPECT_TRUE(panel->SpinButton->gameObject()->activeSelf());
}

TEST_F(BigLuckTest, TheAuthoredSpeedCurveStartsFastAndEndsSlowButMoving) {
  UIBigLuckyCount* panel = OpenFull({2});
  ASSERT_NE(panel, nullptr);
  const engine::AnimationCurve& curve = panel->DrawMachine->beginSpeedCurve;
  float last = curve.Evaluate(0);
  // The bound lies slightly above 1 because twenty steps of 0.05 add up with rounding, and the end
  // of the curve must still be sampled.
  for (float s = 0.05f; s <= 1.0001f; s += 0.05f) {
    const float v = curve.Evaluate(s);
    EXPECT_LE(v, last + 1e-4f) << "speeds up again at " << s;
    last = v;
  }
  // The speed at the start must be more than double the speed at the end, so a flat curve, which
  // would pass the loop above, fails here.
  EXPECT_GT(curve.Evaluate(0), 2 * curve.Evaluate(1));
  EXPECT_GT(curve.Evaluate(1), 0.3f) << "the last turns must not crawl";
}

TEST_F(BigLuckTest, AReelWhoseCurveDropsToNothingStillStops) {
  UIBigLuckyCount* panel = OpenFull({0, 2});
  ASSERT_NE(panel, nullptr);
  // Replaces the curve with one that is zero throughout. A reel that relied on it alone would not
  // move and its result would not arrive.
  panel->DrawMachine->beginSpeedCurve = engine::AnimationCurve::Linear(0, 0, 1, 0);
  testsupport::EventLog draws(EventID::AddLuckyDraw);
  panel->DrawMachine->Draw();
  ASSERT_TRUE(RunFor([&] { return !draws.events.empty(); }, 30)) << "the pop-up stays locked for good";
  EXPECT_EQ(std::any_cast<int>(draws.events[0][0]), 0);
}

TEST_F(BigLuckTest, ADrawDuringASpinRestartsItAndReportsOnce) {
  UIBigLuckyCount* panel = OpenFull({1, 2});
  ASSERT_NE(panel, nullptr);
  testsupport::EventLog locks(EventID::LockUILucky), draws(EventID::AddLuckyDraw);
  panel->DrawMachine->Draw();
  StepFixedSeconds(0.5);
  // Half a second is less than the minimum spin, so the first pull is certainly unfinished when
  // the second call comes.
  panel->DrawMachine->Draw();
  ASSERT_TRUE(RunFor([&] { return !draws.events.empty(); }, 5));
  StepFixedSeconds(1);
  EXPECT_EQ(locks.events.size(), 2u);
  ASSERT_EQ(draws.events.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(draws.events[0][0]), 1);
  // The restarted pull uses the same result again. Had each call taken one, the index would be 2
  // and the result 1 would be lost.
  EXPECT_EQ(panel->DrawMachine->drawIndex, 1);
}

TEST_F(BigLuckTest, AGivenResultOfNoCardTypeIsPulledAsAnEmptyCard) {
  UIBigLuckyCount* panel = OpenFull({7, -1});
  ASSERT_NE(panel, nullptr);
  // The values are replaced when the visit is set up, before any pull, so 7 and -1 both become 2
  // and the number of pulls stays the same.
  EXPECT_EQ(*panel->DrawMachine->_drawResult, (std::vector<int>{2, 2}));
  testsupport::EventLog draws(EventID::AddLuckyDraw);
  ASSERT_TRUE(Pull(panel));
  ASSERT_TRUE(Pull(panel));
  ASSERT_EQ(draws.events.size(), 2u);
  EXPECT_EQ(std::any_cast<int>(draws.events[1][0]), 2);
  EXPECT_TRUE(panel->BackButton->gameObject()->activeSelf());
}

TEST_F(BigLuckTest, ANewVisitOfTheReelForgetsTheLastResults) {
  UIBigLuckyCount* panel = OpenFull({0, 0});
  ASSERT_NE(panel, nullptr);
  DrawMachine* reel = panel->DrawMachine;
  ASSERT_TRUE(Pull(panel));
  // Set up again with one of two results still unpulled. The leftover must not carry over, and the
  // count returns to the five of a normal visit.
  reel->Init(5, std::make_shared<CounterStub>(12, 12));
  EXPECT_FALSE(reel->_drawResult.has_value());
  EXPECT_EQ(reel->RemainingDraws(), 5);
  EXPECT_EQ(reel->RemainingCountText->text(), Remaining(5));
}

TEST_F(BigLuckTest, TheEntranceRunsOnRealTime) {
  // With scaled time stopped, an animation that ran on it would stay at its first frame.
  engine::Time::set_timeScale(0);
  auto record = std::make_shared<UIBigLuckyCountData>();
  record->LuckyCounterButton = std::make_shared<CounterStub>(12, 12);
  // Opened directly because OpenDraw() steps half a second, by which time the entrance would be
  // over.
  UIBigLuckyCount* panel = GameEntry::UI()->OpenUI<UIBigLuckyCount>(UILevel::PopUI, record);
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->TitleBar->localScale().x, 0);
  EXPECT_FLOAT_EQ(panel->AngelPanel->transform()->localScale().x, 0);
  StepFixedSeconds(0.25);
  EXPECT_FLOAT_EQ(panel->TitleBar->localScale().x, 1) << "the title first";
  // A quarter of a second in, the title has reached full size while the panels are still growing,
  // which shows the order of the two steps.
  EXPECT_LT(panel->AngelPanel->transform()->localScale().x, 1) << "then the panels";
  EXPECT_FLOAT_EQ(panel->SpinButton->transform()->localScale().x, 1);
  StepFixedSeconds(0.25);
  EXPECT_FLOAT_EQ(panel->AngelPanel->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(panel->DemonPanel->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(panel->DrawMachine->Machine->localScale().x, 1);
}

TEST_F(BigLuckTest, TheSpinButtonPressesCountsItsDotsAndComesBackOnRealTime) {
  engine::Time::set_timeScale(0);
  UIBigLuckyCount* panel = OpenFull({2, 2});
  ASSERT_NE(panel, nullptr);
  UI::UILuckyCounter::SpinButton* spin = panel->SpinButton;
  EXPECT_EQ(spin->Text->text(), UtilExtension::AsLocalization("开始"));
  // Called on the button itself, without a pull, so its animation is tested apart from the reel.
  spin->DoSpin();
  EXPECT_TRUE(spin->IsLocked());
  EXPECT_EQ(spin->Text->text(), UtilExtension::AsLocalization("转动"));
  StepFixedSeconds(0.25);
  EXPECT_FLOAT_EQ(spin->Button->transform()->anchoredPosition().y, UI::UILuckyCounter::SpinButton::kPressedY);
  EXPECT_NEAR(spin->BlackMask->color().a, 0.5f, 1e-3);
  // One, two, three dots, then one again, every 0.4 s.
  for (const char* dots : {".", ". .", ". . .", "."}) {
    // A quarter of a second has passed already, so the checks fall at 0.65, 1.05, 1.45 and 1.85 s,
    // each about 0.25 s after a change. Being a frame early or late cannot alter what they see.
    StepFixedSeconds(0.4);
    EXPECT_EQ(spin->PointText->text(), dots);
  }
  spin->DoDefault();
  StepFixedSeconds(0.25);
  EXPECT_FALSE(spin->IsLocked());
  EXPECT_EQ(spin->Text->text(), UtilExtension::AsLocalization("开始"));
  EXPECT_EQ(spin->PointText->text(), "");
  EXPECT_FLOAT_EQ(spin->Button->transform()->anchoredPosition().y, UI::UILuckyCounter::SpinButton::kRestY);
  EXPECT_NEAR(spin->BlackMask->color().a, 0, 1e-3);
  // Longer than one 0.4 s step, so a timer still running would have put a dot back by now.
  StepFixedSeconds(0.5);
  EXPECT_EQ(spin->PointText->text(), "") << "the dots stopped";
}

TEST_F(BigLuckTest, APullLocksTheButtonAndTheMaskUntilItsResultIsHandled) {
  UIBigLuckyCount* panel = OpenFull({0, 2});
  ASSERT_NE(panel, nullptr);
  UI::UILuckyCounter::SpinButton* spin = panel->SpinButton;
  testsupport::EventLog locks(EventID::LockUILucky);
  Click(spin->Button);
  // The lock has to arrive within the click itself, before any frame runs, so no second click can
  // slip in between.
  EXPECT_EQ(locks.events.size(), 1u);
  EXPECT_TRUE(spin->IsLocked());
  EXPECT_TRUE(panel->NoClickMask->activeSelf());
  EXPECT_FALSE(panel->ClosesOnBack()) << "the device's back waits too";
  StepFixedSeconds(0.3);
  Click(spin->Button);
  EXPECT_EQ(locks.events.size(), 1u) << "a locked button starts no second pull";
  // The visit's first result is an angel card, so an item is certain to fly and the mask can be
  // watched during the flight.
  ASSERT_TRUE(RunFor([panel] { return panel->_luckyItem.Get() != nullptr; }, 5));
  EXPECT_TRUE(panel->NoClickMask->activeSelf()) << "still up while the card flies";
  ASSERT_TRUE(RunFor([panel] { return !panel->NoClickMask->activeSelf(); }, 2));
  EXPECT_FALSE(spin->IsLocked());
  EXPECT_EQ(panel->AngelPanel->Count(), 1);
  EXPECT_EQ(panel->DrawMachine->drawIndex, 1);
}

struct LanguageCase {
  const char* name;
  SystemLanguage language;
  // The text after one of three pulls, so it has to contain the digit 2.
  const char* remaining;
};

class RemainingTextTest : public BigLuckTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(RemainingTextTest, TheRemainingPullsReadInThePlayersLanguage) {
  // Changed before the pop-up opens, so its texts are built in the new language from the start.
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  UIBigLuckyCount* panel = OpenFull({2, 2, 2});
  ASSERT_NE(panel, nullptr);
  std::string before = GetParam().remaining;
  // Turns the text for two spins into the one for three: "Spins left: 2" becomes "Spins left: 3".
  // This relies on the first 2 in the text being the count.
  before.replace(before.find('2'), 1, "3");
  EXPECT_EQ(panel->DrawMachine->RemainingCountText->text(), before) << "the given results' number at once";
  ASSERT_TRUE(Pull(panel));
  EXPECT_EQ(panel->DrawMachine->RemainingCountText->text(), GetParam().remaining);
}

INSTANTIATE_TEST_SUITE_P(Languages, RemainingTextTest,
                         ::testing::Values(LanguageCase{"zh", SystemLanguage::Chinese, "剩余2次转动次数"},
                                           LanguageCase{"en", SystemLanguage::English, "Spins left: 2"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PrizeCase {
  const char* name;
  bool held;
  // The one event the prize must send. The other kind must not be sent at all.
  EventID event;
};

class BigLuckPrizeTest : public BigLuckTest, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(BigLuckPrizeTest, ThePrizeOfAHeldSkillLevelsItUp) {
  const PrizeCase& c = GetParam();
  MakeLevel(1, {{LevelEventType::Story}, {LevelEventType::Story}});
  Open(1);
  StepFixedSeconds(0.5);
  PlayerInBattle* hero = Scene()->Player;
  ASSERT_NE(hero, nullptr);
  // Given before the event logs exist, so this grant cannot be taken for the prize.
  if (c.held) hero->OnGet(GameEntry::Skill()->GetSkillData(SkillID::三项之力), true);
  UIBigLuckyCount* panel = OpenFull({0, 0, 0, 2, 2});
  ASSERT_NE(panel, nullptr);
  testsupport::EventLog learned(EventID::GetNewSkill), levelled(EventID::SkillLevelUp);
  // Three angel cards fill the panel on the third pull, so the prize is open when the loop ends.
  for (int pull = 0; pull < 3; ++pull) ASSERT_TRUE(Pull(panel));
  auto* prize = Panel<UIAdvWheelRouletteReward>();
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(prize->Data()->CharacterBase, hero) << "the run's hero receives it";
  EXPECT_TRUE(learned.events.empty() && levelled.events.empty()) << "nothing before the prize closes";
  StepFixedSeconds(1);
  Click(prize->ContinueButton);
  StepFixedFrames(2);
  // Picks the expected log and the opposite one from the case, so that each run checks both that
  // the right event came once and that the wrong one did not come.
  const auto& sent = c.event == EventID::GetNewSkill ? learned.events : levelled.events;
  const auto& other = c.event == EventID::GetNewSkill ? levelled.events : learned.events;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(other.empty());
  EXPECT_NE(Panel<UIBigLuckyCount>(), nullptr) << "the draw stays open with its back button";
}

INSTANTIATE_TEST_SUITE_P(Grants, BigLuckPrizeTest,
                         ::testing::Values(PrizeCase{"new_skill_is_learned", false, EventID::GetNewSkill},
                                           PrizeCase{"held_skill_is_levelled_up", true, EventID::SkillLevelUp}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runtest
