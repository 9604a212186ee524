// The lucky treasure machine: the automatic spin on real time, the single
// spin, the payout by the two drawn tiers with the account bonus, and the
// report at close.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/fx/particle_effect.h"
#include "core/widgets/my_text.h"
#include "run/minigames/ui_adv_lucky_treasure.h"
#include "run_fixture.h"

namespace runtest {
namespace {

// The machine is opened on its own, with no run behind it, so its report at close lands in this
// fixture's callback and not in a wallet. Tests that need certain tiers open the machine, call
// SeedFor and press at once, well before the automatic press at two seconds.
class LuckyTreasureTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    rec = backend.get();
    engine::Audio::Get().SetBackend(std::move(backend));
  }
  void TearDown() override {
    // The time scale is global and one test slows it down, so it is put back before the next test
    // starts.
    engine::Time::set_timeScale(1);
    engine::Audio::Get().SetBackend(nullptr);
    RunFixture::TearDown();
  }

  UIAdvLuckyTreasure* OpenMachine() {
    auto record = std::make_shared<UIAdvLuckyTreasureData>();
    record->CallBack = [this](std::shared_ptr<RewardData> reward) {
      // Counted as well as stored, so that a second report at close would be noticed.
      ++reports;
      reported = reward;
    };
    return GameEntry::UI()->OpenUI<UIAdvLuckyTreasure>(UILevel::PopUI, record);
  }

  // Seeds the random source so that the next two tier draws are begin and end.
  static void SeedFor(int begin, int end) {
    // Tries seeds until one yields the wanted pair. This holds only while the machine makes the
    // same two draws in the same order, begin first, and nothing else draws between this call and
    // the press.
    for (std::uint64_t seed = 1; seed < 1000; ++seed) {
      engine::Random::Seed(seed);
      const int b = engine::Random::Range(0, 3);
      const int e = engine::Random::Range(0, 3);
      if (b == begin && e == end) {
        // The trial has used up the two draws; seeding again rewinds the source so that the
        // machine gets them.
        engine::Random::Seed(seed);
        return;
      }
    }
    FAIL() << "no seed draws " << begin << "/" << end;
  }

  static double TierValue(int begin) {
    // Relies on the tiers' coin IDs being consecutive: begin 0 is the first tier's ID, begin 2 the
    // one two places on.
    return GameEntry::Data()->GetCoinValue(static_cast<CoinID>(static_cast<int>(CoinID::挖宝1档) + begin));
  }

  engine::RecordingAudioBackend* rec = nullptr;
  int reports = 0;
  std::shared_ptr<RewardData> reported;
};

TEST_F(LuckyTreasureTest, SpinsByItselfAfterTwoSecondsOfRealTime) {
  // The battle speed does not hurry or slow the automatic press.
  engine::Time::set_timeScale(0.25f);
  UIAdvLuckyTreasure* panel = OpenMachine();
  ASSERT_NE(panel, nullptr);
  // At a quarter of the speed, 1.9 s and 0.2 s of real time are only about 0.5 s of game time. A
  // press counted in game time would not have come by the second check.
  StepFixedSeconds(1.9);
  EXPECT_FALSE(panel->Spun());
  StepFixedSeconds(0.2);
  EXPECT_TRUE(panel->Spun());
  EXPECT_EQ(rec->Count("PlaySound", UIAdvLuckyTreasure::kSpinSound), 1);
}

TEST_F(LuckyTreasureTest, OnlyTheFirstPressSpins) {
  UIAdvLuckyTreasure* panel = OpenMachine();
  StepFixedSeconds(0.5);
  panel->SpinButton->ButtonInvoke();
  ASSERT_TRUE(panel->Spun());
  const int begin = panel->Begin(), end = panel->End();
  panel->SpinButton->ButtonInvoke();
  // The automatic press comes at 2 s and finds the spin done.
  StepFixedSeconds(2);
  EXPECT_EQ(rec->Count("PlaySound", UIAdvLuckyTreasure::kSpinSound), 1);
  EXPECT_EQ(panel->Begin(), begin);
  EXPECT_EQ(panel->End(), end);
  EXPECT_TRUE(panel->SpinButton->_hasClick);
  EXPECT_TRUE(panel->SpinButton->LoadingText->gameObject()->activeSelf());
}

// multiple is begin + 1, tripled when both draws agree: 1 and 1 pay 6 times the tier's value, 1
// and 0 pay 2 times.
struct PayoutCase {
  const char* name;
  int begin, end;
  int multiple;
};

void PrintTo(const PayoutCase& c, std::ostream* os) { *os << c.name; }

