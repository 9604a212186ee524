// The skill editor reached as a developer reaches it: the console's
// command opens it over the home screen, a new skill is made and saved
// into the data folder in use, and the close command closes it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/atlas/atlas_manager.h"
#include "core/widgets/my_button.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_catalogue.h"
#include "devtools/devtools.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "devtools/ui_dev_console.h"
#include "devtools_fixture.h"
#include "editor_fixture.h"
#include "engine/assets/data_folder.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace devtest {
namespace {

using SkillEditorConsoleTest = OnDataCopy<DevtoolsFixture>;

TEST_F(SkillEditorConsoleTest, TheConsoleOpensTheEditorThatSavesANewSkillAndClosesIt) {
  RunCommand("OpenSkillEditorUI");
  UISkillEditor* editor = Panel<UISkillEditor>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Panel<UIDevConsole>(), nullptr) << "out of the editor's way";

  Tap(editor->btnNewSkill);
  editor->NewSkillName->set_text("控制台技能");
  Tap(editor->btnNewSkillIcon);
  ASSERT_TRUE(editor->IconSelect->activeInHierarchy());
  Tap(editor->SkillIconItems.front());
  if (editor->Worning->activeInHierarchy()) Tap(editor->btnSure);  // an icon in use: take it anyway
  EXPECT_FALSE(editor->IconSelect->activeInHierarchy());
  Tap(editor->btnNewSkillIcon);
  Tap(editor->tlgSkillFrame);
  Tap(editor->SkillIconFrameItems.front());
  EXPECT_FALSE(editor->IconSelect->activeInHierarchy());
  Tap(editor->btnCteate);
  ASSERT_EQ(editor->SkillName->text(), "控制台技能");
  Tap(editor->KindToggles[2]);
  Tap(editor->btnSaveSkill);

  ASSERT_EQ(GameEntry::Skill()->SkillDatas.back()->ID, "控制台技能");
  SkillCatalogue saved;
  std::vector<DataProblem> problems;
  saved.Load(copy_->root(), problems);
  EXPECT_TRUE(problems.empty()) << problems[0].Text();
  ASSERT_FALSE(saved.entries.empty());
  const SkillData& last = *saved.entries.back();
  EXPECT_EQ(last.ID, "控制台技能");
  EXPECT_EQ(last.IconName, editor->SkillIconItems.front()->IconName());
  EXPECT_EQ(last.IconFrameName, editor->SkillIconFrameItems.front()->IconName());
  EXPECT_EQ(last.Types, std::vector<SkillType>{SkillType::Myth});

  RunCommand("CloseSkillEditorUI");
  EXPECT_EQ(Panel<UISkillEditor>(), nullptr);
  EXPECT_EQ(UISkillEditor::Instance, nullptr);
}

}  // namespace
}  // namespace devtest
