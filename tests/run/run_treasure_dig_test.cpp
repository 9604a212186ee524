// The treasure dig: the deal, the first complete bar winning its prize with
// the account bonus, the blocker after the completing turn, and the
// automatic player that runs only outside a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/popups/ui_reward.h"
#include "run/minigames/ui_adv_treasure_dig.h"
#include "run_fixture.h"

namespace runtest {
namespace {

using Kind = UIAdvTreasureDig::EFlopItemType;

class TreasureDigTest : public RunFixture {
 protected:
  UIAdvTreasureDig* OpenDig() {
    auto record = std::make_shared<UIAdvTreasureDigData>();
    // The results go into the fixture because the panel is gone by the time they are checked.
    // Counting the calls shows a second report that the reward alone would hide.
    record->CallBack = [this](std::shared_ptr<RewardData> reward) {
      ++reports;
      reported = reward;
    };
    return GameEntry::UI()->OpenUI<UIAdvTreasureDig>(UILevel::PopUI, record);
  }

  // Keeps the board's order. The pointers belong to the panel and must not be used after it
  // closes.
  static std::vector<UIAdvTreasureDig::FlopItem*> CardsOf(UIAdvTreasureDig& dig, Kind kind) {
    std::vector<UIAdvTreasureDig::FlopItem*> out;
    for (auto* card : dig.flopItems)
      if (card->Type() == kind) out.push_back(card);
    return out;
  }

  // Counts taps, which are marked at once. TurnedCount looks at Turned() instead, so the two can
  // differ for a card that was just tapped.
  static int Tapped(const UIAdvTreasureDig& dig) {
    return static_cast<int>(
        std::count_if(dig.flopItems.begin(), dig.flopItems.end(), [](const auto* c) { return c->_isClick; }));
  }

  static int TurnedCount(const UIAdvTreasureDig& dig) {
    return static_cast<int>(
        std::count_if(dig.flopItems.begin(), dig.flopItems.end(), [](const auto* c) { return c->Turned(); }));
  }

  static bool DigOpen() { return GameEntry::UI()->GetUI<UIAdvTreasureDig>() != nullptr; }

  int reports = 0;
  std::shared_ptr<RewardData> reported;
};

TEST_F(TreasureDigTest, DealsThreeGoldAndFourBigTreasuresAndEveryBarCanComplete) {
  UIAdvTreasureDig* dig = OpenDig();
  ASSERT_NE(dig, nullptr);
  const int n = static_cast<int>(dig->flopItems.size());
  EXPECT_EQ(dig->CountOf(Kind::Gold), 3);
  EXPECT_EQ(dig->CountOf(Kind::BigTreasure), 4);
  // 3 gold and 4 big treasures make 7, and the small ones fill the rest of the board, whatever its
  // size.
  EXPECT_EQ(dig->CountOf(Kind::SmallTreasure), n - 7);
  for (const auto* bar : dig->rewardBars) {
    ASSERT_NE(bar, nullptr);
    // With fewer cards than slots a bar could not be filled, and its prize would be out of reach.
    EXPECT_GE(dig->CountOf(bar->flopItemType), bar->SlotCount())
        << "bar " << static_cast<int>(bar->flopItemType) << " needs more cards than the board deals";
    EXPECT_GT(bar->SlotCount(), 0);
  }
  // A second deal is shuffled anew.
  std::vector<Kind> first;
  // The kinds are copied out before the close, since the cards go away with their panel.
  for (const auto* card : dig->flopItems) first.push_back(card->Type());
  GameEntry::UI()->CloseUI(dig);
  StepFixedFrames(1);
  UIAdvTreasureDig* again = OpenDig();
  std::vector<Kind> second;
  for (const auto* card : again->flopItems) second.push_back(card->Type());
  EXPECT_NE(first, second);
}

struct WinCase {
  const char* name;
  Kind kind;
};

// Found by GoogleTest through the argument's namespace; without it a failure would print the
// struct's raw bytes.
void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }

class TreasureDigWinTest : public TreasureDigTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(TreasureDigWinTest, TheFirstCompleteBarWinsItsPrize) {
  const WinCase& c = GetParam();
  // Set before the board opens, so that the prizes it works out include the bonus: 15 stands for
  // 15 percent, the factor 1.15 below.
  GameEntry::PlayerData()->SetAttributeDataRealData(AttributeID::宝藏金币获取额, 15);
  // Inside a run the board waits for the player.
  MakeLevel(1, {{LevelEventType::Story}, {LevelEventType::Story}});
  ASSERT_NE(Open(1), nullptr);
  UIAdvTreasureDig* dig = OpenDig();
  const int k = static_cast<int>(c.kind);
  // The kind's number serves three times: added to 5 for the coin entry, and as index into
  // rewardArrays and rewardBars. The order of the kinds must match all of them.
  const int coin = static_cast<int>(GameEntry::Data()->GetCoinValue(static_cast<CoinID>(5 + k)));
  // The cast drops the fraction: a coin value of 130 would give 149.5 and so a prize of 149.
  const int prize = static_cast<int>(static_cast<float>(coin) * 1.15f);
  EXPECT_EQ(dig->rewardArrays[static_cast<std::size_t>(k)], prize);

