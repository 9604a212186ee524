// The equipment screen and its attribute sheet drawn off-screen in both
// languages, reached as a player does: the Equipment tab at home, then the
// attribute button. The owned items fill the list under the side buttons.
#include <string>

#include "core/localization/localization_manager.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/equipment_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/equipment_tables.h"
#include "screens/hero/attributes/ui_attributes.h"
#include "screens/hero/equipment/ui_equip.h"
#include "tests/flow/offscreen_fixture.h"
#include "tests/flow/flow_test_helpers.h"

namespace flowtest {
namespace {

const engine::Color kListColour{0.09f, 0.11f, 0.2f, 1};

class EquipRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
};

TEST_P(EquipRenderTest, TheTabShowsTheScreenAndItsButtonTheSheet) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  UI()->CloseAllPopUI();
  GameEntry::Data()->GetGameSystemData(GameSystemID::装备)->SetIsUnlock(true);
  GameEntry::NavigationBar()->RefreshNavigationBar();
  for (const char* row : {"银鳞胸甲", "术法之戒", "寒冰泡泡", "勇士铁剑", "时空怀表", "布质外衣", "守护指环"})
    GameEntry::Equipment()->GetNewEquipment(*GameEntry::Data()->GetEquipmentData(row), 2);
  StepSeconds(1);
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && !Panel<UIEquip>()->List->IsBuilding(); }, 2 * kFps));
  StepSeconds(1);
  const testsupport::Png equip = Picture("equip_" + std::string(GetParam().name));
  ASSERT_TRUE(equip.ok());
  // The list's first row holds cells, not its bare background.
  EXPECT_LT(Share(equip, 40, 720, 1000, 180, [](Pixel p) { return Near(p, kListColour); }), 0.6) << "cells in the list";
  EXPECT_LT(Share(equip, 0, 400, 1080, 500, [](Pixel p) { return Near(p, kScreenColour); }), 0.95)
      << "the hero and the slots";

  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/AttributeDetailed"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIAttributes>() && !Panel<UIAttributes>()->IsBuilding(); }, 10 * kFps));
  StepSeconds(1);
  const testsupport::Png sheet = Picture("attributes_" + std::string(GetParam().name));
  ASSERT_TRUE(sheet.ok());
  EXPECT_LT(Share(sheet, 0, 0, 1080, 150, [](Pixel p) { return Near(p, kScreenColour); }), 0.5) << "the mask dims it";
}

INSTANTIATE_TEST_SUITE_P(Languages, EquipRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
