// The levels: the shipped level list, the player's progress (passed level,
// best days, stars) and its survival across a restart, the level a run
// fetches, the names of levels, the days a run looks ahead to, and the
// adventure events of a run (no repeats, the rescue events, a theme without
// events).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "data/data_manager.h"
#include "data/levels/level_list.h"
#include "data/managers/level_manager.h"
#include "data/managers/task_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/store.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using Type = LevelEventType;

// Checks the level manager from the shipped list up to the events of a run, through helpers that
// fetch the manager anew on each call, so they also work once Restart has rebuilt the registry. A
// run goes through GetLevelData, which clears the used event ids, then for each day
// GetLevelEventType, which picks the kind, and GetAdventureEventData, which picks an event and
// adds its id to the used list. That list lives in the manager, so loose days made by a test share
// it without belonging to a level. The last test needs no booted registry and works on the JSON
// text alone.
LevelManager& Levels() { return *GameEntry::Level(); }
// Also the first index outside the list. It is signed so that it can be mixed with level numbers
// such as -1.
int Count() { return static_cast<int>(Levels().LevelDatas.size()); }

// Fills only the id and the themes, which are what the draws below go by; "ALL" among the themes
// admits the event to each theme.
AdventureEventData Event(std::string id, std::vector<std::string> themes) {
  AdventureEventData e;
  e.ID = std::move(id);
  e.ThemeIDs = std::move(themes);
  return e;
}

// CurLevelEventType stays at its default, so a test that needs the day's kind as already drawn has
// to set it or call GetLevelEventType.
DailyData Day(std::vector<Type> types, int rare = 0, AdventureEventID fixed = AdventureEventID::None) {
  DailyData d;
  d.Types = std::move(types);
  d.MonsterRare = rare;
  d.AdventureEventID = fixed;
  return d;
}

// ---- The shipped list

class ShippedLevelsTest : public testsupport::RegistryFixture {};

// Walks the list once, checking the rules of a single level on the spot and gathering kinds, chest
// grades, themes and fixed events into sets that are compared after the loop. An edit that removes
// the last use of one of them fails here, though each level by itself is still well formed.
TEST_F(ShippedLevelsTest, ReachEveryDayKindEventAndTheme) {
  const auto& levels = Levels().LevelDatas;
  // Indexes start at 0, so reaching level 50 takes 51 entries.
  ASSERT_GE(levels.size(), 51u) << "chapter packs and idle income reach level 50";
  EXPECT_GE(levels[0].Days.size(), 25u) << "the shop opens after day 25 of the first level";
  EXPECT_FALSE(levels[0].Days[0].StoryKey.empty()) << "the first launch opens on a story";

  std::set<Type> kinds;
  std::set<int> eliteBoxes, themes;
  std::set<AdventureEventID> fixed;
  int twoMonsterDays = 0, chestDays = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelData& level = levels[i];
    SCOPED_TRACE("level " + std::to_string(i));
    // An assertion rather than an expectation, because Days.back() below is undefined on an empty
    // list.
    ASSERT_GE(level.Days.size(), 3u);
    themes.insert(static_cast<int>(level.ThemeID));
    const DailyData& last = level.Days.back();
    EXPECT_EQ(last.MonsterRare, 2) << "a boss on the last day";
    // Battle has to be the only type: with a second one the draw could turn the boss day into
    // something else.
    EXPECT_EQ(last.Types, std::vector<Type>{Type::Battle});
    for (const DailyData& d : level.Days) {
      kinds.insert(d.Types.begin(), d.Types.end());
      // Grade 0 is also what a day without a chest grade holds, so counting other days would make
      // the lowest grade seem present when no elite day has it.
      if (d.MonsterRare == 1) eliteBoxes.insert(d.BoxRare);
      if (d.Monster2 != MonsterID::None) ++twoMonsterDays;
      if (d.RewardBoxID != RewardID::None) ++chestDays;
      if (d.AdventureEventID == AdventureEventID::None) continue;
      fixed.insert(d.AdventureEventID);
      // A fixed event sits in a level of a theme it belongs to.
      const AdventureEventData* e = Levels().FindAdventureEvent(d.AdventureEventID);
      ASSERT_NE(e, nullptr);
      const bool fits = std::any_of(e->ThemeIDs.begin(), e->ThemeIDs.end(),
                                    [&](const std::string& t) { return t == "ALL" || t == level.ThemeName(); });
      EXPECT_TRUE(fits) << e->ID << " in " << level.ThemeName();
    }
  }
  EXPECT_EQ(kinds, (std::set<Type>{Type::Lucky, Type::Story, Type::Battle, Type::Adventure}));
  EXPECT_EQ(eliteBoxes, (std::set<int>{0, 1, 2})) << "every chest grade on elite days";
  EXPECT_EQ(themes, (std::set<int>{1, 2, 3, 4, 5}));
  // None was skipped in the loop, so the sizes agree only if each real id occurs. A new event id
  // has to be placed in some level before this passes again.
  EXPECT_EQ(fixed.size(), static_cast<std::size_t>(IdCount<AdventureEventID>())) << "every event fixed somewhere";
  EXPECT_GT(twoMonsterDays, 0);
  EXPECT_GT(chestDays, 0);
}

