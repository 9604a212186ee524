// Battle days on the run screen: the hardness of a fight's monsters, a day
// played to a win with its rewards granted once, the elite's box, the boss
// win with its stars and the passed level, and the defeat with the first
// level's easing.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/talent_manager.h"
#include "data/tables/level_tables.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "run/events/ui_level_event_info.h"
#include "run/settlement/ui_settlement.h"
#include "run_fixture.h"
#include "support/event_log.h"

namespace runtest {
namespace {

// ---- hardness

struct HardnessCase {
  // GoogleTest takes this as the case's suffix: letters, digits and underscores only, and unique
  // within its suite.
  const char* name;
  UIBattleScene::FightKind kind;
  // The seven floats go to Hardness in this order. They share one type, so two swapped values in a
  // case would still compile and show up only as a wrong result.
  float d, n, H, A, h, a;
  float hp, atk;
};

// It derives from the plain parameter class and not from RunFixture: Hardness is static and gets
// all it needs as arguments, so no registry or screen is booted.
class RunHardnessTest : public ::testing::TestWithParam<HardnessCase> {};

TEST_P(RunHardnessTest, TheMonstersGrowOverTheLevel) {
  const HardnessCase& c = GetParam();
  const auto [hp, atk] = UIBattleScene::Hardness(c.kind, c.d, c.n, c.H, c.A, c.h, c.a);
  EXPECT_FLOAT_EQ(hp, c.hp);
  EXPECT_FLOAT_EQ(atk, c.atk);
}

using K = UIBattleScene::FightKind;
// The battle day's numbers fit H * (1 + d / n / 2) + h: 5 / 20 / 2 is 0.125, so 1.125 + 0.2 =
// 1.325. On the last day the share is a full half: 2 * 1.5 = 3. The roaming fight leaves the day's
// own value out and stays at 1.125, while the ambush gives 0.125 + 0.2 + 0.2 = 0.525.
INSTANTIATE_TEST_SUITE_P(Fights, RunHardnessTest,
                         ::testing::Values(
                             // Day 5 of 20, level 1/1, the day adds 0.2/0.1: the attack grows at half the HP's rate.
                             HardnessCase{"battle_day", K::BattleDay, 5, 20, 1, 1, 0.2f, 0.1f, 1.325f, 1.1625f},
                             HardnessCase{"battle_day_last_day", K::BattleDay, 20, 20, 2, 2, 0, 0, 3, 2.5f},
                             // The ambush counts the day's own value twice.
                             HardnessCase{"ambush", K::Ambush, 5, 20, 1, 1, 0.2f, 0.1f, 0.525f, 0.2625f},
                             HardnessCase{"roaming", K::Roaming, 5, 20, 1, 1, 0.2f, 0.1f, 1.125f, 1.0625f}),
                         testsupport::NameField{});

// ---- played days

class RunFightTest : public RunFixture {
 protected:
  // The grade of the skill chest the box opened, which is then closed with
  // nothing taken; -1 when no chest opened.
  int TakeChest() {
    // RunFor looks before its first tick and once more after the last, so a chest that is already
    // open costs no frame. The wait ends after about 180 ticks of simulated time, and -1 matches
    // no grade a case expects.
    if (!RunFor([] { return GameEntry::UI()->GetUI<UIAdvTreasure>() != nullptr; }, 3)) return -1;
    UIAdvTreasure* chest = GameEntry::UI()->GetUI<UIAdvTreasure>();
    // The grade is read while the panel is still open, because the chest pointer must not be used
    // after CloseUI.
    const int grade = chest->Data()->TreasureType;
    GameEntry::UI()->CloseUI(chest);
    return grade;
  }

  // A hero that outlasts every fight.
  static void Strong(UIBattleScene* s) { s->Player->HpComponent->Init(1e7f, 1e7f, 0, 0, true, s->Player); }

