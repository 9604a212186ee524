// The skill editor drawn off-screen in both languages with a skill of two
// levels on screen: the mask gone from the editing area, and the lifecycle
// rows of both levels drawn inside the card.
#include <gtest/gtest.h>

#include <string>

#include "core/localization/localization_manager.h"
#include "data/managers/skill_manager.h"
#include "devtools/skill_editor/skill_editor_kit.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "engine/scene/game_object.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

class SkillEditorRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
};

TEST_P(SkillEditorRenderTest, ASkillOfTwoLevelsShowsItsRows) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  auto* editor = UI()->OpenUI<UISkillEditor>(UILevel::PopUI);
  ASSERT_NE(editor, nullptr);
  StepSeconds(0.5);
  const testsupport::Png empty = Picture(std::string("skill_editor_empty_") + GetParam().name);
  ASSERT_TRUE(empty.ok());
  std::shared_ptr<SkillData> skill;
  for (const auto& s : GameEntry::Skill()->SkillDatas)
    if (s->ID == "重击") skill = s;
  ASSERT_TRUE(skill);
  editor->SetSkillData(skill);
  StepFrames(2);
  const testsupport::Png shown = Picture(std::string("skill_editor_") + GetParam().name);
  ASSERT_TRUE(shown.ok());
  EXPECT_FALSE(editor->Mask->activeInHierarchy());
  // The rows' plates, of both levels, on the screen.
  auto plate = [](Pixel p) { return Near(p, SkillEditorKit::kPlate, 6); };
  for (engine::RectTransform* content : {editor->Lv1SkillLifeCycleContent, editor->Lv2SkillLifeCycleContent}) {
    ASSERT_GT(content->gameObject()->childCount(), 0);
    engine::GameObject* head = content->gameObject()->GetChild(0)->Find("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_GT(Share(shown, head, plate), 0.3) << content->gameObject()->name();
    EXPECT_LT(Share(empty, head, plate), 0.05) << "under the mask while no skill is shown";
  }
  // The icon picker over it, for a person to look at.
  editor->OnIconSelectClick();
  StepFrames(2);
  EXPECT_TRUE(Picture(std::string("skill_editor_icons_") + GetParam().name).ok());
}

INSTANTIATE_TEST_SUITE_P(Languages, SkillEditorRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
