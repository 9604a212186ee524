// The challenge tower on the booted game: its fights in their pop-up (who
// wins when, the round limit, the battle speed, the monsters' hardness), the
// floor view, the ticket, the result's advance and auto-next, the boss box
// and the top of the tower.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/sim/monster_base.h"
#include "core/kernel/event_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/task_manager.h"
#include "data/popups/ui_buy_reward.h"
#include "data/popups/ui_reward.h"
#include "data/tables/collection_tables.h"
#include "data/tables/level_tables.h"
#include "engine/app/app.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "flow_fixture.h"
#include "screens/companions/tower/tower_top.h"
#include "screens/companions/tower/ui_challenge_tower.h"
#include "screens/companions/tower/ui_challenge_tower_battle.h"
#include "screens/companions/tower/ui_challenge_tower_result.h"
#include "support/test_support.h"

namespace flowtest {
namespace {

// Each test starts on the home screen with the pop-ups closed. OpenBattle and OpenResult skip the
// steps that normally lead to those panels, so a fight needs no ticket and a result needs no
// fight.
class TowerTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    StepFrames(1);
  }

  static DataManager* Data() { return GameEntry::Data(); }

  // A floor of its own: these monsters at these hardness multipliers.
  static ChallengeTowerData Floor(std::vector<std::string> monsters, float hp, float atk) {
    // Works on a copy of floor 1, so the table keeps its values; whatever is not replaced here,
    // such as the rewards, stays that of floor 1.
    ChallengeTowerData row = *Data()->GetChallengeTowerData(1);
    row.MonsterIds = std::move(monsters);
    row.HpHardness = hp;
    row.AtkHardness = atk;
    return row;
  }

  UIChallengeTowerBattle* OpenBattle(ChallengeTowerData* row) {
    auto record = std::make_shared<UIChallengeTowerBattleData>();
    // The record keeps only the pointer, so a row built by Floor must stay alive as long as the
    // battle uses it.
    record->ChallengeTowerData = row;
    auto* battle = UI()->OpenUI<UIChallengeTowerBattle>(UILevel::PopUI, record);
    StepFrames(1);
    return battle;
  }
  // Opening the panel is itself the step that applies the outcome: after a win the tests find the
  // floor advanced and the reward paid without any click. Read starting values before calling it.
  UIChallengeTowerResult* OpenResult(bool win, int floor) {
    auto record = std::make_shared<UIChallengeTowerResultData>();
    record->IsWin = win;
    record->ChallengeTowerData = Data()->GetChallengeTowerData(floor);
    auto* result = UI()->OpenUI<UIChallengeTowerResult>(UILevel::PopUI, record);
    StepFrames(1);
    return result;
  }
  UIChallengeTower* OpenTower() {
    auto* tower = UI()->OpenUI<UIChallengeTower>(UILevel::PopUI);
    StepFrames(2);
    return tower;
  }
  // The limit is counted in frames, seconds * kFps, and the wait ends early once the result is
  // open. False means that the fight was still running.
  bool WaitForResult(int seconds) {
    return RunUntil([this] { return Panel<UIChallengeTowerResult>() != nullptr; }, seconds * kFps);
  }
  // Unlike a check of the object's own flag, this takes the parents into account: a button inside
  // a hidden group counts as hidden, and so does null.
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Shown(const MyButton* b) { return b && b->gameObject()->activeInHierarchy(); }
};

TEST_F(TowerTest, TwoMonsterFloorIsWonOnlyAtTheSecondDeath) {
  // A thousandth of the health and attack makes the monsters fall quickly and keeps the hero from
  // losing first.
  ChallengeTowerData row = Floor({"蜥蜴兵", "小混混"}, 0.001f, 0.001f);
  UIChallengeTowerBattle* battle = OpenBattle(&row);
  ASSERT_NE(battle, nullptr);
  ASSERT_EQ(battle->monsterCount, 2);
  ASSERT_TRUE(RunUntil([battle] { return battle->monsterCount < 2; }, 60 * kFps)) << "no monster died";
  // One more frame after the first death, so that a result opened too early would be there to be
  // seen.
  StepFrames(1);
  ASSERT_EQ(battle->monsterCount, 1);
  EXPECT_EQ(Panel<UIChallengeTowerResult>(), nullptr) << "a win at the first death";
  ASSERT_TRUE(WaitForResult(60));
  EXPECT_EQ(battle->monsterCount, 0);
  EXPECT_TRUE(Panel<UIChallengeTowerResult>()->Data()->IsWin);
}

