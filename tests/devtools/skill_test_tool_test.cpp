// The skill test tool as a developer runs it from the console: test runs
// opened straight on the run screen with the starting skills, the test
// fight a second later and how it ends, the hero's gains, and the editors
// opened and closed per kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/ui/ui_splash.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/skill_manager.h"
#include "data/shell/ui_navigation_bar.h"
#include "devtools/dev_commands.h"
#include "devtools/level_editor/ui_level_editor.h"
#include "devtools/skill_editor/skill_test_tool.h"
#include "devtools/skill_editor/ui_equipment_skill_editor.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "devtools/ui_dev_console.h"
#include "devtools_fixture.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "run/screen/ui_battle_scene.h"
#include "run/settlement/ui_settlement.h"
#include "run/skills/ui_choose_skill.h"
#include "support/event_log.h"
#include "support/test_support.h"

namespace devtest {
namespace {

// Runs the skill test commands through the command registry and checks the panels, the hero and
// the events that follow. Run passes a line on and steps one frame, so that panels opened or
// closed by it are settled before Panel looks them up. The tool is a singleton whose DefaultSkill
// list outlives a test, which is why both SetUp and TearDown clear it. The hero belongs to the run
// screen: a test first starts a run, then fetches UIBattleScene and reaches Player and the current
// fight through it. The parameterised suites derive from this fixture and reuse its helpers.
class SkillTestToolTest : public DevtoolsFixture {
 protected:
  void SetUp() override {
    DevtoolsFixture::SetUp();
    // An assertion that fails in the base SetUp returns only from there, so this stops the work on
    // a game that did not start.
    if (HasFatalFailure()) return;
    Tool().DefaultSkill.clear();
  }
  void TearDown() override {
    Tool().DefaultSkill.clear();
    DevtoolsFixture::TearDown();
  }
  static SkillTestTool& Tool() { return SkillTestTool::Get(); }
  // Runs a console line; it must parse.
  std::string Run(const std::string& line) {
    const DevCommandResult r = DevCommands::Get().Run(line);
    // ran says that the line parsed and its command was called, not that it had an effect: "no
    // test run" comes back with ran true. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    EXPECT_TRUE(r.ran) << line << ": " << r.text;
    StepFrames(1);
    return r.text;
  }
  static bool Owns(const PlayerInBattle& hero, std::string_view id) {
    for (const auto& s : hero.CurSkills())
      if (s->ID == id) return true;
    return false;
  }
  // Unlike Owns, this tells one copy from two, which the duplicate check needs; each comparison
  // adds 0 or 1.
  static int Count(const PlayerInBattle& hero, std::string_view id) {
    int n = 0;
    for (const auto& s : hero.CurSkills()) n += s->ID == id;
    return n;
  }
  // Null both when no event is on and when the current event is of another kind, so a non-null
  // result means a fight.
  static UIBattleEvent* Fight(UIBattleScene* s) { return dynamic_cast<UIBattleEvent*>(s->_curAdventureEvent); }
  // A hero that outlasts every fight.
  static void Strong(UIBattleScene* s) { s->Player->HpComponent->Init(1e7f, 1e7f, 0, 0, true, s->Player); }
};

TEST_F(SkillTestToolTest, StartTestOpensTheRunWithTheDefaultSkillsSilentlyAndSpendsNothing) {
  LevelManager& levels = *GameEntry::Level();
  const int level = levels.CurLevel;
  // Energy and level are read before the first command, so anything that the run spends or changes
  // shows up as a difference at the end.
  const int energy = GameEntry::Data()->CurEnergy();
  Run("DefaultSkill 普攻强化,硬皮");
  ASSERT_EQ(Tool().DefaultSkill, (std::vector<SkillID>{SkillID::普攻强化, SkillID::硬皮}));

  UINavigationBar* bar = Panel<UINavigationBar>();
  ASSERT_TRUE(bar && Shown(bar->gameObject())) << "home shows the navigation bar";
  // Both logs start after DefaultSkill and just before StartTest, so they hold only what the
  // opening of the run sends. Two default skills must give two icon events and no BgMove.
  testsupport::EventLog greetings(EventID::BgMove);
  testsupport::EventLog icons(EventID::AddSkillIcon2UI);
  EXPECT_EQ(Run("StartTest 2"), "test run on level 2");
  UIBattleScene* run = Panel<UIBattleScene>();
  ASSERT_NE(run, nullptr);
  ASSERT_NE(run->Player, nullptr);
  EXPECT_EQ(Tool().Player(), run->Player);
  EXPECT_EQ(run->CurLevelData->TrulyLevelName(), levels.LevelDatas[2].TrulyLevelName());
  EXPECT_TRUE(Owns(*run->Player, "普攻强化"));
  EXPECT_TRUE(Owns(*run->Player, "硬皮"));
  EXPECT_TRUE(greetings.events.empty()) << "the initial gain plays no greeting";
  EXPECT_EQ(icons.events.size(), 2u) << "but the skills' icons are shown";
  EXPECT_EQ(Panel<UISplash>(), nullptr) << "no splash";
  EXPECT_EQ(Panel<UIDevConsole>(), nullptr) << "the console out of the run's way";
  EXPECT_EQ(GameEntry::Data()->CurEnergy(), energy) << "no energy spent";
  EXPECT_EQ(levels.CurLevel, level) << "the current level unchanged";
  // The bar is looked up again, because the earlier pointer may be stale once the run is open.
  // Having no bar at all counts as hidden too.
  bar = Panel<UINavigationBar>();
  EXPECT_TRUE(!bar || !Shown(bar->gameObject())) << "the navigation bar hidden";

  // A second test run only shows the open screen again, on its first level;
  // the hero's duplicate rule decides what the second gain does.
  StepSeconds(1);
  const std::size_t owned = run->Player->CurSkills().size();
  {
    // The panel framework reports the second open, the hero the second gains.
    testsupport::ExpectErrors again;
    Run("StartTest 0");
  }
  EXPECT_EQ(Panel<UIBattleScene>(), run);
  EXPECT_EQ(run->CurLevelData->TrulyLevelName(), levels.LevelDatas[2].TrulyLevelName());
  EXPECT_EQ(Tool().Player(), run->Player);
  // Both default skills have been handed out twice by now. Only 硬皮 is pinned to one copy; the
  // total is merely kept from shrinking, since the other skill may follow a different duplicate
  // rule.
  EXPECT_EQ(Count(*run->Player, "硬皮"), 1);
  EXPECT_GE(run->Player->CurSkills().size(), owned);
  EXPECT_EQ(GameEntry::Data()->CurEnergy(), energy);
}

TEST_F(SkillTestToolTest, WithoutDefaultSkillsTheHeroStartsAsInPlay) {
  Run("StartTest 0");
  UIBattleScene* run = Panel<UIBattleScene>();
  ASSERT_NE(run, nullptr);
  // The hero may own skills from the start, so the plain count is measured first and the second
  // run is compared with it instead of with a fixed number.
  const std::size_t plain = run->Player->CurSkills().size();
  // The first run has to be closed: StartTest on an open screen only shows it again, and the
  // second count would then come from the same hero.
  GameEntry::UI()->CloseUI<UIBattleScene>();
  StepFrames(2);
  Run("DefaultSkill 硬皮");
  Run("StartTest 0");
  run = Panel<UIBattleScene>();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Player->CurSkills().size(), plain + 1);
}

// One console line that must be turned down. The answer is compared by its start, so "no level -1
// (" leaves open whatever follows the bracket.
struct RefusedLineCase {
  const char* name;
  const char* line;
  const char* answer;  // how the answer starts; empty: the line does not parse
};

class SkillTestToolRefusalTest : public SkillTestToolTest, public ::testing::WithParamInterface<RefusedLineCase> {};

TEST_P(SkillTestToolRefusalTest, RefusesWithoutOpeningAnything) {
  const RefusedLineCase& c = GetParam();
  // A list is set beforehand so that the last check can tell a kept list from an emptied one.
  Run("DefaultSkill 硬皮");
  // The registry is called directly here because the Run helper expects every line to parse, and
  // some of these must not.
  const DevCommandResult r = DevCommands::Get().Run(c.line);
  StepFrames(1);
  // An empty answer has the terminator as its first character, so *c.answer is 0 and the case
  // expects a parse failure.
  if (*c.answer) {
    EXPECT_TRUE(r.ran);
    EXPECT_TRUE(r.text.starts_with(c.answer)) << r.text;
  } else {
    EXPECT_FALSE(r.ran) << r.text;
  }
  EXPECT_EQ(Panel<UIBattleScene>(), nullptr);
  EXPECT_EQ(Tool().DefaultSkill, std::vector<SkillID>{SkillID::硬皮}) << "a refused list keeps the old one";
}

// There are two kinds of refusal. A number such as 100000 is a valid argument, so the command runs
// and answers with a reason; 没有这个 as a monster, or x as the hardness, cannot be converted, so the
// command is never called and ran is false.
INSTANTIATE_TEST_SUITE_P(
    Lines, SkillTestToolRefusalTest,
    ::testing::Values(RefusedLineCase{"negative level", "StartTest -1", "no level -1 ("},
                      RefusedLineCase{"level past the list", "StartTest 100000", "no level 100000 ("},
                      RefusedLineCase{"unknown default skill", "DefaultSkill 硬皮,没有这个",
                                      "no skill 没有这个: kept 硬皮"},
                      RefusedLineCase{"monster that is no name", "StartBattleTest 1 1 没有这个 0", ""},
                      RefusedLineCase{"hardness that is no number", "StartBattleTest x 1 蜥蜴兵 0", ""}),
    testsupport::NameField{});

TEST_F(SkillTestToolTest, StartBattleTestFightsOneMonsterASecondLaterOnTheGameClock) {
  // The second number scales the monster's attack: with 3, BasicAtk must come out as BaseATK * 3.
  // No level is given, and the run opens on level 0.
  Run("StartBattleTest 2 3 蜥蜴兵 0");
  UIBattleScene* run = Panel<UIBattleScene>();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->CurLevelData->TrulyLevelName(), GameEntry::Level()->LevelDatas[0].TrulyLevelName());
  // The wait is game time: a paused clock holds the fight back.
  engine::Time::set_timeScale(0);
  // Three seconds of frames would be ample for a one-second wait, but at time scale 0 they add
  // nothing to it.
  StepSeconds(3);
  EXPECT_EQ(Fight(run), nullptr) << "no fight while the game clock stands";
  engine::Time::set_timeScale(1);
  // The two steps bracket the delay: 0.8 seconds is too early, and 0.8 + 0.4 = 1.2 seconds is past
  // it.
  StepSeconds(0.8);
  EXPECT_EQ(Fight(run), nullptr) << "not before a second";
  StepSeconds(0.4);
  UIBattleEvent* fight = Fight(run);
  ASSERT_NE(fight, nullptr) << "the fight is on a second after the run opened";
  // The fight event exists before the hero is in battle, so the monsters are read only once
  // IsInBattle is true.
  ASSERT_TRUE(RunUntil([&] { return run->Player->IsInBattle; }, 6 * kFps));
  ASSERT_EQ(fight->Monsters.size(), 1u);
  const MonsterData* row = GameEntry::Data()->GetMonsterData(MonsterID::蜥蜴兵);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(IdName(fight->Monsters[0]->ID), row->ID);
  EXPECT_FLOAT_EQ(fight->Monsters[0]->BasicAtk, row->BaseATK * 3);
}

