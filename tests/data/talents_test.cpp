// Talents: coin trainings through the stages, the milestones, the bar turns
// and the stage effect, stage completion and the last stage, the eleven
// effects, the bar layout positions, and all of it across a restart.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/talent_manager.h"
#include "data_test_helpers.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "restart_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using A = AttributeID;

// Asks GameEntry on each call, so a test that restarts does not keep hold of a manager from
// before.
TalentManager& TM() { return *GameEntry::Talent(); }
using testsupport::DM;
using testsupport::PD;

// The training count at which each event of interest was sent.
class TrainingLog {
 public:
  // Each handler files the current training number under its event. A key is added to the map when
  // its event arrives, so an empty map means that none of these events was sent.
  TrainingLog() {
    for (EventID id : {EventID::TalentShowUI, EventID::TalentRefreshUIBar, EventID::TalentStateUp,
                       EventID::RefreshTalent, EventID::ChangePower})
      subs_.push_back(EventManager::Register(id, [this, id](int, const EventArgs& args) {
        at[id].push_back(training);
        if (id == EventID::TalentShowUI) showArgs.push_back(args);
      }));
  }
  // The handlers hold a pointer to this object and would write into freed memory if they stayed
  // registered.
  ~TrainingLog() {
    for (auto& s : subs_) EventManager::UnRegister(s);
  }
  // TrainUpTo raises this before it buys, so events sent during a purchase carry the number of
  // that training. It can be preset to go on from a stage already begun.
  int training = 0;
  std::map<EventID, std::vector<int>> at;
  // Copies of the arguments, kept so that they can be checked after the event is over.
  std::vector<EventArgs> showArgs;

 private:
  std::vector<EventSubscription> subs_;
};

class TalentTest : public testsupport::RestartFixture {
 protected:
  void SetUp() override {
    RestartFixture::SetUp();
    // Enough coins that the price never stops a training; tests about a short purse set their own
    // amount.
    DM().AddCoin(1e9);
  }
  // Trainings n+1..to of the current stage, the three stats in turn.
  void TrainUpTo(TrainingLog& log, int to) {
    // Training 1 goes to health, 2 to attack, 3 to defence, 4 to health again. Twenty trainings
    // therefore give 7, 7 and 6. A failed ASSERT leaves only this helper, not the test that called
    // it.
    while (log.training < to) {
      ++log.training;
      const int stat = (log.training - 1) % 3;
      const bool ok = stat == 0 ? TM().UpgradeHp() : stat == 1 ? TM().UpgradeAtk() : TM().UpgradeDef();
      ASSERT_TRUE(ok) << "training " << log.training;
    }
  }
};

// With 30 trainings and three stats, each stat gets 10. The stage announces itself at 10, 20 and
// 30, turns the bar and applies its effect at 20, and hands over to the next stage at 30.
TEST_F(TalentTest, AStageOfThirtySendsItsMilestonesAppliesItsEffectAtTwentyAndCompletes) {
  TalentData* first = TM().CurTalentData();
  ASSERT_NE(first, nullptr);
  // The numbers below depend on this shipped row, so the test stops at once if the row has
  // changed.
  ASSERT_EQ(first->ID, "State_1");
  ASSERT_EQ(first->UpgradeCount, 30);
  ASSERT_EQ(first->EffectId, "自愈");
  // Attributes and coins are read before the first training, so the checks at the end measure only
  // what the stage added or cost.
  const float hp = PD().GetAttributeDataRealData(A::生命);
  const float atk = PD().GetAttributeDataRealData(A::攻击力);
  const float def = PD().GetAttributeDataRealData(A::防御);
  const double coins = DM().Coin();

  TrainingLog log;
  // Stopping at 19 pins the effect to the 20th training; a single run to 20 could not show that it
  // came no earlier.
  TrainUpTo(log, 19);
  EXPECT_EQ(TM().RecoveryHpWhenLevelUp(), 5);
  TrainUpTo(log, 20);
  EXPECT_EQ(TM().RecoveryHpWhenLevelUp(), 10) << "the effect comes with the 20th training";
  TrainUpTo(log, 30);

  EXPECT_EQ(log.at[EventID::TalentShowUI], (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(log.at[EventID::TalentRefreshUIBar], std::vector<int>{20});
  EXPECT_EQ(log.at[EventID::TalentStateUp], std::vector<int>{30});
  // One event per training: completing the stage at 30 adds no extra one of either kind.
  EXPECT_EQ(log.at[EventID::RefreshTalent].size(), 30u);
  EXPECT_EQ(log.at[EventID::ChangePower].size(), 30u);
  // Each milestone names the trained stage and the one after it.
  ASSERT_EQ(log.showArgs.size(), 3u);
  for (const EventArgs& args : log.showArgs) {
    EXPECT_EQ(*EventArg<TalentData*>(args, 0), first);
    EXPECT_EQ((*EventArg<TalentData*>(args, 1))->ID, "State_2");
  }
  EXPECT_EQ(TM().TypeCount(), 1);
  EXPECT_EQ(TM().LockCount(), 1);
  EXPECT_EQ(TM().AddCount(), 0);
  EXPECT_EQ(TM().TotalTalentLv(), 30);
  EXPECT_EQ(first->TotalLv(), 30);
  // The index counts from zero, so 1 is State_2.
  EXPECT_EQ(TM().CurTalentId(), 1);
  EXPECT_EQ(TM().CurTalentData()->ID, "State_2");
  EXPECT_EQ(TM().PrevTalentData(), first);
  // Ten trainings each add the basic amount, and completing the stage adds its own bonus once on
  // top.
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(A::生命), hp + 10 * first->BasicHpAdd + first->StateHpAdd);
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(A::攻击力), atk + 10 * first->BasicAtkAdd + first->StateAtkAdd);
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(A::防御), def + 10 * first->BasicDefAdd + first->StateDefAdd);
  EXPECT_EQ(DM().Coin(), coins - 30 * static_cast<double>(first->UpgradePrice));
}

