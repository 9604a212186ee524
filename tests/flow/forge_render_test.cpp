// The forge drawn off-screen in both languages, reached as a player does:
// the Equipment tab at home, then the forge button; pictured while choosing,
// when full (the combine button up) and under the success pop-up.
#include <memory>
#include <string>
#include <vector>

#include "core/localization/localization_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/equipment_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/forge/ui_equip_synthesis.h"
#include "screens/hero/forge/ui_equip_synthesis_popups.h"
#include "tests/flow/offscreen_fixture.h"
#include "tests/flow/flow_test_helpers.h"

namespace flowtest {
namespace {

// Plays one combine in the forge per language and pictures it at three stages, judging each
// picture by the share of an area's pixels that match the bare screen colour. Items and materials
// are granted before the Equipment screen opens, so its list and the forge's are built with them.
// The lists build over several frames, so the test waits for each before it clicks or takes a
// picture.
class ForgeRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  // Scrolls the target to the middle of the viewport, then clicks it. With the centre at y 0 and
  // the target at -500, the content moves up by 500. The click position is read a frame later, so
  // it follows wherever the target really ended up.
  void Tap(UIEquipSynthesis* forge, engine::RectTransform* target) {
    engine::RectTransform* view = forge->ScrollView->viewport();
    const engine::Vec3 at = view->InverseTransformPoint(target->position());
    const engine::Vec2 pos = forge->Content->anchoredPosition();
    forge->Content->set_anchoredPosition({pos.x, pos.y + view->rect().center().y - at.y});
    StepFrames(1);
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(target));
    StepSeconds(0.4);
  }
};

TEST_P(ForgeRenderTest, ChoosingFullAndTheSuccessPopUp) {
  // Changed before home is reached, so the screens opened from there on use the language.
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  UI()->CloseAllPopUI();
  GameEntry::Data()->GetGameSystemData(GameSystemID::装备)->SetIsUnlock(true);
  GameEntry::NavigationBar()->RefreshNavigationBar();
  EquipmentManager& equipment = *GameEntry::Equipment();
  DataManager& data = *GameEntry::Data();
  std::vector<std::shared_ptr<EquipmentData>> swords;
  // Three copies of one row at one quality: the set that fills the forge.
  for (int i = 0; i < 3; ++i) swords.push_back(equipment.GetNewEquipment(*data.GetEquipmentData("开天斧"), 2));
  for (const char* row : {"银鳞胸甲", "术法之戒", "寒冰泡泡", "时空怀表", "布质外衣", "守护指环"})
    equipment.GetNewEquipment(*data.GetEquipmentData(row), 1);
  equipment.AddGeneralQuality(RewardData(RewardID::紫色武器通用合成材料, 3));
  equipment.AddGeneralQuality(RewardData(RewardID::橙色戒指通用合成材料, 2));
  StepSeconds(1);
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && !Panel<UIEquip>()->List->IsBuilding(); }, 2 * kFps));
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/ForgeButton"));
  UIEquipSynthesis* forge = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        forge = Panel<UIEquipSynthesis>();
        // Count guards against a list that has not started building, which would otherwise look
        // finished.
        return forge && !forge->List->IsBuilding() && forge->List->Count() > 0;
      },
      10 * kFps));
  StepSeconds(1);
  const std::string lang(GetParam().name);
  const testsupport::Png choosing = Picture("forge_choosing_" + lang);
  ASSERT_TRUE(choosing.ok());
  EXPECT_GT(Share(choosing, forge->ChooseText->gameObject(), [](Pixel p) { return !Near(p, kScreenColour); }), 0.01)
      << "the hint is drawn";

  for (const auto& sword : swords) Tap(forge, forge->CellOf(sword.get())->transform());
  ASSERT_EQ(forge->selectItems.size(), 3u);
  // Tap left the list scrolled, so it goes back to the top for the picture.
  forge->Content->set_anchoredPosition({0, 0});
  StepSeconds(0.5);
  const testsupport::Png full = Picture("forge_full_" + lang);
  ASSERT_TRUE(full.ok());
  EXPECT_LT(Share(full, forge->TopBar, [](Pixel p) { return Near(p, kScreenColour); }), 0.2) << "the description";

  ASSERT_TRUE(Click("UIRoot/PopUI/UIEquipSynthesis/CombineButton"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquipSynthesisSuccess>() != nullptr; }, 5 * kFps));
  StepSeconds(2);
  const testsupport::Png success = Picture("forge_success_" + lang);
  ASSERT_TRUE(success.ok());
  // At least half of the top strip must differ from the plain screen colour.
  EXPECT_LT(Share(success, 0, 0, 1080, 150, [](Pixel p) { return Near(p, kScreenColour); }), 0.5) << "the mask dims";
}

INSTANTIATE_TEST_SUITE_P(Languages, ForgeRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