  // Plays the next day's fight up to the kill of its monsters.
  void PlayFight(UIBattleScene* s) {
    // The click only starts the day; the battle button comes later, and m_HandleAble must be true
    // as well before it is pressed. A failed ASSERT leaves this helper alone, not the calling
    // test, which then runs on into its own wait. The helper returns right after the click, so
    // callers follow it with WaitNextDay to see the fight through.
    s->OnNextDayClick();
    ASSERT_TRUE(RunFor([&] { return s->Battle->IsShow() && s->m_HandleAble; }, 3)) << "no battle button";
    s->OnBattleClick();
  }
  // Scene() is asked first on every tick: if the run screen closes during the wait, the short
  // circuit keeps s from being touched. The 40 seconds are simulated frames, about 2400 ticks, not
  // time on the clock.
  bool WaitNextDay(UIBattleScene* s, double seconds = 40) {
    return RunFor([&] { return Scene() && s->NextDay->IsShow() && s->m_HandleAble; }, seconds);
  }

  // This must spell the key exactly as the run stores it. The day counts from 1 while Days counts
  // from 0, so the box set on Days[1] is looked up with day 2 and a key ending in "Day_2".
  static std::string BoxKey(UIBattleScene* s, int day) {
    return "DailyRewardBox" + s->CurLevelData->TrulyLevelName() + "Day_" + std::to_string(day);
  }
  // Null means that no card has been laid out yet. Tests that read the message directly rely on an
  // earlier step having produced one.
  static UILevelEventInfo* LastCard(UIBattleScene* s) { return s->_infoItems.empty() ? nullptr : s->_infoItems.back(); }
  static std::vector<std::string> Lines(const UILevelEventInfo* card) {
    std::vector<std::string> out;
    for (const UILevelEventRewardItem* item : card->RewardItems()) out.push_back(item->txtReward->text());
    return out;
  }
  // Entries with the same id are summed, so a reward listed twice shows as 2 and one that is
  // missing as 0.
  static int Amount(const std::vector<std::shared_ptr<RewardData>>& list, RewardID id) {
    int total = 0;
    for (const auto& r : list)
      if (r->GetRewardID() == id) total += r->Reward;
    return total;
  }
};

TEST_F(RunFightTest, AWonDayGrantsItsBoxOnceAtTheKillAndTheCardOnlyShowsIt) {
  MakeLevel(3, {{LevelEventType::Story}, {LevelEventType::Battle, MonsterID::蜥蜴兵}, {LevelEventType::Story}});
  // The box is set after MakeLevel, which clears the days, and before Open, because the run plays
  // on its own copy of the level.
  Levels().LevelDatas[3].Days[1].RewardBoxID = RewardID::青铜宝箱;
  GameEntry::Talent()->SetExpUp(10);
  DataManager& data = *GameEntry::Data();
  const int bronze = data.GetRewardCount(RewardID::青铜宝箱);
  // The log has to exist before the fight, since the experience event is sent in the course of it.
  testsupport::EventLog exp(EventID::AddBattleExp);
  UIBattleScene* s = Open(3);
  // The health is set on the opened screen's player, so each new run needs its own call.
  Strong(s);
  StepFixedSeconds(1);
  PlayFight(s);
  ASSERT_TRUE(WaitNextDay(s)) << "the fight never ended";
  StepFixedSeconds(2);

  EXPECT_EQ(data.GetRewardCount(RewardID::青铜宝箱), bronze + 1) << "granted once, at the kill";
  EXPECT_TRUE(GameEntry::GameData()->GetBool(BoxKey(s, 2))) << "the key names the day fought";
  EXPECT_EQ(Amount(s->TotalRewards, RewardID::青铜宝箱), 1);
  EXPECT_EQ(s->CurDay, 3) << "an ordinary win counts the day at once";

  // The experience goes out as won; the card shows what the bonus makes of it.
  const int won = data.GetMonsterData(MonsterID::蜥蜴兵)->Exp;
  ASSERT_EQ(exp.events.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(exp.events[0][0]), won);
  UILevelEventInfo* card = LastCard(s);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Message(), UtilExtension::AsLocalization("战斗胜利"));
  const std::vector<std::string> lines = Lines(card);
  ASSERT_EQ(lines.size(), 2u);
  // The talent's 10 percent is worked out in whole numbers: an Exp of 25 would read 27, not 27.5.
  // The raw amount was checked on the event above, so the bonus cannot have been added before
  // sending.
  EXPECT_NE(lines[0].find(std::to_string(won + won / 10)), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(UtilExtension::AsLocalization("青铜宝箱")), std::string::npos) << lines[1];