TEST_F(TalentTest, ProgressSurvivesARestartMidStage) {
  TrainingLog log;
  TrainUpTo(log, 20);
  const float hp = PD().GetAttributeDataRealData(A::生命);
  Restart();
  ASSERT_EQ(TM().CurTalentData()->ID, "State_1");
  EXPECT_EQ(TM().CurTalentData()->TotalLv(), 20);
  // Health was trained at 1, 4, 7, 10, 13, 16 and 19, which makes 7 of the 20.
  EXPECT_EQ(TM().CurTalentData()->HpLv(), 7);
  EXPECT_EQ(TM().TypeCount(), 1);
  EXPECT_EQ(TM().RecoveryHpWhenLevelUp(), 10);
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(A::生命), hp);

  TrainingLog after;
  // Going on from 20 keeps the turn of the stats right: training 21 goes to defence, which has had
  // only 6. The events are then also noted under their true numbers.
  after.training = 20;
  TrainUpTo(after, 30);
  // The milestones at 10 and 20 were passed before the restart and are not sent again.
  EXPECT_EQ(after.at[EventID::TalentShowUI], std::vector<int>{30});
  EXPECT_EQ(after.at[EventID::TalentStateUp], std::vector<int>{30});
  EXPECT_EQ(TM().RecoveryHpWhenLevelUp(), 10) << "the effect once per stage";
  Restart();
  EXPECT_EQ(TM().CurTalentData()->ID, "State_2");
}

TEST_F(TalentTest, AShortPurseOrAFullStatBuysNothing) {
  TrainingLog log;
  // One coin below the price is the largest whole amount that must still be refused.
  DM().SetCoin(TM().CurTalentData()->UpgradePrice - 1);
  const float hp = PD().GetAttributeDataRealData(A::生命);
  EXPECT_FALSE(TM().UpgradeHp());
  EXPECT_EQ(TM().CurTalentData()->HpLv(), 0);
  EXPECT_EQ(TM().TotalTalentLv(), 0);
  EXPECT_EQ(PD().GetAttributeDataRealData(A::生命), hp);
  // A refused purchase sends none of the watched events, not even a refresh.
  EXPECT_TRUE(log.at.empty());

  // The purse is filled again so that the next refusal can only come from the full stat. One stat
  // takes Step trainings, a third of the stage.
  DM().AddCoin(1e9);
  for (int i = 0; i < TM().CurTalentData()->Step(); ++i) ASSERT_TRUE(TM().UpgradeHp());
  const double coins = DM().Coin();
  EXPECT_FALSE(TM().UpgradeHp());
  EXPECT_EQ(DM().Coin(), coins);
  EXPECT_EQ(TM().CurTalentData()->HpLv(), TM().CurTalentData()->Step());
}

