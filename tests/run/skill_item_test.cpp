// The skill card: what it shows of a skill (quality from the frame name,
// the "+" of an owned skill, the description key, the upgrade marker, the
// caption in capitals), its pop-in with the quality's burst, and its taps.
#include <gtest/gtest.h>

#include <vector>

#include <string>

#include "core/format/color_helper.h"
#include "core/localization/localization_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/skills/skill_data.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "run/skills/skill_item.h"
#include "run_fixture.h"

namespace runtest {
namespace {

using UI::UIChooseSkill::SkillItem;

// Null when the template gives no object or the object carries no SkillItem, so each test asserts
// on the result before it touches the card.
SkillItem* MakeCard() {
  engine::GameObject* go = SkillItem::BuildTemplate(nullptr);
  return go ? go->GetComponent<SkillItem>() : nullptr;
}

// IconName is built from s.ID and not from id, because id has been moved from by then: "怒攻强化"
// gives "Skill_怒攻强化". Fields of SkillData that are not set here keep their defaults.
SkillData Skill(std::string id, std::string frame, int level, bool hasGet, bool canLevelUp) {
  SkillData s;
  s.ID = std::move(id);
  s.IconName = "Skill_" + s.ID;
  s.IconFrameName = std::move(frame);
  s.Level = level;
  s.HasGet = hasGet;
  s.CanLevelUp = canLevelUp;
  return s;
}

// quality is an index, 0 to 2, into the card's two colour lists and into the captions of the test.
// The other fields after skill are the exact texts and the marker state expected in English.
struct CardCase {
  const char* name;
  SkillData skill;
  int quality;
  const char* title;
  const char* des;
  bool marker;
};

class SkillItemShowTest : public RunFixture, public ::testing::WithParamInterface<CardCase> {};

TEST_P(SkillItemShowTest, ShowsTheSkillInItsQuality) {
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::English);
  SkillItem* card = MakeCard();
  ASSERT_NE(card, nullptr);
  const CardCase& c = GetParam();
  card->SetData(c.skill);
  // The colours are compared with the card's own lists at this index, so a new palette does not
  // break the test, while a wrong index does.
  const auto q = static_cast<std::size_t>(c.quality);
  EXPECT_EQ(card->_chooseQuilty, c.quality);
  EXPECT_EQ(card->TitleText->text(), c.title);
  EXPECT_EQ(card->DesText->text(), c.des);
  EXPECT_EQ(card->IsUpgrade->activeSelf(), c.marker);
  EXPECT_EQ(card->QualityBar->color(), card->qualityBarSprites[q]);
  EXPECT_EQ(card->Bg->color(), card->skillItemSprites[q]);
  const char* captions[] = {"COMMON", "LEGENDARY", "MYTHIC"};
  EXPECT_EQ(card->QualityText->text(), captions[q]);
}

// The marker follows HasGet and not CanLevelUp: the owned skill that cannot level up still has it.
// The number of "+" is the level of an owned skill, so level 1 gives "+" and level 2 gives "++",
// but the text of this skill stays at +20 for both.
INSTANTIATE_TEST_SUITE_P(
    Skills, SkillItemShowTest,
    ::testing::ValuesIn(std::vector<CardCase>{
        CardCase{"a new normal skill", Skill("普攻强化", "SkillFrame_Normal1", 1, false, true), 0, "Strike Boost",
                 "On gain: Basic attack damage +10", false},
        // An owned level-1 skill is offered as its upgrade: one "+" and the level-2 text.
        CardCase{"an owned skill that levels up", Skill("普攻强化", "SkillFrame_Normal1", 1, true, true), 0,
                 "Strike Boost+", "On gain: Basic attack damage +20", true},
        CardCase{"an owned skill at level 2", Skill("普攻强化", "SkillFrame_Normal1", 2, true, true), 0,
                 "Strike Boost++", "On gain: Basic attack damage +20", true},
        CardCase{"an owned skill that cannot level up", Skill("怒攻恢复", "SkillFrame_Normal1", 1, true, false), 0,
                 "Rage Recovery+", "On rage skill: Heal HP 10", true},
        CardCase{"a legend frame", Skill("怒攻强化", "SkillFrame_Legend2", 1, false, true), 1, "Rage Boost",
                 "On gain: Rage skill damage +10", false},
        CardCase{"a myth frame", Skill("怒攻护盾", "SkillFrame_Myth3", 1, false, true), 2, "Rage Shield",
                 "On rage skill: Shield 10", false},
        // Not a frame of the three qualities: shown as Normal rather than out of bounds.
        CardCase{"a frame outside the qualities", Skill("怒攻护盾", "SkillFrame_Artifact9", 1, false, true), 0,
                 "Rage Shield", "On rage skill: Shield 10", false},
        CardCase{"no frame name", Skill("怒攻护盾", "", 1, false, true), 0, "Rage Shield", "On rage skill: Shield 10",
                 false}}),
    testsupport::NameField{});

using SkillItemTest = RunFixture;

// The first SetData fills the card from a whole skill, the second sets the parts one by one. Empty
// strings and a null sprite leave the old title, text and icon, while quality and marker are
// applied. The Chinese caption has no capitals, so it must come through unchanged.
TEST_F(SkillItemTest, EmptyPartsKeepWhatTheCardShowedAndTheChineseCaptionStaysAsItIs) {
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::Chinese);
  SkillItem* card = MakeCard();
  ASSERT_NE(card, nullptr);
  card->SetData(Skill("普攻强化", "SkillFrame_Myth3", 1, false, true));
  // Without a real icon here, the later comparison could pass on two null pointers.
  const engine::gfx::Sprite* icon = card->Icon->sprite();
  ASSERT_NE(icon, nullptr);
  // Quality goes from 2 to 1, so the caption and background checks prove that this call did redraw
  // and skipped just the empty parts.
  card->SetData(1, "", "", nullptr, true);
  EXPECT_EQ(card->TitleText->text(), "普攻强化");
  EXPECT_EQ(card->DesText->text(), "获得技能时: 普攻伤害10");
  EXPECT_EQ(card->Icon->sprite(), icon);
  EXPECT_TRUE(card->IsUpgrade->activeSelf());
  EXPECT_EQ(card->QualityText->text(), "传说");
  EXPECT_EQ(card->Bg->color(), card->skillItemSprites[1]);
  // The card stood at quality 1, so a 0 here cannot be left over from the call before.
  card->SetData(7, "x", "y", nullptr, false);
  EXPECT_EQ(card->_chooseQuilty, 0) << "an unknown quality shows as Normal";
}

