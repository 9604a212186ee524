// The panels that close or interrupt a run: the settlement's unlock table,
// its advert double and its leaving, a trip's settlement, the revive prompt
// and the resume prompt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/game_data_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "data/tables/core_tables.h"
#include "engine/sdk/sdk_runtime.h"
#include "run/settlement/ui_battle_tips.h"
#include "run/settlement/ui_revive.h"
#include "run/settlement/ui_settlement.h"
#include "run_fixture.h"

namespace runtest {
namespace {

using G = GameSystemID;

// Checks the panels at the edge of a run: what a settlement unlocks, how its buttons pay and
// leave, and how the revive and resume prompts answer. The unlock rules are a plain function
// checked from a table, while the other tests open a real panel, step time and call its click
// handlers. Adverts are scripted through advertOutcome in the shared SDK runtime, which has to be
// set before the press that shows the advert. Many presses are made twice, because a panel may pay
// or leave only once.
struct UnlockCase {
  const char* name;
  int level, best;
  bool won;
  std::vector<GameSystemID> systems;
  bool review = false;
};

class RunUnlockTest : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(RunUnlockTest, LeavingASettlementUnlocksTheChaptersSystemsInOrder) {
  // Starts as true, so the function must write false itself for chapters that do not ask for a
  // rating.
  bool review = true;
  EXPECT_EQ(UISettlement::UnlocksFor(GetParam().level, GetParam().best, GetParam().won, &review), GetParam().systems);
  EXPECT_EQ(review, GetParam().review);
}

// The lists are compared in order. In chapter 1 a best day of 24 opens one system and 25 opens
// three, lost or won; a win then adds its own systems at the end. Chapters 3 and 10 open nothing
// when lost, and chapter 5 opens no system but asks for a rating.
INSTANTIATE_TEST_SUITE_P(
    Chapters, RunUnlockTest,
    ::testing::ValuesIn(std::vector<UnlockCase>{
        UnlockCase{"chapter_1_lost_best_24", 1, 24, false, {G::天赋}},
        UnlockCase{"chapter_1_lost_best_25", 1, 25, false, {G::新手礼包, G::天赋, G::商店}},
        UnlockCase{"chapter_1_won_best_25",
                   1,
                   25,
                   true,
                   {G::新手礼包, G::天赋, G::商店, G::背包, G::特权卡, G::星级挑战, G::倍速战斗}},
        UnlockCase{"chapter_2_lost", 2, 10, false, {G::活动, G::挑战之塔}},
        UnlockCase{"chapter_2_won", 2, 30, true, {G::活动, G::挑战之塔, G::嘉年华, G::宠物, G::任务, G::黑市, G::签到}},
        UnlockCase{"chapter_3_lost", 3, 30, false, {}},
        UnlockCase{"chapter_3_won", 3, 30, true, {G::游历, G::藏品, G::藏品宝箱}},
        UnlockCase{"chapter_4_won", 4, 30, true, {G::硬币抽奖, G::神器}},
        UnlockCase{"chapter_5_asks_for_a_rating", 5, 30, true, {}, true}, UnlockCase{"chapter_6_won", 6, 30, true, {}},
        UnlockCase{"chapter_10_won", 10, 30, true, {G::哥布林矿工}}, UnlockCase{"chapter_10_lost", 10, 30, false, {}}}),
    testsupport::NameField{});

class RunSettlementTest : public RunFixture {
 protected:
  void TearDown() override {
    // The runtime is shared by the whole program, so a test that scripted a failed advert would
    // otherwise pass that outcome on to the tests after it.
    engine::sdk::SdkRuntime::Get().script().advertOutcome = engine::sdk::AdOutcome::Done;
    RunFixture::TearDown();
  }
  // Steps four seconds after opening, so that the tests press and read the panel once it has
  // settled. A null record is allowed and gives the panel's defaults.
  UISettlement* OpenSettlement(std::shared_ptr<UISettlementData> record) {
    auto* s = GameEntry::UI()->OpenUI<UISettlement>(UILevel::PopUI, std::move(record));
    StepFixedSeconds(4);
    return s;
  }
  static bool Unlocked(GameSystemID id) { return GameEntry::Data()->GetGameSystemData(id)->IsUnlock(); }
  static UIRevive* GetUIRevive() { return GameEntry::UI()->GetUI<UIRevive>(); }
};

TEST_F(RunSettlementTest, TheAdvertGrantsTheRewardsOnceMoreAndShowsThemDouble) {
  auto record = std::make_shared<UISettlementData>();
  record->Rewards = {std::make_shared<RewardData>(RewardID::金币, 100)};
  UISettlement* s = OpenSettlement(record);
  ASSERT_EQ(s->Cells().size(), 1u);
  DataManager& data = *GameEntry::Data();
  // Read once the settlement is open, so the differences below come from the advert alone.
  const int coins = data.GetRewardCount(RewardID::金币);

  engine::sdk::SdkRuntime::Get().script().advertOutcome = engine::sdk::AdOutcome::Failed;
  s->OnClaimByAdsClick();
  StepFixedSeconds(0.5);
  EXPECT_EQ(data.GetRewardCount(RewardID::金币), coins) << "a failed advert grants nothing";
  EXPECT_EQ(GameEntry::UI()->GetUI<UIReward>(), nullptr) << "and the screen stays";

  engine::sdk::SdkRuntime::Get().script().advertOutcome = engine::sdk::AdOutcome::Done;
  s->OnClaimByAdsClick();
  StepFixedSeconds(0.5);
  // The second press after a watched advert must do nothing: the coins rise by 100 in total, not
  // by 200.
  s->OnClaimByAdsClick();
  StepFixedSeconds(0.5);
  EXPECT_EQ(data.GetRewardCount(RewardID::金币), coins + 100) << "granted once more, once";
  // The figure shown and the sum paid differ on purpose. The record, its cell and the popup all
  // say 200, but only the extra 100 is granted here, as the first 100 is not this button's to pay.
  EXPECT_EQ(record->Rewards[0]->Reward, 200);
  EXPECT_EQ(s->Cells()[0]->rewardData.Reward, 200);
  UIReward* popup = GameEntry::UI()->GetUI<UIReward>();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->Cells().size(), 1u);
  EXPECT_EQ(popup->Cells()[0]->rewardData.Reward, 200);
}

TEST_F(RunSettlementTest, ClaimingShowsTheRewardsGrantsNothingAndLeavesOnce) {
  int closed = 0;
  auto record = std::make_shared<UISettlementData>();
  record->IsWin = true;
  record->Level = 1;
  record->AdventureDay = 30;
  record->HistoryMaxAdventure = 30;
  record->Rewards = {std::make_shared<RewardData>(RewardID::金币, 100)};
  // Counts by reference, so a second leaving would show up as 2.
  record->OnClose = [&] { ++closed; };
  UISettlement* s = OpenSettlement(record);
  EXPECT_EQ(s->WinInfoPanel->LevelText->text(), UtilExtension::AsLocalization("关卡") + " 1");
  EXPECT_EQ(s->WinInfoPanel->DayCount->text(), "30");
  EXPECT_FALSE(s->LoseInfoPanel->gameObject()->activeSelf());
  DataManager& data = *GameEntry::Data();
  const int coins = data.GetRewardCount(RewardID::金币);
  s->OnClaimClick();
  s->OnClaimClick();
  StepFixedSeconds(0.5);
  UIReward* popup = GameEntry::UI()->GetUI<UIReward>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->PendingCount(), 0u) << "one popup for two presses";
  // The settlement leaves only after its reward popup is closed, so the test closes the popup and
  // then waits for the panel to go.
  GameEntry::UI()->CloseUI(popup);
  ASSERT_TRUE(RunFor([] { return GameEntry::UI()->GetUI<UISettlement>() == nullptr; }, 3));
  // Claiming only displays the rewards. The coin count must be the same as before the press, or
  // the run's rewards would be paid twice.
  EXPECT_EQ(data.GetRewardCount(RewardID::金币), coins);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(GameEntry::GameData()->GetBool("UISettlementFirstClose"));
}

