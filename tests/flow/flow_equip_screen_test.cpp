// The equipment screen in the booted game: the Equipment tab opens it from
// home, its side buttons are the one object of each system's TargetName (the
// home stand-in holds no second one), and its attribute button opens the sheet.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/core_tables.h"
#include "engine/scene/scene.h"
#include "flow_fixture.h"
#include "screens/hero/attributes/ui_attributes.h"
#include "screens/hero/equipment/ui_equip.h"

namespace flowtest {
namespace {

int CountNamed(std::string_view name) {
  int n = 0;
  std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* go) {
    if (go->IsDestroying()) return;
    if (go->name() == name) ++n;
    for (int i = 0; i < go->childCount(); ++i) walk(go->GetChild(i));
  };
  for (engine::GameObject* root : engine::Scene::Get().roots()) walk(root);
  return n;
}

class EquipScreenFlowTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    // Every system open, so that home shows all its entries.
    for (GameSystemData& row : GameEntry::Data()->GetAllGameSystemData()) row.SetIsUnlock(true);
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
  const struct {
    GameSystemID system;
    UIEquip::SideButton button;
  } kSystems[] = {{GameSystemID::冒险者, UIEquip::Hero},
                  {GameSystemID::宠物, UIEquip::Pet},
                  {GameSystemID::藏品, UIEquip::Album},
                  {GameSystemID::神器, UIEquip::Artifact}};
  for (const auto& s : kSystems) {
    const std::string& target = GameEntry::Data()->GetGameSystemData(s.system)->TargetName;
    EXPECT_EQ(target, UIEquip::kSideButtonNames[s.button]);
    EXPECT_EQ(CountNamed(target), 1) << target << ": one object, so the announcement and the guides find it";
    engine::GameObject* found = engine::Scene::Get().FindActive(target);
    ASSERT_NE(found, nullptr) << target;
    EXPECT_EQ(found, Panel<UIEquip>()->buttonListButtons[s.button]->gameObject());
  }
  EXPECT_EQ(FindWidget("UIRoot/Common/UIHome/NavPet"), nullptr);
  EXPECT_EQ(FindWidget("UIRoot/Common/UIHome/NavCollection"), nullptr);

  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/AttributeDetailed"));
  EXPECT_TRUE(RunUntil([this] { return Panel<UIAttributes>() != nullptr; }, kFps));
}

}  // namespace
}  // namespace flowtest