TEST_F(TowerTest, FightWithoutADeathIsLostWhenRound16WouldBegin) {
  // Monsters that neither fall nor hurt.
  ChallengeTowerData row = Floor({"蜥蜴兵"}, 1e7f, 0.0f);
  // The faster battle speed only shortens the wait. With health times 1e7 and attack times 0
  // neither side can win, so the round limit must end the fight.
  GM()->set_BattleSpeed(2.5f);
  UIChallengeTowerBattle* battle = OpenBattle(&row);
  ASSERT_NE(battle, nullptr);
  int highest = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Takes the number between the last space and the last slash. In "Round 7/15" the space is
        // at 5 and the slash at 7, so one character from index 6 is read: 7. A text without both
        // marks is skipped.
        const std::string text = battle->Fight.txtRound ? battle->Fight.txtRound->text() : std::string();
        const std::size_t space = text.rfind(' '), slash = text.rfind('/');
        if (space != std::string::npos && slash != std::string::npos && slash > space)
          highest = std::max(highest, std::stoi(text.substr(space + 1, slash - space - 1)));
        return Panel<UIChallengeTowerResult>() != nullptr;
      },
      600 * kFps))
      << "the fight never ended";
  EXPECT_FALSE(Panel<UIChallengeTowerResult>()->Data()->IsWin);
  // The sixteenth round is never shown; the result comes when the fifteenth is over.
  EXPECT_EQ(highest, 15);
}

TEST_F(TowerTest, StoredSpeedRunsTheFightAndTheResultSetsItBack) {
  ChallengeTowerData row = Floor({"蜥蜴兵"}, 0.001f, 0.001f);
  GM()->set_BattleSpeed(2);
  ASSERT_NE(OpenBattle(&row), nullptr);
  // The stored speed becomes the engine's time scale when the battle opens. The scale is global,
  // so the result has to set it back to 1 or every later screen would run at double speed.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);
  ASSERT_TRUE(WaitForResult(60));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(TowerTest, TowerMonsterMultipliesItsBaseDungeonMonsterTakesTheRow) {
  ChallengeTowerData* floor = Data()->GetChallengeTowerData(1);
  UIChallengeTowerBattle* battle = OpenBattle(floor);
  ASSERT_EQ(battle->Fight.Monsters.size(), 1u);
  const MonsterData* base = Data()->GetMonsterData(floor->MonsterIds[0]);
  // The floor's multiplier applies to the monster's base value: a base attack of 40 on a floor
  // with AtkHardness 1.5 would give 60.
  EXPECT_FLOAT_EQ(battle->Fight.Monsters[0]->BasicAtk, base->BaseATK * floor->AtkHardness);
}

TEST_F(TowerTest, EachBattleCountsTheTaskAndTheAchievementOnce) {
  CollectionAchievementData* deed = nullptr;
  for (CollectionAchievementData& row : Data()->GetAllCollectionAchievementData())
    if (row.AchievementID() == CollectionAchievement::挑战塔) deed = &row;
  ASSERT_NE(deed, nullptr);
  ASSERT_NE(deed->Album, nullptr);
  // Unlocked before the fight, so that a locked album can't keep the deed from counting.
  deed->Album->DoUnlock();
  // A running total that survives the step to the next limit. With a target of 5, four deeds give
  // 0 * 5 + 4 = 4; the fifth raises the limit and clears the count, giving 1 * 5 + 0 = 5, still
  // one more.
  auto deeds = [deed] { return deed->CurLimit() * deed->TargetCount + deed->CurCompleteCount(); };
  const int task = GameEntry::Task()->GetCompleteCount(TaskID::参加挑战之塔);
  const int counted = deeds();
  ChallengeTowerData row = Floor({"蜥蜴兵"}, 0.001f, 0.001f);
  OpenBattle(&row);
  ASSERT_TRUE(WaitForResult(60));
  EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::参加挑战之塔), task + 1);
  EXPECT_EQ(deeds(), counted + 1);
}