// The chapter is position % 5 + 1 and the number within it position / 5 + 1. Position 59 gives 59
// % 5 = 4, the fifth chapter, and 59 / 5 + 1 = 12.
TEST_F(ShippedLevelsTest, NamesFollowTheFiveChaptersInTurn) {
  struct Case {
    int level;
    const char* name;
  };
  for (const Case& c :
       {Case{0, "第一章 1"}, Case{4, "第五章 1"}, Case{5, "第一章 2"}, Case{9, "第五章 2"}, Case{59, "第五章 12"}}) {
    ASSERT_LT(c.level, Count());
    EXPECT_EQ(Levels().LevelDatas[static_cast<std::size_t>(c.level)].TrulyLevelName(), c.name) << c.level;
  }
  // A record outside the list goes by its index.
  LevelData copy = Levels().LevelDatas[5];
  // Index 6 gives the second chapter (6 % 5 = 1) and number 6 / 5 + 1 = 2, while the record it was
  // copied from sits at position 5 and is named 第一章 2.
  copy.Index = 6;
  EXPECT_EQ(copy.TrulyLevelName(), "第二章 2");
}

// ---- Progress

class LevelProgressTest : public testsupport::RegistryFixture {
 protected:
  // The file has to be open before the boot, so that what the managers read at start comes from
  // the save.
  void BeforeBoot() override { ASSERT_TRUE(engine::Store::Get().OpenFile(SavePath())); }
  std::string SavePath() const { return SaveFolderForTests() + "/prefs.db"; }

  // Quits (the pending writes go to the file) and starts again on the same save.
  void Restart() {
    // The order matters: the store leaves the file before the registry goes, so nothing written
    // during the reset can reach the save, and the file is open again before Boot builds the
    // managers that read it. Pointers taken from the registry earlier are stale after this call.
    engine::Store::Get().UseMemory();
    GameEntry::ResetForTests();
    ASSERT_TRUE(engine::Store::Get().OpenFile(SavePath()));
    Boot();
  }
};