class LuckyTreasurePayoutTest : public LuckyTreasureTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(LuckyTreasurePayoutTest, PaysTheTierTimesItsMultipleWithTheBonusBeforeTruncation) {
  const PayoutCase& c = GetParam();
  // An attribute of 7 means seven percent more, the factor 1.07 expected below. The order of
  // rounding matters: a tier worth 10 at multiple 3 gives 32.1 and pays 32, while cutting 10.7 to
  // 10 first would pay 30.
  GameEntry::PlayerData()->SetAttributeDataRealData(AttributeID::老虎机金币获取额, 7);
  const int walletBefore = GameEntry::Data()->GetRewardCount(RewardID::金币);
  UIAdvLuckyTreasure* panel = OpenMachine();
  StepFixedSeconds(0.3);
  // Seeded after the panel has opened, so that no draw made while opening can shift the sequence.
  SeedFor(c.begin, c.end);
  panel->SpinButton->ButtonInvoke();
  ASSERT_EQ(panel->Begin(), c.begin);
  ASSERT_EQ(panel->End(), c.end);
  // Copied now because the panel is gone when the report is compared.
  const double value = panel->_value;
  EXPECT_NEAR(value, TierValue(c.begin) * 1.07, 1e-6);

  // The text after the second reel shows the miss amount, whatever the third does.
  double firstShown = 0, fastest = 0;
  bool luckyEffect = false;
  const bool closed = RunFor(
      [&] {
        // This must come first: the lines below read the panel, which is no longer valid after it
        // has closed.
        if (!GameEntry::UI()->GetUI<UIAdvLuckyTreasure>()) return true;
        // Latches the first amount that is not zero; later changes of the text are ignored.
        if (firstShown == 0) firstShown = panel->GoldTextAmount();
        fastest = std::max(fastest, static_cast<double>(panel->scrollItemBars[2]->Speed()));
        luckyEffect = luckyEffect || panel->LuckyTreasureEffect->gameObject()->activeSelf();
        return false;
      },
      30);
  ASSERT_TRUE(closed) << "the reward pop-up closes itself and the machine with it";
  EXPECT_NEAR(firstShown, std::round(value * (c.begin + 1)), 0.5);
  ASSERT_EQ(reports, 1);
  ASSERT_NE(reported, nullptr);
  EXPECT_EQ(reported->ID, "金币");
  EXPECT_EQ(reported->Reward, static_cast<int>(value * c.multiple));
  // The machine reports; it never pays into the wallet itself.
  EXPECT_EQ(GameEntry::Data()->GetRewardCount(RewardID::金币), walletBefore);
  // The first draw alone decides this, so top_miss gets the effect and the fast third reel just as
  // top_match does.
  const bool lucky = c.begin == 2;
  EXPECT_EQ(luckyEffect, lucky);
  if (lucky) {
    EXPECT_GE(fastest, 4 * 1.2 - 1e-3) << "the third reel spins four times faster";
  } else {
    EXPECT_LE(fastest, 1.2 + 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Tiers, LuckyTreasurePayoutTest,
                         ::testing::Values(PayoutCase{"low_match", 0, 0, 3}, PayoutCase{"low_miss", 0, 2, 1},
                                           PayoutCase{"mid_match", 1, 1, 6}, PayoutCase{"mid_miss", 1, 0, 2},
                                           PayoutCase{"top_match", 2, 2, 9}, PayoutCase{"top_miss", 2, 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuckyTreasureTest, ClosingTheRewardEarlyClosesTheMachineWithTheMissAlreadyCounted) {
  UIAdvLuckyTreasure* panel = OpenMachine();
  StepFixedSeconds(0.3);
  // A middle-tier miss, which pays 2 times the value.
  SeedFor(1, 2);
  panel->SpinButton->ButtonInvoke();
  const double value = panel->_value;
  ASSERT_TRUE(RunFor([] { return GameEntry::UI()->GetUI<UIReward>() != nullptr; }, 30));
  StepFixedFrames(1);
  GameEntry::UI()->CloseUI(GameEntry::UI()->GetUI<UIReward>());
  StepFixedFrames(1);
  EXPECT_EQ(GameEntry::UI()->GetUI<UIAdvLuckyTreasure>(), nullptr);
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(reported->Reward, static_cast<int>(value * 2));
}

TEST_F(LuckyTreasureTest, ReelsComeToRestOnTheDrawnTierInTheWindow) {
  UIAdvLuckyTreasure* panel = OpenMachine();
  StepFixedSeconds(0.3);
  SeedFor(2, 0);
  panel->SpinButton->ButtonInvoke();
  ASSERT_TRUE(RunFor([] { return GameEntry::UI()->GetUI<UIReward>() != nullptr; }, 30));
  // The first two reels both show begin and the third shows end, so a draw of 2 and 0 reads 2, 2,
  // 0.
  const std::array<int, 3> tiers = {2, 2, 0};
  for (std::size_t r = 0; r < 3; ++r) {
    // The item at index 1 is the one that has to rest in the window, at height 0.
    const auto* face = panel->scrollItemBars[r]->scrollItems[1];
    EXPECT_FALSE(face->run);
    EXPECT_NEAR(face->AnchoredY(), 0, 0.5) << "reel " << r;
    EXPECT_EQ(face->image->sprite(), face->goldSprites[static_cast<std::size_t>(tiers[r])]) << "reel " << r;
  }
}

}  // namespace
}  // namespace runtest
