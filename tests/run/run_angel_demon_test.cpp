// The angel's blessing and the demon's contract on the run's hero: the stat
// gain by the offered card's quality, the heal, the contract's price, and
// the skill it grants or levels up.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <ostream>
#include <string>

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"
#include "run/minigames/ui_adv_angel.h"
#include "run/minigames/ui_adv_demon.h"
#include "run_fixture.h"
#include "support/event_log.h"

namespace runtest {
namespace {

// Opens the angel's or the demon's pop-up over a running level, clicks one of its buttons, and
// checks both what the pop-up reported and what changed on the hero. The level must be open first,
// because the hero comes from its scene. The two open helpers then give the pop-up a callback that
// counts its reports and keeps the last index and message for the test to read. Simulated time has
// to pass between opening and clicking, since a card ignores clicks until it has appeared. Stats
// are read just before the click, so the differences belong to the choice alone.
class BlessingTest : public RunFixture {
 protected:
  // The first call opens a level and later calls reuse its scene. The result is null if no scene
  // came up, which is why tests assert on it before use.
  PlayerInBattle* Hero() {
    if (!Scene()) {
      MakeLevel(1, {{LevelEventType::Story}, {LevelEventType::Story}});
      Open(1);
      StepFixedSeconds(0.5);
    }
    return Scene() ? Scene()->Player : nullptr;
  }

  // The record finds the hero while it is being constructed, so a test must have called Hero()
  // before this. Otherwise the record would be built with no level open, and the check below would
  // open one too late.
  UIAdvAngel* OpenAngel() {
    auto record = std::make_shared<UIAdvAngelData>();
    EXPECT_EQ(record->CharacterBase, Hero()) << "the record takes the run's hero by itself";
    record->CallBack = [this](int index, std::string msg) {
      ++reports;
      index_ = index;
      msg_ = std::move(msg);
    };
    return GameEntry::UI()->OpenUI<UIAdvAngel>(UILevel::PopUI, record);
  }

  // Unlike the angel's record, this one is handed its hero here, so this call can also be the one
  // that opens the level.
  UIAdvDemon* OpenDemon() {
    auto record = std::make_shared<UIAdvDemonData>();
    record->CharacterBase = Hero();
    record->CallBack = [this](int index, std::string name) {
      ++reports;
      index_ = index;
      msg_ = std::move(name);
    };
    return GameEntry::UI()->OpenUI<UIAdvDemon>(UILevel::PopUI, record);
  }

  // Runs the button's handlers directly, with no pointer event, so a click also reaches a button
  // that is hidden or not ready. A null button fails the test but returns from this helper only;
  // the caller goes on.
  static void Click(MyButton* button) {
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
  }

