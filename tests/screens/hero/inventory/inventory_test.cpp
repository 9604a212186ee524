// The bag: which kinds it lists and in what order, the refresh in place as
// kinds leave and join, a box opening the choose-one pop-up, the short
// amounts, a reward's material counted from the one stock, and the two taps
// that close it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/ui/open_panel.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/popups/ui_reward_box.h"
#include "data/tables/reward_tables.h"
#include "screens/hero/inventory/ui_inventory.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"

namespace {

using namespace Ostrel;
using screenstest::Data;

class InventoryTest : public testsupport::PanelFixture {
 protected:
  // Waits after opening, so a test reads or taps the bag only once it has settled.
  UIInventory* OpenBag() {
    UIInventory* bag = Open<UIInventory>(UILevel::PopUI);
    StepSeconds(0.4);
    return bag;
  }
  // The ids in cell order, so comparing with a list checks both which kinds are shown and how they
  // are sorted.
  static std::vector<std::string> Shown(UIInventory* bag) {
    std::vector<std::string> ids;
    for (const UIInventory::Item* cell : bag->Items()) ids.push_back(cell->rewardData->ID);
    return ids;
  }
  // Every kind goes through the same reward route, including the general materials that the
  // equipment manager counts.
  static void Grant(RewardID id, int count) { Data().AddReward(RewardData(id, count)); }
};

TEST_F(InventoryTest, AFreshSaveOpensAnEmptyBagByItsId) {
  // As home's bag button opens it: by id, at the pop-up layer, with no record.
  ASSERT_NE(OpenPanel(PanelID::UIInventory, UILevel::PopUI), nullptr);
  StepFrames(2);
  // The panel was opened by id alone, so finding it here by type shows that the id leads to this
  // class.
  UIInventory* bag = Panel<UIInventory>();
  ASSERT_NE(bag, nullptr);
  EXPECT_TRUE(bag->Items().empty());
  EXPECT_TRUE(bag->EmptyText->activeSelf());
}

TEST_F(InventoryTest, OnlyHeldBagKindsShowHighestFrameFirst) {
  // Granted with frames 2, 4, 6 and 5, so the expected order 6, 5, 4, 2 cannot come from the order
  // of granting.
  Grant(RewardID::装备强化石, 5);            // frame 2
  Grant(RewardID::紫色武器通用合成材料, 1);  // frame 4
  Grant(RewardID::红色戒指通用合成材料, 2);  // frame 6
  Grant(RewardID::钻石宝箱, 1);              // frame 5
  Data().SetCoin(5000);                      // not a bag kind
  UIInventory* bag = OpenBag();
  EXPECT_EQ(Shown(bag),
            (std::vector<std::string>{"红色戒指通用合成材料", "钻石宝箱", "紫色武器通用合成材料", "装备强化石"}));
  EXPECT_FALSE(bag->EmptyText->activeSelf());
  EXPECT_EQ(bag->Items()[0]->CountText->text(), "x2") << "a reward's material counted from the forge's stock";
  EXPECT_EQ(GameEntry::Equipment()->GeneralQualityCount(RewardID::红色戒指通用合成材料), 2);
}

TEST_F(InventoryTest, ARefreshDropsSpentKindsAndPlacesNewOnesReusingTheCells) {
  Grant(RewardID::装备强化石, 5);
  Grant(RewardID::紫色武器通用合成材料, 1);
  Grant(RewardID::钻石宝箱, 1);
  UIInventory* bag = OpenBag();
  ASSERT_EQ(bag->Items().size(), 3u);
  // A copy of the cell pointers, by frame: the box first, the purple material second and the stone
  // last.
  const std::vector<UIInventory::Item*> before = bag->Items();

  GameEntry::Equipment()->UseGeneralQuality(RewardID::紫色武器通用合成材料, 1);
  // The test sends the refresh itself after changing the stock, with the id of the changed kind as
  // its argument.
  EventManager::Send(EventID::RefreshDataUI, MakeEventArgs(std::string("紫色武器通用合成材料")));
  EXPECT_EQ(Shown(bag), (std::vector<std::string>{"钻石宝箱", "装备强化石"}));
  EXPECT_EQ(bag->Items()[0], before[0]) << "cells kept in place";
  // The second cell showed the purple material and now shows the stone. Cells keep their place and
  // take over the next kind's data, so a cell pointer does not stand for one kind across a
  // refresh.
  EXPECT_EQ(bag->Items()[1], before[1]);

  Grant(RewardID::红色衣服通用合成材料, 1);
  EventManager::Send(EventID::RefreshDataUI, MakeEventArgs(std::string("红色衣服通用合成材料")));
  EXPECT_EQ(Shown(bag), (std::vector<std::string>{"红色衣服通用合成材料", "钻石宝箱", "装备强化石"}));
  // The stone has moved down to the third place, and its amount has to move with it.
  EXPECT_EQ(bag->Items()[2]->CountText->text(), "x5");
}

TEST_F(InventoryTest, AmountsFromTenThousandTakeTheShortForm) {
  Grant(RewardID::装备强化石, 12345);
  UIInventory* bag = OpenBag();
  ASSERT_EQ(bag->Items().size(), 1u);
  const std::string text = bag->Items()[0]->CountText->text();
  // The x prefix stays in front of the shortened number. The check for a K below makes sure that
  // the helper really shortened it, as comparing with its own output would not show that.
  EXPECT_EQ(text, "x" + UtilExtension::int2String(12345));
  EXPECT_NE(text.find('K'), std::string::npos) << text;
}

TEST_F(InventoryTest, ABoxOpensTheChooseOnePopUpAndItsSpendingUpdatesTheBag) {
  Grant(RewardID::自选神器核心, 1);
  Grant(RewardID::装备强化石, 5);
  UIInventory* bag = OpenBag();
  ASSERT_EQ(Shown(bag).front(), "自选神器核心");
  bag->Items().front()->OnClick();
  StepFrames(2);
  auto* box = Panel<UIRewardSelectBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->BoxItems.empty()) << "the cores to choose from";
  StepSeconds(0.5);
  box->OnGetClick();
  StepFrames(2);
  // No refresh is sent by the test here, unlike above: taking the reward must by itself make the
  // bag drop the box.
  EXPECT_EQ(Shown(bag), (std::vector<std::string>{"装备强化石"})) << "the spent box left at once";
}

TEST_F(InventoryTest, TheMaskAndTheCloseButtonCloseTheBag) {
  OpenBag();
  ASSERT_TRUE(Click("UIRoot/PopUI/UIInventory/Background/CloseButton"));
  StepFrames(1);
  EXPECT_EQ(Panel<UIInventory>(), nullptr);
  // The first bag is gone by now, so a fresh one is opened to try the second way of closing.
  UIInventory* bag = OpenBag();
  bag->Panel->Click();
  StepFrames(1);
  EXPECT_EQ(Panel<UIInventory>(), nullptr);
}

}  // namespace
