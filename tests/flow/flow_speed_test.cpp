// The battle speed: its gate and its cycle with and without the speed items.
#include <vector>

#include "core/format/util_extension.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_text.h"
#include "data/game_system_data.h"
#include "flow_fixture.h"

namespace flowtest {
namespace {

// Checks the rules for changing battle speed directly on the game manager, without opening a run.
// Unlock opens the gate and Own gives a speed item; both must come before ChangeBattleSpeed, which
// steps to the next usable speed and returns its index. The stored speed and the engine's time
// scale are separate values, so tests compare both after a press.
class BattleSpeedTest : public FlowFixture {
 protected:
  void Unlock() { GameEntry::Data()->GetGameSystemData(GameSystemID::倍速战斗)->SetIsUnlock(true); }
  void Own(RewardID id) { GameEntry::Data()->GetRewardData(id)->SetCount(1); }
};

TEST_F(BattleSpeedTest, LockedGateShowsTheTipAndChangesNothing) {
  GM()->set_BattleSpeed(1.5f);
  // The time scale is made to differ from the stored 1.5, so a locked press that copied the stored
  // speed to the engine would show.
  engine::Time::set_timeScale(1);
  EXPECT_EQ(GM()->ChangeBattleSpeed(), 1);
  EXPECT_EQ(GameEntry::Tips()->_txtMsg->text(), UtilExtension::AsLocalization("通关第2章解锁"));
  EXPECT_FLOAT_EQ(GM()->BattleSpeed(), 1.5f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

struct SpeedCase {
  const char* name;
  std::vector<RewardID> items;
  float start;
  // Each entry is one press. From 2.5 without an item the next speed is 1, because the cycle
  // starts over.
  std::vector<float> speeds;  // after each press
};

class SpeedCycleTest : public BattleSpeedTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedCycleTest, StepsThroughTheUsableSpeedsAndApplies) {
  const SpeedCase& c = GetParam();
  Unlock();
  for (RewardID id : c.items) Own(id);
  GM()->set_BattleSpeed(c.start);
  for (std::size_t i = 0; i < c.speeds.size(); ++i) {
    const int index = GM()->ChangeBattleSpeed();
    // Stops before a negative index could be used to read the speed table.
    ASSERT_GE(index, 0);
    EXPECT_FLOAT_EQ(GameManager::kBattleSpeeds[index], c.speeds[i]) << "press " << i;
    EXPECT_FLOAT_EQ(GM()->BattleSpeed(), c.speeds[i]) << "press " << i;
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.speeds[i]) << "press " << i;
    // The level counts from 1, so index 1, the speed 1.5, is level 2.
    EXPECT_FLOAT_EQ(GM()->BattleSpeedLv(), static_cast<float>(index + 1));
  }
}

const SpeedCase kSpeedCases[] = {
    {"NoItem", {}, 1, {1.5f, 1, 1.5f, 1}},
    {"ThreeSpeedItem", {RewardID::三倍速}, 1, {1.5f, 2, 1, 1.5f}},
    {"FourSpeedItem", {RewardID::四倍速}, 1, {1.5f, 2, 2.5f, 1}},
    {"BothItems", {RewardID::三倍速, RewardID::四倍速}, 1, {1.5f, 2, 2.5f, 1}},
    {"AdvertSpeedWithoutItem", {}, 2.5f, {1, 1.5f}},
    {"AdvertSpeedWithThreeSpeedItem", {RewardID::三倍速}, 2.5f, {1, 1.5f}},
};
INSTANTIATE_TEST_SUITE_P(Items, SpeedCycleTest, ::testing::ValuesIn(kSpeedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleSpeedTest, UnknownStoredSpeedIsLeftAlone) {
  Unlock();
  GM()->set_BattleSpeed(1.7f);
  // 1.7 matches no entry of the table, which is reported as level 0.
  EXPECT_FLOAT_EQ(GM()->BattleSpeedLv(), 0);
  EXPECT_EQ(GM()->ChangeBattleSpeed(), 1);
  EXPECT_FLOAT_EQ(GM()->BattleSpeed(), 1.7f);
}

TEST_F(BattleSpeedTest, DefaultsToNormalSpeed) {
  // Shows that the speed of 1 is a default and was not read from a saved value.
  EXPECT_FALSE(Store()->HasKey("BattleSpeed"));
  EXPECT_FLOAT_EQ(GM()->BattleSpeed(), 1);
  EXPECT_FLOAT_EQ(GM()->BattleSpeedLv(), 1);
}

}  // namespace
}  // namespace flowtest
