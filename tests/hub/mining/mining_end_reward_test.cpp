// The chest of a mine level: four seeded rolls on the chest figure, the
// stage raised by every win after the first, each win granted at its roll,
// the fifth tap's result pop-up; and the rules pop-up, which only closes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/widgets/my_button.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/mining_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "hub/mining/mining_play.h"
#include "hub/mining/ui_mining_end_reward.h"
#include "hub/mining/ui_mining_rule.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

// What the player holds of every kind of reward a chest can give.
std::map<std::string, int> Holdings() {
  std::map<std::string, int> held;
  // Keyed by id, so a reward that appears in several tiers just writes the same holding again.
  for (const auto& tier : GameEntry::Mining()->EndRewardDataList())
    for (const RewardData& r : tier) held[r.ID] = GameEntry::Data()->GetRewardCount(ParseIdOr<RewardID>(r.ID));
  return held;
}

// Adds up amounts by id, since one id may be won more than once: wins of 2 and 3 give 5, which can
// then be compared with the change in holdings.
std::map<std::string, int> Sum(const std::vector<RewardData>& rewards) {
  std::map<std::string, int> sum;
  for (const RewardData& r : rewards) sum[r.ID] += r.Reward;
  return sum;
}

// Id and amount must both match, as the same id may stand in another tier with another amount. The
// tier is used as an index unchecked.
bool OfTier(const RewardData& reward, int tier) {
  for (const RewardData& r : GameEntry::Mining()->EndRewardDataList()[static_cast<std::size_t>(tier)])
    if (r.ID == reward.ID && r.Reward == reward.Reward) return true;
  return false;
}

// A seed whose rolls from that starting stage go as wanted; it draws as the
// rolls do (one value a roll, then the three rewards of a win).
std::uint32_t SeedFor(int start, const std::vector<bool>& wins) {
  MiningManager& mine = *GameEntry::Mining();
  for (std::uint32_t seed = 1; seed < 5000; ++seed) {
    // Seeds the one generator the game draws from and leaves it advanced, so callers have to seed
    // again before they tap.
    engine::Random::Seed(seed);
    int stage = start;
    bool first = true, all = true;
    for (bool win : wins) {
      const bool won = mine.CanGetStageEndReward(stage);
      all = all && won == win;
      if (won) {
        // Raised before the rewards are drawn, so they come from the new stage, and the next roll
        // is made at it too. The flag marks the first roll, not the first win: after a lost first
        // roll, the next win already raises the stage.
        if (!first) ++stage;
        // The rewards are dropped; the call is made for the random values it uses up. Without it
        // the rolls after a win would differ from the panel's.
        mine.GetEndRewards(stage);
      }
      first = false;
    }
    if (all) return seed;
  }
  // The failure is recorded, yet the test runs on with a seed that does not give its rolls, so
  // later failures may follow from this one.
  ADD_FAILURE() << "no seed gives those rolls";
  return 1;
}

class MiningEndRewardTest : public testsupport::PanelFixture {
 protected:
  UIMiningEndReward* OpenChest(int stage) {
    auto record = std::make_shared<UIMiningEndRewardData>();
    record->Stage = stage;
    return Open<UIMiningEndReward>(UILevel::PopUI, record);
  }
  // A tap on the chest, once the figure has finished its last transition.
  void TapChest() {
    UIMiningEndReward* panel = Panel<UIMiningEndReward>();
    ASSERT_NE(panel, nullptr);
    // The handler is invoked directly below, which the blocking panel cannot stop, so the wait has
    // to be made here.
    ASSERT_TRUE(RunUntil([panel] { return !panel->NoClickPanel->activeSelf(); }, 300));
    panel->FigureButton->onClick().Invoke();
  }
};

// From stage 0 the rolls go won, won, lost, won: the stage stays 0, rises to 1, stays there and
// ends at 2. Each win adds three rewards, so entries 3 to 5 belong to the second tap.
TEST_F(MiningEndRewardTest, ASmallChestWinsAtItsStageThenRaisesItAndGrantsAtEachRoll) {
  const std::uint32_t seed = SeedFor(0, {true, true, false, true});
  UIMiningEndReward* panel = OpenChest(0);
  // Seeded after the opening, so nothing drawn while the panel opens can shift the rolls.
  engine::Random::Seed(seed);
  const auto before = Holdings();

  TapChest();
  EXPECT_EQ(panel->Rolls().stage, 0) << "the first win keeps the stage";
  ASSERT_EQ(panel->Rolls().rewardList.size(), 3u);
  for (const RewardData& r : panel->Rolls().rewardList) EXPECT_TRUE(OfTier(r, 0)) << r.ID;
  EXPECT_EQ(panel->Figure->CurAnimName(), "mianju1-1");
  EXPECT_TRUE(panel->NoClickPanel->activeSelf()) << "taps wait for the figure";

  TapChest();
  EXPECT_EQ(panel->Rolls().stage, 1);
  for (std::size_t i = 3; i < 6; ++i) EXPECT_TRUE(OfTier(panel->Rolls().rewardList[i], 1));
  EXPECT_EQ(panel->Figure->CurAnimName(), "mianju1-2");
  TapChest();
  EXPECT_EQ(panel->endRewardBars[2]->stage, 1) << "lost";
  TapChest();
  EXPECT_EQ(panel->Rolls().stage, 2);
  EXPECT_EQ(panel->endRewardBars[3]->stage, 2);

  const auto won = Sum(panel->Rolls().rewardList);
  const auto after = Holdings();
  for (const auto& [id, amount] : won) EXPECT_EQ(after.at(id) - before.at(id), amount) << id;

  // Closed before the last bar has turned over: everything stays granted.
  UI()->CloseUI<UIMiningEndReward>();
  // Gives anything still pending from the closed panel time to run; a second grant would show in
  // the holdings.
  StepSeconds(1);
  for (const auto& [id, amount] : won) EXPECT_EQ(Holdings().at(id) - before.at(id), amount) << id;
}

