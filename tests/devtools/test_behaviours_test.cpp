// The equipment, pet and traveler test drivers, run through their console
// commands as a developer would.
#include <gtest/gtest.h>

#include <string>

#include "core/kernel/game_data_manager.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/traveler_tables.h"
#include "devtools/dev_commands.h"
#include "devtools/testing/test_behaviours.h"
#include "devtools_fixture.h"
#include "engine/core/log.h"
#include "support/test_support.h"

namespace devtest {
namespace {

class TestBehaviours : public DevtoolsFixture {
 protected:
  static DevCommandResult Run(std::string_view line) { return DevCommands::Get().Run(line); }
  static std::string Guid() { return GameEntry::GameData()->GetString(EquipmentTest::kGuidKey); }
};

TEST_F(TestBehaviours, TheEquipmentTestItemKeepsItsGuidAndLevelUntilNew) {
  ASSERT_TRUE(Guid().empty());
  EquipmentTest first;
  first.ID = EquipmentID::寒冰泡泡;
  ASSERT_TRUE(first.Start());
  const std::string guid = Guid();
  EXPECT_FALSE(guid.empty());
  EXPECT_EQ(first.level, 1) << "a fresh item";
  EXPECT_EQ(first.maxlevel, 10);
  EXPECT_FALSE(first.ismaxlevel);
  first.Data->SetStateLevel(5);
  first.Refresh();
  EXPECT_EQ(first.level, 5);

  // A second start (a restart) binds the same item.
  EquipmentTest second;
  second.ID = EquipmentID::寒冰泡泡;
  ASSERT_TRUE(second.Start());
  EXPECT_EQ(Guid(), guid);
  EXPECT_EQ(second.level, 5);
  EXPECT_EQ(second.quality, 0);

  ASSERT_TRUE(second.New());
  EXPECT_NE(Guid(), guid);
  EXPECT_EQ(second.level, 1);

  second.Data->SetState(10);
  second.Data->SetStateLevel(10);
  second.Refresh();
  EXPECT_EQ(second.level, 100);
  EXPECT_EQ(second.maxlevel, 100);
  EXPECT_TRUE(second.ismaxlevel);
}

TEST_F(TestBehaviours, TheConsoleDrivesTheEquipmentTest) {
  DevCommandResult r = Run("EquipmentTest.ID 寒冰泡泡");
  ASSERT_TRUE(r.ran) << r.text;
  EXPECT_NE(r.text.find("level 1/10"), std::string::npos) << r.text;
  const std::string guid = Guid();
  r = Run("EquipmentTest.New");
  ASSERT_TRUE(r.ran);
  EXPECT_NE(Guid(), guid);
  EXPECT_FALSE(Run("EquipmentTest.ID nothing").ran);
}

TEST_F(TestBehaviours, PetCommandsWithoutAPetUnderTestLogAndChangeNothing) {
  PetData* cat = GameEntry::Data()->GetPetData(PetID::浅蓝猫咪);
  ASSERT_NE(cat, nullptr);
  const int level = cat->CurLevel();
  const double cookies = GameEntry::Data()->PetCookie();
  for (const char* line : {"PetTest.DoLevelUp", "PetTest.DoOnClickLevelUp", "PetTest.ResetPet",
                           "PetTest.GetCultivation", "PetTest.SetCultivation"}) {
    SCOPED_TRACE(line);
    testsupport::ExpectErrors expected;
    engine::log::Capture log;
    EXPECT_TRUE(Run(line).ran);
    EXPECT_EQ(log.Count(engine::log::Level::Error, "为指定测试宠物ID"), 1);
  }
  EXPECT_EQ(cat->CurLevel(), level);
  EXPECT_EQ(GameEntry::Data()->PetCookie(), cookies);

  // With a pet under test the readout follows it.
  const DevCommandResult r = Run("PetTest.PetID 浅蓝猫咪");
  ASSERT_TRUE(r.ran);
  EXPECT_EQ(r.text.rfind("浅蓝猫咪 level " + std::to_string(level), 0), 0u) << r.text;
}

TEST_F(TestBehaviours, TravelerUpdatesNeedASetTraveler) {
  TravelerData* ares = GameEntry::Data()->GetTravelerData(TravelerID::阿瑞斯);
  ASSERT_NE(ares, nullptr);
  const int level = ares->Level();
  const int stars = ares->StarCount();
  ASSERT_TRUE(Run("TravlerTest.TravelerID 阿瑞斯").ran);
  for (const char* line : {"TravlerTest.UpdateTravel", "TravlerTest.UpdateStar"}) {
    const DevCommandResult r = Run(line);
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.text, "no test traveler");
  }
  EXPECT_EQ(ares->Level(), level);
  EXPECT_EQ(ares->StarCount(), stars);
}

}  // namespace
}  // namespace devtest
