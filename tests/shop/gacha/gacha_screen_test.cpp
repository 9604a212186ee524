// The gacha screen as a player uses it: one draw and ten with their light
// runs and badges, skipped or not, the hundredth draw and the new period
// after the fifteenth prize, a screen closed mid-draw, the draw buttons short
// of tickets, the milestones, and the period's end while the screen is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/widgets/my_text.h"
#include "data/popups/ui_reward.h"
#include "data/tables/live_tables.h"
#include "engine/core/clock.h"
#include "engine/ui/selectable.h"
#include "shop/gacha/draw_machine.h"
#include "shop/gacha/ui_gacha_bundle.h"
#include "shop/gacha/ui_gacha_event.h"
#include "shop/gacha/ui_gacha_exchange.h"
#include "shop/gacha/ui_gacha_rate.h"
#include "shop/gacha/ui_gacha_rule.h"
#include "shop/gacha/limit_container.h"
#include "shop/gacha/ui_gacha.h"
#include "support/stand_in_panel.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shoptest;
using G = GachaManager;
using UI::UIGacha::DrawMachine;

// Ends in a slash because Under() only joins the two strings.
constexpr const char* kGacha = "UIRoot/PopUI/UIGacha/";
constexpr int kRing = G::kRingSize;

// Asks GameEntry at each call, so a test can go on using it after Restart() without holding an old
// pointer.
GachaManager& Gacha() { return *GameEntry::Gacha(); }
// Gives the manager's own row, so a write through it changes the pool that the next draw uses. A
// slot out of range throws in at() instead of reading past the end.
GachaPrizePoolData& Prize(int slot) { return Gacha().Prizes().at(static_cast<std::size_t>(slot)); }
double Diamonds() { return GameEntry::Data()->Diamond(); }
// Sets the count rather than adding to it. This currency is the ticket: one draw costs one, ten
// cost ten.
void SetTickets(double n) { GameEntry::Data()->GetRewardData(RewardID::宝藏银币)->SetCount(n); }

// A copy by value, so it still holds the old stocks after a draw has lowered the live ones.
std::array<int, kRing> Stocks() {
  std::array<int, kRing> stocks{};
  for (int i = 0; i < kRing; ++i) stocks[static_cast<std::size_t>(i)] = Prize(i).NowCount();
  return stocks;
}

// Only these slots come up in a normal draw (the rows are this test's own).
void OnlyDraws(std::initializer_list<int> slots) {
  // Stops before the fifteenth prize, whose own weight stays as it was. A listed slot keeps its
  // weight if that is 1 or more and is raised to 1 otherwise, so that a row weighing 0 can still
  // come up. With {6}, slots 0 to 5 and 7 to 13 drop to 0.
  for (int i = 0; i < G::kGrandPrize; ++i)
    Prize(i).Rare = std::find(slots.begin(), slots.end(), i) != slots.end() ? std::max(Prize(i).Rare, 1.0) : 0;
}

class GachaScreenTest : public ShopFixture {
 protected:
  // Stands in for the home panel for the length of each test, and its openings and closings go to
  // the journal.
  testsupport::StandIn<PanelID::UIHome> home_;