  // Counts callbacks, so an expected 1 also rules out a second report from the same visit.
  int reports = 0;
  // Starts at -1 because 0 is a real answer: the angel's skill card and the demon's refusal both
  // report it.
  int index_ = -1;
  std::string msg_;
};

// ------------------------------------------------------------------ angel

struct GainCase {
  const char* name;
  const char* skill;
  AttributeID stat;
  // A fraction of the hero's basic stat, not of the current one: 0.1 with a basic attack of 200
  // adds 20, whatever other bonuses are active.
  float gain;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes.
void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }

class AngelGainTest : public BlessingTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AngelGainTest, TheSkillCardRaisesItsStatByItsQuality) {
  const GainCase& c = GetParam();
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  UIAdvAngel* angel = OpenAngel();
  ASSERT_NE(angel, nullptr);
  // The offer is replaced after opening so that the case does not depend on which skill the pop-up
  // picked. The bar is refreshed too, to keep the card shown in step with the skill granted.
  angel->skillData = GameEntry::Skill()->GetSkillData(std::string_view(c.skill));
  angel->SkillBar->SetData(*angel->skillData);
  StepFixedSeconds(1);
  const float atk = hero->CurAtk(), def = hero->CurDef(), maxHp = hero->HpComponent->MaxHp;
  Click(angel->SkillBar->button);
  StepFixedFrames(1);
  EXPECT_EQ(GameEntry::UI()->GetUI<UIAdvAngel>(), nullptr);
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(index_, 0);
  const std::string key = c.stat == AttributeID::攻击力 ? "攻击力" : c.stat == AttributeID::防御 ? "防御" : "生命";
  EXPECT_EQ(msg_, UtilExtension::AsLocalization(key));
  // The gain is added to the case's own stat and the other two are expected unchanged, so a
  // blessing that reaches a second stat fails. For myth_hp with a basic HP of 1000, maximum HP
  // must rise by 500 while attack and defence stay put.
  const float wantAtk = atk + (c.stat == AttributeID::攻击力 ? c.gain * hero->BasicAtk : 0);
  const float wantDef = def + (c.stat == AttributeID::防御 ? c.gain * hero->BasicDef : 0);
  const float wantHp = maxHp + (c.stat == AttributeID::生命 ? c.gain * hero->HpComponent->BasicHp : 0);
  EXPECT_NEAR(hero->CurAtk(), wantAtk, 1e-3);
  EXPECT_NEAR(hero->CurDef(), wantDef, 1e-3);
  EXPECT_NEAR(hero->HpComponent->MaxHp, wantHp, 1e-3);
}

// The skill's prefix sets the quality: none gives 0.1, 大 gives 0.3 and 超级 gives 0.5. Attack
// appears at both ends of the range to show that the stat and the quality are read separately.
INSTANTIATE_TEST_SUITE_P(Qualities, AngelGainTest,
                         ::testing::Values(GainCase{"normal_attack", "攻击", AttributeID::攻击力, 0.1f},
                                           GainCase{"legend_defence", "大防御", AttributeID::防御, 0.3f},
                                           GainCase{"myth_hp", "超级生命", AttributeID::生命, 0.5f},
                                           GainCase{"myth_attack", "超级攻击", AttributeID::攻击力, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlessingTest, WithEveryAngelSkillHeldTheOfferIsAttack) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  for (const auto& skill : GameEntry::Skill()->GetAllSkillDatasByType(SkillType::Angel, hero->CurSkills()))
    hero->OnGet(GameEntry::Skill()->GetRealSkillData(skill->ID), true);
  // Confirms the setup: the query leaves out held skills, so an empty list means the angel has
  // nothing new to offer and must fall back.
  ASSERT_TRUE(GameEntry::Skill()->GetAllSkillDatasByType(SkillType::Angel, hero->CurSkills()).empty());
  UIAdvAngel* angel = OpenAngel();
  ASSERT_NE(angel->skillData, nullptr);
  EXPECT_EQ(angel->skillData->ID, "攻击");
  StepFixedSeconds(1);
  // Read after the grants above, which may themselves have raised attack.
  const float atk = hero->CurAtk();
  Click(angel->SkillBar->button);
  StepFixedFrames(1);
  EXPECT_NEAR(hero->CurAtk(), atk + 0.1f * hero->BasicAtk, 1e-3);
  EXPECT_EQ(msg_, UtilExtension::AsLocalization("攻击力"));
}

// Attack is the odd one: its key is 攻击力, longer than the 攻击 left once the prefix is gone. The
// other two keys are the stripped names themselves.
TEST_F(BlessingTest, AngelStatKeysDropTheirPrefixes) {
  EXPECT_EQ(UIAdvAngel::StatKey("超级攻击"), "攻击力");
  EXPECT_EQ(UIAdvAngel::StatKey("大防御"), "防御");
  EXPECT_EQ(UIAdvAngel::StatKey("生命"), "生命");
  EXPECT_EQ(UIAdvAngel::StatKey("恶魔之力"), "") << "a skill that names no stat raises nothing";
}

TEST_F(BlessingTest, TheHealCardHealsThirtyPercentAndReportsNoMessage) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  HpBarBase* hp = hero->HpComponent;
  // Starting at 20% leaves room for the whole heal: 20% plus 30% stays below the maximum, so no
  // clamp can hide part of it.
  hp->SetHp(hp->MaxHp, hp->MaxHp * 0.2f);
  const float before = hp->CurHp;
  UIAdvAngel* angel = OpenAngel();
  EXPECT_EQ(angel->AttributeBar->DesText->text(), UtilExtension::AsLocalization("恢复") +
                                                      std::to_string(static_cast<int>(hp->MaxHp * 0.3f)) +
                                                      UtilExtension::AsLocalization("生命"));
  StepFixedSeconds(1);
  EXPECT_EQ(angel->_selectIndex, 1) << "both cards are up";
  Click(angel->AttributeBar->button);
  StepFixedFrames(1);
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(index_, 1);
  EXPECT_EQ(msg_, "");
  // The truncated figure serves as a lower bound. With a maximum of 1001 the heal is 300.3 and the
  // card shows 300, and either amount passes.
  EXPECT_GE(hp->CurHp - before, static_cast<int>(hp->MaxHp * 0.3f));
}

TEST_F(BlessingTest, CardsTakeNoTapBeforeTheyHaveAppeared) {
  // Called only to open the level, which OpenAngel() needs beforehand.
  Hero();
  UIAdvAngel* angel = OpenAngel();
  Click(angel->SkillBar->button);
  Click(angel->AttributeBar->button);
  StepFixedFrames(2);
  EXPECT_NE(GameEntry::UI()->GetUI<UIAdvAngel>(), nullptr);
  EXPECT_EQ(reports, 0);
  // The skill card is up once it has grown (0.2 s); the heal card only after it.
  StepFixedSeconds(0.25);
  // By now the skill card is up and the heal card is not, so this click must be ignored while the
  // next one is taken.
  Click(angel->AttributeBar->button);
  StepFixedFrames(1);
  EXPECT_EQ(reports, 0);
  Click(angel->SkillBar->button);
  StepFixedSeconds(0.5);
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(index_, 0) << "the heal card's pending appearance is cancelled by the close";
}

// ------------------------------------------------------------------ demon

TEST_F(BlessingTest, TheContractCostsAQuarterOfMaximumHpAndNeverKills) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  HpBarBase* hp = hero->HpComponent;
  // The maximum is chosen so that a quarter, 250.25, is not whole and truncation shows. The
  // current 10 HP is far below the price, so paying it in full would kill the hero.
  hp->SetHp(1001, 10);
  UIAdvDemon* demon = OpenDemon();
  ASSERT_NE(demon->_skillData, nullptr);
  // The brackets belong to the markup around the number, so a text showing 250.25 would not match.
  EXPECT_NE(demon->SkillPanel->HpValueText->text().find(">250<"), std::string::npos)
      << "the cost shown is truncated: " << demon->SkillPanel->HpValueText->text();
  // An offer whose own effect leaves HP alone, so that only the price shows.
  demon->_skillData = GameEntry::Skill()->GetSkillData(std::string_view("怒火契约"));
  StepFixedSeconds(1.5);
  Click(demon->_acceptMyButton);
  StepFixedFrames(1);
  // The exact price leaves 750.75. A truncated one would leave 751, well outside the tolerance.
  EXPECT_NEAR(hp->MaxHp, 1001 - 250.25f, 1e-2) << "the amount taken is not truncated";
  EXPECT_EQ(hp->CurHp, 1) << "the hero keeps one HP";
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(index_, 1);
}

