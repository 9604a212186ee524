/*
 * Exercises the UtilExtension helpers: delayed calls, grey materials on UI graphics, finding or
 * adding components, and parsing text into enumerations. The cases that touch the scene or the
 * clock share a fixture that resets the app on both sides, so no tween or object carries over.
 * Time moves only when a case steps frames. The enumeration cases need no app state and run
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/format/util_extension.h"
#include "ids/attribute_ids.h"
#include "ids/event_id.h"
#include "ids/level_ids.h"
#include "ids/pet_ids.h"
#include "ids/reward_ids.h"
#include "ids/skill_id.h"
#include "engine/app/app.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace Ostrel {
namespace {

using engine::gfx::Material;

class UtilExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::App::Get().Reset(); }
  void TearDown() override { engine::App::Get().Reset(); }
  // One frame is a tenth of a second of game time at normal scale, so a delay of 0.5 is due after
  // about five steps.
  static void Step(int frames) { engine::App::Get().StepFrames(frames, 0.1f); }
};

TEST_F(UtilExtensionTest, Delay2DoRunsOnceAfterScaledTime) {
  int calls = 0;
  UtilExtension::Delay2Do(nullptr, 0.5f, [&] { ++calls; });
  // The checks fall at 0.4 and 0.6 seconds, clear of 0.5 itself, where summed float steps could
  // land on either side.
  Step(4);
  EXPECT_EQ(calls, 0);
  Step(2);
  EXPECT_EQ(calls, 1);
  Step(20);
  EXPECT_EQ(calls, 1);
}

TEST_F(UtilExtensionTest, Delay2DoHeldByPauseAndCancelledByKill) {
  int paused = 0, killed = 0;
  engine::Time::set_timeScale(0);
  UtilExtension::Delay2Do(nullptr, 0.2f, [&] { ++paused; });
  engine::Tween t = UtilExtension::Delay2Do(nullptr, 0.2f, [&] { ++killed; });
  t.Kill();
  // A full second of frames at scale 0 adds nothing to the delay. The three frames after the scale
  // returns to 1 make 0.3 seconds, enough for 0.2.
  Step(10);
  EXPECT_EQ(paused, 0);  // a paused game holds it
  engine::Time::set_timeScale(1);
  Step(3);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(killed, 0);
}

TEST_F(UtilExtensionTest, Delay2DoDiesWithItsOwner) {
  int calls = 0;
  auto* owner = engine::GameObject::Create("owner");
  UtilExtension::Delay2Do(owner, 0.2f, [&] { ++calls; });
  // Destroyed before the delay is due. The five frames that follow run well past 0.2 seconds, so a
  // call that outlived its owner would show up.
  engine::Scene::Destroy(owner);
  Step(5);
  EXPECT_EQ(calls, 0);
}

TEST_F(UtilExtensionTest, GreyMaterials) {
  auto* root = engine::GameObject::Create("button");
  auto* own = root->AddComponent<engine::ui::Image>();
  // No target graphic is assigned, yet the button is expected to grey the Image on its own object.
  auto* button = root->AddComponent<engine::ui::Button>();
  auto* label = engine::GameObject::Create("label", root)->AddComponent<engine::ui::Text>();
  auto* hiddenGo = engine::GameObject::Create("hidden", root);
  auto* hidden = hiddenGo->AddComponent<engine::ui::Image>();
  hiddenGo->SetActive(false);

  // For a single graphic, true selects GreyOnly and the default selects Grey.
  UtilExtension::SetGray(label, true);
  EXPECT_EQ(label->material(), Material::GreyOnly);
  UtilExtension::SetGray(label);
  EXPECT_EQ(label->material(), Material::Grey);
  UtilExtension::Reset(label);
  EXPECT_EQ(label->material(), Material::Normal);

  UtilExtension::SetGray(button, false, false);  // the target graphic only
  EXPECT_EQ(own->material(), Material::Grey);
  EXPECT_EQ(label->material(), Material::Normal);

  UtilExtension::SetGray(button, true, true);  // every active graphic under it
  EXPECT_EQ(own->material(), Material::GreyOnly);
  EXPECT_EQ(label->material(), Material::GreyOnly);
  // It was inactive during the call, so greying a whole button leaves a hidden child with its old
  // material.
  EXPECT_EQ(hidden->material(), Material::Normal);

  UtilExtension::Reset(button, true);
  EXPECT_EQ(own->material(), Material::Normal);
  EXPECT_EQ(label->material(), Material::Normal);

  // The casts choose the overload, as a bare nullptr has no type to choose by.
  UtilExtension::SetGray(static_cast<engine::ui::Graphic*>(nullptr));  // no crash
  UtilExtension::Reset(static_cast<engine::ui::Button*>(nullptr), true);
}

TEST_F(UtilExtensionTest, GetOrAddComponentAddsOnce) {
  auto* go = engine::GameObject::Create("x");
  auto* a = UtilExtension::GetOrAddComponent<engine::ui::Text>(go);
  // Passes the component instead of its object; the search must still cover the same object and
  // find the Text added just before.
  auto* b = UtilExtension::GetOrAddComponent<engine::ui::Text>(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(go->GetComponents<engine::ui::Text>().size(), 1u);
  EXPECT_THROW(UtilExtension::GetOrAddComponent<engine::ui::Text>(static_cast<engine::GameObject*>(nullptr)),
               std::invalid_argument);
}

TEST(UtilExtension, String2EnumIsExactAndCaseSensitive) {
  EXPECT_EQ(UtilExtension::string2Enum<EventID>("LanguageChanged"), EventID::LanguageChanged);
  EXPECT_EQ(UtilExtension::string2Enum<EventID>("None"), EventID::None);
  // Wrong case, a trailing space, empty text and an unknown name all throw; none falls back to
  // None.
  for (const char* bad : {"languagechanged", "LanguageChanged ", "", "NoSuchEvent"}) {
    EXPECT_THROW(UtilExtension::string2Enum<EventID>(bad), std::invalid_argument) << bad;
  }
}

// Every identifier enumeration parses its own names, and only those.
TEST(UtilExtension, String2EnumReadsEveryIdentifierEnumeration) {
  EXPECT_EQ(UtilExtension::string2Enum<RewardID>("金币"), RewardID::金币);
  EXPECT_EQ(UtilExtension::string2Enum<AttributeID>("攻击力"), AttributeID::攻击力);
  EXPECT_EQ(UtilExtension::string2Enum<SkillID>("攻击"), SkillID::攻击);
  EXPECT_EQ(UtilExtension::string2Enum<PetID>("熊猫达达"), PetID::熊猫达达);
  EXPECT_EQ(UtilExtension::string2Enum<ChallengeTowerID>("Floor1_1000"), ChallengeTowerID::Floor1_1000);
  EXPECT_EQ(UtilExtension::string2Enum<MonsterID>("None"), MonsterID::None);
  // Caught by hand because the message is checked too: it must quote the text and name the
  // enumeration.
  try {
    UtilExtension::string2Enum<PetID>("金币");  // a reward, not a pet
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "\"金币\" is not a value of PetID");
  }
  // The trailing space is not trimmed for these names either.
  EXPECT_THROW(UtilExtension::string2Enum<RewardID>("金币 "), std::invalid_argument);
}

}  // namespace
}  // namespace Ostrel