  // Empties the journal first, so that it holds only what happens from this opening on. Stocks and
  // counts a test wants on the first binding must be set before this call.
  UIGacha* OpenGacha() {
    testsupport::StandInJournal().clear();
    UIGacha* gacha = Open<UIGacha>(UILevel::PopUI);
    StepSeconds(1.5);  // the ring and the strip pop in
    return gacha;
  }
  // Null once the screen has closed. Machine() and Strip() go through it unchecked, so they may be
  // called only while the screen is open.
  static UIGacha* Screen() { return Panel<UIGacha>(); }
  static DrawMachine* Machine() { return Screen()->DrawMachine; }
  static UI::UIGacha::LimitContainer* Strip() { return Screen()->LimitContainer; }
  static bool Masked() { return Shown(Under(kGacha, "ClickMask")); }
  // True means that the click landed, not that a draw took place: without tickets the same click
  // opens the bundles.
  bool DrawOne() { return Click(Under(kGacha, "DrawButton/Bg")); }
  bool DrawTen() { return Click(Under(kGacha, "DrawButton10/Bg")); }
  void SetSkip(bool on) {
    Gacha().SetSkipAnimation(on);
    Screen()->InitPanel();
    StepSeconds(1.5);
  }
  // Runs until the draw's light has stopped and its rewards are up (a box
  // prize shows its contents at once, before); the seconds it took.
  double UntilRewards() {
    int frames = 0;
    // The limit of ten seconds leaves room for the longest run, ten draws at 0.7 s each, or 7 s.
    EXPECT_TRUE(RunUntil(
        [&] {
          ++frames;
          return !Machine()->Animating() && Panel<UIReward>() != nullptr;
        },
        10 * kFps))
        << "no reward pop-up";
    // The predicate counts its own calls, one for each frame polled, so the result is in seconds
    // of play and not of real time.
    return static_cast<double>(frames) / kFps;
  }
  // Closes the reward pop-ups on show and waiting.
  void CloseRewards() {
    // Closing one pop-up can bring up the next, and the two frames give it time to appear before
    // the loop looks again.
    while (Panel<UIReward>()) {
      UI()->CloseUI<UIReward>();
      StepFrames(2);
    }
  }
  static std::string Des3() { return Machine()->Des3Text->text(); }
  static std::string Des2() { return Machine()->Des2Text->text(); }
  static std::string WithCount(std::string_view key, int n) {
    std::string text = UtilExtension::AsLocalization(key);
    // Replaces the first XX only. A text without one makes find() return npos, and replace() then
    // throws, so a missing key fails the test loudly.
    text.replace(text.find("XX"), 2, std::to_string(n));
    return text;
  }
};

// ---- One draw

struct OneDrawCase {
  const char* name;
  int slot;
};

class OneDrawTest : public GachaScreenTest, public ::testing::WithParamInterface<OneDrawCase> {};

// Draws the same slot six times and reads the length of each run from the clock, then checks the
// light's steps against it. The light starts from slot 14 at each draw, not from where the last
// one stopped, so the steps depend only on the slot and the laps.
TEST_P(OneDrawTest, TheLightRunsFromTheLastSlotToThePrizeOrOneLapMore) {
  const int slot = GetParam().slot;
  SetTickets(20);
  OnlyDraws({slot});
  // Keeps the slot from running out: slot 0 has a stock of 3 and has to come up six times.
  Prize(slot).Limit = 0;
  OpenGacha();
  // Several draws, so that both lengths of run come up.
  std::vector<int> seen;
  for (int draw = 0; draw < 6; ++draw) {
    // Read again for each draw, as the wallet keeps growing from one to the next.
    const double diamonds = Diamonds();
    ASSERT_TRUE(DrawOne());
    EXPECT_TRUE(Masked());
    const double seconds = UntilRewards();
    ASSERT_EQ(Machine()->Drawn(), std::vector<int>{slot});
    // A run lasts one or two seconds, and rounding takes up the few frames until the pop-up is
    // seen: 1.03 s counts as 1.
    const int lap = static_cast<int>(std::lround(seconds));
    ASSERT_TRUE(lap == 1 || lap == 2) << seconds << " s";
    // From slot 14, slot 0 is 1 step away, or 16 with the extra lap of 15; slot 6 takes 7 or 22
    // steps, and slot 12 takes 13 or 28.
    EXPECT_EQ(Machine()->LightSteps(), slot + 1 + kRing * (lap - 1)) << "a run of " << lap << " s";
    EXPECT_EQ(Machine()->LitSlot(), slot);
    if (slot == 0) {
      EXPECT_EQ(Diamonds(), diamonds + 50);
    }
    seen.push_back(lap);
    CloseRewards();
    EXPECT_FALSE(Masked());
    EXPECT_FALSE(Machine()->Items()[static_cast<std::size_t>(slot)]->LightOn()) << "the pop-up's closing puts it out";
  }
  // Six draws out of 20 tickets leave 14.
  EXPECT_EQ(Owned(RewardID::宝藏银币), 14);
  EXPECT_NE(std::count(seen.begin(), seen.end(), 1), 0);
  EXPECT_NE(std::count(seen.begin(), seen.end(), 2), 0);
}