TEST_F(RunSettlementTest, ATripResultGoesBackAndUnlocksNothing) {
  auto record = std::make_shared<UISettlementData>();
  record->IsWin = true;
  record->IsTravel = true;
  record->Level = 1;
  // Sixty days and a win on level 1 would unlock several systems, the one checked below among
  // them, if this were a normal settlement. That makes the trip flag the only thing holding them
  // back.
  record->AdventureDay = record->HistoryMaxAdventure = 60;
  UISettlement* s = OpenSettlement(record);
  EXPECT_EQ(s->HomeText->text(), UtilExtension::AsLocalization("返回"));
  EXPECT_FALSE(s->Win->gameObject()->activeSelf());
  EXPECT_TRUE(s->HomeButton->gameObject()->activeSelf());
  s->OnHomeClick();
  ASSERT_TRUE(RunFor([] { return GameEntry::UI()->GetUI<UISettlement>() == nullptr; }, 3));
  EXPECT_FALSE(Unlocked(G::天赋));
}

TEST_F(RunSettlementTest, WithoutDataItIsAChapterOneDefeatOnDayZero) {
  UISettlement* s = OpenSettlement(nullptr);
  EXPECT_TRUE(s->LoseInfoPanel->gameObject()->activeSelf());
  EXPECT_EQ(s->LoseInfoPanel->LevelText->text(), UtilExtension::AsLocalization("关卡") + " 1");
  EXPECT_EQ(s->LoseInfoPanel->DayCount->text(), "0");
  EXPECT_TRUE(s->Cells().empty());
  EXPECT_EQ(s->HomeText->text(), UtilExtension::AsLocalization("主页"));
}