struct AcceptCase {
  const char* name;
  // True clicks the skill's own bar, false the accept button. Both must lead to the same grant.
  bool bySkillBar;
};

void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

class DemonAcceptTest : public BlessingTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(DemonAcceptTest, AcceptingGrantsTheOfferedSkill) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  testsupport::EventLog granted(EventID::GetNewSkill), raised(EventID::SkillLevelUp);
  UIAdvDemon* demon = OpenDemon();
  // Holding the shared pointer keeps the offer usable for the checks made after the click.
  std::shared_ptr<SkillData> offer = demon->_skillData;
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->HasType(SkillType::Devil));
  EXPECT_EQ(demon->SkillPanel->SkillName->text(), offer->Name());
  StepFixedSeconds(1.5);
  Click(GetParam().bySkillBar ? demon->_skillBarMyButton : demon->_acceptMyButton);
  StepFixedFrames(1);
  ASSERT_EQ(granted.events.size(), 1u);
  const auto& payload = granted.events[0];
  ASSERT_EQ(payload.size(), 2u) << "the panel's own grant: no card of the screen";
  EXPECT_EQ(std::any_cast<std::shared_ptr<SkillData>>(payload[0]), offer);
  EXPECT_FALSE(std::any_cast<bool>(payload[1]));
  EXPECT_TRUE(raised.events.empty());
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(index_, 1);
  EXPECT_EQ(msg_, offer->Name());
  // The event goes out at once, but the hero learns the skill through the run screen, so some
  // frames must pass before looking.
  StepFixedSeconds(0.5);
  bool learned = false;
  for (const auto& skill : hero->CurSkills()) learned = learned || skill->ID == offer->ID;
  EXPECT_TRUE(learned) << "the run screen hands the skill to the hero";
}