INSTANTIATE_TEST_SUITE_P(Slots, OneDrawTest,
                         ::testing::Values(OneDrawCase{"FromFourteenToZero", 0}, OneDrawCase{"ToTheMiddle", 6},
                                           OneDrawCase{"NearTheEnd", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// The manager's stock and the number on the badge are two values: the first falls at the click,
// the second waits for the light, so the badge doesn't give the prize away early.
TEST_F(GachaScreenTest, ALimitedPrizeShowsItsBadgeDropOnlyWhenTheLightStops) {
  SetTickets(1);
  OnlyDraws({0});
  OpenGacha();
  ASSERT_EQ(Prize(0).NowCount(), 3);
  ASSERT_TRUE(DrawOne());
  EXPECT_EQ(Prize(0).NowCount(), 2) << "taken when drawn";
  EXPECT_EQ(Machine()->ShownStock(0), 3) << "shown when the light stops";
  UntilRewards();
  EXPECT_EQ(Machine()->ShownStock(0), 2);
  EXPECT_EQ(Machine()->Items()[0]->LimitCountText->text(), WithCount("限制XX次", 2));
  EXPECT_FALSE(Shown(Under(kGacha, "DrawMachine/ItemContainer/Item1/Bg/LimitContainer"))) << "unlimited: no badge";
  // Both texts count down, from 300 and from 100, and one draw takes one off each.
  EXPECT_EQ(Des2(), WithCount("扭蛋抽取文本2", 299));
  EXPECT_EQ(Des3(), WithCount("扭蛋抽取文本3", 99));
}

// ---- The hundredth draw

struct HundredthCase {
  const char* name;
  // Named for their places around slot 14: 13 comes just before it on the ring and 0 just after.
  bool before, after;  // slots 13 and 0 in stock
  // The slots the draw may give. With both grand prizes in stock chance decides, so either one
  // passes.
  std::vector<int> allowed;
};

class HundredthDrawTest : public GachaScreenTest, public ::testing::WithParamInterface<HundredthCase> {};

// Puts the counter one short of a hundred and checks which slot comes up for each mix of stocks.
// Only the fifteenth prize starts a new period, and only once its pop-up closes, so the counts are
// read both before and after CloseRewards().
TEST_P(HundredthDrawTest, GivesAGrandPrizeInStockElseTheFifteenthAndANewPeriod) {
  const HundredthCase& c = GetParam();
  SetTickets(1);
  if (!c.before) Prize(13).SetNowCount(0);
  if (!c.after) Prize(0).SetNowCount(0);
  // This counter goes up to a hundred, while the text shows what is left: 100 - 99 = 1.
  // BigDrawCount goes the other way, down from 300.
  Gacha().SetNextDrawCount(99);
  Gacha().SetBigDrawCount(120);
  OpenGacha();
  EXPECT_EQ(Des3(), WithCount("扭蛋抽取文本3", 1));
  ASSERT_TRUE(DrawOne());
  UntilRewards();
  const int got = Machine()->Drawn().front();
  EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), got), c.allowed.end()) << got;
  // The hundredth draw sets its counter back to 0 whichever prize it gives, so the text reads 100
  // again at once.
  EXPECT_EQ(Des3(), WithCount("扭蛋抽取文本3", 100));
  // Still 120 - 1, even when the fifteenth prize came up, because the pop-up is open.
  EXPECT_EQ(Des2(), WithCount("扭蛋抽取文本2", 119));
  CloseRewards();
  if (got == G::kGrandPrize) {
    EXPECT_EQ(Gacha().BigDrawCount(), 300);
    EXPECT_EQ(Des2(), WithCount("扭蛋抽取文本2", 300)) << "the ring is bound again";
    // This branch is reached with slot 0 emptied by the test, so a 3 here can only come from the
    // restock.
    EXPECT_EQ(Prize(0).NowCount(), 3);
    EXPECT_EQ(Prize(G::kGrandPrize).NowCount(), 1);
  } else {
    // After any other prize, closing the pop-up leaves the long count alone.
    EXPECT_EQ(Gacha().BigDrawCount(), 119);
  }
}