// The cases run in order on one manager. The last level is accepted first, and the three values
// outside 0 to n - 1 must then leave n - 1 standing; clamping would have turned -1 into 0. The
// final 2 shows that SetPassedLevel may lower the value, which ChangeLevel does not do.
TEST_F(LevelProgressTest, PassedLevelKeepsOnlyLevelsOfTheList) {
  const int n = Count();
  struct Case {
    const char* name;
    int value;
    int expected;
  };
  Levels().SetPassedLevel(3);
  for (const Case& c : {Case{"the last level", n - 1, n - 1}, Case{"the count", n, n - 1}, Case{"beyond", n + 4, n - 1},
                        Case{"negative", -1, n - 1}, Case{"an earlier level", 2, 2}}) {
    Levels().SetPassedLevel(c.value);
    EXPECT_EQ(Levels().PassedLevel(), c.expected) << c.name;
  }
  // Winning the last level leaves it the one on offer.
  Levels().ChangeLevel(n - 1, true, false, false);
  // The count is not a level, so this win is not stored, and the last record stays the default
  // one.
  Levels().ChangeLevel(n, true, false, false);
  EXPECT_EQ(Levels().PassedLevel(), n - 1);
  EXPECT_FALSE(Levels().IsCompleteAllLevel());
  EXPECT_EQ(Levels().DefaultLevelData(), &Levels().LevelDatas.back());
}

TEST_F(LevelProgressTest, BestDaysAndStarsNeverGoDown) {
  int announced = 0;
  // The counter doubles as the expected total: stars start at 0 and each new one is announced by
  // itself. Announcing before storing would make the handler read a total one too low.
  auto sub = EventManager::Register(EventID::RefreshTotalLevelStarCount, [&](int, const EventArgs&) {
    ++announced;
    EXPECT_EQ(Levels().CurStarCount(), announced) << "the total is stored when it is announced";
  });
  Levels().SetLevelMaxDay(3, 9);
  Levels().SetLevelMaxDay(3, 7);
  EXPECT_EQ(Levels().GetLevelMaxDay(3), 9);
  Levels().SetLevelMaxDay(3, 12);
  EXPECT_EQ(Levels().GetLevelMaxDay(3), 12);
  EXPECT_EQ(Levels().GetLevelMaxDay(4), 0) << "each level apart";

  Levels().ChangeLevel(2, true, true, true);
  EXPECT_EQ(Levels().PassedLevel(), 2);
  EXPECT_EQ(Levels().CurStarCount(), 3);
  // Stars are merged one by one with what is stored, so neither a poorer win nor an empty
  // condition given to SetCondition takes one away.
  Levels().ChangeLevel(2, true, false, false);
  Levels().SetCondition(2, LevelCondition{});
  EXPECT_EQ(Levels().CurStarCount(), 3) << "won again with fewer stars";
  EXPECT_EQ(Levels().GetLevelCondition(2), (LevelCondition{true, true, true}));
  // A lower level won later does not lower the passed level; its new stars count.
  Levels().ChangeLevel(1, false, true, false);
  EXPECT_EQ(Levels().PassedLevel(), 2);
  EXPECT_EQ(Levels().GetLevelCondition(1), (LevelCondition{false, true, false}));
  // Only the first star is new, the second was counted by the call before: 3 + 1 + 1 = 5.
  Levels().ChangeLevel(1, true, true, false);
  EXPECT_EQ(Levels().CurStarCount(), 5);
  EXPECT_EQ(announced, 5) << "one announcement per new star";
  // The handler holds a reference to the local counter, so it must be gone before the test
  // returns.
  EventManager::UnRegister(sub);
}

TEST_F(LevelProgressTest, ProgressSurvivesARestart) {
  Levels().SetPassedLevel(7);
  Levels().SetLevelMaxDay(7, 18);
  // Adds two stars and, being below 7, leaves the passed level alone, so each value checked after
  // the restart can be traced to one call.
  Levels().ChangeLevel(6, true, false, true);
  Levels().SetIsInBattle(true);
  Restart();
  EXPECT_EQ(Levels().PassedLevel(), 7);
  EXPECT_EQ(Levels().GetLevelMaxDay(7), 18);
  EXPECT_EQ(Levels().GetLevelCondition(6), (LevelCondition{true, false, true}));
  EXPECT_EQ(Levels().CurStarCount(), 2);
  EXPECT_TRUE(Levels().IsInBattle());
  // Under the keys the other screens read.
  GameDataManager& store = *GameEntry::GameData();
  EXPECT_EQ(store.GetInt("PlayerCurrentLevelIndex"), 7);
  // The index follows an underscore here but comes directly after the name in LevelCondition6.
  // Changing either form would put progress already saved out of reach.
  EXPECT_EQ(store.GetInt("LevelMaxDay_7"), 18);
  EXPECT_EQ(store.GetInt("PlayerLevelStarCount"), 2);
  EXPECT_TRUE(store.GetBool("IsPlayerInBattle"));
  EXPECT_TRUE(store.HasKey("LevelCondition6"));
}

