// The level editor drawn off-screen in both languages: a level on screen
// shows its day rows inside the card, clear of the mask, and the day-event
// dialog opens over them on a battle day.
#include <gtest/gtest.h>

#include <string>

#include "core/localization/localization_manager.h"
#include "data/managers/level_manager.h"
#include "devtools/level_editor/adventure_event_select.h"
#include "devtools/level_editor/ui_level_editor.h"
#include "devtools/skill_editor/skill_editor_kit.h"
#include "engine/scene/game_object.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

class LevelEditorRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
};

TEST_P(LevelEditorRenderTest, ALevelShowsItsDaysAndTheDialogOpensOverThem) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  auto* editor = UI()->OpenUI<UILevelEditor>(UILevel::PopUI);
  ASSERT_NE(editor, nullptr);
  StepSeconds(0.5);
  const testsupport::Png empty = Picture(std::string("level_editor_empty_") + GetParam().name);
  ASSERT_TRUE(empty.ok());

  std::vector<LevelData>& levels = GameEntry::Level()->LevelDatas;
  ASSERT_FALSE(levels.empty());
  editor->SetData(&levels[0]);
  StepFrames(2);
  const testsupport::Png shown = Picture(std::string("level_editor_") + GetParam().name);
  ASSERT_TRUE(shown.ok());
  EXPECT_FALSE(editor->Mask->activeInHierarchy());
  auto plate = [](Pixel p) { return Near(p, SkillEditorKit::kPlate, 6); };
  ASSERT_FALSE(editor->DayItems.empty());
  engine::GameObject* first = editor->DayItems[0]->gameObject();
  EXPECT_GT(Share(shown, first, plate), 0.3);
  EXPECT_LT(Share(empty, first, plate), 0.05) << "under the mask while no level is shown";

  // The dialog on the first battle day of the level.
  UIDayInfoItem* battleDay = nullptr;
  for (UIDayInfoItem* row : editor->DayItems)
    if (!battleDay && row->Data->HasType(LevelEventType::Battle)) battleDay = row;
  ASSERT_NE(battleDay, nullptr);
  battleDay->OnSelectClick();
  StepFrames(2);
  const testsupport::Png dialog = Picture(std::string("level_editor_day_") + GetParam().name);
  ASSERT_TRUE(dialog.ok());
  engine::GameObject* block = editor->AdventureEventSelect->BattleItem->gameObject();
  EXPECT_GT(Share(dialog, block, [](Pixel p) { return Near(p, Palette::kCardInner, 6); }), 0.3);

  // The row's lines once the day is also a lucky one.
  editor->AdventureEventSelect->LuckyItem->tlg->set_isOn(true);
  editor->AdventureEventSelect->BattleItem->tlg->set_isOn(false);
  editor->AdventureEventSelect->BattleItem->tlg->set_isOn(true);
  editor->CloseAdvantureEventPanel();
  StepFrames(2);
  EXPECT_TRUE(Picture(std::string("level_editor_lines_") + GetParam().name).ok());

  // The level list, for a person to look at.
  editor->OnSelectClick();
  StepFrames(2);
  EXPECT_TRUE(Picture(std::string("level_editor_list_") + GetParam().name).ok());
}

INSTANTIATE_TEST_SUITE_P(Languages, LevelEditorRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