INSTANTIATE_TEST_SUITE_P(Stocks, HundredthDrawTest,
                         ::testing::Values(HundredthCase{"BothGrandPrizes", true, true, {13, 0}},
                                           HundredthCase{"OnlyTheLastButOne", true, false, {13}},
                                           HundredthCase{"OnlyTheFirst", false, true, {0}},
                                           HundredthCase{"Neither", false, false, {14}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Forty hundredth draws in a row, to show that neither grand prize shuts the other out.
TEST_F(GachaScreenTest, BothGrandPrizesComeUpAtTheHundredthDraw) {
  SetTickets(40);
  Gacha().SetSkipAnimation(true);
  OpenGacha();
  std::array<int, kRing> hits{};
  for (int i = 0; i < 40; ++i) {
    // Both are restocked before each draw. Otherwise one would run out, the other would win by
    // default and the tally would say nothing about chance.
    Prize(0).Reset();
    Prize(13).Reset();
    // Each hundredth draw clears the counter, so it is set again every time round.
    Gacha().SetNextDrawCount(99);
    ASSERT_TRUE(DrawOne());
    ASSERT_NE(Panel<UIReward>(), nullptr);
    ++hits[static_cast<std::size_t>(Machine()->Drawn().front())];
    CloseRewards();
  }
  // An even split would be about 20 each. The low bound leaves room for chance and still fails
  // when one of them hardly comes up.
  EXPECT_GT(hits[0], 5);
  EXPECT_GT(hits[13], 5);
  // No other slot came up, the fifteenth included.
  EXPECT_EQ(hits[0] + hits[13], 40);
}

// ---- Ten draws

class TenDrawTest : public GachaScreenTest, public ::testing::WithParamInterface<bool> {};

// The draw is settled at the click: stocks, tickets and wallet are checked before the light has
// moved, and the animation may only delay the badges and the pop-up. The same numbers must hold
// with the animation skipped.
TEST_P(TenDrawTest, EachStockDropsOncePerHitAndTheWalletGetsEveryPrize) {
  const bool skip = GetParam();
  SetTickets(10);
  // Four limited prizes for ten draws: one of them comes up twice at least.
  OnlyDraws({0, 8, 10, 11});
  Gacha().SetSkipAnimation(skip);
  OpenGacha();
  // Taken once the screen is open, so that the opening itself can't blur the comparison.
  const auto before = Stocks();
  const double diamonds = Diamonds(), gold = Owned(RewardID::宝藏金币);
  ASSERT_TRUE(DrawTen());
  const std::vector<int> drawn = Machine()->Drawn();
  ASSERT_EQ(drawn.size(), 10u);
  std::array<int, kRing> hits{};
  for (int slot : drawn) ++hits[static_cast<std::size_t>(slot)];
  EXPECT_GE(*std::max_element(hits.begin(), hits.end()), 2);
  for (int i = 0; i < kRing; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Slots that did not come up have 0 hits and must be unchanged.
    EXPECT_EQ(Prize(i).NowCount(), before[k] - hits[k]) << "slot " << i;
  }
  EXPECT_EQ(Owned(RewardID::宝藏银币), 0);
  // Slot 0 pays 50 diamonds and slot 11 pays 5 coins for each hit, so two hits on slot 0 add 100
  // and not 50.
  EXPECT_EQ(Diamonds(), diamonds + 50 * hits[0]);
  EXPECT_EQ(Owned(RewardID::宝藏金币), gold + 5 * hits[11]);
  if (skip) {
    EXPECT_NE(Panel<UIReward>(), nullptr) << "no animation";
    EXPECT_EQ(Machine()->LightSteps(), 0) << "no light";
  } else {
    // The light has not reached the last prize yet, so its badge still has the old number although
    // the stock has dropped.
    EXPECT_EQ(Machine()->ShownStock(drawn.back()), before[static_cast<std::size_t>(drawn.back())]);
    // Checks on both sides of the 7 s that ten steps take: nothing at 6.9 s, the rewards at 7.1 s.
    StepSeconds(6.9);
    EXPECT_EQ(Panel<UIReward>(), nullptr) << "ten steps of 0.7 s";
    StepSeconds(0.2);
    ASSERT_NE(Panel<UIReward>(), nullptr);
  }
  for (int i = 0; i < kRing; ++i) {
    // Slots without a limit have no badge to compare.
    if (!Prize(i).IsInfinite()) {
      EXPECT_EQ(Machine()->ShownStock(i), Prize(i).NowCount()) << "badge of slot " << i;
    }
  }
  ASSERT_NE(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Panel<UIReward>()->Data()->RewardList->size(), 10u) << "a prize drawn twice is listed twice";
  CloseRewards();
  EXPECT_FALSE(Masked());
}

INSTANTIATE_TEST_SUITE_P(Modes, TenDrawTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Skipped" : "Animated"); });

class TenDrawPastTheHundredthTest : public GachaScreenTest, public ::testing::WithParamInterface<bool> {};

// The hundredth draw falls in the middle of a batch. The six draws after it are normal ones and
// already count towards the next hundred, while the new period waits for the pop-up to close.
TEST_P(TenDrawPastTheHundredthTest, TheFifteenthPrizeAtItsPlaceStartsTheNewPeriodAfterThePopUp) {
  SetTickets(10);
  Gacha().SetSkipAnimation(GetParam());
  Gacha().SetNextDrawCount(96);  // the fourth draw is the hundredth
  Prize(0).SetNowCount(0);
  Prize(13).SetNowCount(0);
  OpenGacha();
  ASSERT_TRUE(DrawTen());
  UntilRewards();
  const std::vector<int> drawn = Machine()->Drawn();
  ASSERT_EQ(drawn.size(), 10u);
  // 96 + 4 = 100, so the place in the list is 3, counted from 0.
  EXPECT_EQ(drawn[3], G::kGrandPrize);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), G::kGrandPrize), 1);
  // 96 + 10 = 106, which is 6 into the next hundred and leaves 94.
  EXPECT_EQ(Des3(), WithCount("扭蛋抽取文本3", 94));
  EXPECT_NE(Gacha().BigDrawCount(), 300) << "not before the pop-up closes";
  CloseRewards();
  EXPECT_EQ(Gacha().BigDrawCount(), 300);
  EXPECT_EQ(Prize(G::kGrandPrize).NowCount(), 1);
  EXPECT_EQ(Des2(), WithCount("扭蛋抽取文本2", 300));
}

INSTANTIATE_TEST_SUITE_P(Modes, TenDrawPastTheHundredthTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Skipped" : "Animated"); });

class ClosedMidDrawTest : public GachaScreenTest, public ::testing::WithParamInterface<bool> {};

// Closes the screen while the light is still running. What was drawn must be granted in full, and
// with the fifteenth prize among it the new period must start although its pop-up never closes on
// the screen.
TEST_P(ClosedMidDrawTest, StocksTicketsAndWalletAgreeWithWhatWasGranted) {
  const bool grand = GetParam();
  SetTickets(10);
  OnlyDraws({0, 8, 10, 11});
  if (grand) {
    Gacha().SetNextDrawCount(94);  // the sixth draw is the hundredth
    Prize(0).SetNowCount(0);
    Prize(13).SetNowCount(0);
  }
  OpenGacha();
  const auto before = Stocks();
  const double diamonds = Diamonds(), gold = Owned(RewardID::宝藏金币);
  ASSERT_TRUE(DrawTen());
  // At 0.7 s a step the light is on its third prize, well short of the sixth, so the fifteenth
  // prize has not been shown yet.
  StepSeconds(2);
  const std::vector<int> drawn = Machine()->Drawn();
  ASSERT_EQ(drawn.at(5) == G::kGrandPrize, grand);
  ClosePanel(PanelID::UIGacha);
  StepFrames(2);
  CloseRewards();  // the contents of a box prize, shown when granted
  // Longer than the whole 7 s run, so a leftover timer would have fired by now.
  StepSeconds(8);
  EXPECT_EQ(Panel<UIReward>(), nullptr) << "nothing more once the screen is gone";
  std::array<int, kRing> hits{};
  for (int slot : drawn) ++hits[static_cast<std::size_t>(slot)];
  EXPECT_EQ(Owned(RewardID::宝藏银币), 0);
  EXPECT_EQ(Diamonds(), diamonds + 50 * hits[0]);
  EXPECT_EQ(Owned(RewardID::宝藏金币), gold + 5 * hits[11]);
  if (grand) {
    EXPECT_EQ(Gacha().BigDrawCount(), 300) << "the fifteenth prize was granted: its new period started";
    // A limit may be below 0, but a restocked count is never less than 0.
    for (int i = 0; i < kRing; ++i) EXPECT_EQ(Prize(i).NowCount(), std::max(0, Prize(i).Limit)) << "restocked " << i;
    // The restock has overwritten what the draws took off, so the comparison below holds only
    // without the fifteenth prize.
    return;
  }
  for (int i = 0; i < kRing; ++i)
    EXPECT_EQ(Prize(i).NowCount(), before[static_cast<std::size_t>(i)] - hits[static_cast<std::size_t>(i)]) << i;
}

INSTANTIATE_TEST_SUITE_P(Draws, ClosedMidDrawTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WithTheFifteenthPrize" : "WithoutIt");
});

// A batch is all or nothing: with five prizes for ten draws, none is drawn and no ticket goes.
TEST_F(GachaScreenTest, ADrawWithNoPrizeLeftSpendsNothingAndFreesTheScreen) {
  SetTickets(10);
  for (int i = 0; i < G::kGrandPrize; ++i) {
    // Gives each slot a limit, so that none of them can fill the batch without end.
    Prize(i).Limit = 1;
    Prize(i).SetNowCount(i < 5 ? 1 : 0);
  }
  OpenGacha();
  ASSERT_TRUE(DrawTen());
  EXPECT_EQ(Owned(RewardID::宝藏银币), 10);
  EXPECT_FALSE(Masked());
  StepSeconds(8);
  EXPECT_EQ(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Gacha().DrawCount(), 0);
  // Works only if the failed ten left the five stocks as they were.
  ASSERT_TRUE(DrawOne()) << "one draw still finds a prize";
  EXPECT_EQ(Owned(RewardID::宝藏银币), 9);
}

// ---- Buttons and tickets

struct TicketCase {
  const char* name;
  int tickets;
  bool ten;
  // Whether the click draws. If not, it must open the bundles and leave the draw count at 0.
  bool draws;
};

class TicketTest : public GachaScreenTest, public ::testing::WithParamInterface<TicketCase> {};

// Nine tickets do not give nine draws: the button for ten opens the bundles, while the one for a
// single draw still works and leaves 8.
TEST_P(TicketTest, ADrawButtonShortOfTicketsOpensTheBundles) {
  const TicketCase& c = GetParam();
  SetTickets(c.tickets);
  OpenGacha();
  EXPECT_EQ(TextOf(Under(kGacha, "DrawContainer/DrawValue")), std::to_string(c.tickets));
  ASSERT_TRUE(c.ten ? DrawTen() : DrawOne());
  EXPECT_EQ(Panel<UIGachaBundle>() != nullptr, !c.draws);
  EXPECT_EQ(Gacha().DrawCount(), c.draws ? (c.ten ? 10 : 1) : 0);
  if (c.draws) {
    EXPECT_EQ(TextOf(Under(kGacha, "DrawContainer/DrawValue")), std::to_string(c.tickets - (c.ten ? 10 : 1)));
  }
}

INSTANTIATE_TEST_SUITE_P(Tickets, TicketTest,
                         ::testing::Values(TicketCase{"NineTicketsTen", 9, true, false},
                                           TicketCase{"NineTicketsOne", 9, false, true},
                                           TicketCase{"NoTicketTen", 0, true, false},
                                           TicketCase{"NoTicketOne", 0, false, false},
                                           TicketCase{"TenTicketsTen", 10, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GachaScreenTest, TheSkipSwitchIsKeptAndShowsTheOneDrawAtOnce) {
  SetTickets(5);
  OpenGacha();
  EXPECT_FALSE(Machine()->SkipAnimationTogle->isOn());
  ASSERT_TRUE(Click(Under(kGacha, "DrawMachine/SkipAnimationTogle")));
  EXPECT_TRUE(Gacha().SkipAnimation());
  ClosePanel(PanelID::UIGacha);
  StepFrames(2);
  // The switch has to come back from the saved data, not from a manager still in memory.
  Restart();
  OpenGacha();
  EXPECT_TRUE(Machine()->SkipAnimationTogle->isOn());
  ASSERT_TRUE(DrawOne());
  ASSERT_NE(Panel<UIReward>(), nullptr) << "straight to the rewards";
  const int slot = Machine()->Drawn().front();
  // The prize is lit directly, with no steps counted on the way.
  EXPECT_TRUE(Machine()->Items()[static_cast<std::size_t>(slot)]->LightOn());
  EXPECT_EQ(Machine()->LightSteps(), 0) << "no run";
}

// ---- Milestones

TEST_F(GachaScreenTest, MilestoneCountsShowTheDangerColourAtZeroAndStopAtTheTarget) {
  using C = ColorHelper::EColorType;
  const auto need = [](int i) { return Strip()->items.at(static_cast<std::size_t>(i))->NeedCountText->text(); };
  OpenGacha();
  ASSERT_EQ(Strip()->items.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_NE(need(i).find(ColorHelper::ToColorText(0, C::DangerousText)), std::string::npos);
  // Between the first two targets, 30 and 60, so one milestone is reached and the next is not.
  Gacha().SetDrawCount(45);
  // Tells the open strip to show the count that was just set behind its back.
  EventManager::Send(EventID::GachaReflushCountBar);
  // The shown count is cut at the target, so 45 reads 30/30 on the first and 45/60 on the second.
  EXPECT_EQ(need(0), ColorHelper::ToColorText(30, C::GainsText) + "/30") << "past the target: the target twice";
  EXPECT_EQ(need(1), ColorHelper::ToColorText(45, C::GainsText) + "/60");
  EXPECT_TRUE(Strip()->items[0]->Wobbling());
  EXPECT_FALSE(Strip()->items[1]->Wobbling());
}

TEST_F(GachaScreenTest, ATapOnAPendingMilestoneGrantsNothing) {
  // Short of the first target, 30, so the milestone is still pending.
  Gacha().SetDrawCount(10);
  OpenGacha();
  const double gold = Owned(RewardID::宝藏金币);
  ASSERT_TRUE(Click(Under(kGacha, "LimitContainer/ItemScrollView/Content/UIGachaLimitItem/Bg")));
  StepFrames(2);
  EXPECT_EQ(Owned(RewardID::宝藏金币), gold);
  EXPECT_EQ(Panel<UIReward>(), nullptr);
  EXPECT_FALSE(GameEntry::Data()->GetAllGachaCountRewardData()[0].HasGet());
}

struct CycleCase {
  const char* name;
  int drawCount;
  // The draws carried into the next cycle: 320 - 300 = 20.
  int left;
};

class MilestoneCycleTest : public GachaScreenTest, public ::testing::WithParamInterface<CycleCase> {};

// Claims all six with the first one last, so the cycle has to end on the sixth claim made and not
// on the sixth milestone in the row.
TEST_P(MilestoneCycleTest, MilestonesClaimedInAnyOrderStartOverAtTheSixth) {
  Gacha().SetDrawCount(GetParam().drawCount);
  OpenGacha();
  auto& rows = GameEntry::Data()->GetAllGachaCountRewardData();
  // Backwards, and the first one last.
  for (int i : {4, 3, 2, 1, 5, 0}) {
    // Called on the item itself, since the milestones are picked by index here.
    Strip()->items.at(static_cast<std::size_t>(i))->OnBgClick();
    StepFrames(2);
    while (Panel<UIReward>()) CloseRewards();
    // The last claim, i = 0, resets every row, its own included, so its flag already reads false.
    EXPECT_EQ(rows[static_cast<std::size_t>(i)].HasGet(), i != 0) << "milestone " << i;
    if (i != 0) {
      EXPECT_EQ(Gacha().DrawCount(), GetParam().drawCount) << "the cycle ends at the sixth claim only";
      EXPECT_FALSE(Strip()->items[static_cast<std::size_t>(i)]->Wobbling());
    }
  }
  EXPECT_EQ(Gacha().DrawCount(), GetParam().left);
  for (const GachaCountRewardData& row : rows) EXPECT_FALSE(row.HasGet());
}

INSTANTIATE_TEST_SUITE_P(Counts, MilestoneCycleTest,
                         ::testing::Values(CycleCase{"Past300", 320, 20}, CycleCase{"Exactly300", 300, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GachaScreenTest, TheExchangeBoxWobblesWhileAnOfferIsAffordable) {
  OpenGacha();
  EXPECT_FALSE(Strip()->BoxWobbling());
  // Setting the count does not touch the box; the trip to the exchange and back is what makes the
  // strip check again.
  GameEntry::Data()->GetRewardData(RewardID::宝藏金币)->SetCount(10000);
  ASSERT_TRUE(Click(Under(kGacha, "LimitContainer/RewardBox")));
  ASSERT_NE(Panel<UIGachaExchange>(), nullptr);
  UI()->CloseUI<UIGachaExchange>();
  StepFrames(2);
  EXPECT_TRUE(Strip()->BoxWobbling()) << "checked again when the exchange closes";
}

// ---- Periods, home and the bars

TEST_F(GachaScreenTest, OpeningAfterThePeriodEndStartsANewPeriodAtOnce) {
  // Midnight today is already past at ten in the morning, so the period is over before the screen
  // opens.
  Gacha().SetNextReflushTime(engine::Clock::Today());
  // This and the next two lines leave marks of the old period that the new one must wipe: 42
  // becomes 300, the stock 0 becomes 3, the exchange count 1 becomes 0.
  Gacha().SetBigDrawCount(42);
  Prize(0).SetNowCount(0);
  GameEntry::Data()->GetAllGachaExchangeData().front().SetNowCount(1);
  OpenGacha();
  EXPECT_EQ(Gacha().BigDrawCount(), 300);
  EXPECT_EQ(Prize(0).NowCount(), 3);
  EXPECT_EQ(GameEntry::Data()->GetAllGachaExchangeData().front().NowCount(), 0);
  EXPECT_EQ(Des2(), WithCount("扭蛋抽取文本2", 300));
  // Seven days from midnight, opened at ten in the morning.
  EXPECT_EQ(TextOf(Under(kGacha, "TimeContainer/TimeText")), "6" + UtilExtension::AsLocalization("天") + " 14:00:00");
}

TEST_F(GachaScreenTest, LeftOpenAcrossThePeriodEndItRebindsWithinASecond) {
  OpenGacha();
  Gacha().SetBigDrawCount(200);
  Prize(0).SetNowCount(1);
  // Exactly the end and not a moment later, so the period must count as over at that instant.
  engine::Clock::SetFixed(Gacha().NextReflushTime());
  // Just over a second, enough for a check made once a second to have come round.
  StepSeconds(1.05);
  EXPECT_EQ(Gacha().BigDrawCount(), 300);
  EXPECT_EQ(Prize(0).NowCount(), 3);
  // The last slot is still small, which shows that the ring was bound afresh and not merely given
  // new numbers.
  EXPECT_LT(Machine()->Items()[G::kGrandPrize]->transform()->localScale().x, 1) << "the ring pops in again";
  StepSeconds(1.5);
  EXPECT_EQ(Machine()->ShownStock(0), 3);
  EXPECT_EQ(TextOf(Under(kGacha, "TimeContainer/TimeText")), "7" + UtilExtension::AsLocalization("天") + " 00:00:00");
}

TEST_F(GachaScreenTest, ItClosesHomeAndReopensItWhenClosed) {
  // Opened before OpenGacha(), which clears the journal, so this opening is not in the list below.
  OpenPanel(PanelID::UIHome, UILevel::Common);
  OpenGacha();
  EXPECT_EQ(testsupport::StandInJournal(), std::vector<std::string>{"close UIHome"});
  ASSERT_TRUE(Click(Under(kGacha, "BottomBar/BundleButton")));
  ASSERT_NE(Panel<UIGachaBundle>(), nullptr);
  // A panel closed on top of the screen must not bring home back; the journal at the end would
  // show it as an extra entry.
  UI()->CloseUI<UIGachaBundle>();
  StepFrames(2);
  ASSERT_TRUE(Click(Under(kGacha, "BottomBar/BackButton")));
  StepFrames(2);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(testsupport::StandInJournal(), (std::vector<std::string>{"close UIHome", "open UIHome"}));
  EXPECT_NE(testsupport::StandIn<PanelID::UIHome>::Open(), nullptr);
}

}  // namespace