struct FloorCase {
  const char* name;
  int floorIndex;
  int blockFloor;
  bool boss;
};

// Blocks are ten floors long, with the boss on the tenth. The cases sit on both sides of the
// border: 10 is still place 10 of its block, 11 is place 1 of the next, and 20 is place 10 again.
const FloorCase kFloors[] = {
    {"first floor", 1, 1, false},
    {"first boss", 10, 10, true},
    {"next block", 11, 1, false},
    {"second boss", 20, 10, true},
};

class TowerFloorTest : public TowerTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(TowerFloorTest, FloorViewPlacesTheFloorInItsBlock) {
  const FloorCase& c = GetParam();
  // Set before the tower opens, because the view is checked as it was built at opening.
  Data()->SetFloorIndex(c.floorIndex);
  UIChallengeTower* tower = OpenTower();
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->CurFloorIndex, c.blockFloor);
  EXPECT_EQ(Shown(tower->Boss), c.boss);
  EXPECT_EQ(Shown(tower->Normal), !c.boss);
  EXPECT_EQ(tower->txtFloorTips->text(), std::to_string(c.blockFloor) + "/10");
  // The bar counts the floors already beaten in the block, not the current one: floor 20 is place
  // 10 and shows (10 - 1) / 10 = 0.9. The marker climbs by the same nine steps.
  EXPECT_FLOAT_EQ(tower->imgProgress->fillAmount(), (c.blockFloor - 1) / 10.0f);
  EXPECT_FLOAT_EQ(tower->FloorTips->anchoredPosition().y, (c.blockFloor - 1) * UIChallengeTower::kLadderStep);
  const ChallengeTowerData* row = Data()->GetChallengeTowerData(c.floorIndex);
  EXPECT_EQ(tower->ChallengeTowerData, row);
  EXPECT_EQ(tower->Monsters.size(), row->MonsterIds.size());
  // The second power group appears only when the floor has a second monster.
  EXPECT_EQ(Shown(tower->PowerGroups[1]), row->MonsterIds.size() > 1);
  EXPECT_FALSE(tower->txtPower[0]->text().empty());
}

INSTANTIATE_TEST_SUITE_P(Floors, TowerFloorTest, ::testing::ValuesIn(kFloors), testsupport::NameField{});

TEST_F(TowerTest, WithoutATicketTheCostIsRedAndTheAttemptOffersTickets) {
  Data()->SetChallengeTowerTicket(0);
  UIChallengeTower* tower = OpenTower();
  // The label must still contain the cost 1 but not be the bare "1": the extra characters are what
  // colours it.
  EXPECT_NE(tower->txtTicket->text(), "1");
  EXPECT_NE(tower->txtTicket->text().find('1'), std::string::npos);
  tower->OnTrialClick();
  StepFrames(2);
  auto* buy = Panel<UIBuyReward>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->Data()->RewardID, RewardID::挑战之塔券);
  EXPECT_EQ(buy->Data()->Price, 20);
  EXPECT_EQ(Panel<UIChallengeTowerBattle>(), nullptr);
  Data()->SetChallengeTowerTicket(3);
  // The open tower redraws its ticket cost on this event. The label then reads "1" with 3 tickets
  // in hand, since it shows the cost and not the stock.
  EventManager::Send(EventID::RefreshDataUI);
  EXPECT_EQ(tower->txtTicket->text(), "1");
}

TEST_F(TowerTest, AnAttemptTakesATicketAndOpensTheFloorsBattle) {
  Data()->SetFloorIndex(3);
  Data()->SetChallengeTowerTicket(5);
  UIChallengeTower* tower = OpenTower();
  tower->OnTrialClick();
  // The battle doesn't open at once after the attempt, so up to 3 seconds are allowed before the
  // ticket and the panels are checked.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIChallengeTowerBattle>() != nullptr; }, 3 * kFps));
  EXPECT_EQ(Data()->ChallengeTowerTicket(), 4);
  EXPECT_EQ(Panel<UIChallengeTower>(), nullptr);
  EXPECT_EQ(Panel<UIChallengeTowerBattle>()->Data()->ChallengeTowerData, Data()->GetChallengeTowerData(3));
  EXPECT_EQ(Panel<UIChallengeTowerBattle>()->monsterCount, 2);
}