// ---- The level of a run

class LevelFetchTest : public testsupport::RegistryFixture {};

TEST_F(LevelFetchTest, ValidLevelIsMadeReadyForANewRunAndTheCountGivesTheLastAsItStands) {
  GameEntry::GameData()->SetInt("ResetSkillTimes", 2);
  const int adverts = GameEntry::Ads()->GetAdsData(AdsID::全选技能)->Limit;
  Levels().UsedAdventureEventId = {"天使"};
  // On a valid index this call changes state: it hands out the record inside LevelDatas itself,
  // empties the used ids and fills both refresh counts, one from the stored ResetSkillTimes and
  // one from the advert's Limit.
  LevelData* level = Levels().GetLevelData(4);
  ASSERT_EQ(level, &Levels().LevelDatas[4]) << "the shared record";
  EXPECT_TRUE(Levels().UsedAdventureEventId.empty());
  EXPECT_EQ(level->RefreshSkillTimes, 2);
  EXPECT_EQ(level->RefreshSkillTimesByAds, adverts);

  // The count: the last level, untouched.
  LevelData& last = Levels().LevelDatas.back();
  // A mark that preparing the level would overwrite with the stored 2. The count falls back to the
  // last record without preparing it, whereas -1 has no fallback and gives nullptr.
  last.RefreshSkillTimes = 0;
  last.RefreshSkillTimesByAds = 9;
  Levels().UsedAdventureEventId = {"天使"};
  EXPECT_EQ(Levels().GetLevelData(Count()), &last);
  EXPECT_EQ(last.RefreshSkillTimes, 0);
  EXPECT_EQ(last.RefreshSkillTimesByAds, 9);
  EXPECT_EQ(Levels().UsedAdventureEventId.size(), 1u);
  EXPECT_EQ(Levels().GetLevelData(-1), nullptr);

  // CurLevelData can be read in the middle of a run because it leaves the used ids alone. Unlike
  // GetLevelData it gives nullptr for the count.
  Levels().CurLevel = 3;
  EXPECT_EQ(Levels().CurLevelData(), &Levels().LevelDatas[3]);
  EXPECT_EQ(Levels().UsedAdventureEventId.size(), 1u) << "no side effect";
  Levels().CurLevel = Count();
  EXPECT_EQ(Levels().CurLevelData(), nullptr);
}

// The index has to be checked before energy is taken, the chapter task is counted and the battle
// flag is set; a later check would charge for a run that does not start.
TEST_F(LevelFetchTest, LevelOutsideTheListStartsNothingAndCostsNothing) {
  const int energy = GameEntry::Data()->CurEnergy();
  testsupport::ExpectErrors errors;
  EXPECT_FALSE(Levels().StartLevel(Count()));
  EXPECT_FALSE(Levels().StartLevel(-1));
  EXPECT_EQ(GameEntry::Data()->CurEnergy(), energy);
  EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::参与章节), 0);
  EXPECT_FALSE(Levels().IsInBattle());
}

