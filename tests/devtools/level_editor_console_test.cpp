// The level editor reached as a developer reaches it: the console's
// command opens it over the home screen, a level of one lucky day is made
// with taps and saved into the data folder in use, and the command closes
// the editor again.
#include <gtest/gtest.h>

#include <memory>

#include "core/widgets/my_button.h"
#include "data/levels/level_list.h"
#include "data/managers/level_manager.h"
#include "devtools/devtools.h"
#include "devtools/level_editor/adventure_event_select.h"
#include "devtools/level_editor/ui_level_editor.h"
#include "devtools/ui_dev_console.h"
#include "devtools_fixture.h"
#include "editor_fixture.h"
#include "engine/assets/data_folder.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace devtest {
namespace {

using LevelEditorConsoleTest = OnDataCopy<DevtoolsFixture>;

TEST_F(LevelEditorConsoleTest, TheConsoleOpensTheEditorThatSavesANewLevelAndClosesIt) {
  RunCommand("LevelEditor");
  UILevelEditor* editor = Panel<UILevelEditor>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Panel<UIDevConsole>(), nullptr) << "out of the editor's way";

  Tap(editor->btnNew);
  editor->NewLevelName->set_text("控制台关卡");
  Tap(editor->btnCteate);
  ASSERT_EQ(editor->LevelName->text(), "控制台关卡");
  editor->Day->set_text("1");
  Tap(editor->btnDay);
  ASSERT_EQ(editor->DayItems.size(), 1u);
  Tap(editor->DayItems[0]->btnSelect);
  AdventureEventSelect* dialog = editor->AdventureEventSelect;
  ASSERT_TRUE(dialog->gameObject()->activeInHierarchy());
  Tap(dialog->LuckyItem->tlg);
  Tap(dialog->btnClose);
  EXPECT_FALSE(dialog->gameObject()->activeInHierarchy());
  EXPECT_EQ(editor->DayItems[0]->txtEventName->text(), "(Lucky)");
  Tap(editor->btnSave);

  ASSERT_EQ(GameEntry::Level()->LevelDatas.back().LevelName, "控制台关卡");
  LevelList saved;
  std::vector<DataProblem> problems;
  saved.Load(copy_->root(), problems);
  EXPECT_TRUE(problems.empty()) << problems[0].Text();
  ASSERT_FALSE(saved.levels.empty());
  const LevelData& last = saved.levels.back();
  EXPECT_EQ(last.LevelName, "控制台关卡");
  ASSERT_EQ(last.Days.size(), 1u);
  EXPECT_EQ(last.Days[0].Types, std::vector<LevelEventType>{LevelEventType::Lucky});
  EXPECT_EQ(last.Days[0].DicInfoMsg.at(LevelEventType::Lucky), "<color=red>幸运事件</color>");

  RunCommand("LevelEditor");
  EXPECT_EQ(Panel<UILevelEditor>(), nullptr);
  EXPECT_EQ(UILevelEditor::Instance, nullptr);
}

}  // namespace
}  // namespace devtest