TEST_F(TowerTest, WinOnFloor7MovesTo8AndAutoNextStartsItAfterAbout38Seconds) {
  Data()->SetFloorIndex(7);
  Data()->SetIsAutoNextFloor(true);
  Data()->SetChallengeTowerTicket(2);
  // Read before OpenResult, which pays the reward as it opens. The amount comes from row 7,
  // although the current floor is already 8 by the time of the check.
  const int coins = Data()->GetRewardCount(RewardID::金币);
  UIChallengeTowerResult* result = OpenResult(true, 7);
  EXPECT_EQ(Data()->FloorIndex(), 8);
  EXPECT_EQ(Data()->GetRewardCount(RewardID::金币), coins + Data()->GetChallengeTowerData(7)->RewardCount[0]);
  EXPECT_TRUE(Shown(result->Parts.btnNextFloor));
  StepSeconds(3.6);
  EXPECT_NE(Panel<UIChallengeTowerResult>(), nullptr) << "moved on before 3.8 s";
  // 3.6 seconds have passed without a move, and 2 more are allowed, so the next battle must start
  // between 3.6 and 5.6 seconds after the result opened.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIChallengeTowerBattle>() != nullptr; }, 2 * kFps));
  EXPECT_EQ(Panel<UIChallengeTowerBattle>()->Data()->ChallengeTowerData, Data()->GetChallengeTowerData(8));
  EXPECT_EQ(Panel<UIChallengeTowerResult>(), nullptr);
  EXPECT_EQ(Data()->ChallengeTowerTicket(), 1);
}

TEST_F(TowerTest, AutoNextWithoutATicketOffersTickets) {
  Data()->SetFloorIndex(7);
  Data()->SetIsAutoNextFloor(true);
  Data()->SetChallengeTowerTicket(0);
  OpenResult(true, 7);
  // Longer than the delay before the automatic advance, so the attempt has been made and has found
  // no ticket.
  StepSeconds(4.2);
  EXPECT_NE(Panel<UIBuyReward>(), nullptr);
  EXPECT_EQ(Panel<UIChallengeTowerBattle>(), nullptr);
}

TEST_F(TowerTest, BossWinLeavesTheBoxWhichGrantsOnceAndLeadsOn) {
  Data()->SetFloorIndex(20);
  Data()->SetIsAutoNextFloor(true);
  Data()->SetChallengeTowerTicket(2);
  UIChallengeTowerResult* result = OpenResult(true, 20);
  // A boss win only marks the floor as cleared. The index stays at 20 until the box is opened,
  // which is why no next-floor button is offered and auto-next must stay still even after 5
  // seconds.
  EXPECT_TRUE(Data()->IsClearFloor());
  EXPECT_EQ(Data()->FloorIndex(), 20);
  EXPECT_FALSE(Shown(result->Parts.btnNextFloor));
  StepSeconds(5);
  EXPECT_EQ(Panel<UIChallengeTowerBattle>(), nullptr) << "a boss floor moved on by itself";
  UI()->CloseAllPopUI();
  StepFrames(1);

  UIChallengeTower* tower = OpenTower();
  EXPECT_TRUE(Shown(tower->RewardBox));
  EXPECT_FALSE(Shown(tower->Battle));
  EXPECT_FALSE(Shown(tower->btnTrial));
  const ChallengeTowerData* row = Data()->GetChallengeTowerData(20);
  const int stones = Data()->GetRewardCount(RewardID::装备强化石);
  // Two clicks with no frame between them: the first must close the box to the second at once, or
  // the stones would be paid twice and the floor would move by two.
  tower->OnBoxClick();
  tower->OnBoxClick();
  EXPECT_EQ(Data()->FloorIndex(), 21);
  EXPECT_FALSE(Data()->IsClearFloor());
  EXPECT_EQ(Data()->GetRewardCount(RewardID::装备强化石), stones + row->CompleteRewardCount[0]);
  ASSERT_TRUE(RunUntil([this] { return Panel<UIReward>() != nullptr; }, 3 * kFps));
  UI()->CloseUI<UIReward>();
  // Closing the reward leads on to the next floor. The wait asks for the shown tower with the row
  // of floor 21, because the old view could still be there with floor 20.
  ASSERT_TRUE(RunUntil(
      [this] {
        return Panel<UIChallengeTower>() && Panel<UIChallengeTower>()->IsShow() &&
               Panel<UIChallengeTower>()->ChallengeTowerData == Data()->GetChallengeTowerData(21);
      },
      3 * kFps));
  tower = Panel<UIChallengeTower>();
  EXPECT_EQ(tower->CurFloorIndex, 1);
  EXPECT_TRUE(Shown(tower->Battle));
  // Checked again once everything has settled, in case the reward pop-up or the move to the next
  // floor had paid a second time.
  EXPECT_EQ(Data()->GetRewardCount(RewardID::装备强化石), stones + row->CompleteRewardCount[0]);
}

