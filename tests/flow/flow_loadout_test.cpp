// The loadout in the booted game: filling the last of the six gear slots asks
// for the rating prompt of type 1, once.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/equipment_tables.h"
#include "flow_fixture.h"

namespace flowtest {
namespace {

class LoadoutFlowTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
  }
  std::shared_ptr<EquipmentData> Own(std::string_view row) {
    auto copy = GameEntry::Data()->GetEquipmentData(row);
    return GameEntry::Equipment()->GetNewEquipment(*copy, 0);
  }
};

TEST_F(LoadoutFlowTest, FillingTheSixthGearSlotAsksForTheRatingOnce) {
  PlayerDataManager& pd = *GameEntry::PlayerData();
  const std::vector<std::shared_ptr<EquipmentData>> gear = {Own("树杈"),     Own("银鳞胸甲"), Own("术法之戒"),
                                                            Own("守护指环"), Own("寒冰泡泡"), Own("生命符石")};
  for (std::size_t i = 0; i + 1 < gear.size(); ++i) ASSERT_TRUE(pd.SetEquipment(gear[i], true));
  StepSeconds(1);
  EXPECT_FALSE(Store()->GetBool("HasShowReview1")) << "five slots are not all";
  EXPECT_EQ(Panel<UIFiveStar>(), nullptr);

  ASSERT_TRUE(pd.SetEquipment(gear.back(), true));
  EXPECT_TRUE(Store()->GetBool("HasShowReview1"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIFiveStar>() != nullptr; }, kFps));
  UI()->CloseUI<UIFiveStar>();

  // Filled again: asked once in the game's life.
  pd.UnloadEquipment(gear.back(), true);
  ASSERT_TRUE(pd.SetEquipment(gear.back(), true));
  StepSeconds(1);
  EXPECT_EQ(Panel<UIFiveStar>(), nullptr);
}

}  // namespace
}  // namespace flowtest
