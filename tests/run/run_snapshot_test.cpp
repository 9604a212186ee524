// The run's snapshot and the run screen's developer shortcuts: what is
// stored after a day, an experience gain, a level-up and a new skill; the
// stored text as plain data that reads back equal, and a corrupt one; the
// developer end of a run, fight and strip step.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "data/data_manager.h"
#include "data/managers/skill_manager.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "run/events/ui_daily_icon_info.h"
#include "run/events/ui_level_event_info.h"
#include "run/settlement/ui_settlement.h"
#include "run/skills/ui_choose_skill.h"
#include "run_fixture.h"
#include "support/stand_in_panel.h"

namespace runtest {
namespace {

// Stored and StoredJson read the same key in two ways, as the typed record and as the bare text,
// so a test can tell a fault in what was written from one in how it is read.
class RunSnapshotTest : public RunFixture {
 protected:
  // The level has to exist before the screen opens on it. The second of stepping plays the day-1
  // story through, so callers start on day 2 with that day already stored. A level given without
  // days has six default ones.
  UIBattleScene* StartRun(int level = 1, std::vector<DaySpec> days = std::vector<DaySpec>(6)) {
    MakeLevel(level, days);
    UIBattleScene* s = Open(level);
    StepFixedSeconds(1);
    return s;
  }
  static BattleData Stored() { return GameEntry::GameData()->GetObject<BattleData>(kBattleDataKey); }
  // With exceptions turned off, a text that does not parse gives a discarded value whose
  // is_object() is false. The caller's assertion then fails cleanly instead of a throw ending the
  // test.
  static nlohmann::json StoredJson() {
    return nlohmann::json::parse(GameEntry::GameData()->GetString(kBattleDataKey), nullptr, false);
  }
  // A set compares without regard to order, and equality makes both an extra and a lost key fail.
  // The argument must be an object, since key() throws on an iterator over a list.
  static std::set<std::string> Keys(const nlohmann::json& j) {
    std::set<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.insert(it.key());
    return keys;
  }
  // Looks at the ID alone, so a raised skill counts as the same skill. A check of the level has to
  // find the entry itself.
  static bool HasSkill(const BattleData& d, const std::string& id) {
    for (const SkillData& s : d.CurSkills)
      if (s.ID == id) return true;
    return false;
  }
};

TEST_F(RunSnapshotTest, AStoryDayIsStoredWithTheNewDayAndTheRunIsMarkedOn) {
  // Cleared first, so that the true read after StartRun can come only from the run.
  Levels().SetIsInBattle(false);
  UIBattleScene* s = StartRun();
  EXPECT_TRUE(Levels().IsInBattle()) << "the screen marks the run as on";
  // Fatal, because the day numbers below count on from here: one press takes 2 to 3.
  ASSERT_EQ(s->CurDay, 2);
  EXPECT_EQ(Stored().Day, 2) << "the day-1 story is a finished day";
  s->OnNextDayClick();
  ASSERT_TRUE(RunFor([&] { return s->m_HandleAble; }, 3));
  EXPECT_EQ(s->CurDay, 3);
  const BattleData d = Stored();
  EXPECT_EQ(d.Day, 3);
  // The level is stored along with the progress in it; the six days are StartRun's default.
  EXPECT_EQ(d.LevelData.Days.size(), 6u);
  // 80 is where the strip stands before any scroll. TheStripsScrollIsStored shows the same field
  // after it has moved.
  EXPECT_FLOAT_EQ(d.TopX, 80);
  GameEntry::UI()->CloseUI<UIBattleScene>();
  StepFrames(1);
  EXPECT_FALSE(Levels().IsInBattle());
  EXPECT_EQ(Stored().Day, 3) << "the last snapshot stays after the run";
}

TEST_F(RunSnapshotTest, TheStoredHeroFollowsItsExperienceLevelUpsAndSkills) {
  UIBattleScene* s = StartRun();
  PlayerInBattle& hero = *s->Player;
  // 30 is too little for a level, so the experience alone changes. The 60 sent next makes 90 in
  // total, which ends at level 2 with 0 left: the stored number counts from the start of the
  // current level.
  EventManager::Send(EventID::AddBattleExp, MakeEventArgs(30));
  {
    const BattleData d = Stored();
    EXPECT_EQ(d.CurExp, 30) << "an experience gain";
    EXPECT_EQ(d.CurLv, 1);
  }
  EventManager::Send(EventID::AddBattleExp, MakeEventArgs(60));
  ASSERT_TRUE(RunFor([&] { return hero.Level == 2; }, 2));
  {
    // Read afresh, since Stored returns a separate record that does not follow later saves.
    const BattleData d = Stored();
    EXPECT_EQ(d.CurLv, 2) << "a level-up";
    EXPECT_EQ(d.CurExp, 0);
  }
  // The level-up opens the skill choice. It is answered here so that the pick and its own events
  // are over before the new skill below is sent.
  ASSERT_TRUE(RunFor([&] { return GameEntry::UI()->GetUI<UIChooseSkill>() != nullptr; }, 2));
  GameEntry::UI()->GetUI<UIChooseSkill>()->PickOffer(0);
  StepFixedSeconds(1);
  std::shared_ptr<SkillData> skill = GameEntry::Skill()->GetRealSkillData("普攻强化");
  ASSERT_NE(skill, nullptr);
  // Taken before the event, so that finding the skill afterwards can be put down to the event. The
  // pick above may have given some other skill.
  const bool had = HasSkill(Stored(), skill->ID);
  EventManager::Send(EventID::GetNewSkill, MakeEventArgs(skill));
  const BattleData d = Stored();
  EXPECT_FALSE(had);
  EXPECT_TRUE(HasSkill(d, skill->ID)) << "a new skill with its HUD icon";
  // The size catches what the ID search cannot: a skill stored twice, or another one lost.
  EXPECT_EQ(d.CurSkills.size(), hero.CurSkills().size());
  HpBarBase* hp = hero.HpComponent;
  // Compared with the live hero and not with fixed numbers, because the skill picked above may
  // have changed his attributes.
  EXPECT_FLOAT_EQ(d.MaxHp, hp->MaxHp);
  EXPECT_FLOAT_EQ(d.CurHp, hp->CurHp);
  EXPECT_FLOAT_EQ(d.CurAtk, hero.CurAtk());
  EXPECT_FLOAT_EQ(d.CurDef, hero.CurDef());
}

TEST_F(RunSnapshotTest, ARaisedSkillIsStoredAtItsNewLevel) {
  UIBattleScene* s = StartRun();
  std::shared_ptr<SkillData> skill;
  // Takes the first catalogue entry that fits instead of a fixed ID, so the test does not hang on
  // one skill staying upgradeable.
  for (const auto& each : GameEntry::Skill()->SkillDatas)
    if (each && each->CanLevelUp && each->HasType(SkillType::Normal)) {
      skill = GameEntry::Skill()->GetRealSkillData(each->ID);
      break;
    }
  ASSERT_NE(skill, nullptr) << "the catalogue has a skill that can be raised";
  // The hero has to hold the skill before the event: SkillLevelUp raises a held skill, here from
  // level 1 to 2, and does not hand out a new one.
  s->Player->OnGet(skill, false);
  EventManager::Send(EventID::SkillLevelUp, MakeEventArgs(skill));
  const BattleData d = Stored();
  const SkillData* stored = nullptr;
  // The pointer goes into d's own list, so d must stay alive and unchanged while stored is in use.
  for (const SkillData& each : d.CurSkills)
    if (each.ID == skill->ID) stored = &each;
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Level, 2);
}

TEST_F(RunSnapshotTest, TheStoredTextIsPlainDataThatReadsBackEqual) {
  // An adventure day, so that the drawn event is in the level.
  UIBattleScene* s = StartRun(1, {{LevelEventType::Story},
                                  {LevelEventType::Adventure, MonsterID::None, MonsterID::None, AdventureEventID::天使},
                                  {LevelEventType::Battle, MonsterID::蜥蜴兵}});
  // The order of the two rewards matters: the checks below expect 120 at index 0 and 3 at index 1.
  s->AddReward(std::make_shared<RewardData>(RewardID::金币, 120));
  s->AddReward(std::make_shared<RewardData>(RewardID::钻石, 3));
  // An ID the catalogue lacks is skipped here without a failure. The later demand for at least two
  // stored skills is what catches it.
  for (const char* id : {"普攻强化", "连击"})
    if (auto skill = GameEntry::Skill()->GetRealSkillData(id)) s->Player->OnGet(skill, false);
  // The rewards and skills above were given by direct calls, so the save is made by hand to have
  // them in the stored text.
  s->SaveBattleData(false);

  const nlohmann::json j = StoredJson();
  ASSERT_TRUE(j.is_object());
  // The full set of keys is pinned, so a field added to or dropped from the record must be changed
  // here too.
  EXPECT_EQ(Keys(j), (std::set<std::string>{"Day", "LevelData", "TotalRewards", "CurLv", "CurExp", "MaxHp", "CurHp",
                                            "CurAtk", "CurDef", "CurSkills", "TopX"}));
  // The size is asserted before an element is read, because operator[] on a constant JSON list
  // does not check its index.
  ASSERT_EQ(j["TotalRewards"].size(), 2u);
  EXPECT_EQ(j["TotalRewards"][0]["Reward"], 120);
  ASSERT_GE(j["CurSkills"].size(), 2u);
  // A skill's effects are stored as their table entries, not as the hero's live objects.
  for (const auto& skill : j["CurSkills"])
    for (const char* stats : {"Lv1Stats", "Lv2Stats"})
      for (const auto& life : skill[stats]["SkillLifecycleDatas"])
        for (const auto& effect : life["SkillAffixEffectDatas"])
          EXPECT_EQ(Keys(effect), (std::set<std::string>{"ID", "ValueUp", "SkillType"})) << skill["ID"];
  // The record in memory shares no object with the hero: its effects are entries of its own.
  const SkillList& live = s->Player->CurSkills();
  // The loops below walk both lists by one index, so their lengths must agree first. The same
  // holds for the two inner levels.
  ASSERT_EQ(s->BattleData.CurSkills.size(), live.size());
  // Counts the pairs compared. Were the effect lists empty, the loops would pass without one
  // check, and the final count rules that out.
  std::size_t effects = 0;
  for (std::size_t i = 0; i < live.size(); ++i) {
    const auto& mine = s->BattleData.CurSkills[i].Lv1Stats.SkillLifecycleDatas;
    const auto& hers = live[i]->Lv1Stats.SkillLifecycleDatas;
    ASSERT_EQ(mine.size(), hers.size()) << live[i]->ID;
    for (std::size_t k = 0; k < mine.size(); ++k) {
      ASSERT_EQ(mine[k].SkillAffixEffectDatas.size(), hers[k].SkillAffixEffectDatas.size()) << live[i]->ID;
      for (std::size_t e = 0; e < mine[k].SkillAffixEffectDatas.size(); ++e, ++effects) {
        // This compares the pointers and the next line the IDs: two separate objects that stand
        // for the same effect.
        EXPECT_NE(mine[k].SkillAffixEffectDatas[e], hers[k].SkillAffixEffectDatas[e]) << live[i]->ID;
        EXPECT_EQ(mine[k].SkillAffixEffectDatas[e]->ID, hers[k].SkillAffixEffectDatas[e]->ID);
      }
    }
  }
  EXPECT_GT(effects, 0u) << "the skills have effects to compare";

  const BattleData back = Stored();
  // A field that was written but not read back would return to its default and so change the
  // second text. One comparison thus covers the whole record, also fields that have no check of
  // their own here.
  EXPECT_EQ(nlohmann::json(back), j) << "written, read and written again gives the same text";
  EXPECT_EQ(back.Day, s->CurDay);
  ASSERT_EQ(back.LevelData.Days.size(), 3u);
  ASSERT_NE(s->CurLevelData->Days[1].AdventureEventData, nullptr);
  // Pointers are compared, so an equal copy of the event would not do: reading must lead back to
  // the very entry the running level uses.
  EXPECT_EQ(back.LevelData.Days[1].AdventureEventData, s->CurLevelData->Days[1].AdventureEventData)
      << "the drawn event is found again in its table";
  ASSERT_EQ(back.TotalRewards.size(), 2u);
  EXPECT_EQ(back.TotalRewards[1].ID, s->TotalRewards[1]->ID);
  EXPECT_EQ(back.TotalRewards[1].Reward, 3);
}

// The name labels the test case and the text is put under the key exactly as written.
struct CorruptCase {
  const char* name;
  const char* text;
};

// The shared fixture is a plain one, so its TEST_F tests need no parameter. The parameter
// interface is mixed in here, as in the other parameterized classes below.
class RunSnapshotCorruptTest : public RunSnapshotTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(RunSnapshotCorruptTest, ACorruptStoredTextReadsAsTheDefault) {
  // Written straight to the key, past the code that stores a record, since that code would not
  // produce such texts.
  GameEntry::GameData()->SetString(kBattleDataKey, GetParam().text);
  // Must stand before the read, so that it is in place while the bad text is being reported.
  testsupport::ExpectErrors warned;
  const BattleData d = Stored();
  // Reading is all or nothing: one bad field drops the good ones too. The text with Day "three"
  // also holds TopX 10, yet 80 is expected; the one with a wrong Days holds Day 3, yet 0 is
  // expected.
  EXPECT_EQ(d.Day, 0);
  EXPECT_FLOAT_EQ(d.TopX, 80);
  EXPECT_TRUE(d.CurSkills.empty());
  EXPECT_TRUE(d.TotalRewards.empty());
  EXPECT_TRUE(d.LevelData.Days.empty());
}

// The first text breaks off, the second is valid JSON but no object, and the other four are
// objects with one field of the wrong type, some at the top and some nested deeper.
INSTANTIATE_TEST_SUITE_P(
    Texts, RunSnapshotCorruptTest,
    ::testing::Values(CorruptCase{"not json", "{\"Day\":3,"}, CorruptCase{"a list", "[1,2,3]"},
                      CorruptCase{"a day of the wrong type", "{\"Day\":\"three\",\"TopX\":10}"},
                      CorruptCase{"days that are no list", "{\"Day\":3,\"LevelData\":{\"Days\":5}}"},
                      CorruptCase{"a skill of the wrong shape", "{\"Day\":3,\"CurSkills\":[{\"ID\":7}]}"},
                      CorruptCase{"rewards that are no list", "{\"Day\":3,\"TotalRewards\":\"gold\"}"}),
    testsupport::NameField{});

TEST_F(RunSnapshotTest, AMissingKeyKeepsItsDefault) {
  // Unlike a wrong type, an absent key is no fault: 7 and 4 are taken over, and TopX, which the
  // text lacks, keeps its 80.
  GameEntry::GameData()->SetString(kBattleDataKey, "{\"Day\":7,\"CurLv\":4}");
  const BattleData d = Stored();
  EXPECT_EQ(d.Day, 7);
  EXPECT_EQ(d.CurLv, 4);
  EXPECT_FLOAT_EQ(d.TopX, 80);
}

// ---- every finished day

enum class Finish { Press, Fight, EliteBox };

struct DayCase {
  const char* name;
  DaySpec day;  // the second day of the level
  // Chooses the steps that end the day: the press alone, a fight after it, or a fight and then the
  // box.
  Finish finish;
};

class RunSnapshotDayTest : public RunSnapshotTest, public ::testing::WithParamInterface<DayCase> {
 protected:
  // The roll is set on the class and not on one screen, so it would outlive this test and steer
  // lucky days in later ones. It is taken back before the base fixture clears up.
  void TearDown() override {
    UIBattleScene::SetLuckyRoll(nullptr);
    RunSnapshotTest::TearDown();
  }
};

TEST_P(RunSnapshotDayTest, AFinishedDayIsStoredWithItsNewDay) {
  const DayCase& c = GetParam();
  // Replaces the random outcome by a fixed card, so a lucky day runs the same way each time. It is
  // set before the screen opens, hence before any day can use it.
  UIBattleScene::SetLuckyRoll([](UILevelEventInfo& card, int day, int, int, UIBattleScene::BigWinAction) {
    card.ShowMsgInfo(day, "roll", 1);
    return 0;
  });
  // StartRun uses up the first story, which makes the case's day the second. Two more stories
  // follow, so reaching day 3 is not yet the end of the level.
  UIBattleScene* s = StartRun(1, {{LevelEventType::Story}, c.day, {LevelEventType::Story}, {LevelEventType::Story}});
  // Ten million health, given before the fight starts, keeps the hero from dying in it: these
  // cases are about the day that follows a win.
  s->Player->HpComponent->Init(1e7f, 1e7f, 0, 0, true, s->Player);
  ASSERT_TRUE(RunFor([&] { return s->m_HandleAble && s->NextDay->IsShow(); }, 3));
  s->OnNextDayClick();
  if (c.finish != Finish::Press) {
    ASSERT_TRUE(RunFor([&] { return s->Battle->IsShow() && s->m_HandleAble; }, 3)) << "no battle button";
    s->OnBattleClick();
    // The wait ends as soon as the next-day button is back; 40 is just the upper limit for a slow
    // fight.
    ASSERT_TRUE(RunFor([&] { return s->NextDay->IsShow() && s->m_HandleAble; }, 40)) << "the fight never ended";
  }
  if (c.finish == Finish::EliteBox) {
    EXPECT_EQ(s->CurDay, 2) << "an elite's day waits for its box";
    // After an elite this press does not start day 3. It brings the box, and the day ends once the
    // chest from that box is closed.
    s->OnNextDayClick();
    ASSERT_TRUE(RunFor([&] { return s->GetBox->IsShow() && s->m_HandleAble; }, 3)) << "the box never fell";
    s->DoOpenSkillBox();
    // The chest opens over the run; closed with nothing taken, it gives nothing.
    ASSERT_TRUE(RunFor([] { return GameEntry::UI()->GetUI<UIAdvTreasure>() != nullptr; }, 3)) << "no chest";
    GameEntry::UI()->CloseUI<UIAdvTreasure>();
  }
  ASSERT_TRUE(RunFor([&] { return s->CurDay == 3; }, 3)) << "the day never ended";
  // Leaves time for what follows the change of day, so that the snapshot and the live hero are
  // compared at rest.
  StepFixedSeconds(1);
  const BattleData d = Stored();
  EXPECT_EQ(d.Day, s->CurDay);
  // The gain differs from case to case, so the live hero gives the expected number.
  EXPECT_EQ(d.CurExp, s->Player->Exp);
  EXPECT_EQ(d.TotalRewards.size(), s->TotalRewards.size());
}

// The last two cases fight the same monster; the trailing 1 is what turns the second into an
// elite's day.
INSTANTIATE_TEST_SUITE_P(
    Days, RunSnapshotDayTest,
    ::testing::Values(DayCase{"a story day", {LevelEventType::Story}, Finish::Press},
                      DayCase{"a lucky day", {LevelEventType::Lucky}, Finish::Press},
                      DayCase{"the start of an adventure day",
                              {LevelEventType::Adventure, MonsterID::None, MonsterID::None, AdventureEventID::女巫},
                              Finish::Press},
                      DayCase{"a won battle day", {LevelEventType::Battle, MonsterID::蜥蜴兵}, Finish::Fight},
                      DayCase{"an elite's box opened",
                              {LevelEventType::Battle, MonsterID::蜥蜴兵, MonsterID::None, AdventureEventID::None, 1},
                              Finish::EliteBox}),
    testsupport::NameField{});

// ---- the developer end of a run

struct CompleteCase {
  const char* name;
  int passedLevel;  // before the run (the run plays level 1)
  int dayFromEnd;   // the day passed, from the level's length
  bool win;
  // A win moves this on only from the level being played: 1 becomes 2, while 3 stays 3 because
  // level 1 was passed long before.
  int passedAfter;
};

class RunCompleteLevelTest : public RunSnapshotTest, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(RunCompleteLevelTest, EndsTheRunOnTheDayGiven) {
  const CompleteCase& c = GetParam();
  // The home screen the run covers; its end shows it again.
  testsupport::StandIn<PanelID::UIHome> home;
  // Opening counts as the first show. The 2 expected at the end is therefore this one plus the
  // return after the settlement.
  OpenPanel(PanelID::UIHome, UILevel::Common);
  HidePanel(PanelID::UIHome);
  Levels().SetPassedLevel(c.passedLevel);
  UIBattleScene* s = StartRun(1, std::vector<DaySpec>(5));
  s->AddReward(std::make_shared<RewardData>(RewardID::金币, 40));
  s->_round = 5;
  // The level has five days, so the cases give 4, 5, 8 and 5. Day 4 is a loss; 5 and 8 both win.
  const int day = 5 + c.dayFromEnd;
  s->CompleteLevel(day);
  StepFrames(1);