INSTANTIATE_TEST_SUITE_P(Buttons, DemonAcceptTest,
                         ::testing::Values(AcceptCase{"skill_bar", true}, AcceptCase{"accept_button", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlessingTest, RefusingChangesNothingAndReportsTheOffer) {
  PlayerInBattle* hero = Hero();
  HpBarBase* hp = hero->HpComponent;
  const float maxHp = hp->MaxHp, curHp = hp->CurHp;
  testsupport::EventLog granted(EventID::GetNewSkill);
  UIAdvDemon* demon = OpenDemon();
  const std::string offered = demon->_skillData->Name();
  StepFixedSeconds(1.5);
  Click(demon->_refuseMyButton);
  StepFixedFrames(1);
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(index_, 0);
  EXPECT_EQ(msg_, offered);
  // Compared exactly, without a tolerance, because a refusal should not touch HP at all.
  EXPECT_EQ(hp->MaxHp, maxHp);
  EXPECT_EQ(hp->CurHp, curHp);
  EXPECT_TRUE(granted.events.empty());
}

TEST_F(BlessingTest, AContractForAHeldSkillLevelsItUp) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  // The hero holds every Devil skill at level 1: the offer is one of them.
  for (const auto& skill : GameEntry::Skill()->GetAllSkillDatasByType(SkillType::Devil, hero->CurSkills()))
    hero->OnGet(GameEntry::Skill()->GetRealSkillData(skill->ID), true);
  // Created after the grants above, so that nothing they send can be mistaken for the contract's
  // own events.
  testsupport::EventLog granted(EventID::GetNewSkill), raised(EventID::SkillLevelUp);
  UIAdvDemon* demon = OpenDemon();
  std::shared_ptr<SkillData> offer = demon->_skillData;
  ASSERT_NE(offer, nullptr);
  ASSERT_TRUE(offer->HasType(SkillType::Devil));
  EXPECT_EQ(demon->SkillPanel->SkillName->text(), offer->Name() + "+");
  EXPECT_TRUE(demon->SkillPanel->IsUpIcon->activeSelf());
  StepFixedSeconds(1.5);
  Click(demon->_acceptMyButton);
  StepFixedFrames(1);
  EXPECT_TRUE(granted.events.empty()) << "granting a held skill again would be refused";
  ASSERT_EQ(raised.events.size(), 1u);
  EXPECT_EQ(std::any_cast<std::shared_ptr<SkillData>>(raised.events[0][0])->ID, offer->ID);
  StepFixedSeconds(0.5);
  std::shared_ptr<SkillData> held;
  // The level is read from the hero's own entry, found by ID, because that is the one the run
  // screen has to raise.
  for (const auto& skill : hero->CurSkills())
    if (skill->ID == offer->ID) held = skill;
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->Level, 2) << "the run screen levels the held skill up";
}

}  // namespace
}  // namespace runtest