// The second argument of SetData wins over HasGet in both directions: false with true shows the
// upgrade, true with false shows the new skill.
TEST_F(SkillItemTest, ASkillShownAsHeldIsItsUpgradeWhateverItsHasGetSays) {
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::English);
  SkillItem* card = MakeCard();
  ASSERT_NE(card, nullptr);
  // The shared entry of a skill the hero holds as a copy still reads HasGet false.
  card->SetData(Skill("普攻强化", "SkillFrame_Normal1", 1, false, true), true);
  EXPECT_EQ(card->TitleText->text(), "Strike Boost+");
  EXPECT_EQ(card->DesText->text(), "On gain: Basic attack damage +20");
  EXPECT_TRUE(card->IsUpgrade->activeSelf());
  // The same card is drawn again, so this also checks that the "+" and the marker are taken away.
  card->SetData(Skill("普攻强化", "SkillFrame_Normal1", 1, true, true), false);
  EXPECT_EQ(card->TitleText->text(), "Strike Boost");
  EXPECT_EQ(card->DesText->text(), "On gain: Basic attack damage +10");
  EXPECT_FALSE(card->IsUpgrade->activeSelf());
}

// SkillFrame_Legend2 is quality 1, so slot 1 of the particle list is the one that may play, and
// slots 0 and 2 must stay hidden in both rounds.
TEST_F(SkillItemTest, PopsInThenBurstsInItsQualityOnlyWhenAsked) {
  for (bool burst : {true, false}) {
    SCOPED_TRACE(burst ? "burst on" : "burst off");
    SkillItem* card = MakeCard();
    ASSERT_NE(card, nullptr);
    card->playParticleOnAnimationEnd = burst;
    card->SetData(Skill("怒攻强化", "SkillFrame_Legend2", 1, false, true));
    // Hidden on purpose: the calls that follow have to bring the card back by themselves.
    card->gameObject()->SetActive(false);
    card->SetAnimationState();
    EXPECT_EQ(card->Bg->transform()->localScale().x, 0);
    engine::Tween t = card->PlayDoScaleAnimation();
    EXPECT_TRUE(card->gameObject()->activeSelf());
    // A point in the middle of the pop-in: the scale lies strictly between 0 and 1 and the burst
    // has not begun.
    StepFixedSeconds(0.05);
    EXPECT_GT(card->Bg->transform()->localScale().x, 0);
    EXPECT_LT(card->Bg->transform()->localScale().x, 1);
    EXPECT_FALSE(card->skillEffectParticleList[1]->IsPlaying());
    // With 0.15 s gone in total the tween is over, and the burst, if asked for, has started with
    // its end.
    StepFixedSeconds(0.1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(card->Bg->transform()->localScale().x, 1);
    EXPECT_EQ(card->skillEffectParticleList[1]->IsPlaying(), burst);
    EXPECT_EQ(card->skillEffectParticleList[1]->gameObject()->parent()->activeSelf(), burst);
    EXPECT_FALSE(card->skillEffectParticleList[0]->gameObject()->parent()->activeSelf());
    EXPECT_FALSE(card->skillEffectParticleList[2]->gameObject()->parent()->activeSelf());
  }
}

// This pop-in needs no SetAnimationState first: it notes the present scale, drops to 0 and grows
// back to 0.8, not to 1. No SetData is called, so the burst checked is the one in slot 0.
TEST_F(SkillItemTest, TheElasticPopInEndsAtTheScaleTheCardHad) {
  SkillItem* card = MakeCard();
  ASSERT_NE(card, nullptr);
  card->Bg->transform()->set_localScale({0.8f, 0.8f, 1});
  card->PlayDoScaleAnimationWithForm();
  EXPECT_EQ(card->Bg->transform()->localScale().x, 0);
  StepFixedSeconds(0.2);
  EXPECT_FLOAT_EQ(card->Bg->transform()->localScale().x, 0.8f);
  EXPECT_TRUE(card->skillEffectParticleList[0]->IsPlaying());
}

// The listeners add 1 and 10, so the total tells which of them ran: 11 means both, once each.
// After the clear, a press must leave it at 11.
TEST_F(SkillItemTest, TapsReachTheListenersUntilClearedAndADestroyedCardStopsItsPopIn) {
  SkillItem* card = MakeCard();
  ASSERT_NE(card, nullptr);
  int taps = 0;
  card->AddClickEvent([&] { ++taps; });
  card->AddClickEvent([&] { taps += 10; });
  card->Button->Press();
  EXPECT_EQ(taps, 11);
  card->ClearButtonClickEvent();
  card->Button->Press();
  EXPECT_EQ(taps, 11);

  card->SetAnimationState();
  engine::Tween t = card->PlayDoScaleAnimation();
  // The tween handle outlives the card. The steps after this would drive any tween still bound to
  // the destroyed object, so it has to read inactive.
  engine::Scene::Destroy(card->gameObject());
  StepFixedSeconds(0.2);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace runtest
