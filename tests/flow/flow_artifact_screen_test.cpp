// The artifact screen in the booted game: from home through the Equipment
// tab and its artifact button, across its tabs and rules, and back to the
// equipment screen.
#include <gtest/gtest.h>

#include <string>

#include "data/managers/level_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/core_tables.h"
#include "flow_fixture.h"
#include "screens/companions/artifacts/artifact_popups.h"
#include "screens/companions/artifacts/ui_artifact.h"
#include "screens/hero/equipment/ui_equip.h"

namespace flowtest {
namespace {

class ArtifactScreenFlowTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    // Far enough for the Equipment tab and the artifact button to open.
    GameEntry::Level()->SetPassedLevel(10);
    for (GameSystemData& row : GameEntry::Data()->GetAllGameSystemData()) row.SetIsUnlock(true);
    GameEntry::NavigationBar()->RefreshNavigationBar();
    StepFrames(1);
  }
};

TEST_F(ArtifactScreenFlowTest, OpensFromTheEquipmentTabAndClosesBackToIt) {
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && Panel<UIEquip>()->IsShow(); }, kFps));
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/ButtonList/BtnArtifact"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIArtifact>() != nullptr; }, kFps));
  StepSeconds(0.6);

  const std::string root = "UIRoot/PopUI/UIArtifact/Background/";
  ASSERT_TRUE(Click(root + "BottomToggle/Toggle2/Button"));
  EXPECT_EQ(Panel<UIArtifact>()->selectIndex, 1);
  StepSeconds(0.6);
  ASSERT_TRUE(Click(root + "Tabs/TransmogContainer/ArtifactContainerT/TipButton"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIArtifactTransmogRule>() != nullptr; }, kFps));
  StepSeconds(0.6);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIArtifactTransmogRule/Background/CloseButton"));
  StepFrames(2);
  EXPECT_EQ(Panel<UIArtifactTransmogRule>(), nullptr);

  ASSERT_TRUE(Click(root + "CloseButton"));
  StepFrames(2);
  EXPECT_EQ(Panel<UIArtifact>(), nullptr);
  EXPECT_TRUE(Panel<UIEquip>() && Panel<UIEquip>()->IsShow()) << "the equipment screen stays";
}

}  // namespace
}  // namespace flowtest
