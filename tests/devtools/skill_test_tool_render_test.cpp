// The skill test tool's screens drawn off-screen in both languages, reached
// from the console as a developer reaches them: the pet-skill editor with a
// skill on screen, and a test fight under way.
#include <gtest/gtest.h>

#include <string>

#include "battle/sim/player_in_battle.h"
#include "core/localization/localization_manager.h"
#include "data/managers/skill_manager.h"
#include "devtools/dev_mode.h"
#include "devtools/skill_editor/skill_editor_kit.h"
#include "devtools/skill_editor/ui_equipment_skill_editor.h"
#include "devtools/ui_dev_console.h"
#include "engine/scene/game_object.h"
#include "run/screen/ui_battle_scene.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// Boots the whole game off-screen with dev mode on, once per language, and drives it only by
// console lines and panel calls. BeforeBoot prepares the player and dev mode; each test then
// changes the language before it reaches home, so the panels it opens are built in the language
// that its picture is named after. Console makes sure that a console panel exists, submits one
// line and lets frames pass on both sides. Dev mode is set through a static call and could outlast
// the fixture, so TearDown turns it off first.
class SkillTestToolRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override {
    SeedReturningPlayer();
    DevMode::Set(true);
  }
  void TearDown() override {
    DevMode::Set(false);
    OffscreenFlowFixture::TearDown();
  }
  void Console(const std::string& line) {
    // Toggle on an open console would close it, so it runs only when there is none.
    if (!UI()->GetUI<UIDevConsole>()) UIDevConsole::Toggle();
    StepFrames(2);
    UIDevConsole* console = UI()->GetUI<UIDevConsole>();
    // A failed assertion here returns from this helper alone; the test goes on until one of its
    // own checks stops it.
    ASSERT_NE(console, nullptr);
    console->Submit(line);
    StepFrames(2);
  }
};

TEST_P(SkillTestToolRenderTest, ThePetSkillEditorShowsItsSkillInsideTheCard) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  Console("OpenPetSkillEditorUI");
  auto* editor = UI()->GetUI<UIEquipmentSkillEditor>();
  ASSERT_NE(editor, nullptr);
  StepSeconds(0.5);
  editor->OnSelectSkillClick();
  StepFrames(2);
  // front() below needs at least one entry, and the list is read only after the select click has
  // had its frames.
  ASSERT_FALSE(editor->SkillItems.empty());
  EXPECT_TRUE(Picture(std::string("pet_skill_editor_list_") + GetParam().name).ok());
  editor->SkillItems.front()->OnSelect();
  StepFrames(2);
  const testsupport::Png shown = Picture(std::string("pet_skill_editor_") + GetParam().name);
  ASSERT_TRUE(shown.ok());
  EXPECT_FALSE(editor->Mask->activeInHierarchy());
  ASSERT_GT(editor->Lv1SkillLifeCycleContent->gameObject()->childCount(), 0);
  engine::GameObject* head = editor->Lv1SkillLifeCycleContent->gameObject()->GetChild(0)->Find("Head");
  ASSERT_NE(head, nullptr);
  // A pixel counts when it lies within 6 of kPlate. More than 0.3 of the area of Head must count,
  // so a row that exists but is clipped away or covered fails.
  auto plate = [](Pixel p) { return Near(p, SkillEditorKit::kPlate, 6); };
  EXPECT_GT(Share(shown, head, plate), 0.3) << "the lifecycle row drawn in the card";
}

TEST_P(SkillTestToolRenderTest, ATestFightFromTheConsoleIsOnTheRunScreen) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  Console("DefaultSkill 普攻强化,硬皮");
  Console("StartBattleTest 1 1 蜥蜴兵 0");
  UIBattleScene* run = UI()->GetUI<UIBattleScene>();
  ASSERT_NE(run, nullptr);
  // Player is tested before it is read, and the limit is a frame count: 8 seconds' worth of
  // frames.
  ASSERT_TRUE(RunUntil([&] { return run->Player && run->Player->IsInBattle; }, 8 * kFps));
  StepSeconds(1);
  EXPECT_TRUE(Picture(std::string("skill_test_fight_") + GetParam().name).ok());
  // The starting skills belong to the tool and not to the run, so they are reset before the other
  // language's test.
  Console("DefaultSkill none");
}

INSTANTIATE_TEST_SUITE_P(Languages, SkillTestToolRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