struct ReviveCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*press)(UIRevive&);
  engine::sdk::AdOutcome advert;
  std::vector<bool> answers;
  bool stays;
};

// Derives from the settlement fixture for its TearDown, which puts the advert outcome back after
// the failing case.
class RunReviveTest : public RunSettlementTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(RunReviveTest, ThePromptAnswersOnceOrStays) {
  engine::sdk::SdkRuntime::Get().script().advertOutcome = GetParam().advert;
  std::vector<bool> answers;
  auto record = std::make_shared<UIReviveData>();
  record->Callback = [&](bool revive) { answers.push_back(revive); };
  auto* prompt = GameEntry::UI()->OpenUI<UIRevive>(UILevel::PopUI, record);
  StepFixedSeconds(0.5);
  GetParam().press(*prompt);
  StepFixedSeconds(0.5);
  // Presses again only while the prompt is still open, because the pointer must not be used once
  // the panel has closed. In the failed advert case this shows that a second try still gives no
  // answer and keeps the prompt.
  if (GetUIRevive()) GetParam().press(*prompt);
  StepFixedSeconds(0.5);
  EXPECT_EQ(answers, GetParam().answers);
  EXPECT_EQ(GetUIRevive() != nullptr, GetParam().stays);
}

// Both ways of refusing answer false and close. A watched advert answers true, and a failed one
// leaves the list of answers empty with the prompt still up, so the player can choose again.
INSTANTIATE_TEST_SUITE_P(Answers, RunReviveTest,
                         ::testing::Values(ReviveCase{"no",
                                                      [](UIRevive& p) { p.btnNo->onClick().Invoke(); },
                                                      engine::sdk::AdOutcome::Done,
                                                      {false},
                                                      false},
                                           ReviveCase{"close",
                                                      [](UIRevive& p) { p.CloseButton->onClick().Invoke(); },
                                                      engine::sdk::AdOutcome::Done,
                                                      {false},
                                                      false},
                                           ReviveCase{"advert_watched",
                                                      [](UIRevive& p) { p.btnSure->onClick().Invoke(); },
                                                      engine::sdk::AdOutcome::Done,
                                                      {true},
                                                      false},
                                           ReviveCase{"advert_failed",
                                                      [](UIRevive& p) { p.btnSure->onClick().Invoke(); },
                                                      engine::sdk::AdOutcome::Failed,
                                                      {},
                                                      true}),
                         testsupport::NameField{});

TEST_F(RunSettlementTest, TheResumePromptClearsTheRunFlagOrOpensTheRun) {
  // The flag marks a run left unfinished. Refusing the prompt must clear it, while accepting must
  // bring the run screen up.
  Levels().SetIsInBattle(true);
  auto* tips = GameEntry::UI()->OpenUI<UIBattleTips>(UILevel::PopUI);
  StepFixedSeconds(0.5);
  tips->OnCloseClick();
  StepFrames(1);
  EXPECT_EQ(GameEntry::UI()->GetUI<UIBattleTips>(), nullptr);
  EXPECT_FALSE(Levels().IsInBattle());

  // Opened a second time with the flag already cleared by the refusal, so accepting opens the run
  // without depending on the flag.
  tips = GameEntry::UI()->OpenUI<UIBattleTips>(UILevel::PopUI);
  StepFixedSeconds(0.5);
  tips->OnComfireClick();
  // Behind the splash, once it covers the screen.
  ASSERT_TRUE(RunFor([&] { return Scene() != nullptr; }, 1));
  EXPECT_EQ(GameEntry::UI()->GetUI<UIBattleTips>(), nullptr);
}

}  // namespace
}  // namespace runtest
