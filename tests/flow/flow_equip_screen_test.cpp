// The equipment screen in the booted game: the Equipment tab opens it from
// home, its side buttons are the one object of each system's TargetName (the
// home stand-in holds no second one), its attribute button opens the sheet,
// and its forge button opens the forge in the bars' place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/core_tables.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "flow_fixture.h"
#include "screens/hero/attributes/ui_attributes.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/forge/ui_equip_synthesis.h"
#include "screens/hero/forge/ui_equip_synthesis_popups.h"
#include "screens/hero/forge/ui_forge_widgets.h"

namespace flowtest {
namespace {

// Counts every object of that name in the whole scene, inactive ones included, so a second one on
// a hidden panel is found too.
int CountNamed(std::string_view name) {
  int n = 0;
  // A std::function and not a plain lambda, because the walk has to call itself for each child.
  std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* go) {
    // Objects being destroyed are skipped with everything below them, so a panel on its way out
    // does not count as a second holder of the name.
    if (go->IsDestroying()) return;
    if (go->name() == name) ++n;
    for (int i = 0; i < go->childCount(); ++i) walk(go->GetChild(i));
  };
  for (engine::GameObject* root : engine::Scene::Get().roots()) walk(root);
  return n;
}

// Brings a returning player home with every system unlocked, so that home and the navigation bar
// show all they can. The tests then go by taps on scene paths: one checks the side buttons of the
// equipment screen, the other takes six pieces of cloth through the forge and back. Panels open
// and close over several frames, so each step waits for its panel before the next tap.
class EquipScreenFlowTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    // Every system open, so that home shows all its entries.
    for (GameSystemData& row : GameEntry::Data()->GetAllGameSystemData()) row.SetIsUnlock(true);
    // The bar and home were built before the unlocks. The bar is refreshed in place, and home is
    // hidden and opened again to take them up.
    GameEntry::NavigationBar()->RefreshNavigationBar();
    UI()->HideUI<UIHome>();
    StepFrames(1);
    UI()->OpenUI<UIHome>(UILevel::Common);
    StepSeconds(1);
  }
};

TEST_F(EquipScreenFlowTest, TheSideButtonsAreTheOnlyObjectsOfTheirSystemsTargetNames) {
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && Panel<UIEquip>()->IsShow(); }, kFps));
  StepSeconds(0.5);
  // Pairs each system with its place in the screen's button list, so the name in the system table
  // can be held against the button itself.
  const struct {
    GameSystemID system;
    UIEquip::SideButton button;
  } kSystems[] = {{GameSystemID::冒险者, UIEquip::Hero},
                  {GameSystemID::宠物, UIEquip::Pet},
                  {GameSystemID::藏品, UIEquip::Album},
                  {GameSystemID::神器, UIEquip::Artifact}};
  for (const auto& s : kSystems) {
    // Three things have to agree: the table's name, the name the screen gives its button, and the
    // one object in the scene. Changing the name in only one place fails here.
    const std::string& target = GameEntry::Data()->GetGameSystemData(s.system)->TargetName;
    EXPECT_EQ(target, UIEquip::kSideButtonNames[s.button]);
    EXPECT_EQ(CountNamed(target), 1) << target << ": one object, so the announcement and the guides find it";
    engine::GameObject* found = engine::Scene::Get().FindActive(target);
    ASSERT_NE(found, nullptr) << target;
    // Compares the objects themselves, so an object of the same name elsewhere would not pass.
    EXPECT_EQ(found, Panel<UIEquip>()->buttonListButtons[s.button]->gameObject());
  }
  // Home was reopened with every system unlocked, so these entries are missing because home has
  // none, not because they are locked.
  EXPECT_EQ(FindWidget("UIRoot/Common/UIHome/NavPet"), nullptr);
  EXPECT_EQ(FindWidget("UIRoot/Common/UIHome/NavCollection"), nullptr);

  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/AttributeDetailed"));
  EXPECT_TRUE(RunUntil([this] { return Panel<UIAttributes>() != nullptr; }, kFps));
}