// With no win there is nothing to grant until the fifth tap, which then draws three rewards from
// the starting stage, here 2.
TEST_F(MiningEndRewardTest, FourLostRollsGiveThreeStartStageRewardsOnTheFifthTap) {
  const std::uint32_t seed = SeedFor(2, {false, false, false, false});
  UIMiningEndReward* panel = OpenChest(2);
  engine::Random::Seed(seed);
  const auto before = Holdings();
  for (int i = 0; i < 4; ++i) TapChest();
  // A bar's stage is the result of its roll, 1 for a lost one, and not the stage of the chest,
  // which is 2 here.
  for (auto* bar : panel->endRewardBars) EXPECT_EQ(bar->stage, 1);
  EXPECT_TRUE(panel->Rolls().rewardList.empty());
  EXPECT_EQ(Holdings(), before) << "nothing granted yet";

  TapChest();
  StepFrames(1);
  ASSERT_EQ(panel->Rolls().rewardList.size(), 3u);
  for (const RewardData& r : panel->Rolls().rewardList) EXPECT_TRUE(OfTier(r, 2)) << r.ID;
  const auto after = Holdings();
  for (const auto& [id, amount] : Sum(panel->Rolls().rewardList)) EXPECT_EQ(after.at(id) - before.at(id), amount);
  ASSERT_NE(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Panel<UIReward>()->Data()->RewardList->size(), 3u);
  UI()->CloseUI<UIReward>();
  StepFrames(2);
  EXPECT_EQ(Panel<UIMiningEndReward>(), nullptr) << "closing the result closes the chest";
  EXPECT_EQ(Holdings(), after) << "the result pop-up grants nothing more";
}

// The first win keeps stage 1 and the third tap raises it to 2. Two wins of three rewards make six
// entries, the first half from tier 1 and the rest from tier 2.
TEST_F(MiningEndRewardTest, AMiddleChestWonOnTheFirstAndThirdTapsEndsAtStageTwo) {
  const std::uint32_t seed = SeedFor(1, {true, false, true, false});
  UIMiningEndReward* panel = OpenChest(1);
  engine::Random::Seed(seed);
  for (int i = 0; i < 4; ++i) TapChest();
  // Lets the bars finish turning over before the state of their items is read.
  StepSeconds(2);
  const auto& list = panel->Rolls().rewardList;
  ASSERT_EQ(list.size(), 6u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(OfTier(list[i], 1));
  for (std::size_t i = 3; i < 6; ++i) EXPECT_TRUE(OfTier(list[i], 2));
  EXPECT_EQ(panel->Figure->CurAnimName(), "mianju3");
  EXPECT_EQ(panel->endRewardBars[0]->items[0]->stage, 2);
  EXPECT_EQ(panel->endRewardBars[1]->items[0]->stage, 1);
  // Unlike after four lost rolls, the fifth tap adds no rewards here: the pop-up shows the six
  // already won.
  TapChest();
  StepFrames(1);
  ASSERT_NE(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Panel<UIReward>()->Data()->RewardList->size(), 6u);
}

TEST_F(MiningEndRewardTest, TheFingerShowsAtOnceOnTheFirstOpeningEverElseAfterFiveSeconds) {
  UIMiningEndReward* panel = OpenChest(0);
  EXPECT_TRUE(panel->FingerHint->activeSelf());
  EXPECT_FALSE(GameEntry::Mining()->IsFirstOpenEndReward());
  UI()->CloseUI<UIMiningEndReward>();
  StepFrames(2);
  panel = OpenChest(0);
  EXPECT_FALSE(panel->FingerHint->activeSelf());
  StepSeconds(4);
  TapChest();
  StepSeconds(4);
  EXPECT_FALSE(panel->FingerHint->activeSelf()) << "a tap starts the wait again";
  StepSeconds(1.5);
  EXPECT_TRUE(panel->FingerHint->activeSelf());
}

struct RuleCloseCase {
  const char* name;
  bool byMask;
};

const RuleCloseCase kRuleCloses[] = {{"by_the_button", false}, {"by_the_mask", true}};

class MiningRuleTest : public testsupport::PanelFixture, public ::testing::WithParamInterface<RuleCloseCase> {};

// Closes the rules three times over, so even a small gain from each closing would add up in the
// final count.
TEST_P(MiningRuleTest, ClosingTheRulesLeavesThePickaxesAsTheyWere) {
  MiningManager* mine = GameEntry::Mining();
  mine->SetNowCount(7);
  for (int i = 0; i < 3; ++i) {
    UIMiningRule* rules = Open<UIMiningRule>(UILevel::PopUI);
    ASSERT_NE(rules, nullptr);
    if (GetParam().byMask) rules->Mask->gameObject()->GetComponent<UIFullScreenPanel>()->Click();
    else rules->CloseButton->onClick().Invoke();
    StepFrames(2);
    EXPECT_EQ(Panel<UIMiningRule>(), nullptr);
  }
  EXPECT_EQ(mine->NowCount(), 7);
}

// The case names become part of the test names, where only letters, digits and underscores are
// allowed.
INSTANTIATE_TEST_SUITE_P(Rules, MiningRuleTest, ::testing::ValuesIn(kRuleCloses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
