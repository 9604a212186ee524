// The equipment tab by clicking: the worn slots and the owned list shown,
// wearing an item, and the level-up with its evolution and its short wallet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/format/util_extension.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/game_system_data.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/equipment_tables.h"
#include "screens/hero/equipment/ui_equip.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

constexpr const char* kScreen = "UIRoot/Common/UIEquip";

std::string Path(std::string_view rest) {
  std::string path(kScreen);
  path.append("/").append(rest);
  return path;
}
std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
EquipmentManager& EM() { return *GameEntry::Equipment(); }

std::shared_ptr<EquipmentData> Own(std::string_view row, int quality = 0) {
  return EM().GetNewEquipment(*GameEntry::Data()->GetEquipmentData(row), quality);
}

class EquipScreenTest : public testsupport::PanelFixture {
 protected:
  // As its tab opens it (the tabs themselves are the flow's).
  void OpenTab() {
    ASSERT_NE(Open<UIEquip>(UILevel::Common), nullptr);
    ASSERT_TRUE(Panel<UIEquip>()->IsShow());
  }
};

TEST_F(EquipScreenTest, ShowsTheWornSlotsAndTheOwnedItems) {
  OpenTab();
  const auto cloth = Own("银鳞胸甲");
  StepFrames(1);
  EXPECT_EQ(TextOf(Path("Worn/Slot0/Label")), Loc("树杈") + "\n" + Loc("等级") + " 1");
  EXPECT_EQ(TextOf(Path("Worn/Slot1/Label")), Loc("空槽位"));
  EXPECT_EQ(TextOf(Path("Grid/Item0/Label")), Loc("树杈") + "\n" + Loc("等级") + " 1\n" + Loc("已穿戴"));
  EXPECT_EQ(TextOf(Path("Grid/Item1/Label")), Loc("银鳞胸甲") + "\n" + Loc("等级") + " 1");
  EXPECT_FALSE(FindWidget(Path("Grid/Item2"))->activeSelf());
  EXPECT_EQ(TextOf(Path("PageText")), "1/1");

  // A grant while the tab is open shows at once.
  Own("术法之戒");
  StepFrames(1);
  EXPECT_TRUE(FindWidget(Path("Grid/Item2"))->activeSelf());
}

TEST_F(EquipScreenTest, TappingAnOwnedItemAndWearWearsIt) {
  OpenTab();
  const auto cloth = Own("银鳞胸甲");
  const float power = GameEntry::PlayerData()->Power();
  ASSERT_TRUE(Click(Path("Grid/Item1")));
  EXPECT_EQ(Panel<UIEquip>()->Selected(), cloth);
  EXPECT_EQ(TextOf(Path("Detail/NameText")), Loc("银鳞胸甲"));
  ASSERT_TRUE(Click(Path("Detail/WearButton")));
  EXPECT_TRUE(cloth->IsEquipped());
  EXPECT_EQ(GameEntry::PlayerData()->ClothGUID(), cloth->GUID);
  EXPECT_GT(GameEntry::PlayerData()->Power(), power);
  EXPECT_EQ(TextOf(Path("Worn/Slot1/Label")), Loc("银鳞胸甲") + "\n" + Loc("等级") + " 1");
  EXPECT_EQ(TextOf(Path("Detail/WearButton/Label")), Loc("已穿戴"));
}

TEST_F(EquipScreenTest, LevelUpSpendsStonesEvolvesAtTheStageEndAndRefusesWhenShort) {
  OpenTab();
  const auto weapon = GameEntry::PlayerData()->WeaponData();
  ASSERT_TRUE(Click(Path("Worn/Slot0")));
  ASSERT_EQ(Panel<UIEquip>()->Selected(), weapon);

  // Short: a tip, nothing spent, no error.
  ASSERT_TRUE(Click(Path("Detail/LevelUpButton")));
  EXPECT_EQ(weapon->CurLevel(), 1);

  GameEntry::Data()->AddEquipmentStone(weapon->CurOneClickUpgradeRes());
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(Click(Path("Detail/LevelUpButton"))) << i;
  EXPECT_EQ(weapon->CurLevel(), 10);
  EXPECT_DOUBLE_EQ(GameEntry::Data()->EquipmentStone(), 0);
  EXPECT_EQ(TextOf(Path("Detail/LevelUpButton/Label")), Loc("进阶"));
  EXPECT_EQ(TextOf(Path("Worn/Slot0/Label")), Loc("树杈") + "\n" + Loc("等级") + " 10");

  GameEntry::Data()->AddEquipmentDrawing(weapon->CurEvolutionRes());
  ASSERT_TRUE(Click(Path("Detail/LevelUpButton")));
  EXPECT_EQ(weapon->State(), 2);
  EXPECT_EQ(weapon->CurLevel(), 10);
  EXPECT_EQ(TextOf(Path("Detail/LevelUpButton/Label")), Loc("升级"));
}

TEST_F(EquipScreenTest, PagesHoldFifteenItems) {
  OpenTab();
  for (int i = 0; i < UIEquip::kPageSize; ++i) Own("布质外衣");
  EXPECT_EQ(TextOf(Path("PageText")), "1/2");
  ASSERT_TRUE(Click(Path("NextPage")));
  EXPECT_EQ(TextOf(Path("PageText")), "2/2");
  EXPECT_TRUE(FindWidget(Path("Grid/Item0"))->activeSelf());
  EXPECT_FALSE(FindWidget(Path("Grid/Item1"))->activeSelf());
  ASSERT_TRUE(Click(Path("Grid/Item0")));
  EXPECT_EQ(Panel<UIEquip>()->Selected(), EM().CurPlayerEquipments().back());
  ASSERT_TRUE(Click(Path("NextPage")));
  EXPECT_EQ(TextOf(Path("PageText")), "2/2") << "no page past the last";
}

}  // namespace
