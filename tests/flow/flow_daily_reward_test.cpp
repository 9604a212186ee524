// The seven-day login reward in the booted game: the card of the day the
// player is on, the round's rewards, claims kept per round and day, the pet
// previews of the other cards, and the home dot that the claim puts out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/red_point_manager.h"
#include "data/popups/ui_reward.h"
#include "data/rewards/claim_keys.h"
#include "flow_fixture.h"
#include "hub/daily_reward/ui_daily_reward.h"
#include "hub/home/ui_home.h"
#include "screens/companions/pets/ui_pet_preview.h"
#include "support/test_support.h"

namespace flowtest {
namespace {

// Every test here starts on the home screen of a save past its first launch, with the pop-ups
// closed and the 签到 system unlocked. A test writes any earlier claims into the save, sets the
// login-day count and opens the panel through Open(), then taps cards and compares the wallet and
// the marks with what they were before. Login days, claim keys and wallet all live in the booted
// game, so they have to be set before the panel opens.
class LoginRewardTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    StepFrames(1);
    GameEntry::Data()->GetGameSystemData(GameSystemID::签到)->SetIsUnlock(true);
  }
  // loginDays is the running count of login days, not the day within a round: 9 means day 2 of
  // round 2, since 9 = 7 + 2, and 15 means day 1 of round 3.
  UIDailyReward* Open(int loginDays) {
    GM()->set_LoginDays(loginDays);
    UIDailyReward* panel = UI()->OpenUI<UIDailyReward>(UILevel::PopUI);
    StepSeconds(0.5);
    return panel;
  }
  static void Claimed(const std::string& key) { GameEntry::GameData()->SetBool(key, true); }
  // The card lit as the current day, 1 to 7; 0 for none.
  static int Lit(UIDailyReward* panel) {
    // The first lit card wins, so a second card lit by mistake would not show up here.
    // Data->DayIndex() counts from 1, which leaves 0 free for "none".
    for (UIDailyRewardItem* item : panel->Items)
      if (item->objSelect->activeSelf()) return item->Data->DayIndex();
    return 0;
  }
  static int Wallet(RewardID id) { return GameEntry::Data()->GetRewardCount(id); }
};

// lit and card are separate because a row may tap a card other than the current one, as the
// missed-day row does.
struct DailyLoginCase {
  const char* name;
  int loginDays;
  // Save keys set to true before the panel opens. Day 2 of round one is HasGetDailyReward2, while
  // day 2 of round two is HasGetDailyReward1_2, so the same day in two rounds never shares a key.
  std::vector<std::string> claimedBefore;
  int lit;          // the card lit, 0 for none
  int round;        // as the panel shows it
  int card;         // the card tapped
  RewardID reward;  // its first reward
  int paid;         // what the tap pays of it (0: nothing)
};

// Row two claims round one's day 2 and still expects 30 diamonds on day nine. Row three sets round
// two's own key, so no card is lit and the tap pays 0. Row four is on day 3 with day 2 never
// claimed: the tap on card 2 comes too late and pays nothing. With no login day the panel still
// shows round 1.
const DailyLoginCase kLogins[] = {
    {"first day", 1, {}, 1, 1, 1, RewardID::金币, 5000},
    {"day nine is round two on card two though round one claimed it",
     9,
     {"HasGetDailyReward2"},
     2,
     2,
     2,
     RewardID::钻石,
     30},
    {"day nine already claimed", 9, {"HasGetDailyReward1_2"}, 0, 2, 2, RewardID::钻石, 0},
    {"a missed day stays unclaimed", 3, {"HasGetDailyReward1"}, 3, 1, 2, RewardID::钻石, 0},
    {"no login day yet", 0, {}, 0, 1, 1, RewardID::金币, 0},
};

class DailyLoginTest : public LoginRewardTest, public ::testing::WithParamInterface<DailyLoginCase> {};