  // Every other kind one card short of its bar, then the winning kind in full.
  for (auto* bar : dig->rewardBars) {
    if (bar->flopItemType == c.kind) continue;
    auto cards = CardsOf(*dig, bar->flopItemType);
    // Stops one before the slot count, so a bar of three gets two cards. Any win that follows must
    // come from the kind under test.
    for (int i = 0; i + 1 < bar->SlotCount(); ++i) cards[static_cast<std::size_t>(i)]->ButtonInvoke();
  }
  // Lets these cards finish turning, so that the winning taps meet a board at rest.
  StepFixedSeconds(1);
  auto winners = CardsOf(*dig, c.kind);
  UIAdvTreasureDig::RewardBar* bar = dig->rewardBars[static_cast<std::size_t>(k)];
  for (int i = 0; i < bar->SlotCount(); ++i) winners[static_cast<std::size_t>(i)]->ButtonInvoke();
  // Checked with no step in between: the mask must be up from the tap itself, not from the end of
  // the turn.
  EXPECT_TRUE(dig->ClickMask->activeSelf()) << "the completing tap blocks the board";
  ASSERT_TRUE(RunFor([] { return GameEntry::UI()->GetUI<UIReward>() != nullptr; }, 5));
  EXPECT_EQ(dig->WonKind(), k);
  ASSERT_TRUE(RunFor([this] { return !DigOpen(); }, 5)) << "the reward pop-up closes itself, then the board";
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(reported->ID, "金币");
  EXPECT_EQ(reported->Reward, prize);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TreasureDigWinTest,
                         ::testing::Values(WinCase{"small_treasure", Kind::SmallTreasure},
                                           WinCase{"big_treasure", Kind::BigTreasure}, WinCase{"gold", Kind::Gold}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreasureDigTest, NoCardTurnsOnceABarIsComplete) {
  MakeLevel(1, {{LevelEventType::Story}, {LevelEventType::Story}});
  ASSERT_NE(Open(1), nullptr);
  UIAdvTreasureDig* dig = OpenDig();
  UIAdvTreasureDig::RewardBar* big = dig->rewardBars[static_cast<std::size_t>(Kind::BigTreasure)];
  auto cards = CardsOf(*dig, Kind::BigTreasure);
  for (int i = 0; i < big->SlotCount(); ++i) cards[static_cast<std::size_t>(i)]->ButtonInvoke();
  // The fourth big treasure and any other card, as a late automatic turn would tap them.
  cards.back()->ButtonInvoke();
  CardsOf(*dig, Kind::Gold).front()->ButtonInvoke();
  StepFixedSeconds(1);
  // A completed bar leaves used one past its slot count. Running the completion again for the
  // extra tap would move it further.
  EXPECT_EQ(big->used, big->SlotCount() + 1) << "completion ran once";
  EXPECT_FALSE(cards.back()->Turned());
  EXPECT_FALSE(CardsOf(*dig, Kind::Gold).front()->Turned());
  // The refused gold tap filled no slot either.
  EXPECT_EQ(dig->rewardBars[static_cast<std::size_t>(Kind::Gold)]->_index, 0);
}

TEST_F(TreasureDigTest, InsideARunTheBoardWaitsForThePlayer) {
  MakeLevel(1, {{LevelEventType::Story}, {LevelEventType::Story}});
  ASSERT_NE(Open(1), nullptr);
  UIAdvTreasureDig* dig = OpenDig();
  // Six seconds is well past the 2 s after which a board that plays itself makes its first turn.
  StepFixedSeconds(6);
  // The flag reads the other way round from its name: false inside a run, and true where the board
  // plays itself.
  EXPECT_FALSE(dig->_inRun);
  EXPECT_EQ(Tapped(*dig), 0);
}

TEST_F(TreasureDigTest, OutsideARunTheBoardPlaysItselfToTheEnd) {
  UIAdvTreasureDig* dig = OpenDig();
  EXPECT_TRUE(dig->_inRun);
  // 1.95 s and then 2.05 s lie just either side of the first turn at 2 s; the next step to 2.55 s
  // passes the second at 2.5 s.
  StepFixedSeconds(1.95);
  EXPECT_EQ(Tapped(*dig), 0);
  StepFixedSeconds(0.1);
  EXPECT_EQ(Tapped(*dig), 1) << "the first automatic turn comes 2 s after opening";
  StepFixedSeconds(0.5);
  EXPECT_EQ(Tapped(*dig), 2) << "then one every 0.5 s";

  // Copied now, because the panel has closed by the time the reward is compared.
  const std::array<int, 3> prizes = dig->rewardArrays;
  int won = -1, turnedAtEnd = 0;
  ASSERT_TRUE(RunFor(
      [&] {
        // Asked first, since dig must not be touched once the panel is closed. Until then each
        // pass keeps the latest values, so the last ones before the close remain.
        if (!DigOpen()) return true;
        won = dig->WonKind();
        turnedAtEnd = TurnedCount(*dig);
        return false;
      },
      20));
  ASSERT_GE(won, 0);
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(reported->Reward, prizes[static_cast<std::size_t>(won)]);
  // No card turns after the winning one: at most every bar one short, plus that card.
  int most = 1;
  // Bars of a, b and c slots allow a + b + c - 2 cards: each bar one short, plus the winning card.
  for (int slots : UIAdvTreasureDig::kSlots) most += slots - 1;
  EXPECT_LE(turnedAtEnd, most);
}

TEST_F(TreasureDigTest, AManualTurnPutsTheNextAutomaticTurnOffForTwoSeconds) {
  UIAdvTreasureDig* dig = OpenDig();
  StepFixedSeconds(2.05);
  ASSERT_EQ(Tapped(*dig), 1);
  // Now at 2.25 s, ahead of the automatic turn due at 2.5 s. The manual turn moves that one to
  // 4.25 s.
  StepFixedSeconds(0.2);
  // The player turns a card of his own between two automatic turns.
  for (auto* card : dig->flopItems)
    if (!card->_isClick) {
      card->ButtonInvoke();
      break;
    }
  ASSERT_EQ(Tapped(*dig), 2);
  // At 4.15 s still nothing more has turned; the next step reaches 4.35 s and with it the third
  // card.
  StepFixedSeconds(1.9);
  EXPECT_EQ(Tapped(*dig), 2);
  StepFixedSeconds(0.2);
  EXPECT_EQ(Tapped(*dig), 3);
}

}  // namespace
}  // namespace runtest