TEST_F(TowerTest, LastFloorBeatenShowsTheTowerClimbed) {
  // Floors are numbered from 1 without gaps, so the size of the table is also the index of the
  // last floor.
  const int last = static_cast<int>(Data()->GetAllChallengeTowerData().size());
  Data()->SetFloorIndex(last);
  Data()->SetChallengeTowerTicket(2);
  OpenResult(true, last);
  EXPECT_TRUE(Data()->IsCompleteAll());
  UI()->CloseAllPopUI();
  StepFrames(1);
  UIChallengeTower* tower = OpenTower();
  ASSERT_TRUE(Shown(tower->RewardBox));
  const int stones = Data()->GetRewardCount(RewardID::装备强化石);
  tower->OnBoxClick();
  // There is no floor after the last, so the box pays its reward but leaves the index where it is.
  // The top counts as reached, and the next opening shows the completed view.
  EXPECT_EQ(Data()->FloorIndex(), last);
  EXPECT_TRUE(TowerTop::IsReached());
  EXPECT_GT(Data()->GetRewardCount(RewardID::装备强化石), stones);
  UI()->CloseAllPopUI();
  StepFrames(1);
  tower = OpenTower();
  EXPECT_TRUE(Shown(tower->Completed));
  EXPECT_FALSE(Shown(tower->RewardBox));
  EXPECT_FALSE(Shown(tower->btnTrial));
  EXPECT_FALSE(Shown(tower->btnNextFloor));
  EXPECT_FALSE(Shown(tower->Battle));
  const int granted = Data()->GetRewardCount(RewardID::装备强化石);
  const int tickets = Data()->ChallengeTowerTicket();
  // The handlers are called although their buttons are hidden, so the refusal must lie in the
  // handlers. The 2 seconds leave time for a wrongly started battle to open.
  tower->OnBoxClick();
  tower->OnTrialClick();
  StepSeconds(2);
  EXPECT_EQ(Panel<UIChallengeTowerBattle>(), nullptr);
  EXPECT_EQ(Data()->GetRewardCount(RewardID::装备强化石), granted);
  EXPECT_EQ(Data()->ChallengeTowerTicket(), tickets);
}

TEST_F(TowerTest, DefeatChangesNoFloorAndLeadsBackToTheTower) {
  Data()->SetFloorIndex(7);
  UIChallengeTowerResult* result = OpenResult(false, 7);
  EXPECT_EQ(Data()->FloorIndex(), 7);
  EXPECT_FALSE(Data()->IsClearFloor());
  EXPECT_TRUE(Shown(result->Parts.Fail));
  EXPECT_FALSE(Shown(result->Parts.Victory));
  // Lets the result play in before it is closed.
  StepSeconds(1.5);
  result->OnFailCloseClick();
  ASSERT_TRUE(RunUntil([this] { return Panel<UIChallengeTower>() != nullptr; }, 3 * kFps));
  EXPECT_EQ(Panel<UIChallengeTowerResult>(), nullptr);
}

}  // namespace
}  // namespace flowtest