TEST_P(DailyLoginTest, TheCurrentCardClaimsItsRoundsRewardsOnce) {
  const DailyLoginCase& c = GetParam();
  for (const std::string& key : c.claimedBefore) Claimed(key);
  UIDailyReward* panel = Open(c.loginDays);
  ASSERT_NE(panel, nullptr);
  // A fatal check, because the card is picked by index below and a shorter list would be read past
  // its end.
  ASSERT_EQ(panel->Items.size(), 7u);
  EXPECT_EQ(panel->Round, c.round);
  EXPECT_EQ(Lit(panel), c.lit);
  UIDailyRewardItem* card = panel->Items[static_cast<std::size_t>(c.card - 1)];
  // Read before the tap: a card claimed earlier keeps its mark even though the tap pays 0, so the
  // expected mark is "claimed before or paid now".
  const bool wasClaimed = card->objHasGet->activeSelf();
  const int before = Wallet(c.reward);
  card->OnClick();
  StepFrames(2);
  EXPECT_EQ(Wallet(c.reward), before + c.paid);
  EXPECT_EQ(Panel<UIReward>() != nullptr, c.paid > 0);
  EXPECT_EQ(card->objHasGet->activeSelf(), wasClaimed || c.paid > 0);
  // Only paying rows tap twice. The second balance is compared with the one from before the first
  // tap, so a double payment of 5000 would show as 10000.
  if (c.paid > 0) {
    EXPECT_FALSE(GameEntry::RedPoint()->IsShowDailyRewardRedPoint()) << "the home dot goes out";
    UI()->CloseUI<UIReward>();
    StepFrames(2);
    card->OnClick();
    StepFrames(2);
    EXPECT_EQ(Wallet(c.reward), before + c.paid) << "once only";
  }
}

INSTANTIATE_TEST_SUITE_P(Days, DailyLoginTest, ::testing::ValuesIn(kLogins), testsupport::NameField{});

TEST_F(LoginRewardTest, LaterRoundsShowTheirOwnRewards) {
  UIDailyReward* first = Open(1);
  EXPECT_EQ(first->Items[0]->RewardDatas.at(0).Reward, 5000);
  EXPECT_EQ(first->Items[3]->RewardDatas.size(), 2u);
  // The panel is closed and given two frames, so that the next Open() builds its cards for the new
  // login day and not on top of the old ones.
  UI()->CloseUI<UIDailyReward>();
  StepFrames(2);
  // Day 15 is day 1 of round 3. Its first card pays 3000 where round one paid 5000, and its fourth
  // card lists one reward instead of two.
  UIDailyReward* later = Open(15);
  EXPECT_EQ(later->Round, 3);
  EXPECT_EQ(Lit(later), 1);
  EXPECT_EQ(later->Items[0]->RewardDatas.at(0).Reward, 3000);
  EXPECT_EQ(later->Items[3]->RewardDatas.size(), 1u);
}

// On login day 1 both tapped cards lie ahead, so neither may be claimed. The one with a pet
// answers with the preview, the other with nothing.
TEST_F(LoginRewardTest, ALaterCardWithAPetOpensItsPreview) {
  UIDailyReward* panel = Open(1);
  panel->Items[4]->OnClick();  // day 5: a pet
  StepFrames(2);
  ASSERT_NE(Panel<UIPetPreview>(), nullptr);
  UI()->CloseUI<UIPetPreview>();
  StepFrames(2);
  // Coins are what day 1 pays, so an unchanged count shows that tapping day 2 did not claim the
  // current day instead.
  const int coins = Wallet(RewardID::金币);
  panel->Items[1]->OnClick();  // day 2: diamonds only
  StepFrames(2);
  EXPECT_EQ(Panel<UIPetPreview>(), nullptr);
  EXPECT_EQ(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Wallet(RewardID::金币), coins);
}

TEST_F(LoginRewardTest, HomesLoginButtonOpensItAndTheCloseButtonGoesBack) {
  GM()->set_LoginDays(1);
  UIHome* home = UI()->GetUI<UIHome>();
  ASSERT_NE(home, nullptr);
  // Home was already open when the login day was set, so its buttons are refreshed before the tap
  // on the login button.
  home->RefreshButtons();
  StepFrames(1);
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/RightGroup/Viewport/Content/BtnDailyReward"));
  StepSeconds(0.5);
  UIDailyReward* panel = Panel<UIDailyReward>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Lit(panel), 1);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIDailyReward/Bg/btnClose"));
  StepFrames(2);
  EXPECT_EQ(Panel<UIDailyReward>(), nullptr);
  EXPECT_TRUE(home->IsShow);
}

}  // namespace
}  // namespace flowtest
