// The run screen's small widgets and its encounter actors: the sliding
// buttons, the strip icons, the chapter tiles, the chance rolls of the door,
// the tarot and the duel, the camp kinds, and the battle actors' spawn and
// kill accounting.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_data_manager.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/tables/core_tables.h"
#include "engine/ui/canvas.h"
#include "run/events/adventure_actors.h"
#include "run/events/battle_actors.h"
#include "run/events/chapter_info.h"
#include "run/events/event_button.h"
#include "run/events/ui_daily_icon_info.h"
#include "run_fixture.h"
#include "support/test_support.h"

namespace runtest {
namespace {

using RunEventsTest = RunFixture;

// A bare button: its frame and its face, shown.
EventButton* MakeButton() {
  // The root sits at the shown height and the face at its raised height, so a test starts from a
  // button at rest with nothing moving.
  auto root = Build(static_cast<engine::GameObject*>(nullptr), "Button").Size(400, 150).At(0, EventButton::kShownY);
  auto* b = root.Add<EventButton>();
  b->rect = root.rect();
  // The face is a child of its own because a press moves it within the button, while showing and
  // hiding move the root. The tests therefore read click's local position for the press and rect's
  // anchored position for the slide.
  root.Child("click", [&](UINode& c) {
    c.Size(400, 150).At(0, EventButton::kFaceUpY);
    b->click = c.rect();
  });
  // The marker object starts inactive, so finding it active after a click shows that Click
  // switched it on.
  root.Child("doing", [&](UINode& d) { d.Active(false).Bind(b->objDoing); });
  return b;
}

// Takes one button through press, hide and show in turn, each stage starting from the state the
// one before left. Click reports at once whether it accepted the press, while its callback runs
// later, so the return value and the counter are checked separately.
TEST_F(RunEventsTest, AButtonSlidesOutAndInAndOnlyAShownOneTakesAClick) {
  EventButton* b = MakeButton();
  int clicks = 0;
  ASSERT_TRUE(b->Click([&] { ++clicks; }));
  EXPECT_TRUE(b->objDoing->activeSelf());
  // Long enough for the press to go down and its callback to run. The face stays down afterwards;
  // it is the later hide that raises it again.
  StepFixedSeconds(0.2);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(b->click->localPosition().y, EventButton::kFaceDownY, 0.01);

  int hidden = 0;
  b->Hide(0.3f, [&] { ++hidden; });
  EXPECT_FALSE(b->IsShow()) << "hidden from the start of the slide";
  // IsShow is already false here although the slide has barely begun, so the click is refused and
  // its callback dropped. The count still being 1 after the slide proves it was not merely
  // postponed.
  EXPECT_FALSE(b->Click([&] { ++clicks; }));
  StepFixedSeconds(0.4);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(b->rect->anchoredPosition().y, EventButton::kHiddenY, 0.01);
  EXPECT_FALSE(b->objDoing->activeSelf()) << "hiding resets the face";
  EXPECT_NEAR(b->click->localPosition().y, EventButton::kFaceUpY, 0.01);

  bool shown = false;
  // The callback records IsShow itself, so the button must already count as shown when the
  // callback runs. The 0.5 passed in is not the whole duration: at 0.6 s the button is still on
  // its way, and by 0.9 s it has arrived.
  b->Show(0.5f, [&] { shown = b->IsShow(); });
  StepFixedSeconds(0.6);
  EXPECT_FALSE(b->IsShow()) << "still sliding in";
  StepFixedSeconds(0.3);
  EXPECT_TRUE(shown);
  EXPECT_NEAR(b->rect->anchoredPosition().y, EventButton::kShownY, 0.01);
}

// A move of the button that cuts another short finishes it: the step hung
// on the end of the earlier one (the input unlocked, the pressed choice
// acted on) still runs, once, and the later move has the last word.
struct OverlapCase {
  // Labels the case, both in the generated test name and in failure output.
  const char* name;
  // Starts the move that will be interrupted and must hand the given step to it as its completion
  // callback.
  std::function<void(EventButton*, std::function<void()>)> first;
  // The interrupting move. It carries no callback, so a step that is counted can come from the
  // first move alone.
  std::function<void(EventButton*)> second;
  // What IsShow must answer once both moves are over, which is decided by the second move.
  bool shownAfter;
};

// GoogleTest finds this by argument lookup and prints the case name on failure; without it the
// parameter would be dumped as raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture with WithParamInterface rather than TestWithParam, because the fixture already
// brings in testing::Test and a second copy of that base would be ambiguous.
class EventButtonOverlapTest : public RunFixture, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(EventButtonOverlapTest, TheStepOfAMoveCutShortStillRuns) {
  const OverlapCase& c = GetParam();
  EventButton* b = MakeButton();
  // A counter rather than a flag, so that a step run twice fails just as a lost one does.
  int steps = 0;
  c.first(b, [&steps] { ++steps; });
  // Three frames put the first move under way without letting it end. If it could finish here, the
  // case would no longer test an overlap.
  StepFixedFrames(3);
  c.second(b);
  // One second outlasts both moves, so a late second run of the step would be counted too.
  StepFixedSeconds(1);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(b->IsShow(), c.shownAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, EventButtonOverlapTest,
    ::testing::Values(OverlapCase{"show_cut_by_a_hide",
                                  [](EventButton* b, std::function<void()> f) {
                                    // MakeButton leaves the button shown, so it is put away first
                                    // to give Show a real slide that can be cut short.
                                    b->Hide(0);
                                    b->Show(0, std::move(f));
                                  },
                                  [](EventButton* b) { b->Hide(0.3f); }, false},
                      OverlapCase{"hide_cut_by_a_show",
                                  [](EventButton* b, std::function<void()> f) { b->Hide(0.3f, std::move(f)); },
                                  [](EventButton* b) { b->Show(0); }, true},
                      OverlapCase{"press_cut_by_a_hide",
                                  [](EventButton* b, std::function<void()> f) { b->Click(std::move(f)); },
                                  [](EventButton* b) { b->Hide(0); }, false}),
    testsupport::NameField{});

// A strip of five icons, the marker on the second.
struct Strip {
  // The icons come from the pool and are held here by plain pointers; the strip does not free
  // them.
  std::vector<UIDailyIconInfo*> icons;
  engine::RectTransform* marker = nullptr;
};

// The icons receive pointers into days, so the caller keeps the vector alive and at its size while
// the strip is in use. It needs at least nine entries, since the fifth icon takes index 4 x 2 = 8.
Strip MakeStrip(std::vector<DailyData>& days) {
  Strip strip;
  auto parent = Build(static_cast<engine::GameObject*>(nullptr), "Strip");
  strip.marker = Build(parent.go(), "Marker").rect();
  for (int i = 0; i < 5; ++i) {
    auto* icon = GameEntry::Pool()->CreateObj<UIDailyIconInfo>(parent.rect());
    // Neighbouring icons share a boundary day: icon 0 runs from 0 to 2, icon 1 from 2 to 4, and
    // icon 4 from 8 to 10. The data handed over is that of the icon's first day.
    icon->Init(i, i * 2, i * 2 + 2, &days[static_cast<std::size_t>(i * 2)]);
    strip.icons.push_back(icon);
  }
  return strip;
}

// Check and DoFade are given the current icon's index and compare it with the icon's own, so they
// are called on the whole strip. With 1 current, the dots belong on icon 1 + 2 = 3 and nowhere
// else, not even on the later icon 4.
TEST_F(RunEventsTest, StripIconsShowDotsTwoAheadAndFadeBehindTheCurrent) {
  std::vector<DailyData> days(10);
  Strip strip = MakeStrip(days);
  for (UIDailyIconInfo* icon : strip.icons) icon->Check(1);
  std::vector<bool> dots;
  for (UIDailyIconInfo* icon : strip.icons) dots.push_back(icon->txtPoint->activeSelf());
  EXPECT_EQ(dots, (std::vector<bool>{false, false, false, true, false}));

  for (UIDailyIconInfo* icon : strip.icons) icon->DoFade(3);
  // Stops just short of the 0.5 s wait, so the icon two behind has nearly faded while the one
  // directly behind is still untouched.
  StepFixedSeconds(0.45);
  // Two behind fades at once; one behind waits 0.5 s; the current and ahead stay.
  EXPECT_LT(strip.icons[1]->Group->alpha(), 0.2f);
  EXPECT_FLOAT_EQ(strip.icons[2]->Group->alpha(), 1);
  // Brings the total to 1.05 s, which leaves the icon directly behind 0.55 s of fading after its
  // wait.
  StepFixedSeconds(0.6);
  EXPECT_LT(strip.icons[2]->Group->alpha(), 0.2f);
  EXPECT_FLOAT_EQ(strip.icons[3]->Group->alpha(), 1);
  EXPECT_FLOAT_EQ(strip.icons[4]->Group->alpha(), 1);
}

// Begin hangs the marker on the icon, and the two Add calls then carry it along the bar. Icon 1
// spans two days, so the first Add reports false and the second, which ends the span, reports
// true.
TEST_F(RunEventsTest, AStripIconFillsDayByDayAndReportsTheNextIconReached) {
  std::vector<DailyData> days(10);
  Strip strip = MakeStrip(days);
  UIDailyIconInfo* icon = strip.icons[1];  // days 2 to 4
  icon->Begin(strip.marker);
  EXPECT_EQ(strip.marker->parent(), icon->Icon->transform());
  std::vector<bool> reports;
  for (int day = 0; day < 2; ++day) {
    icon->Add([&](UIDailyIconInfo&, bool reached) { reports.push_back(reached); });
    // Lets one day's fill end before the next is added, so the reports arrive in order and neither
    // Add interrupts the other.
    StepFixedSeconds(0.2);
  }
  // Comparing the whole list also checks that each Add called back exactly once.
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));
  EXPECT_NEAR(icon->Progress->sizeDelta().x, UIDailyIconInfo::kBarWidth, 0.01);
  EXPECT_EQ(strip.marker->parent(), icon->Progress);
}

struct IconCase {
  const char* name;
  int day;
  LevelEventType type;
  int rare;
  const char* sprite;
};

// IconName is called on the class with a plain DailyData, so no run fixture is needed here.
class RunIconSpriteTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(RunIconSpriteTest, EachDayKindHasItsIcon) {
  DailyData day;
  day.CurLevelEventType = GetParam().type;
  day.MonsterRare = GetParam().rare;
  EXPECT_EQ(UIDailyIconInfo::IconName(GetParam().day, &day), GetParam().sprite);
}

// The first case is a boss-rarity fight on day 0 and still gets the start icon, so the day is
// decisive before the kind. The last shows that a rarity above 2, here 5, shares the boss icon.
INSTANTIATE_TEST_SUITE_P(
    Days, RunIconSpriteTest,
    ::testing::Values(IconCase{"the start", 0, LevelEventType::Battle, 2, "Img_gobattle_qidian"},
                      IconCase{"an adventure", 4, LevelEventType::Adventure, 0, "Img_gobattle_shijian"},
                      IconCase{"an ordinary fight", 4, LevelEventType::Battle, 0, "Img_gobattle_zhandou"},
                      IconCase{"an elite fight", 4, LevelEventType::Battle, 1, "Img_gobattle_jingying"},
                      IconCase{"a boss fight", 4, LevelEventType::Battle, 2, "Img_gobattle_boss"},
                      IconCase{"beyond a boss", 4, LevelEventType::Battle, 5, "Img_gobattle_boss"}),
    testsupport::NameField{});

// The same tile is initialised twice, so the second Init must replace the text left by the first.
// Day 12 of 12 gives the cleared label with chapter 3, and day 5 of 12 gives the day label.
TEST_F(RunEventsTest, AChapterTileShowsItsDayOrTheClearedChapter) {
  auto root = Build(static_cast<engine::GameObject*>(nullptr), "Tile");
  auto* tile = root.Add<ChapterInfo>();
  root.Child("Day", [&](UINode& t) { t.Text("").Bind(tile->txtDay); });
  root.Child("Level", [&](UINode& t) { t.Text("").Bind(tile->txtLevel); });
  tile->Init(12, 12, 3);
  EXPECT_EQ(tile->txtDay->text(), UtilExtension::AsLocalization("通关章节"));
  EXPECT_EQ(tile->txtLevel->text(), UtilExtension::AsLocalization("章节") + "3");
  tile->Init(5, 12, 3);
  // The localised text carries XX as the place for the number. If a translation lacked it, find
  // would return npos and replace would throw, failing the test there.
  std::string five = UtilExtension::AsLocalization("XX天");
  five.replace(five.find("XX"), 2, "5");
  EXPECT_EQ(tile->txtDay->text(), five);
}

// The actor is named by its pool key, so one test body can drive different classes through
// UIChanceEventBase.
struct ChanceCase {
  const char* name;
  const char* actor;
  std::vector<double> hitRates;  // by the number of misses so far
};

class RunChanceTest : public RunFixture, public ::testing::WithParamInterface<ChanceCase> {};

// Checks the odds by sampling. With 4000 trials the standard deviation is at most about 0.008, so
// the 0.03 tolerance leaves room for chance, yet it still separates the closest pair of
// neighbouring rates, 0.25 and 0.35.
TEST_P(RunChanceTest, APickHitsMoreOftenAfterEachMiss) {
  auto* actor = GameEntry::Pool()->CreateObj<UIChanceEventBase>(GetParam().actor);
  ASSERT_NE(actor, nullptr);
  for (std::size_t misses = 0; misses < GetParam().hitRates.size(); ++misses) {
    constexpr int kTrials = 4000;
    int hits = 0;
    for (int i = 0; i < kTrials; ++i) {
      // Resets the miss count left by the trial before; without it the odds would drift upwards
      // from one trial to the next.
      actor->Init(nullptr);
      // No outcome yields -1, so the checks below also prove that Select writes its output
      // argument.
      int times = -1;
      // Sets up earlier misses without rolling for them: for two misses SelectTimes goes to 1 and
      // then 2. Real picks could hit along the way and spoil the setup.
      for (std::size_t m = 0; m < misses; ++m) actor->SelectTimes = static_cast<int>(m + 1);
      const bool hit = actor->Select(times);
      if (hit) {
        ++hits;
        EXPECT_EQ(times, static_cast<int>(misses));
      } else {
        // A miss counts itself, so after two earlier misses the output and SelectTimes are both 3,
        // whereas a hit reports the 2 that went before.
        EXPECT_EQ(times, static_cast<int>(misses) + 1);
        EXPECT_EQ(actor->SelectTimes, static_cast<int>(misses) + 1);
      }
    }
    EXPECT_NEAR(static_cast<double>(hits) / kTrials, GetParam().hitRates[misses], 0.03) << misses << " misses";
  }
}

INSTANTIATE_TEST_SUITE_P(Actors, RunChanceTest,
                         ::testing::Values(ChanceCase{"the door", "UIAdventureEvent", {0.25, 0.5, 0.75}},
                                           ChanceCase{"the tarot", "UITarotCardsEvent", {0.25, 0.35, 0.5}}),
                         testsupport::NameField{});

TEST_F(RunEventsTest, AMissedTarotCardBurns) {
  auto* tarot = GameEntry::Pool()->CreateObj<UITarotCardsEvent>(UITarotCardsEvent::Name);
  tarot->Init(nullptr);
  ASSERT_EQ(tarot->SlotName.size(), 3u);
  // Init comes first and the odds are overwritten after it, which makes the miss certain and the
  // test free of chance.
  tarot->Probability = {0, 0, 0};  // every pick misses
  int times = 0;
  EXPECT_FALSE(tarot->Select(times));
  EXPECT_EQ(tarot->SkeletonAnim->GetAttachment(tarot->SlotName[0]), "");
  // The miss must leave the other cards alone; the second slot still carries the attachment of its
  // own name.
  EXPECT_EQ(tarot->SkeletonAnim->GetAttachment(tarot->SlotName[1]), tarot->SlotName[1]);
  tarot->Init(nullptr);
  EXPECT_EQ(tarot->SelectTimes, 0);
  EXPECT_EQ(tarot->SkeletonAnim->GetAttachment(tarot->SlotName[0]), tarot->SlotName[0]) << "a new use has every card";
}

TEST_F(RunEventsTest, TheDuelsLeftSideWinsSevenInTenAndTheRightThree) {
  auto* duel = GameEntry::Pool()->CreateObj<UIDuelEvent>(UIDuelEvent::Name);
  // One Init serves all 800 rounds, so a finished duel has to leave the actor ready for another
  // choice.
  duel->Init(nullptr);
  for (bool left : {true, false}) {
    int wins = 0;
    constexpr int kTrials = 400;
    for (int i = 0; i < kTrials; ++i) {
      int answers = 0;
      // The callback holds references to locals of this round. It must run before the round ends,
      // which the step of 1.1 s and the assertion after it make sure of.
      auto count = [&](bool isWin) {
        ++answers;
        wins += isWin;
      };
      if (left) duel->ChooseLeft(count);
      else duel->ChooseRight(count);
      StepFixedSeconds(1.1);
      ASSERT_EQ(answers, 1) << "the callback runs once the winner's skill ends";
    }
    // With 400 rounds the standard deviation is about 0.023, so 0.07 is roughly three of them. The
    // two sides lie 0.4 apart and cannot be mistaken for each other.
    EXPECT_NEAR(static_cast<double>(wins) / kTrials, left ? 0.7 : 0.3, 0.07) << (left ? "left" : "right");
  }
}

struct CampCase {
  const char* name;
  AdventureEventID id;
  // Position in objChapter and OnReachKeys, or -1 for an event that is not a camp.
  int index;
};

class RunCampTest : public RunFixture, public ::testing::WithParamInterface<CampCase> {};

TEST_P(RunCampTest, EachCampKindShowsItsDecorationAndKeys) {
  auto* camp = GameEntry::Pool()->CreateObj<UICampEvent>(UICampEvent::Name);
  camp->Init(GetParam().id);
  // All four decorations are checked, so one left on by mistake fails too. With index -1 the
  // comparison is false throughout, and none may be active.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(camp->objChapter[static_cast<std::size_t>(i)]->activeSelf(), i == GetParam().index);
  if (GetParam().index < 0) {
    EXPECT_EQ(camp->GetStartKey(), "");
    EXPECT_EQ(camp->GetBlessingKey(), "");
  } else {
    // The reach text is the localised form of the key stored at the same index as the decoration,
    // so the two arrays must keep the same order.
    EXPECT_EQ(camp->GetReachKey(),
              UtilExtension::AsLocalization(camp->OnReachKeys[static_cast<std::size_t>(GetParam().index)]));
    EXPECT_NE(camp->GetStartKey(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunCampTest,
                         ::testing::Values(CampCase{"camp", AdventureEventID::营地, 0},
                                           CampCase{"igloo", AdventureEventID::冰屋, 1},
                                           CampCase{"clam", AdventureEventID::河蚌, 2},
                                           CampCase{"oasis", AdventureEventID::绿洲, 3},
                                           CampCase{"not a camp", AdventureEventID::女巫, -1}),
                         testsupport::NameField{});

// ---- fights

class RunBattleActorTest : public RunFixture {
 protected:
  UIBattleScene* scene = nullptr;
  DailyData* day = nullptr;  // the fight's day: day 2 of the level

  // The base SetUp runs first because MakeLevel and Open build on what it prepares.
  void SetUp() override {
    RunFixture::SetUp();
    MakeLevel(3, {{LevelEventType::Story}, {LevelEventType::Battle, MonsterID::蜥蜴兵}});
    scene = Open(3);
    scene->CurDay = 2;
    // CurDay counts from 1 and Days from 0, so day 2 is element 1. The pointer reaches into the
    // scene's own level data, which lets a test alter the fight before it spawns.
    day = &scene->CurLevelData->Days[1];
  }

  // Init reads the day, so monsters and the reward box must be set on it before this call.
  UIBattleEvent* Spawn() {
    auto* host = GameEntry::Pool()->CreateObj<UIBattleEvent>(UIBattleEvent::Name, scene->BgForwordMove);
    host->Init(scene, day, scene->Player, 1, 1);
    return host;
  }

  // Sums the amounts of one reward over all its lines. Together with Lines it tells merged rewards
  // from separate ones: two lines of 1 and one line of 2 have the same amount but a different line
  // count.
  static int Amount(const std::vector<std::shared_ptr<RewardData>>& list, RewardID id) {
    int total = 0;
    for (const auto& r : list)
      if (r->GetRewardID() == id) total += r->Reward;
    return total;
  }
  static int Lines(const std::vector<std::shared_ptr<RewardData>>& list, RewardID id) {
    int n = 0;
    for (const auto& r : list) n += r->GetRewardID() == id;
    return n;
  }
};

// Before the second monster arrives the hero has no target, so the fight cannot start against half
// the pair. Once both stand, the links are made together.
TEST_F(RunBattleActorTest, ASecondMonsterJoinsATenthOfASecondLater) {
  day->Monster2 = MonsterID::小混混;
  UIBattleEvent* host = Spawn();
  ASSERT_EQ(host->Monsters.size(), 1u);
  EXPECT_EQ(scene->Player->Target, nullptr) << "the hero waits for the pair";
  StepFixedSeconds(0.12);
  ASSERT_EQ(host->Monsters.size(), 2u);
  EXPECT_EQ(host->_monsterCount, 2);
  MonsterBase* one = host->Monsters[0];
  MonsterBase* two = host->Monsters[1];
  EXPECT_EQ(one->transform()->parent(), host->DoublePos[0]);
  EXPECT_EQ(two->transform()->parent(), host->DoublePos[1]);
  // The turn order closes into a ring: hero, first monster, second monster, hero. Other links the
  // two monsters to each other apart from that order.
  EXPECT_EQ(one->Next, two);
  EXPECT_EQ(two->Next, scene->Player);
  EXPECT_EQ(one->Other, two);
  EXPECT_EQ(two->Other, one);
  EXPECT_EQ(scene->Player->Target, one);
  EXPECT_EQ(scene->Player->Next, one);
  EXPECT_EQ(scene->Player->CurTargets.size(), 2u);
}

TEST_F(RunBattleActorTest, OneMonsterIsLinkedAtOnceAndItsKillWinsTheFight) {
  UIBattleEvent* host = Spawn();
  ASSERT_EQ(host->Monsters.size(), 1u);
  EXPECT_EQ(host->Monsters[0]->transform()->parent(), host->Pos);
  EXPECT_EQ(scene->Player->Target, host->Monsters[0]);
  const int coins = GameEntry::Data()->GetRewardCount(RewardID::金币);
  // The kill is reported by hand, without any combat, so what follows comes from the actor's own
  // accounting. As the last monster standing, it also ends the fight.
  host->OnMonsterDead(host->Monsters[0]);
  // The win merged the kill's coins into the run's totals; they were granted at the kill.
  ASSERT_EQ(scene->TotalRewards.size(), 1u);
  EXPECT_EQ(scene->TotalRewards[0]->GetRewardID(), RewardID::金币);
  EXPECT_GT(GameEntry::Data()->GetRewardCount(RewardID::金币), coins);
  EXPECT_EQ(host->_exp, GameEntry::Data()->GetMonsterData(MonsterID::蜥蜴兵)->Exp);
}

TEST_F(RunBattleActorTest, KillsOfOneRewardMergeAndTreasureCoinsStaySeparate) {
  day->Monster1 = MonsterID::机械独眼怪;
  day->Monster2 = MonsterID::亡灵法师;
  // The system is unlocked before the fight is spawned, so it is open by the time the kills are
  // rewarded.
  GameEntry::Data()->GetGameSystemData(GameSystemID::硬币抽奖)->DoUnlock();
  UIBattleEvent* host = Spawn();
  StepFixedSeconds(0.12);
  ASSERT_EQ(host->Monsters.size(), 2u);
  host->OnMonsterDead(host->Monsters[0]);
  // Kill rewards gather in the actor's _rewards first; the run's totals receive them at the win.
  EXPECT_TRUE(scene->TotalRewards.empty()) << "no win while a monster stands";
  host->OnMonsterDead(host->Monsters[1]);
  EXPECT_EQ(Lines(host->_rewards, RewardID::金币), 1);
  EXPECT_EQ(Lines(host->_rewards, RewardID::宝藏银币), 2);
  EXPECT_EQ(Amount(host->_rewards, RewardID::宝藏银币), 2);
  // The run's totals merge them into one line, and leave the fight's own lines as they were.
  EXPECT_EQ(Lines(scene->TotalRewards, RewardID::宝藏银币), 1);
  EXPECT_EQ(Amount(scene->TotalRewards, RewardID::宝藏银币), 2);
  // Guards against the totals sharing a record with the fight. Had the second coin been added to
  // the fight's own first line, the two lines would hold 2 and 1, and this would read 3.
  EXPECT_EQ(Amount(host->_rewards, RewardID::宝藏银币), 2);
}

// The same day is fought twice. With the box still unclaimed, the kill yields the box reward in
// place of gold; once it is marked as claimed, the kill yields gold and no box.
TEST_F(RunBattleActorTest, TheDayBoxIsGivenOnceThenKillsGiveKillRewards) {
  day->RewardBoxID = RewardID::宝藏银币;
  UIBattleEvent* host = Spawn();
  host->OnMonsterDead(host->Monsters[0]);
  EXPECT_EQ(Lines(host->_rewards, RewardID::宝藏银币), 1);
  EXPECT_EQ(Lines(host->_rewards, RewardID::金币), 0);

  // The test sets the claimed mark itself. The key joins the level's name and the day number, so
  // it must match the key the actor looks up, and the 2 must match CurDay.
  GameEntry::GameData()->SetBool("DailyRewardBox" + scene->CurLevelData->TrulyLevelName() + "Day_2", true);
  UIBattleEvent* again = Spawn();
  again->OnMonsterDead(again->Monsters[0]);
  EXPECT_EQ(Lines(again->_rewards, RewardID::宝藏银币), 0);
  EXPECT_EQ(Lines(again->_rewards, RewardID::金币), 1);
}

TEST_F(RunBattleActorTest, RecyclingTheActorGivesItsMonstersBack) {
  day->Monster2 = MonsterID::小混混;
  UIBattleEvent* host = Spawn();
  StepFixedSeconds(0.12);
  // A copy, because recycling empties the actor's own list and the monsters could no longer be
  // reached through it.
  std::vector<MonsterBase*> monsters = host->Monsters;
  host->RecycleSelf();
  for (MonsterBase* m : monsters) EXPECT_TRUE(m->IsInPool());
  EXPECT_TRUE(host->Monsters.empty());
}

TEST_F(RunBattleActorTest, TheRoamingMonsterFieldsOneOrdinaryMonsterOfTheTheme) {
  auto* roaming = GameEntry::Pool()->CreateObj<UIMonsterEvent>(UIMonsterEvent::Name, scene->BgForwordMove);
  // Takes a theme in place of a day's data, so the monster is drawn from the theme. The hero has
  // his target without any time passing, as with a lone monster in a planned fight.
  roaming->DoBattle(scene, scene->Player, scene->CurLevelData->ThemeID, 1, 1);
  ASSERT_EQ(roaming->Monsters.size(), 1u);
  EXPECT_EQ(roaming->Monsters[0]->Rare, 0);
  EXPECT_EQ(scene->Player->Target, roaming->Monsters[0]);
  roaming->OnMonsterDead(roaming->Monsters[0]);
  EXPECT_EQ(Lines(roaming->_rewards, RewardID::金币), 1);
  EXPECT_FALSE(scene->TotalRewards.empty());
}

}  // namespace
}  // namespace runtest