TEST_F(LevelFetchTest, DaysAheadOfARun) {
  LevelData level;
  // Types and CurLevelEventType agree, so these days look as if GetLevelEventType had already been
  // called on them.
  auto drawn = [](Type t, int rare = 0) {
    DailyData d = Day({t}, rare);
    d.CurLevelEventType = t;
    return d;
  };
  // The days keep plain pointers into this vector, so it must not grow or go away while they are
  // in use.
  const std::vector<AdventureEventData> events = {Event("天使", {"ALL"}), Event("女巫", {"ALL"})};
  level.Days = {drawn(Type::Lucky),     drawn(Type::Battle), drawn(Type::Adventure), drawn(Type::Adventure),
                drawn(Type::Battle, 1), drawn(Type::Story),  drawn(Type::Battle, 2)};
  level.Days[2].AdventureEventData = &events[0];
  level.Days[3].AdventureEventData = &events[1];
  struct Case {
    int day;
    int nextEvent;
    int nextState;
    int rare;
  };
  // Positions for the next event; day numbers from day + 2 on for the next elite or boss.
  for (const Case& c :
       {Case{0, 1, 5, 1}, Case{1, 3, 5, 1}, Case{3, 4, 5, 1}, Case{4, 6, 7, 2}, Case{5, 6, 7, 2}, Case{6, 1, 0, 0}}) {
    // The story at position 5 is passed over like the angel at 2: from day 1 the answer is 3, from
    // day 4 it is 6. When nothing lies ahead, as after day 6, the answer is 1, so callers cannot
    // take it for a later position.
    EXPECT_EQ(level.GetNextEventDay(c.day), c.nextEvent) << "after " << c.day << " (the angel does not count)";
    int rare = -1;
    // The result is position + 1: the elite at position 4 is day 5, the boss at position 6 is day
    // 7. With none left the result is 0, and rare is still written, going from -1 to 0.
    EXPECT_EQ(level.GetNextStateDay(c.day, rare), c.nextState) << "after " << c.day;
    EXPECT_EQ(rare, c.rare) << "after " << c.day;
  }
}

// ---- Adventure events of a run

class AdventureDrawTest : public testsupport::RegistryFixture {
 protected:
  // The manager draws from this table instead of the shipped one.
  void UseEvents(std::vector<AdventureEventData> events) {
    // The manager holds only a pointer to the table, so the table is a member of the fixture; a
    // vector local to this function would be gone before the first draw.
    events_ = std::move(events);
    Levels().AdventureEventDatas = &events_;
  }
  std::vector<AdventureEventData> events_;
};

// Each seed plays one whole run on level seed % Count(). In a list of 60 levels, seeds 1, 61 and
// 121 would all play level 1, each with draws of its own.
TEST_F(AdventureDrawTest, NoEventRepeatsWithinARunOfAShippedLevel) {
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    engine::Random::Seed(seed);
    const int index = static_cast<int>(seed % static_cast<std::uint64_t>(Count()));
    LevelData* level = Levels().GetLevelData(index);
    ASSERT_NE(level, nullptr);
    std::set<std::string> seen;
    int adventures = 0;
    for (DailyData& day : level->Days) {
      if (day.GetLevelEventType() != Type::Adventure) continue;
      const AdventureEventData* e = day.GetAdventureEventData(level->ThemeName());
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(day.AdventureEventData, e);
      EXPECT_TRUE(seen.insert(e->ID).second) << e->ID << " twice in level " << index << ", seed " << seed;
      ++adventures;
    }
    // One used id for each adventure day also shows that the list was not reset in mid run, since
    // a reset would leave it shorter.
    EXPECT_EQ(Levels().UsedAdventureEventId.size(), static_cast<std::size_t>(adventures));
  }
}