  EXPECT_EQ(Levels().GetLevelCondition(1).Stars(), c.win ? 3 : 0) << "a win takes the boss's stars";
  EXPECT_EQ(Levels().PassedLevel(), c.passedAfter);
  // The day given is stored as it is: 8 stays 8 although the level has five days.
  EXPECT_EQ(Levels().GetLevelMaxDay(1), day);
  auto* settlement = GameEntry::UI()->GetUI<UISettlement>();
  ASSERT_NE(settlement, nullptr);
  const UISettlementData& data = *settlement->Data();
  EXPECT_EQ(data.IsWin, c.win);
  // Two different days are shown: AdventureDay is where the screen stood, HistoryMaxAdventure is
  // the day handed to CompleteLevel.
  EXPECT_EQ(data.AdventureDay, s->CurDay);
  EXPECT_EQ(data.Level, 2);
  EXPECT_EQ(data.HistoryMaxAdventure, day);
  ASSERT_EQ(data.Rewards.size(), 1u);
  // The settlement lists the run's own reward object and not a rebuilt one.
  EXPECT_EQ(data.Rewards[0], s->TotalRewards[0]);
  EXPECT_EQ(data.CharacterBase, s->Player);

  // Two late endings are tried, the same call again and a won fight. In the lost case the passed
  // level must still be 1 after both.
  s->CompleteLevel(day);
  s->ShowBattleWinEvent(10, {});
  StepFrames(1);
  EXPECT_EQ(Levels().PassedLevel(), c.passedAfter) << "an ended run takes nothing more";
  settlement->DoClickEvent();
  // Behind the splash, once it covers the screen.
  ASSERT_TRUE(RunFor([&] { return Scene() == nullptr; }, 1));
  EXPECT_EQ(home.Shows(), 2) << "its close goes home";
}

INSTANTIATE_TEST_SUITE_P(Days, RunCompleteLevelTest,
                         ::testing::Values(CompleteCase{"a day short loses", 1, -1, false, 1},
                                           CompleteCase{"the full length wins and passes", 1, 0, true, 2},
                                           CompleteCase{"past the length wins too", 1, 3, true, 2},
                                           CompleteCase{"an earlier level wins without passing", 3, 0, true, 3}),
                         testsupport::NameField{});

TEST_F(RunSnapshotTest, ALostCompleteKeepsTheStarsEarnedBefore) {
  // One star alone is set, and the whole condition is compared later, so both a lost star and an
  // added one would show.
  LevelCondition earned;
  earned.Round = true;
  Levels().SetCondition(1, earned);
  Levels().SetLevelMaxDay(1, 4);
  UIBattleScene* s = StartRun(1, std::vector<DaySpec>(5));
  // 2 of 5 days is a loss, and it is also below the best of 4 set above. The settlement must
  // therefore show 4 and not 2.
  s->CompleteLevel(2);
  StepFrames(1);
  EXPECT_EQ(Levels().GetLevelCondition(1), earned);
  EXPECT_EQ(Levels().GetLevelMaxDay(1), 4) << "a lower day leaves the best";
  auto* settlement = GameEntry::UI()->GetUI<UISettlement>();
  ASSERT_NE(settlement, nullptr);
  EXPECT_FALSE(settlement->Data()->IsWin);
  EXPECT_EQ(settlement->Data()->HistoryMaxAdventure, 4);
}

// ---- the developer fight

struct BattleTestCase {
  const char* name;
  // None as the second monster means a fight against one.
  MonsterID first, second;
  // Factors on the monster's table values, not absolute numbers: an atk of 3 gives three times
  // BaseATK, and 0.5 gives half.
  float hp, atk;
};

class RunBattleTestTest : public RunSnapshotTest, public ::testing::WithParamInterface<BattleTestCase> {};

TEST_P(RunBattleTestTest, FightsTheGivenMonstersWithTheHardnessAsGiven) {
  const BattleTestCase& c = GetParam();
  UIBattleScene* s = StartRun();
  const int day = s->CurDay;
  s->OnBattleTest(c.hp, c.atk, c.first, c.second);
  // The developer fight takes the place of the current event. The cast gives null if something
  // other than a fight stands there.
  auto* host = dynamic_cast<UIBattleEvent*>(s->_curAdventureEvent);
  ASSERT_NE(host, nullptr);
  const std::size_t count = c.second == MonsterID::None ? 1 : 2;
  ASSERT_TRUE(RunFor([&] { return s->Player->IsInBattle; }, 6)) << "the fight begins after the dash";
  ASSERT_EQ(host->Monsters.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    MonsterBase* m = host->Monsters[i];
    const MonsterData* row = GameEntry::Data()->GetMonsterData(i == 0 ? c.first : c.second);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(IdName(m->ID), row->ID) << i;
    EXPECT_FLOAT_EQ(m->BasicAtk, row->BaseATK * c.atk) << "no level or day scaling";
    // Under one parent, the hero's and the monsters' local positions are measured in the same
    // space.
    EXPECT_EQ(m->transform()->parent(), s->Player->transform()->parent());
  }
  EXPECT_FLOAT_EQ(s->Day->anchoredPosition().y, 400);
  // While it goes on, neither a second fight nor a day starts.
  s->OnBattleTest(c.hp, c.atk, MonsterID::冒险家, MonsterID::None);
  s->OnNextDayClick();
  StepFixedSeconds(0.5);
  // The same host with the same number of monsters shows that the second request neither replaced
  // the fight nor joined it.
  EXPECT_EQ(s->_curAdventureEvent, host);
  EXPECT_EQ(host->Monsters.size(), count);
  EXPECT_EQ(s->CurDay, day) << "no day is played";
}

INSTANTIATE_TEST_SUITE_P(Monsters, RunBattleTestTest,
                         ::testing::Values(BattleTestCase{"one monster", MonsterID::蜥蜴兵, MonsterID::None, 2, 3},
                                           BattleTestCase{"two monsters", MonsterID::蜥蜴兵, MonsterID::小混混, 1,
                                                          0.5f}),
                         testsupport::NameField{});

TEST_F(RunSnapshotTest, ADeveloperFightWithoutItsMonstersDoesNotStart) {
  UIBattleScene* s = StartRun();
  // Kept to show that a refused fight leaves the current event as it was.
  UIAdventureEventBase* before = s->_curAdventureEvent;
  {
    testsupport::ExpectErrors refused;
    s->OnBattleTest(1, 1, MonsterID::None);
    // The first monster is a real one, but the second ID has no entry. The fight is refused as a
    // whole and not begun with one monster.
    s->OnBattleTest(1, 1, MonsterID::蜥蜴兵, static_cast<MonsterID>(99999));
  }
  EXPECT_EQ(s->_curAdventureEvent, before);
  EXPECT_TRUE(s->m_HandleAble) << "the screen is not left locked";
}

// ---- the developer strip step

TEST_F(RunSnapshotTest, TopTestStepsTheStripWithoutPlayingADay) {
  UIBattleScene* s = StartRun(1, {{LevelEventType::Story},
                                  {LevelEventType::Story},
                                  {LevelEventType::Battle, MonsterID::蜥蜴兵},
                                  {LevelEventType::Story},
                                  {LevelEventType::Story}});
  ASSERT_GE(s->_dailyIconInfos.size(), 2u);
  // Remembered by pointer, so that the checks below can tell when the marker passes to the next
  // icon.
  UIDailyIconInfo* first = s->_curDailyIconInfo;
  ASSERT_EQ(first, s->_dailyIconInfos[0]);
  const int day = s->CurDay;
  const std::size_t cards = s->_infoItems.size();
  const float before = first->CurProgress;
  s->TopTest();
  StepFixedSeconds(1);
  EXPECT_GT(first->CurProgress, before) << "one day of progress";
  EXPECT_EQ(s->CurDay, day);
  EXPECT_EQ(s->_infoItems.size(), cards) << "no day's card";
  EXPECT_TRUE(s->m_HandleAble);
  // Steps until the battle day's icon is reached hand the marker on.
  for (int i = 0; i < 3 && s->_curDailyIconInfo == first; ++i) {
    s->TopTest();
    StepFixedSeconds(1);
  }
  EXPECT_EQ(s->_curDailyIconInfo, s->_dailyIconInfos[1]);
  EXPECT_EQ(s->CurDay, day);
}

TEST_F(RunSnapshotTest, TheStripsScrollIsStored) {
  // One default day and eight battles make nine days, enough for the six icons asked for below, so
  // the strip is long enough to scroll.
  std::vector<DaySpec> days(1);
  for (int i = 0; i < 8; ++i) days.push_back({LevelEventType::Battle, MonsterID::蜥蜴兵});
  UIBattleScene* s = StartRun(1, days);
  ASSERT_GE(s->_dailyIconInfos.size(), 6u);
  for (int i = 0; i < 12 && s->_curDailyIconInfo->Index < 2; ++i) {
    s->TopTest();
    StepFixedSeconds(1);
  }
  ASSERT_EQ(s->_curDailyIconInfo->Index, 2);
  // By the third icon the strip has moved 480 to the left of its start: 80 - 480 = -400. The
  // record in memory and the stored text must agree, though no day was played.
  EXPECT_FLOAT_EQ(s->BattleData.TopX, 80 - 480);
  EXPECT_FLOAT_EQ(Stored().TopX, 80 - 480);
}

}  // namespace
}  // namespace runtest