class LastStageTest : public TalentTest {
 protected:
  // The index counts from zero, so 72 is State_73, the last stage. It has to be in the store
  // before boot, when the saved progress is read.
  void BeforeBoot() override { engine::Store::Get().SetInt("CurTalentData", 72); }
};

TEST_F(LastStageTest, CompletingTheLastStageKeepsItCurrentForGood) {
  TalentData* last = TM().CurTalentData();
  ASSERT_EQ(last->ID, "State_73");
  EXPECT_EQ(TM().NextTalentData(), nullptr);
  TrainingLog log;
  // Step trainings for each of the three stats complete the stage.
  TrainUpTo(log, last->Step() * 3);
  EXPECT_TRUE(TM().IsMaxLv());
  EXPECT_TRUE(GameEntry::GameData()->GetBool("IsMaxTalentLv"));
  EXPECT_EQ(TM().CurTalentData(), last);
  // There is no stage to move up to, so completion sets the maximum flag and sends no stage-up
  // event.
  EXPECT_TRUE(log.at[EventID::TalentStateUp].empty());
  // The milestones at the last stage name no stage after it.
  for (const EventArgs& args : log.showArgs) EXPECT_EQ(*EventArg<TalentData*>(args, 1), nullptr);

  Restart();
  EXPECT_EQ(TM().CurTalentData()->ID, "State_73");
  // The maximum was saved, so the last stage stays closed to training after a restart.
  EXPECT_FALSE(TM().UpgradeAtk());
  const float hp = PD().GetAttributeDataRealData(A::生命);
  // Runs the completion check again on a finished stage; without a guard it would add the stage
  // bonus a second time.
  TM().CheckIsStateUp();
  EXPECT_EQ(PD().GetAttributeDataRealData(A::生命), hp) << "the last bonus is paid once";
}

// ----------------------------------------------------------------- effects

struct EffectCase {
  const char* name;
  const char* effect;
  // A function and not a value, because the cases are built before any test has booted a manager.
  // It is also called twice, before and after the unlock.
  std::function<double()> read;
  // The rise from one unlock, not the final figure, so a case does not depend on the starting
  // value.
  double change;
};
// GoogleTest finds this by its name and argument types and prints the case name in place of raw
// bytes.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class TalentEffectTest : public TalentTest, public ::testing::WithParamInterface<EffectCase> {};

using testsupport::Stat;

TEST_P(TalentEffectTest, UnlockingAnEffectRaisesItsFigure) {
  const EffectCase& c = GetParam();
  // The explicit string_view selects the lookup by text.
  TalentEffectData* effect = DM().GetTalentEffectData(std::string_view(c.effect));
  ASSERT_NE(effect, nullptr);
  const double before = c.read();
  // Unlocks the effect directly, so no training changes the figure being measured.
  effect->DoUnlock();
  EXPECT_DOUBLE_EQ(c.read(), before + c.change);
}

INSTANTIATE_TEST_SUITE_P(Effects, TalentEffectTest,
                         ::testing::ValuesIn(std::vector<EffectCase>{
                             EffectCase{"self_heal", "自愈", [] { return double(TM().RecoveryHpWhenLevelUp()); }, 5},
                             EffectCase{"wilderness", "荒野求生", [] { return double(TM().RecoveryHpByCamp()); }, 10},
                             EffectCase{"rerolls", "变通", [] { return double(TM().ResetSkillTimes()); }, 1},
                             EffectCase{"event_coins", "幸运儿", [] { return double(TM().LuckyCoinUp()); }, 5},
                             EffectCase{"treasure_coins", "第六感", [] { return double(TM().TreasureCoinUp()); }, 5},
                             EffectCase{"slot_machine_coins", "宝藏猎人",
                                        [] { return double(TM().SlotMachineCoinUp()); }, 5},
                             EffectCase{"experience", "求知欲", [] { return double(TM().ExpUp()); }, 5},
                             EffectCase{"battle_coins", "淘金者", [] { return double(TM().BattleCoinUp()); }, 5},
                             EffectCase{"energy_cap", "强壮", [] { return double(DM().EnergyLimit()); }, 2},
                             EffectCase{"free_picks", "冒险家", [] { return double(TM().FreeSkillTimes()); }, 1}}),
                         testsupport::NameField{});