TEST_F(AdventureDrawTest, EventFixedForALaterDayIsNeverDrawnBeforeIt) {
  UseEvents({Event("女巫", {"ALL"}), Event("营地", {"ALL"})});
  LevelData& level = Levels().LevelDatas[0];
  // A day knows nothing of the days after it, so the level is set up inside LevelDatas and fetched
  // through the manager. With the witch kept back for the second day, the camp is all that the
  // first can draw.
  level.Days = {Day({Type::Adventure}), Day({Type::Adventure}, 0, AdventureEventID::女巫)};
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    engine::Random::Seed(seed);
    // Has to start each round, as it empties the used list, which holds both events after the
    // first one. If the witch were not kept back, a fair draw would miss her ten times running
    // only about once in 1024.
    ASSERT_EQ(Levels().GetLevelData(0), &level);
    EXPECT_EQ(level.Days[0].GetAdventureEventData("湖泊")->ID, "营地");
    EXPECT_EQ(level.Days[1].GetAdventureEventData("湖泊")->ID, "女巫");
  }
}

TEST_F(AdventureDrawTest, AllUsedStartsOverOnceWithTheFullSet) {
  UseEvents({Event("女巫", {"ALL"}), Event("河蚌", {"湖泊"}), Event("冰屋", {"雪地"}), Event("营地", {"ALL"})});
  std::set<std::string> first;
  // Three of the four events fit the theme, so three draws use them up. Each draw has a new day
  // object, which shows that repeats are prevented by the manager's list and not by the day.
  for (int i = 0; i < 3; ++i) {
    DailyData day = Day({Type::Adventure});
    const AdventureEventData* e = day.GetAdventureEventData("湖泊");
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->ID, "冰屋") << "another theme's event";
    first.insert(e->ID);
  }
  EXPECT_EQ(first, (std::set<std::string>{"女巫", "河蚌", "营地"}));
  testsupport::ExpectErrors errors;
  // Capturing starts here so that the one reset counted below belongs to the fourth draw.
  engine::log::Capture log;
  DailyData day = Day({Type::Adventure});
  // All three ids are used, so the list is emptied and the draw repeated. Afterwards it holds just
  // the new id, not four.
  const AdventureEventData* again = day.GetAdventureEventData("湖泊");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(first.contains(again->ID));
  EXPECT_EQ(log.Count(engine::log::Level::Error, "所有的奇遇事件都使用过一次，重置使用次数"), 1);
  EXPECT_EQ(Levels().UsedAdventureEventId, std::vector<std::string>{again->ID});
}

// When no event fits, the used list may be emptied once for a second search. With nothing used
// there is nothing to gain, so the first two cases expect no reset; the third has 冰屋 used and
// expects one. Resetting without a limit would never end, because no event here belongs to the
// theme.
TEST_F(AdventureDrawTest, ThemeWithoutEventsEndsTheSearchAndTheDayIsPlayedAsAnotherKind) {
  UseEvents({Event("冰屋", {"雪地"})});
  testsupport::ExpectErrors errors;
  engine::log::Capture log;
  struct Case {
    const char* name;
    std::vector<Type> types;
    std::vector<std::string> used;
    Type playedAs;
    int resets;
  };
  for (const Case& c : {Case{"adventure or battle", {Type::Adventure, Type::Battle}, {}, Type::Battle, 0},
                        Case{"adventure only", {Type::Adventure}, {}, Type::Lucky, 0},
                        Case{"after other events", {Type::Adventure, Type::Story}, {"冰屋"}, Type::Story, 1}}) {
    log.Clear();
    Levels().UsedAdventureEventId = c.used;
    DailyData day = Day(c.types);
    day.CurLevelEventType = Type::Adventure;
    // The call also changes the day's kind, to its other type (Battle or Story here) or to Lucky
    // if adventure was the only one. A caller that gets nullptr has to read CurLevelEventType
    // again.
    EXPECT_EQ(day.GetAdventureEventData("湖泊"), nullptr) << c.name;
    EXPECT_EQ(day.AdventureEventData, nullptr) << c.name;
    EXPECT_EQ(day.CurLevelEventType, c.playedAs) << c.name;
    EXPECT_EQ(log.Count(engine::log::Level::Error, "重置使用次数"), c.resets) << c.name << ": one reset at most";
    EXPECT_EQ(log.Count(engine::log::Level::Error, "主题湖泊没有可用的奇遇事件"), 1) << c.name;
  }
  // Under its own theme the one event is still found, so the failures above came from the theme
  // and not from the table.
  EXPECT_EQ(Levels().GetAdventureEventDataByThemeID("雪地")->ID, "冰屋");
}