// Home, the Equipment tab, the forge: a combine by taps, then a quick craft,
// then back to the equipment screen with the bars.
TEST_F(EquipScreenFlowTest, TheForgeCombinesAndQuickCraftsAndGivesTheShellBack) {
  EquipmentManager& equipment = *GameEntry::Equipment();
  auto row = GameEntry::Data()->GetEquipmentData("布质外衣");
  std::vector<std::shared_ptr<EquipmentData>> cloth;
  // Six equal pieces of quality 0, made before the forge opens so that its list contains them. The
  // first three are combined by hand, the rest by the quick craft. The shared pointers keep each
  // piece readable after the forge has used it up.
  for (int i = 0; i < 6; ++i) cloth.push_back(equipment.GetNewEquipment(*row, 0));
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && Panel<UIEquip>()->IsShow(); }, kFps));
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/ForgeButton"));
  UIEquipSynthesis* forge = nullptr;
  // The list is filled over several frames. A tap needs the cell of its piece, so the wait covers
  // the end of the building as well as the opening of the panel.
  ASSERT_TRUE(RunUntil(
      [&] {
        forge = Panel<UIEquipSynthesis>();
        return forge && forge->IsShow() && !forge->List->IsBuilding() && forge->List->Count() > 0;
      },
      10 * kFps));
  StepSeconds(0.5);
  EXPECT_EQ(Panel<UIEquip>(), nullptr) << "the forge takes the equipment screen's place";
  EXPECT_FALSE(GameEntry::NavigationBar()->NavigationIsShow());

  // A failed ASSERT inside this lambda leaves only the lambda, not the test. The check for three
  // selected items after the loop is what stops the test when a tap went wrong.
  auto tap = [&](const std::shared_ptr<EquipmentData>& item) {
    UIEquipSynthesisItem* cell = forge->CellOf(item.get());
    ASSERT_NE(cell, nullptr);
    // Scrolled into the middle of the view first, as a player would.
    engine::RectTransform* view = forge->ScrollView->viewport();
    // Takes the cell's place in the viewport's own space and moves the content by the difference.
    // With the view's centre at y -300 and the cell at -500, the content moves up by 200 and the
    // cell lands in the middle. The x position stays.
    const engine::Vec3 at = view->InverseTransformPoint(cell->transform()->position());
    const engine::Vec2 pos = forge->Content->anchoredPosition();
    forge->Content->set_anchoredPosition({pos.x, pos.y + view->rect().center().y - at.y});
    StepFrames(1);
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(cell->transform()));
    StepSeconds(0.3);
  };
  for (int i = 0; i < 3; ++i) tap(cloth[static_cast<std::size_t>(i)]);
  ASSERT_EQ(forge->selectItems.size(), 3u);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIEquipSynthesis/CombineButton"));
  // The first piece tapped is the one that gains the level, and it does so at the tap, before the
  // success pop-up is up.
  EXPECT_EQ(cloth[0]->QualityLv(), 1);
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquipSynthesisSuccess>() != nullptr; }, 5 * kFps));
  StepSeconds(1.5);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIEquipSynthesisSuccess/ClickToCloseMask"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquipSynthesisSuccess>() == nullptr; }, kFps));

  // The other three make a group of the quick craft.
  ASSERT_TRUE(forge->QuickCraftBtn->Button->interactable());
  ASSERT_TRUE(Click("UIRoot/PopUI/UIEquipSynthesis/QuickCraftButton"));
  // Which of the three survives is left open: only one of them may reach quality 1, the other two
  // being spent on it.
  int raised = 0;
  for (std::size_t i = 3; i < cloth.size(); ++i) raised += cloth[i]->QualityLv() == 1 ? 1 : 0;
  EXPECT_EQ(raised, 1);
  ASSERT_TRUE(RunUntil([this] { return Panel<UIReward>() != nullptr; }, 5 * kFps));
  StepSeconds(1.5);
  UI()->CloseUI<UIReward>();
  StepFrames(2);
  // Both groups of three are used up, and two pieces of quality 1 do not make another, so the
  // button goes dead.
  EXPECT_FALSE(forge->QuickCraftBtn->Button->interactable());

  ASSERT_TRUE(Click("UIRoot/PopUI/UIEquipSynthesis/BackButton"));
  // The forge had taken the equipment screen's place and hidden the bar, so going back must
  // restore both.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && Panel<UIEquip>()->IsShow(); }, kFps));
  EXPECT_EQ(Panel<UIEquipSynthesis>(), nullptr);
  EXPECT_TRUE(GameEntry::NavigationBar()->NavigationIsShow());
}

}  // namespace
}  // namespace flowtest