  // The next run's kill on that day gives the kill reward instead.
  GameEntry::UI()->CloseUI<UIBattleScene>();
  StepFrames(1);
  UIBattleScene* again = Open(3);
  Strong(again);
  StepFixedSeconds(1);
  PlayFight(again);
  ASSERT_TRUE(WaitNextDay(again));
  // The stored flag outlives the first run's screen. The total therefore stays at one box more
  // than at the start, and the second run's own list holds none.
  EXPECT_EQ(data.GetRewardCount(RewardID::青铜宝箱), bronze + 1);
  EXPECT_EQ(Amount(again->TotalRewards, RewardID::青铜宝箱), 0);
}

// The trailing 1 in the day's spec is MonsterRare, which makes the fight an elite's. The win
// leaves CurDay at 2 with the box pending; the next click drops the box, and closing the opened
// chest moves the day to 3.
TEST_F(RunFightTest, AnEliteDropsABoxAndItsDayPassesWhenTheChestIsOpened) {
  MakeLevel(3, {{LevelEventType::Story},
                {LevelEventType::Battle, MonsterID::蜥蜴兵, MonsterID::None, AdventureEventID::None, 1},
                {LevelEventType::Story}});
  Levels().LevelDatas[3].Days[1].BoxRare = 1;
  Levels().LevelDatas[3].Days[1].RewardBoxID = RewardID::白银宝箱;
  UIBattleScene* s = Open(3);
  Strong(s);
  StepFixedSeconds(1);
  PlayFight(s);
  ASSERT_TRUE(WaitNextDay(s));
  EXPECT_TRUE(s->_isReady2GetBox);
  EXPECT_EQ(s->CurDay, 2) << "an elite's day waits for its box";
  EXPECT_TRUE(GameEntry::GameData()->GetBool(BoxKey(s, 2))) << "the key names the elite's own day";
  // Day 1 is checked too, to catch a key built from a day counted one too low.
  EXPECT_FALSE(GameEntry::GameData()->GetBool(BoxKey(s, 1)));

  // With a box pending, this click brings the box down instead of starting day 3, which is why
  // NextDay is hidden afterwards.
  s->OnNextDayClick();
  ASSERT_TRUE(RunFor([&] { return s->GetBox->IsShow() && s->m_HandleAble; }, 3)) << "the box never fell";
  EXPECT_TRUE(s->SkillBox->transform()->parent()->gameObject()->activeSelf());
  EXPECT_FALSE(s->NextDay->IsShow());
  s->DoOpenSkillBox();
  EXPECT_EQ(TakeChest(), 1);
  ASSERT_TRUE(WaitNextDay(s, 3));
  EXPECT_EQ(s->CurDay, 3);
  EXPECT_EQ(LastCard(s)->Message(), UtilExtension::AsLocalization("你打开了宝箱"));
}

struct BoxDropCase {
  const char* name;
  bool endWords;    // the monster has words for its end
  bool tempBattle;  // the fight came from an encounter
  // Grades run up to 2 here: 0, 1 and 2 open a chest of the same grade, and 7 is cut down to 2.
  int boxRare;
  bool heals;
  int grade;  // the chest opened
};

class RunBoxDropTest : public RunFightTest, public ::testing::WithParamInterface<BoxDropCase> {};

// No fight is played. The pending box is set by hand once the opening story day has settled, so
// each case tests just the drop, the heal and the grade.
TEST_P(RunBoxDropTest, TheBoxFallsAfterTheMonstersLastWords) {
  const BoxDropCase& c = GetParam();
  MakeLevel(3, {{LevelEventType::Story},
                {LevelEventType::Battle, MonsterID::蜥蜴兵, MonsterID::None, AdventureEventID::None, 1},
                {LevelEventType::Story}});
  DailyData& day = Levels().LevelDatas[3].Days[1];
  day.BoxRare = c.boxRare;
  day.IsTempBattle = c.tempBattle;
  // The monster's table entry is changed in place, and before Open, so that the run already finds
  // it without end words.
  if (!c.endWords) GameEntry::Data()->GetMonsterData(MonsterID::蜥蜴兵)->EventEndKeys.clear();
  UIBattleScene* s = Open(3);
  ASSERT_TRUE(WaitNextDay(s, 2));
  HpBarBase* hp = s->Player->HpComponent;
  // Half health leaves room for a heal of a fifth of the maximum: 500 of 1000 would become 700.
  hp->CurHp = hp->MaxHp / 2;
  const float before = hp->CurHp;
  s->_isReady2GetBox = true;
  s->OnNextDayClick();
  ASSERT_TRUE(RunFor([&] { return s->GetBox->IsShow() && s->m_HandleAble; }, 3)) << "the box never fell";
  StepFixedSeconds(0.5);
  const std::string last = LastCard(s)->Message();
  // A monster without end words still gets a card, but one with an empty message.
  EXPECT_EQ(last.empty(), !c.endWords);
  if (c.heals) EXPECT_NEAR(hp->CurHp, before + hp->MaxHp * 0.2f, 1);
  else EXPECT_FLOAT_EQ(hp->CurHp, before);
  s->DoOpenSkillBox();
  EXPECT_EQ(TakeChest(), c.grade);
  ASSERT_TRUE(WaitNextDay(s, 3));
  EXPECT_EQ(s->CurDay, 3);
}

// The heal needs both conditions: the monster has end words and the fight did not come from an
// encounter. The second case fails one of them and the third the other, and both keep their health
// exactly.
INSTANTIATE_TEST_SUITE_P(Drops, RunBoxDropTest,
                         ::testing::Values(BoxDropCase{"last_words_heal", true, false, 0, true, 0},
                                           BoxDropCase{"an_encounters_fight_does_not_heal", true, true, 2, false, 2},
                                           BoxDropCase{"no_last_words_a_blank_card", false, false, 1, false, 1},
                                           BoxDropCase{"a_grade_past_the_chests_is_the_best", true, false, 7, true, 2}),
                         testsupport::NameField{});

struct BossStarCase {
  const char* name;
  int round;
  float hp;
  int stars;
};

class RunBossTest : public RunFightTest, public ::testing::WithParamInterface<BossStarCase> {};

// The fight is skipped by setting the run's fields directly. The passed level starts at 1, the
// very level being played, so the win has something to raise: it becomes 2. The settlement's Level
// is the index plus one, hence also 2.
TEST_P(RunBossTest, ABossWinStoresItsStarsAndPassesTheLevel) {
  MakeLevel(1, {{LevelEventType::Story},
                {LevelEventType::Battle, MonsterID::地狱领主, MonsterID::None, AdventureEventID::None, 2}});
  Levels().SetPassedLevel(1);
  UIBattleScene* s = Open(1);
  Strong(s);
  StepFixedSeconds(1);
  s->CurDay = 2;
  s->_needAddDay = true;
  s->_round = GetParam().round;
  // This must come after Strong, which sets the maximum: 0.85 of 1e7 is 8.5e6.
  s->Player->HpComponent->CurHp = s->Player->HpComponent->MaxHp * GetParam().hp;
  s->ShowBattleWinEvent(10, {});
  StepFrames(1);
  EXPECT_EQ(Levels().GetLevelCondition(1).Stars(), GetParam().stars);
  EXPECT_EQ(Levels().PassedLevel(), 2);
  EXPECT_EQ(Levels().GetLevelMaxDay(1), 2);
  auto* settlement = GameEntry::UI()->GetUI<UISettlement>();
  ASSERT_NE(settlement, nullptr);
  EXPECT_TRUE(settlement->Data()->IsWin);
  EXPECT_EQ(settlement->Data()->Level, 2);
  EXPECT_EQ(settlement->Data()->AdventureDay, 2);
  // The run is over: a late report changes nothing.
  s->ShowBattleWinEvent(10, {});
  EXPECT_EQ(Levels().PassedLevel(), 2);
}

// The second and third cases each change one value of the first. One round past 12 costs a star,
// and so does health of 79 percent, so each condition is tested apart from the other.
INSTANTIATE_TEST_SUITE_P(Stars, RunBossTest,
                         ::testing::Values(BossStarCase{"round_12_with_85_percent", 12, 0.85f, 3},
                                           BossStarCase{"round_13_with_85_percent", 13, 0.85f, 2},
                                           BossStarCase{"round_12_with_79_percent", 12, 0.79f, 2}),
                         testsupport::NameField{});

struct AdventureWinCase {
  const char* name;
  int rare;  // of the adventure day the fight belongs to
  bool box;
};

class RunAdventureWinTest : public RunFightTest, public ::testing::WithParamInterface<AdventureWinCase> {};

TEST_P(RunAdventureWinTest, AnAdventureDaysFightGoesByThatDaysRarity) {
  // The fight of day 2 (an encounter, already counted) before the boss of day 3.
  MakeLevel(3, {{LevelEventType::Story},
                {LevelEventType::Adventure, MonsterID::蜥蜴兵, MonsterID::None, AdventureEventID::怪物游荡},
                {LevelEventType::Battle, MonsterID::地狱领主, MonsterID::None, AdventureEventID::None, 2}});
  Levels().LevelDatas[3].Days[1].MonsterRare = GetParam().rare;
  UIBattleScene* s = Open(3);
  StepFixedSeconds(1);
  // With _needAddDay false the day has already been counted, so the fight belongs to day 2,
  // Days[1], although CurDay says 3. Taking the rarity from Days[2] would find the boss's 2 and
  // end the run with a settlement.
  s->CurDay = 3;
  s->_needAddDay = false;
  s->ShowBattleWinEvent(10, {});
  // The experience flies in, then the result card settles.
  StepFixedSeconds(3);
  ASSERT_EQ(LastCard(s)->Message(), UtilExtension::AsLocalization("战斗胜利"));
  EXPECT_FALSE(s->IsRunEnded()) << "the boss of the next day is still to come";
  EXPECT_EQ(GameEntry::UI()->GetUI<UISettlement>(), nullptr);
  EXPECT_EQ(s->CurDay, 3) << "an adventure day's fight never counts a day";
  EXPECT_EQ(s->_isReady2GetBox, GetParam().box);
}

INSTANTIATE_TEST_SUITE_P(Rarities, RunAdventureWinTest,
                         ::testing::Values(AdventureWinCase{"roaming_monster", 0, false},
                                           AdventureWinCase{"arena_elite", 1, true}),
                         testsupport::NameField{});

// The day on which the hero falls does not count as survived: CurDay 7 is reported and stored as
// 6. GameOver is sent twice before a frame passes, as a second report must not disturb the first.
// Level index 2 is shown as 3.
TEST_F(RunFightTest, ADefeatOpensTheLostSettlementOnceWithTheDayBefore) {
  UIBattleScene* s = Open(2);
  StepFixedSeconds(1);
  s->CurDay = 7;
  EventManager::Send(EventID::GameOver, EventArgs{});
  EventManager::Send(EventID::GameOver, EventArgs{});
  StepFrames(1);
  auto* settlement = GameEntry::UI()->GetUI<UISettlement>();
  ASSERT_NE(settlement, nullptr);
  EXPECT_FALSE(settlement->Data()->IsWin);
  EXPECT_EQ(settlement->Data()->Level, 3);
  EXPECT_EQ(settlement->Data()->AdventureDay, 6);
  EXPECT_EQ(settlement->Data()->HistoryMaxAdventure, 6);
  EXPECT_EQ(Levels().GetLevelMaxDay(2), 6);
  EXPECT_TRUE(s->IsRunEnded());
}

TEST_F(RunFightTest, LosingTheFirstLevelEasesItsLaterRunsAndNothingElse) {
  const float secondHp = Levels().LevelDatas[1].HpHardness;
  // The second level is lost first and the first level after it, so one pass covers both the loss
  // that must change nothing and the one that eases.
  for (int level : {1, 0}) {
    Open(level);
    StepFixedSeconds(0.5);
    EventManager::Send(EventID::GameOver, EventArgs{});
    StepFrames(1);
    GameEntry::UI()->CloseUI<UISettlement>();
    GameEntry::UI()->CloseUI<UIBattleScene>();
    StepFrames(1);
  }
  EXPECT_FLOAT_EQ(Levels().LevelDatas[1].HpHardness, secondHp) << "another level's loss changes nothing";
  EXPECT_FLOAT_EQ(Levels().LevelDatas[0].HpHardness, 0.9f);
  EXPECT_FLOAT_EQ(Levels().LevelDatas[0].AtkHardness, 0.9f);
  // Open copies the level's data anew, so the eased values must reach the copy as well as the
  // table.
  UIBattleScene* next = Open(0);
  EXPECT_FLOAT_EQ(next->CurLevelData->HpHardness, 0.9f) << "the next run of the first level is easier";
  EXPECT_FLOAT_EQ(next->CurLevelData->AtkHardness, 0.9f);
}

TEST_F(RunFightTest, WhatARunChangesInItsLevelStaysInThatRun) {
  UIBattleScene* s = Open(2);
  ASSERT_NE(s->CurLevelData, &Levels().LevelDatas[2]) << "the run plays on its own copy";
  // The equal sizes make sure that index 3, used on both lists below, means the same day in each.
  ASSERT_EQ(s->CurLevelData->Days.size(), Levels().LevelDatas[2].Days.size());
  // This is a copy by value; a reference would compare the day with itself at the end and could
  // not fail.
  const DailyData before = Levels().LevelDatas[2].Days[3];
  // What an encounter does to a day (an ambush, an arena) is this run's only.
  s->CurLevelData->Days[3].Monster1 = MonsterID::亡灵法师;
  s->CurLevelData->Days[3].MonsterRare = 1;
  s->CurLevelData->Days[3].IsTempBattle = true;
  s->CurLevelData->HpHardness += 0.25f;
  GameEntry::UI()->CloseUI<UIBattleScene>();
  StepFrames(1);
  const DailyData& after = Levels().LevelDatas[2].Days[3];
  EXPECT_EQ(after.Monster1, before.Monster1);
  EXPECT_EQ(after.MonsterRare, before.MonsterRare);
  EXPECT_EQ(after.IsTempBattle, before.IsTempBattle);
  // Reopening proves that the next run starts from the untouched table and not from the copy left
  // by the closed one.
  UIBattleScene* next = Open(2);
  EXPECT_EQ(next->CurLevelData->Days[3].Monster1, before.Monster1);
  EXPECT_FLOAT_EQ(next->CurLevelData->HpHardness, Levels().LevelDatas[2].HpHardness);
}

}  // namespace
}  // namespace runtest