TEST_F(AdventureDrawTest, FixedEventsAndTheRescuesOfTravelersNotYetOwned) {
  // The rescues belong to no theme here, so only the fixed day can bring them.
  UseEvents({Event("女巫", {"ALL"}), Event("天使", {"雪地"}), Event("史蒂夫", {"雪地"}), Event("阿瑞斯", {"雪地"})});
  struct Case {
    const char* name;
    AdventureEventID fixed;
    bool owned;
    const char* chosen;
  };
  // A fixed event ignores the theme, and the angel comes even with both travelers owned. Only a
  // rescue depends on ownership: once its traveler is owned, the day falls back to a normal draw,
  // and for this theme that can only give the witch.
  for (const Case& c : {Case{"drawn", AdventureEventID::None, false, "女巫"},
                        Case{"fixed of another theme", AdventureEventID::天使, true, "天使"},
                        Case{"steve to rescue", AdventureEventID::史蒂夫, false, "史蒂夫"},
                        Case{"steve owned", AdventureEventID::史蒂夫, true, "女巫"},
                        Case{"ares to rescue", AdventureEventID::阿瑞斯, false, "阿瑞斯"},
                        Case{"ares owned", AdventureEventID::阿瑞斯, true, "女巫"}}) {
    for (TravelerID t : {TravelerID::史蒂夫, TravelerID::阿瑞斯})
      GameEntry::Data()->GetTravelerData(t)->SetHasGet(c.owned);
    // Without this the witch used in the first case would count as used in the later ones.
    Levels().UsedAdventureEventId.clear();
    DailyData day = Day({Type::Adventure}, 0, c.fixed);
    const AdventureEventData* e = day.GetAdventureEventData("湖泊");
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->ID, c.chosen) << c.name;
    EXPECT_EQ(Levels().UsedAdventureEventId, std::vector<std::string>{c.chosen}) << c.name << ": fixed ones count too";
  }
}

TEST_F(AdventureDrawTest, DayTypesAreDrawnAmongTheirOwn) {
  DailyData day = Day({Type::Lucky, Type::Story});
  std::set<Type> drawn;
  // With two kinds equally likely, fifty draws miss one of them about twice in 2^50, so no seed is
  // needed.
  for (int i = 0; i < 50; ++i) {
    const Type t = day.GetLevelEventType();
    EXPECT_EQ(day.CurLevelEventType, t);
    drawn.insert(t);
  }
  EXPECT_EQ(drawn, (std::set<Type>{Type::Lucky, Type::Story}));
  DailyData empty;
  // Set to Battle so that handing back the old kind would fail the check.
  empty.CurLevelEventType = Type::Battle;
  EXPECT_EQ(empty.GetLevelEventType(), Type::Lucky) << "a day without types is a lucky day";
}

// ---- The file's form

