// The equipment, pet and traveler test drivers, run through their console
// commands as a developer would.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/kernel/game_data_manager.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "devtools/dev_commands.h"
#include "devtools/testing/test_behaviours.h"
#include "devtools_fixture.h"
#include "engine/core/log.h"
#include "support/test_support.h"

namespace devtest {
namespace {

// Drives the equipment, pet and traveler test helpers through console lines and compares the
// player's data before and after. A driver first needs its subject chosen by a command such as
// PetTest.PetID, and later commands act on that subject. Run returns the raw result, since a
// refused action still counts as run while an argument that cannot be converted does not. Refusals
// are told apart by the log: a Capture counts the messages, and ExpectErrors surrounds lines that
// are meant to log errors.
class TestBehaviours : public DevtoolsFixture {
 protected:
  static DevCommandResult Run(std::string_view line) { return DevCommands::Get().Run(line); }
  // Reads the saved GUID from the game data, where every EquipmentTest instance finds it. Empty
  // means that no test item has been made yet.
  static std::string Guid() { return GameEntry::GameData()->GetString(EquipmentTest::kGuidKey); }
};

TEST_F(TestBehaviours, TheEquipmentTestItemKeepsItsGuidAndLevelUntilNew) {
  ASSERT_TRUE(Guid().empty());
  EquipmentTest first;
  first.ID = EquipmentID::寒冰泡泡;
  ASSERT_TRUE(first.Start());
  const std::string guid = Guid();
  EXPECT_FALSE(guid.empty());
  EXPECT_EQ(GameEntry::Equipment()->GetEquipmentByGUID(guid), nullptr) << "not one of the player's items";
  EXPECT_EQ(first.level, 1) << "a fresh item";
  EXPECT_EQ(first.maxlevel, 10);
  EXPECT_FALSE(first.ismaxlevel);
  // The driver's level is a copy of what Data holds, so it changes only with the Refresh that
  // follows.
  first.Data->SetStateLevel(5);
  first.Refresh();
  EXPECT_EQ(first.level, 5);

  // A second start (a restart) binds the same item.
  EquipmentTest second;
  second.ID = EquipmentID::寒冰泡泡;
  ASSERT_TRUE(second.Start());
  EXPECT_EQ(Guid(), guid);
  // The second instance never set a level itself; reading 5 shows that the saved GUID led it to
  // the item that the first one changed.
  EXPECT_EQ(second.level, 5);
  EXPECT_EQ(second.quality, 0);

  // New gives up the saved item: another GUID is stored and the level starts from 1 again.
  ASSERT_TRUE(second.New());
  EXPECT_NE(Guid(), guid);
  EXPECT_EQ(second.level, 1);

  // The state counts towards the level as well as the state level. At the initial state, state
  // level 5 reads as 5 of 10; state 10 with state level 10 reads as 100 of 100, which is what sets
  // ismaxlevel.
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
  // Setting the ID from the console also starts the test, so the answer already describes a fresh
  // item.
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
  // Every one of these needs a chosen pet. They still count as run, and each must log exactly one
  // error.
  for (const char* line : {"PetTest.DoLevelUp", "PetTest.DoOnClickLevelUp", "PetTest.ResetPet",
                           "PetTest.GetCultivation", "PetTest.SetCultivation"}) {
    SCOPED_TRACE(line);
    testsupport::ExpectErrors expected;
    engine::log::Capture log;
    EXPECT_TRUE(Run(line).ran);
    EXPECT_EQ(log.Count(engine::log::Level::Error, "为指定测试宠物ID"), 1);
  }
  // Checked after the whole loop, so that a change made by any of the five lines is caught.
  EXPECT_EQ(cat->CurLevel(), level);
  EXPECT_EQ(GameEntry::Data()->PetCookie(), cookies);

  // With a pet under test the readout follows it.
  const DevCommandResult r = Run("PetTest.PetID 浅蓝猫咪");
  ASSERT_TRUE(r.ran);
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with the name and level.
  EXPECT_EQ(r.text.rfind("浅蓝猫咪 level " + std::to_string(level), 0), 0u) << r.text;
}

TEST_F(TestBehaviours, TravelerUpdatesNeedASetTraveler) {
  TravelerData* ares = GameEntry::Data()->GetTravelerData(TravelerID::阿瑞斯);
  ASSERT_NE(ares, nullptr);
  const int level = ares->Level();
  const int stars = ares->StarCount();
  // Choosing a traveler for the test does not put it in use. The two updates work on the one that
  // is set, so both must decline here.
  ASSERT_TRUE(Run("TravlerTest.TravelerID 阿瑞斯").ran);
  for (const char* line : {"TravlerTest.UpdateTravel", "TravlerTest.UpdateStar"}) {
    const DevCommandResult r = Run(line);
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.text, "no test traveler");
  }
  EXPECT_EQ(ares->Level(), level);
  EXPECT_EQ(ares->StarCount(), stars);
}

// ---- pets: cultivation with a pet under test

class PetCultivation : public TestBehaviours {
 protected:
  void SetUp() override {
    TestBehaviours::SetUp();
    // Stops after a failed base SetUp, whose assertion returned only from the base method.
    if (HasFatalFailure()) return;
    // The fourth cultivation level rolls three lines.
    GameEntry::Pet()->SetCultivationLv(3);
    // The tests below count on three lines and index up to 2, so the setup fails early if the
    // level gives another number.
    ASSERT_EQ(GameEntry::Pet()->CurCultivationAttributeCount(), 3);
    cat_ = GameEntry::Data()->GetPetData(PetID::浅蓝猫咪);
    ASSERT_NE(cat_, nullptr);
    ASSERT_TRUE(Run("PetTest.PetID 浅蓝猫咪").ran);
  }
  // Reduces lines to their GUIDs in order, so two lists can be compared for identity and position
  // while their lock flags differ.
  static std::vector<std::string> Guids(const std::vector<CultivationData>& lines) {
    std::vector<std::string> out;
    for (const CultivationData& l : lines) out.push_back(l.GUID);
    return out;
  }
  PetData* cat_ = nullptr;
};

TEST_F(PetCultivation, WithoutStonesNothingIsRolled) {
  // One stone short of the price is the closest case that must still be refused. The amount is
  // checked again afterwards, so a failed roll may not take any stones.
  GameEntry::Data()->SetPetStone(PetManager::PetRaisingNeed - 1);
  {
    testsupport::ExpectErrors expected;
    engine::log::Capture log;
    ASSERT_TRUE(Run("PetTest.GetCultivation").ran);
    EXPECT_EQ(log.Count(engine::log::Level::Error, "宠物灵石不足"), 1);
  }
  EXPECT_TRUE(cat_->TempCultivationDatas().empty());
  EXPECT_EQ(GameEntry::Data()->PetStone(), PetManager::PetRaisingNeed - 1);
}

TEST_F(PetCultivation, RollApplyLockAndUnlockThroughTheConsole) {
  // Enough for two rolls: the first must take exactly PetRaisingNeed and leave the same amount for
  // the roll after the lock.
  GameEntry::Data()->SetPetStone(PetManager::PetRaisingNeed * 2);
  DevCommandResult r = Run("PetTest.GetCultivation");
  ASSERT_TRUE(r.ran);
  EXPECT_EQ(cat_->TempCultivationDatas().size(), 3u);
  EXPECT_TRUE(cat_->CultivationDatas().empty()) << "rolled, not applied yet";
  EXPECT_NE(r.text.find("lines 0 rolled 3"), std::string::npos) << r.text;
  EXPECT_EQ(GameEntry::Data()->PetStone(), PetManager::PetRaisingNeed);

  // Rolling fills only the temporary list. This step moves the three lines to the applied list and
  // empties the temporary one.
  r = Run("PetTest.SetCultivation");
  ASSERT_TRUE(r.ran);
  // A copy, kept as the reference for the order of the lines after the lock.
  const std::vector<CultivationData> applied = cat_->CultivationDatas();
  ASSERT_EQ(applied.size(), 3u);
  EXPECT_TRUE(cat_->TempCultivationDatas().empty());
  for (const CultivationData& line : applied) {
    EXPECT_FALSE(line.GUID.empty());
    EXPECT_NE(r.text.find(line.GUID), std::string::npos) << "the readout names each line";
  }

  // Locking a line by its GUID; an unknown GUID locks nothing.
  const std::string second = applied[1].GUID;
  ASSERT_TRUE(Run("PetTest.LockCultivation no-such-line").ran);
  for (const CultivationData& line : cat_->CultivationDatas()) EXPECT_FALSE(line.IsLock);
  r = Run("PetTest.LockCultivation " + second);
  ASSERT_TRUE(r.ran);
  std::vector<CultivationData> lines = cat_->CultivationDatas();
  // Locking may change only the flag: the same three lines must stand in the same order.
  EXPECT_EQ(Guids(lines), Guids(applied));
  EXPECT_FALSE(lines[0].IsLock);
  EXPECT_TRUE(lines[1].IsLock);
  EXPECT_FALSE(lines[2].IsLock);
  EXPECT_NE(r.text.find(second + " "), std::string::npos);
  EXPECT_NE(r.text.find(" locked]"), std::string::npos) << r.text;

  // The next roll keeps the locked line in its place.
  ASSERT_TRUE(Run("PetTest.GetCultivation").ran);
  const std::vector<CultivationData> rolled = cat_->TempCultivationDatas();
  ASSERT_EQ(rolled.size(), 3u);
  // The locked line was at index 1 and must come back there with its GUID and its flag. The test
  // does not say what the other two become.
  EXPECT_EQ(rolled[1].GUID, second);
  EXPECT_TRUE(rolled[1].IsLock);

  // The second roll was never applied, so the applied list still holds the first three lines, and
  // it is there that the lock is lifted.
  ASSERT_TRUE(Run("PetTest.UnlockCultivation " + second).ran);
  for (const CultivationData& line : cat_->CultivationDatas()) EXPECT_FALSE(line.IsLock) << line.GUID;
}

// ---- pets: slots and the super level

TEST_F(TestBehaviours, PetSlotCommandsGoThroughThePlayersSlots) {
  DataManager* dm = GameEntry::Data();
  PlayerDataManager* player = GameEntry::PlayerData();
  PetData* cat = dm->GetPetData(PetID::浅蓝猫咪);
  ASSERT_NE(cat, nullptr);
  // A pet that is not owned is refused a slot, so one copy is added if the player has none.
  if (!cat->IsGet()) cat->AddSelfCount(1);
  ASSERT_TRUE(cat->IsGet());

  // Slots count from 0, so 2 is the last one; the refusal cases below use 3 as the first past the
  // end.
  ASSERT_TRUE(Run("PetTest.DoSetPet 浅蓝猫咪 2").ran);
  EXPECT_EQ(player->PetDatas()[2], cat);
  EXPECT_TRUE(cat->IsEquipped());
  // Moved to another slot, it leaves the first.
  ASSERT_TRUE(Run("PetTest.DoSetPet 浅蓝猫咪 0").ran);
  EXPECT_EQ(player->PetDatas()[0], cat);
  EXPECT_EQ(player->PetDatas()[2], nullptr);

  ASSERT_TRUE(Run("PetTest.DoUnloadPet 0").ran);
  EXPECT_EQ(player->PetDatas()[0], nullptr);
  EXPECT_FALSE(cat->IsEquipped());

  // Starting from 0 makes both calls meaningful: the first has to change the value, the second has
  // to leave it at 1.
  ASSERT_EQ(cat->SuperLv(), 0);
  ASSERT_TRUE(Run("PetTest.SetSuperPet 浅蓝猫咪").ran);
  EXPECT_EQ(cat->SuperLv(), 1);
  ASSERT_TRUE(Run("PetTest.SetSuperPet 浅蓝猫咪").ran);
  EXPECT_EQ(cat->SuperLv(), 1) << "set to one, not raised";
}

// A pet command that must change no slot, with the severity of the one message it logs.
struct RefusedPetCase {
  std::string name;
  std::string line;
  bool error;  // an error, not a warning
};
// Found by gtest through the namespace of the type; a failing case is then printed by its name.
void PrintTo(const RefusedPetCase& c, std::ostream* os) { *os << c.name; }

class PetSlotRefusals : public TestBehaviours, public ::testing::WithParamInterface<RefusedPetCase> {};

TEST_P(PetSlotRefusals, LeaveTheSlotsAsTheyWere) {
  PlayerDataManager* player = GameEntry::PlayerData();
  PetData* cat = GameEntry::Data()->GetPetData(PetID::浅蓝猫咪);
  ASSERT_NE(cat, nullptr);
  if (!cat->IsGet()) cat->AddSelfCount(1);
  // Slot 1 gets an occupant first, so a refused command that still cleared or replaced something
  // would show in the comparison.
  ASSERT_TRUE(Run("PetTest.DoSetPet 浅蓝猫咪 1").ran);
  const std::vector<PetData*> before = player->PetDatas();
  // A pet nobody owns.
  PetData* other = GameEntry::Data()->GetPetData(PetID::水母宝宝);
  ASSERT_NE(other, nullptr);
  ASSERT_FALSE(other->IsGet());
  {
    // Held by pointer because errors are expected in some cases only, and the object has to live
    // past the if until the command has run.
    std::unique_ptr<testsupport::ExpectErrors> expected;
    if (GetParam().error) expected = std::make_unique<testsupport::ExpectErrors>();
    engine::log::Capture log;
    EXPECT_TRUE(Run(GetParam().line).ran);
    // Counts every message of that level, whatever its text, so a second error or warning would
    // fail as well.
    EXPECT_EQ(log.Count(GetParam().error ? engine::log::Level::Error : engine::log::Level::Warning), 1);
  }
  EXPECT_EQ(player->PetDatas(), before);
  EXPECT_TRUE(cat->IsEquipped());
  EXPECT_FALSE(other->IsEquipped());
}

// The pet that is not owned aims at slot 1, which is taken, so the refusal must also leave the
// present occupant there.
INSTANTIATE_TEST_SUITE_P(Commands, PetSlotRefusals,
                         ::testing::ValuesIn(std::vector<RefusedPetCase>{
                             {"a pet not owned", "PetTest.DoSetPet 水母宝宝 1", false},
                             {"a slot past the last", "PetTest.DoSetPet 浅蓝猫咪 3", true},
                             {"a negative slot", "PetTest.DoSetPet 浅蓝猫咪 -1", true},
                             {"unloading a slot past the last", "PetTest.DoUnloadPet 3", true}}),
                         testsupport::NameField{});

// ---- equipment: equipping a fresh copy

TEST_F(TestBehaviours, AFreshCopyIsNotOwnedSoEquippingItIsRefused) {
  PlayerDataManager* player = GameEntry::PlayerData();
  std::vector<std::string> before;
  // An empty slot is stored as an empty string, so the lists keep one entry per slot and a moved
  // item shows up as a difference.
  for (const auto& item : player->EquipmentDatas()) before.push_back(item ? item->GUID : "");
  {
    testsupport::ExpectErrors expected;
    engine::log::Capture log;
    // The name is valid, so the command runs and the refusal appears only in the log. The last
    // line of the test shows the other case, where the name itself does not parse.
    ASSERT_TRUE(Run("EquipmentTest.DoEquipment 寒冰泡泡").ran);
    EXPECT_EQ(log.Count(engine::log::Level::Error, "不在已拥有的装备中"), 1);
  }
  std::vector<std::string> after;
  for (const auto& item : player->EquipmentDatas()) after.push_back(item ? item->GUID : "");
  EXPECT_EQ(after, before);
  EXPECT_FALSE(Run("EquipmentTest.DoEquipment nothing").ran) << "an unknown row is an argument error";
}

// ---- travelers: setting and unloading

TEST_F(TestBehaviours, TheChosenTravelerIsSetLevelledAndUnloaded) {
  DataManager* dm = GameEntry::Data();
  PlayerDataManager* player = GameEntry::PlayerData();
  TravelerData* ares = dm->GetTravelerData(TravelerID::阿瑞斯);
  ASSERT_NE(ares, nullptr);
  // Ownership is set directly, because SetTravel puts only an owned traveler in use.
  ares->SetHasGet(true);
  ASSERT_TRUE(Run("TravlerTest.TravelerID 阿瑞斯").ran);
  DevCommandResult r = Run("TravlerTest.SetTravel");
  ASSERT_TRUE(r.ran);
  EXPECT_EQ(player->CurTraveler(), ares);
  EXPECT_TRUE(ares->IsUsing());
  EXPECT_EQ(r.text.rfind("阿瑞斯 level", 0), 0u) << r.text;

  // A million of the reward is plenty for one level, so the update cannot fail for lack of it.
  dm->GetRewardData(RewardID::冒险者流沙)->SetCount(1e6);
  const int level = ares->Level();
  ASSERT_TRUE(Run("TravlerTest.UpdateTravel").ran);
  EXPECT_EQ(ares->Level(), level + 1);

  ASSERT_TRUE(Run("TravlerTest.UnloadTravel").ran);
  // Unloading must undo both sides of the link: the player's current traveler and the traveler's
  // own flag.
  EXPECT_EQ(player->CurTraveler(), nullptr);
  EXPECT_FALSE(ares->IsUsing());
}

TEST_F(TestBehaviours, ATravelerNotOwnedIsNotSet) {
  PlayerDataManager* player = GameEntry::PlayerData();
  TravelerData* ares = GameEntry::Data()->GetTravelerData(TravelerID::阿瑞斯);
  ASSERT_NE(ares, nullptr);
  // The flag is cleared explicitly, so the test does not depend on what the player starts with.
  ares->SetHasGet(false);
  // Whoever is in use now, possibly nobody, must still be there after the refusal.
  TravelerData* before = player->CurTraveler();
  ASSERT_TRUE(Run("TravlerTest.TravelerID 阿瑞斯").ran);
  // This refusal is a warning and not an error, so a Capture is enough and no ExpectErrors is
  // needed.
  engine::log::Capture log;
  ASSERT_TRUE(Run("TravlerTest.SetTravel").ran);
  EXPECT_EQ(log.Count(engine::log::Level::Warning, "未拥有"), 1);
  EXPECT_EQ(player->CurTraveler(), before);
  EXPECT_FALSE(ares->IsUsing());
}

}  // namespace
}  // namespace devtest