TEST_F(SkillTestToolTest, AnUnknownMonsterIsRefusedByTheFightAndLeavesTheRunPlayable) {
  // 蜥蜴兵 is a valid name, so it is the last number that makes the monster unknown. The other lines
  // pass 0 there and get the monster they name.
  Run("StartBattleTest 1 1 蜥蜴兵 99999");
  UIBattleScene* run = Panel<UIBattleScene>();
  ASSERT_NE(run, nullptr);
  {
    testsupport::ExpectErrors refused;
    // The refusal comes when the one-second wait ends, not when the command runs, so the expected
    // errors must cover this step.
    StepSeconds(1.5);
  }
  EXPECT_EQ(Fight(run), nullptr);
  EXPECT_TRUE(run->m_HandleAble) << "the screen is not left locked";
}

// The same won fight is played on both kinds of day; bossDay picks the rarity that the test writes
// into today's data.
struct WonFightCase {
  const char* name;
  bool bossDay;
};

class SkillTestToolWonFightTest : public SkillTestToolTest, public ::testing::WithParamInterface<WonFightCase> {};

// The test fight takes the place of the current day's fight: its win counts
// the day, and on a boss day ends the run as a boss win.
TEST_P(SkillTestToolWonFightTest, AWonTestFightIsTheCurrentDaysFight) {
  // Factors of 0.01 leave a feeble monster. Together with the hit points that Strong gives the
  // hero, this makes the win certain enough to test what follows it.
  Run("StartBattleTest 0.01 0.01 蜥蜴兵 0");
  UIBattleScene* run = Panel<UIBattleScene>();
  ASSERT_NE(run, nullptr);
  // Player exists as soon as the run is open, so the hero is made strong during the second before
  // the fight.
  Strong(run);
  ASSERT_TRUE(RunUntil([&] { return Fight(run) != nullptr; }, 2 * kFps));
  // The day the run stands on when the fight begins.
  const int day = run->CurDay;
  DailyData* today = run->CurDaiylData();
  ASSERT_NE(today, nullptr);
  ASSERT_TRUE(run->_needAddDay) << "the day is still to be counted";
  // The rarity is written after the fight has appeared and before it ends, so it has to be what
  // the end of the fight reads. 2 makes a boss day and 0 an ordinary one.
  if (GetParam().bossDay) today->MonsterRare = 2;
  else today->MonsterRare = 0;
  if (GetParam().bossDay) {
    ASSERT_TRUE(RunUntil([&] { return Panel<UISettlement>() != nullptr; }, 40 * kFps)) << "the fight never ended";
    EXPECT_TRUE(Panel<UISettlement>()->Data()->IsWin);
    // A boss win settles with the day it was fought on. Fought on day 1, it reports 1, whereas an
    // ordinary win on day 1 moves CurDay on to 2.
    EXPECT_EQ(Panel<UISettlement>()->Data()->AdventureDay, day);
  } else {
    // Both conditions are needed: the next-day button is shown and the screen takes input again,
    // so CurDay is read after the day has been closed.
    ASSERT_TRUE(RunUntil([&] { return run->NextDay->IsShow() && run->m_HandleAble; }, 40 * kFps))
        << "the fight never ended";
    EXPECT_EQ(run->CurDay, day + 1) << "the win counts the day";
    EXPECT_EQ(Panel<UISettlement>(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Days, SkillTestToolWonFightTest,
                         ::testing::Values(WonFightCase{"ordinary day", false}, WonFightCase{"boss day", true}),
                         testsupport::NameField{});

// The second case matters because the tool has had a hero by then: closing the run screen must
// make Player() null again, not leave a pointer to a hero that is gone.
struct NoRunCase {
  const char* name;
  bool openedAndClosed;
};

class SkillTestToolNoRunTest : public SkillTestToolTest, public ::testing::WithParamInterface<NoRunCase> {};

TEST_P(SkillTestToolNoRunTest, GetSkillAndSkillLevelUpDoNothingWithoutATestRun) {
  if (GetParam().openedAndClosed) {
    Run("StartTest 0");
    GameEntry::UI()->CloseUI<UIBattleScene>();
    StepFrames(2);
  }
  // The logs begin after the run of the second case was opened and closed, so its own events
  // cannot be taken for those of the refused commands.
  testsupport::EventLog greetings(EventID::BgMove);
  testsupport::EventLog icons(EventID::AddSkillIcon2UI);
  EXPECT_EQ(Run("GetSkill 硬皮"), "no test run");
  EXPECT_EQ(Run("SkillLevelUp 硬皮"), "no test run");
  EXPECT_EQ(Tool().Player(), nullptr);
  EXPECT_TRUE(greetings.events.empty());
  EXPECT_TRUE(icons.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Runs, SkillTestToolNoRunTest,
                         ::testing::Values(NoRunCase{"never started", false}, NoRunCase{"run screen closed", true}),
                         testsupport::NameField{});

TEST_F(SkillTestToolTest, GetSkillIsAGainAsInPlayAndSkillLevelUpRaisesIt) {
  Run("StartTest 0");
  UIBattleScene* run = Panel<UIBattleScene>();
  ASSERT_NE(run, nullptr);
  StepSeconds(1);
  std::shared_ptr<SkillData> raisable;
  // The skill is searched for instead of named, so that changes in the catalogue do not break the
  // test. It must be raisable, be of the Normal type, have an ID that parses, since the command
  // takes a SkillID, and not be owned yet, or the gain would prove nothing.
  for (const auto& s : GameEntry::Skill()->SkillDatas)
    if (s->CanLevelUp && s->HasType(SkillType::Normal) && ParseId<SkillID>(s->ID) && !Owns(*run->Player, s->ID)) {
      raisable = s;
      break;
    }
  ASSERT_NE(raisable, nullptr) << "the catalogue has a numbered skill that can be raised";
  testsupport::EventLog greetings(EventID::BgMove);
  Run("GetSkill " + raisable->ID);
  EXPECT_TRUE(Owns(*run->Player, raisable->ID));
  EXPECT_FALSE(greetings.events.empty()) << "the gain is greeted";
  Run("SkillLevelUp " + raisable->ID);
  for (const auto& s : run->Player->CurSkills())
    if (s->ID == raisable->ID) {
      // A fresh gain stands at level 1, so a single raise gives 2.
      EXPECT_EQ(s->Level, 2);
    }
}

TEST_F(SkillTestToolTest, PlayerLevelUpPressedRepeatedlyLevelsUpMoreThanOnce) {
  Run("StartTest 0");
  UIBattleScene* run = Panel<UIBattleScene>();
  ASSERT_NE(run, nullptr);
  StepSeconds(1);
  PlayerInBattle& hero = *run->Player;
  const int level = hero.Level;
  // Six presses must bring at least two levels. The bound is loose on purpose of the check: it
  // shows repeated presses adding up without fixing how much experience a level takes.
  for (int press = 0; press < 6; ++press) {
    Run("PlayerLevelUp");
    StepSeconds(1);
    // Each level-up offers its skill choice: take the first.
    while (UIChooseSkill* choice = Panel<UIChooseSkill>()) {
      // An open choice is answered before the next press. The loop looks again after each pick, so
      // several choices in a row are all taken.
      choice->PickOffer(0);
      StepSeconds(1);
    }
  }
  EXPECT_GE(hero.Level, level + 2);
}

TEST_F(SkillTestToolTest, PlayerLevelUpWithoutARunScreenChangesNothing) {
  // The command only sends an event. With no run screen open, that single event is all that may be
  // seen, and no screen may appear because of it.
  testsupport::EventLog exp(EventID::AddBattleExp);
  Run("PlayerLevelUp");
  ASSERT_EQ(exp.events.size(), 1u) << "the experience goes out all the same";
  EXPECT_EQ(Panel<UIBattleScene>(), nullptr);
}

TEST_F(SkillTestToolTest, EditorsOpenPerKindAndCloseSkillEditorUIClosesBoth) {
  Run("OpenSkillEditorUI");
  Run("OpenPetSkillEditorUI");
  // The skill editor and the equipment skill editor are separate panels, so opening the second
  // leaves the first in place.
  ASSERT_NE(Panel<UISkillEditor>(), nullptr);
  UIEquipmentSkillEditor* pets = Panel<UIEquipmentSkillEditor>();
  ASSERT_NE(pets, nullptr);
  EXPECT_EQ(pets->SkillType, SkillType::Pet);
  EXPECT_EQ(Panel<UIDevConsole>(), nullptr);
  // Another kind while it is open only shows it again, still on its first kind.
  {
    testsupport::ExpectErrors shownAgain;
    Run("OpenWeaponSkillEditorUI");
  }
  EXPECT_EQ(Panel<UIEquipmentSkillEditor>(), pets);
  EXPECT_EQ(pets->SkillType, SkillType::Pet);

  Run("CloseSkillEditorUI");
  EXPECT_EQ(Panel<UISkillEditor>(), nullptr);
  EXPECT_EQ(Panel<UIEquipmentSkillEditor>(), nullptr);
  // Instance is static and outlives the panel, so closing has to clear it as well, or later users
  // would reach a closed editor.
  EXPECT_EQ(UISkillEditor::Instance, nullptr);
  EXPECT_EQ(UIEquipmentSkillEditor::Instance, nullptr);
  // After a real close the next open takes its own kind. While the editor was still open, the
  // weapon command left it on Pet.
  Run("OpenTravelerSkillEditorUI");
  ASSERT_NE(Panel<UIEquipmentSkillEditor>(), nullptr);
  EXPECT_EQ(Panel<UIEquipmentSkillEditor>()->SkillType, SkillType::Traveler);
}

TEST_F(SkillTestToolTest, TheLevelEditorOpensAndClosesByItsCommands) {
  Run("OpenLevelEditorUI");
  ASSERT_NE(Panel<UILevelEditor>(), nullptr);
  EXPECT_EQ(Panel<UIDevConsole>(), nullptr);
  Run("CloseLevelEditorUI");
  EXPECT_EQ(Panel<UILevelEditor>(), nullptr);
  // As with the skill editors, the static pointer must go together with the panel.
  EXPECT_EQ(UILevelEditor::Instance, nullptr);
}

struct KindCase {
  const char* name;
  const char* command;
  SkillType kind;
};

// Each command gets a test of its own, since an editor that is already open would keep the kind it
// was first opened with.
class SkillTestToolKindTest : public SkillTestToolTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SkillTestToolKindTest, EachCommandOpensTheEditorForItsKind) {
  Run(GetParam().command);
  UIEquipmentSkillEditor* editor = Panel<UIEquipmentSkillEditor>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->SkillType, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SkillTestToolKindTest,
                         ::testing::Values(KindCase{"weapon", "OpenWeaponSkillEditorUI", SkillType::Weapon},
                                           KindCase{"pet", "OpenPetSkillEditorUI", SkillType::Pet},
                                           KindCase{"artifact", "OpenArtifactSkillEditorUI", SkillType::Artifact},
                                           KindCase{"traveler", "OpenTravelerSkillEditorUI", SkillType::Traveler}),
                         testsupport::NameField{});

}  // namespace
}  // namespace devtest