TEST(LevelListFile, RecordsReadBackAsWrittenAndFaultsAreLocated) {
  // The members compared below get values other than their defaults; otherwise one that the writer
  // or the reader dropped would come back looking right.
  LevelData level;
  level.ThemeID = LevelThemeID::雪地;
  level.HpHardness = 1.5f;
  level.LevelName = "试炼";
  DailyData d = Day({Type::Battle, Type::Adventure}, 1, AdventureEventID::冰屋);
  d.Monster1 = MonsterID::寒冰蝙蝠;
  d.Monster2 = MonsterID::独眼怪;
  d.Monster1RageCanUse = true;
  d.BoxRare = 2;
  d.RewardBoxID = RewardID::黄金宝箱;
  d.StoryKey = "雪地故事2";
  d.DicInfoMsg[Type::Battle] = "两只怪物";
  level.Days = {d, Day({Type::Lucky}), Day({Type::Story})};
  // Wrapped in a list of one because Parse expects the array of the whole file.
  const std::string text = nlohmann::json(std::vector<LevelData>{level}).dump();

  std::vector<DataProblem> problems;
  LevelList list;
  list.Parse(text, problems);
  // The message is built only on failure, so problems[0] is not touched while the list is empty.
  ASSERT_TRUE(problems.empty()) << problems[0].Text();
  ASSERT_EQ(list.levels.size(), 1u);
  const LevelData& back = list.levels[0];
  EXPECT_EQ(back.ThemeID, LevelThemeID::雪地);
  EXPECT_FLOAT_EQ(back.HpHardness, 1.5f);
  EXPECT_EQ(back.LevelName, "试炼");
  ASSERT_EQ(back.Days.size(), 3u);
  const DailyData& b = back.Days[0];
  EXPECT_EQ(b.Types, (std::vector<Type>{Type::Battle, Type::Adventure}));
  EXPECT_EQ(b.AdventureEventID, AdventureEventID::冰屋);
  EXPECT_EQ(b.Monster1, MonsterID::寒冰蝙蝠);
  EXPECT_EQ(b.Monster2, MonsterID::独眼怪);
  EXPECT_TRUE(b.Monster1RageCanUse);
  EXPECT_EQ(b.MonsterRare, 1);
  EXPECT_EQ(b.BoxRare, 2);
  EXPECT_EQ(b.RewardBoxID, RewardID::黄金宝箱);
  EXPECT_EQ(b.StoryKey, "雪地故事2");
  EXPECT_EQ(b.DicInfoMsg.at(Type::Battle), "两只怪物");

  // The editor's derived name is accepted; wrong kinds are reported where they are.
  list.Parse(R"([{"ThemeID": 1, "HpHardness": 1, "AtkHardness": 1, "TrulyLevelName": "第一章 1",
                 "Days": [{"Types": [0]}, {"Types": "2"}]},
                "level", {"ThemeID": "湖泊", "Days": []},
                {"ThemeID": 1, "HpHardness": 1, "AtkHardness": 1, "Days": [{"Types": [1], "DicInfoMsg": {"Fight": "x"}}]}])",
             problems);
  // The first Parse left problems empty, so each line gathered here comes from the second.
  std::vector<std::string> lines;
  for (const auto& p : problems) lines.push_back(p.Text());
  // Entries are counted from 1 but days from 0, so the bad Types is in the second day of the first
  // entry. The third entry yields three lines, as reading goes on past its wrong ThemeID to the
  // two missing factors.
  const std::vector<std::string> expected = {
      "JsonData/LevelDatas.json 第1行 字段 Days[1].Types: 应为列表, 实为 string",
      "JsonData/LevelDatas.json 第2行: 应为对象, 实为 string",
      "JsonData/LevelDatas.json 第3行 字段 ThemeID: 应为整数, 实为 string",
      "JsonData/LevelDatas.json 第3行 字段 HpHardness: 缺少该字段",
      "JsonData/LevelDatas.json 第3行 字段 AtkHardness: 缺少该字段",
      "JsonData/LevelDatas.json 第4行 字段 Days[0].DicInfoMsg.Fight: 不是天的类型(Lucky, Story, Battle, Adventure)"};
  // The order of the reports is left open; finding each line and then comparing the counts rules
  // out extra ones.
  for (const auto& e : expected)
    EXPECT_NE(std::find(lines.begin(), lines.end(), e), lines.end()) << e << "\nin:\n" << testing::PrintToString(lines);
  EXPECT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
  // Parse replaces the level read earlier, or there would be 5. Dropping the text entry would move
  // the last level from index 3 to 2.
  EXPECT_EQ(list.levels.size(), 4u) << "positions are level indexes: a bad entry keeps its place";
}

}  // namespace