// The result is rounded up to whole seconds: 300 becomes 285, 39 gives 37.05 and becomes 38, and
// 10 gives 9.5 and stays at 10. Short times therefore stop shrinking.
TEST_F(TalentTest, EnergyRecoveryLosesFivePercentInWholeSeconds) {
  TalentEffectData* effect = DM().GetTalentEffectData(std::string_view("精力旺盛"));
  struct Case {
    float seconds, after;
  };
  for (Case c : {Case{300, 285}, Case{10, 10}, Case{39, 38}}) {
    // Set anew for each case, so that the reductions do not build on one another.
    PD().SetAttributeDataRealData(A::基础体力恢复速度, c.seconds);
    effect->DoUnlock();
    EXPECT_EQ(Stat(A::基础体力恢复速度), c.after) << c.seconds;
    EXPECT_EQ(TM().EnergyRecoverySpeedUp(), static_cast<int>(c.after));
  }
  Restart();
  // 38 is the result of the last case, so the reduced time itself was saved.
  EXPECT_EQ(Stat(A::基础体力恢复速度), 38);
}

// ------------------------------------------------------------ bar and figures

struct PositionCase {
  const char* name;
  int typeCount;
  int trainings;
  float position;
};
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class BarPositionTest : public TalentTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(BarPositionTest, TheMarkerStandsWhereItsLayoutPutsIt) {
  const PositionCase& c = GetParam();
  // Both counts are set directly, since reaching a later layout by training would take several
  // stages.
  TM().SetTypeCount(c.typeCount);
  TM().CurTalentData()->SetTotalLv(c.trainings);
  // The three layouts repeat, so a count of 4 uses the same one as 1.
  EXPECT_EQ(TM().StateType(), c.typeCount % 3);
  // In the first layout the first ten trainings move the marker from 0.1 to 0.4 and the next ten
  // on to 0.8, so 15 stands halfway, at 0.6. In the second, 20 trainings stand at 0.1 and 25 at
  // 0.25, and 5 trainings into the next stage stand at 0.6.
  EXPECT_FLOAT_EQ(TM().ItemPosition(), c.position);
}

// The first stage has Step 10.
INSTANTIATE_TEST_SUITE_P(Layouts, BarPositionTest,
                         ::testing::ValuesIn(std::vector<PositionCase>{
                             PositionCase{"first_layout_at_the_start", 0, 0, 0.1f},
                             PositionCase{"first_layout_at_its_first_milestone", 0, 10, 0.4f},
                             PositionCase{"first_layout_halfway_on", 0, 15, 0.6f},
                             PositionCase{"first_layout_at_its_second_milestone", 0, 20, 0.8f},
                             PositionCase{"second_layout_after_the_turn", 1, 20, 0.1f},
                             PositionCase{"second_layout_before_the_stage_ends", 1, 25, 0.25f},
                             PositionCase{"second_layout_in_the_next_stage", 1, 5, 0.6f},
                             PositionCase{"third_layout_after_the_turn", 2, 10, 0.1f},
                             PositionCase{"third_layout_at_the_stage_end", 2, 30, 0.8f},
                             PositionCase{"the_turns_repeat", 4, 25, 0.25f}}),
                         testsupport::NameField{});

// LevelList holds running totals: entry i is the number of trainings needed to finish stages 0 to
// i, so the first entry equals the first stage's own count.
TEST_F(TalentTest, StageFiguresCountTrainingsOverAllStages) {
  const auto& list = TM().LevelList();
  ASSERT_EQ(list.size(), DM().GetAllTalentData().size());
  int sum = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    sum += DM().GetAllTalentData()[i].UpgradeCount;
    EXPECT_EQ(list[i], sum);
  }
  TalentData* first = TM().CurTalentData();
  EXPECT_EQ(first->StateLevel(), 0);
  // With a Step of 10, the figures fall on the milestones: 10 for the coins, 20 for the effect and
  // 30 for the end of the stage.
  EXPECT_EQ(first->StageValue(), 30);
  EXPECT_EQ(first->CoinValue(), 10);
  EXPECT_EQ(first->EffectValue(), 20);
  EXPECT_EQ(first->StageName(), UtilExtension::AsLocalization("学徒") + "-1");
  // The first stage has none before it, so the answer is null, just as the last stage has no next
  // one.
  EXPECT_EQ(TM().PrevTalentData(), nullptr);
  EXPECT_EQ(TM().GetTalentData(TalentID::State_2), TM().NextTalentData());
  engine::log::Capture log;
  // An unknown ID gives null and a log message that names it.
  EXPECT_EQ(TM().GetTalentData("State_999"), nullptr);
  EXPECT_TRUE(log.Contains("不存在天赋<color=green>State_999</color>"));
}

}  // namespace
