// The run screen's day loop: the opening draw, the day strip, the next-day
// press with its walk and dash, the caps of the card and actor lists over a
// long run, and the first-level hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_splash.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "engine/sdk/analytics.h"
#include "data/tables/collection_tables.h"
#include "data/managers/talent_manager.h"
#include "data/tables/collection_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/ui/event_system.h"
#include "run/events/adventure_actors.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "run/events/ui_daily_icon_info.h"
#include "run/events/ui_level_event_info.h"
#include "run/scene/bg_move_control.h"
#include "run/settlement/ui_settlement.h"
#include "run/skills/ui_choose_skill.h"
#include "run/skills/ui_choose_skill.h"
#include "run_fixture.h"
#include "support/stand_in_panel.h"

namespace runtest {
namespace {

using RunScreenTest = RunFixture;

// Plays the run screen through its own click handlers and checks its state after stepping time.
// Most tests shape a level with MakeLevel, open it with Open, and then press only once the screen
// takes input, which m_HandleAble tells; RunFor waits for such a condition up to a limit in
// seconds. The level has to be made before the screen opens, because the days are drawn and the
// icon strip is built at opening. Checks read the screen's lists of cards, icons and actors
// directly, along with the pool, the sent data points and the run flag.
std::string HeroAnim(UIBattleScene& s) {
  return s.Player && s.Player->SpAnim ? std::string(s.Player->SpAnim->CurAnimName()) : std::string();
}

TEST_F(RunScreenTest, OpensOnItsLevelAndDrawsEveryDayTypeOnce) {
  UIBattleScene* s = Open(2);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->CurLevelData, nullptr);
  ASSERT_EQ(s->CurLevelData->Days.size(), Levels().LevelDatas[2].Days.size()) << "a copy of level 2";
  EXPECT_EQ(s->CurLevelData->Index, 2);
  // Both sides are turned into JSON so that the whole level is compared by content, including the
  // types just drawn.
  EXPECT_EQ(nlohmann::json(s->BattleData.LevelData), nlohmann::json(*s->CurLevelData))
      << "the snapshot keeps the drawn level";
  // The types drawn at opening are kept here and compared again after three presses, which would
  // show a day being drawn a second time.
  std::vector<LevelEventType> drawn;
  for (const DailyData& day : s->CurLevelData->Days) {
    if (day.CurLevelEventType == LevelEventType::Adventure)
      EXPECT_NE(day.AdventureEventData, nullptr) << "an adventure day gets its event at opening";
    else EXPECT_TRUE(day.HasType(day.CurLevelEventType)) << "a day is drawn among its own types";
    drawn.push_back(day.CurLevelEventType);
  }
  // The story of day 1 is told at once; the next press plays day 2.
  EXPECT_EQ(s->CurDay, 2);
  StepFixedSeconds(1);
  ASSERT_EQ(s->_infoItems.size(), 1u);
  EXPECT_EQ(s->_infoItems[0]->Message(), UtilExtension::AsLocalization(s->CurLevelData->Days[0].StoryKey));

  // Playing days draws nothing again.
  for (int press = 0; press < 3; ++press) {
    s->OnNextDayClick();
    StepFixedSeconds(4);
  }
  std::vector<LevelEventType> after;
  for (const DailyData& day : s->CurLevelData->Days) after.push_back(day.CurLevelEventType);
  EXPECT_EQ(after, drawn);
}

// What a data point has sent under one of its keys (every parameter goes
// out as a [key, value] pair of its own), oldest first.
std::vector<nlohmann::json> Sent(DataPointID id, std::string_view key) {
  // Matches on the name the data table gives the point, and skips records that are not a plain
  // [key, value] pair. A key that was never sent gives an empty list, so comparing whole lists
  // also catches extra or repeated sends.
  std::vector<nlohmann::json> values;
  const std::string name = GameEntry::Data()->GetDataPointData(id)->Name;
  for (const auto& r : engine::sdk::SDKBundle::Recent())
    if (r.kind == "custom" && r.name == name && r.values.size() == 2 && r.values[0] == key)
      values.push_back(r.values[1]);
  return values;
}

TEST_F(RunScreenTest, TheOpeningReportsTheChapterThePowerAndEveryPetAndItemTakenAlong) {
  PlayerDataManager& player = *GameEntry::PlayerData();
  for (const auto& worn : player.EquipmentDatas()) player.UnloadEquipment(worn, true);
  // The equipment and each companion slot are cleared first, so the lists checked below hold only
  // what this test puts on.
  for (int i = 0; i < kCompanionSlotCount; ++i) player.UnloadPet(i);
  // A weapon at quality 1 and level 33, a ring as it comes; the clothes slot between them empty.
  auto own = [](const char* row, int quality) {
    return GameEntry::Equipment()->GetNewEquipment(*GameEntry::Data()->GetEquipmentData(std::string_view(row)),
                                                   quality);
  };
  auto ring = own("术法之戒", 0);
  auto sword = own("勇士铁剑", 1);
  // The level reported for an item is CurLevel, which is worked out from state and state level: 4
  // and 3 give 33 here. The assert pins that before the report is checked against it.
  sword->SetState(4);
  sword->SetStateLevel(3);
  ASSERT_EQ(sword->CurLevel(), 33);
  // The ring is put on before the sword on purpose. The report must still list the sword first,
  // which shows that it follows the slots and not the order of wearing.
  ASSERT_TRUE(player.SetEquipment(ring, false));
  ASSERT_TRUE(player.SetEquipment(sword, false));
  PetData* panda = GameEntry::Data()->GetPetData(std::string_view("熊猫达达"));
  panda->AddSelfCount(1);
  panda->SetLevel(12);
  // The panda goes to slot 1 and slot 0 stays empty, so a report that stopped at the first empty
  // slot would fail.
  ASSERT_TRUE(player.SetPet(panda, 1));
  // Forgets what was recorded during the preparation, so that Sent sees only what the opening
  // sends.
  engine::sdk::SDKBundle::Reset();

  ASSERT_NE(Open(2), nullptr);
  using V = std::vector<nlohmann::json>;
  // V{2} is a list holding the single value 2, not a list of two elements, so the chapter must be
  // reported exactly once.
  EXPECT_EQ(Sent(DataPointID::章节开始, "关卡"), V{2});
  ASSERT_EQ(Sent(DataPointID::战斗力, "战斗力").size(), 1u);
  EXPECT_FLOAT_EQ(Sent(DataPointID::战斗力, "战斗力")[0].get<float>(), player.Power());
  // One point per deployed pet, the empty slots left out.
  EXPECT_EQ(Sent(DataPointID::战斗携带的宠物, "宠物ID"), V{"熊猫达达"});
  EXPECT_EQ(Sent(DataPointID::战斗携带的宠物, "宠物等级"), V{12});
  // One per worn item in slot order: the weapon before the ring.
  EXPECT_EQ(Sent(DataPointID::战斗携带的装备, "装备ID"), (V{"勇士铁剑", "术法之戒"}));
  EXPECT_EQ(Sent(DataPointID::战斗携带的装备, "装备等级"), (V{33, 1}));
  EXPECT_EQ(Sent(DataPointID::战斗携带的装备, "品质"), (V{1, 0}));
}

TEST_F(RunScreenTest, AFreeSkillHoldsTheFirstStoryUntilTheNextPress) {
  // Has to be set before Open, because the screen decides at opening whether day 1 begins with the
  // free skill or with its story.
  GameEntry::Talent()->SetFreeSkillTimes(1);
  UIBattleScene* s = Open(1);
  StepFixedSeconds(1);
  EXPECT_EQ(s->CurDay, 1);
  EXPECT_TRUE(s->_isTalentDay);
  EXPECT_FALSE(s->NextDay->IsShow());
  EXPECT_TRUE(s->GetSkill->IsShow());
  ASSERT_EQ(s->_infoItems.size(), 1u);
  EXPECT_EQ(s->_infoItems[0]->Message(), UtilExtension::AsLocalization("冒险家_描述"));

  s->OnGetSkillClick();
  ASSERT_TRUE(RunFor([&] { return GameEntry::UI()->GetUI<UIChooseSkill>() != nullptr; }, 2));
  GameEntry::UI()->GetUI<UIChooseSkill>()->PickOffer(0);
  // Picking an offer does not give the input back at once, so the test waits for both the button
  // and the unlock before it presses.
  ASSERT_TRUE(RunFor([&] { return s->NextDay->IsShow() && s->m_HandleAble; }, 2));
  // The first press tells the story of day 1, without walking or locking.
  s->OnNextDayClick();
  EXPECT_TRUE(s->m_HandleAble);
  EXPECT_FALSE(s->_isTalentDay);
  EXPECT_EQ(s->CurDay, 2);
  StepFixedSeconds(1);
  // The cards: the talent's, the skill picked, the story.
  ASSERT_EQ(s->_infoItems.size(), 3u);
  EXPECT_EQ(s->_infoItems[2]->Message(), UtilExtension::AsLocalization(s->CurLevelData->Days[0].StoryKey));
  // The second press plays day 2.
  s->OnNextDayClick();
  // The lock tells the two presses apart: telling the story of day 1 leaves the input free, while
  // playing a day takes it away.
  EXPECT_FALSE(s->m_HandleAble);
}

TEST_F(RunScreenTest, WrongOpenDataPlaysLevelZero) {
  // The base UIPanelData carries no level, so the screen has to fall back to level 0 instead of
  // failing to open.
  GameEntry::UI()->OpenUI<UIBattleScene>(UILevel::PopUI, std::make_shared<UIPanelData>());
  ASSERT_NE(Scene(), nullptr);
  ASSERT_NE(Scene()->CurLevelData, nullptr);
  EXPECT_EQ(Scene()->CurLevelData->Index, 0);
}

struct StripCase {
  const char* name;
  std::vector<DaySpec> days;
  std::vector<int> iconDays;  // the day of each icon, in strip order
};

// The start icon always comes first and counts as day 0, even where day 0 has no fight. In the
// first case day 0 therefore appears twice, the story of day 1 is skipped and the fight of day 2
// closes the strip, giving 0, 0, 2.
const StripCase kStripCases[] = {
    {"a day-0 battle gives the start and its own icon",
     {{LevelEventType::Battle, MonsterID::蜥蜴兵},
      {LevelEventType::Story},
      {LevelEventType::Battle, MonsterID::蜥蜴兵}},
     {0, 0, 2}},
    {"angel and contract days have no icon",
     {{LevelEventType::Story},
      {LevelEventType::Adventure, MonsterID::None, MonsterID::None, AdventureEventID::天使},
      {LevelEventType::Adventure, MonsterID::None, MonsterID::None, AdventureEventID::契约签订},
      {LevelEventType::Adventure, MonsterID::None, MonsterID::None, AdventureEventID::女巫},
      {LevelEventType::Battle, MonsterID::蜥蜴兵}},
     {0, 3, 4}},
    {"story and lucky days have no icon",
     {{LevelEventType::Story}, {LevelEventType::Lucky}, {LevelEventType::Story}},
     {0}},
};

class RunStripTest : public RunFixture, public ::testing::WithParamInterface<StripCase> {};

TEST_P(RunStripTest, IconsStandForTheFightsAndEncounters) {
  MakeLevel(3, GetParam().days);
  UIBattleScene* s = Open(3);
  std::vector<int> days;
  for (UIDailyIconInfo* icon : s->_dailyIconInfos) days.push_back(icon->Day);
  EXPECT_EQ(days, GetParam().iconDays);
  for (std::size_t i = 0; i < s->_dailyIconInfos.size(); ++i) EXPECT_EQ(s->_dailyIconInfos[i]->Index, int(i));
  // The marker starts on the last icon of day 0 (the start, or a day-0 fight after it).
  UIDailyIconInfo* current = nullptr;
  // There is no break, so the last match wins. In the first case icons 0 and 1 both belong to day
  // 0 and the marker must be on icon 1.
  for (UIDailyIconInfo* icon : s->_dailyIconInfos)
    if (icon->Day == 0) current = icon;
  EXPECT_EQ(s->_curDailyIconInfo, current);
}

INSTANTIATE_TEST_SUITE_P(Levels, RunStripTest, ::testing::ValuesIn(kStripCases), testsupport::NameField{});

// One step along a strip of seven icons. An even icon slides the strip by 480, which is two icons
// of 240, but the last icon, 6, does not although it is even.
struct StepCase {
  const char* name;
  int reachedIndex;  // the icon that becomes current
  float slide;       // how far the strip moves left
};

class RunStripStepTest : public RunFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(RunStripStepTest, ReachingAnIconMovesTheMarkerAndSlidesTheStripOnEvenIcons) {
  // Seven icons: the start and a fight on each of days 1 to 6.
  std::vector<DaySpec> days{{LevelEventType::Story}};
  for (int i = 0; i < 6; ++i) days.push_back({LevelEventType::Battle, MonsterID::蜥蜴兵});
  MakeLevel(3, days);
  UIBattleScene* s = Open(3);
  ASSERT_EQ(s->_dailyIconInfos.size(), 7u);
  const int k = GetParam().reachedIndex;
  const float x0 = s->DailyInfos->anchoredPosition().x;
  // The icon passed in is the one being left, and the flag says whether the next one has been
  // reached. For reachedIndex 2 the call takes icon 1 and the marker lands on icon 2.
  s->RefreshDailyIconInfo(*s->_dailyIconInfos[static_cast<std::size_t>(k - 1)], false);
  EXPECT_EQ(s->_curDailyIconInfo, s->_dailyIconInfos[0]) << "nothing until the icon is reached";
  s->RefreshDailyIconInfo(*s->_dailyIconInfos[static_cast<std::size_t>(k - 1)], true);
  EXPECT_EQ(s->_curDailyIconInfo, s->_dailyIconInfos[static_cast<std::size_t>(k)]);
  // The slide is animated, so its end position can only be checked after a little more than a
  // second.
  StepFixedSeconds(1.1);
  EXPECT_NEAR(s->DailyInfos->anchoredPosition().x, x0 - GetParam().slide, 0.5);
  if (GetParam().slide > 0) {
    // The snapshot's TopX must hold the end position of the slide, and it is checked only where
    // the strip moved.
    EXPECT_FLOAT_EQ(s->BattleData.TopX, x0 - GetParam().slide);
  }
  // True for icons 4 and 6 of the seven: from three before the end on, the icon before the last
  // shows its progress bar in place of its points.
  if (k + 3 >= 7) {
    UIDailyIconInfo* beforeLast = s->_dailyIconInfos[5];
    EXPECT_FALSE(beforeLast->txtPoint->activeSelf());
    EXPECT_TRUE(beforeLast->Progress->parent()->gameObject()->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Icons, RunStripStepTest,
                         ::testing::Values(StepCase{"an odd icon leaves the strip", 1, 0},
                                           StepCase{"an even icon well before the end slides two icons", 2, 480},
                                           StepCase{"three from the end slides two icons", 4, 480},
                                           StepCase{"the last icon only shows the bar before it", 6, 0}),
                         testsupport::NameField{});

TEST_F(RunScreenTest, TheNextDayPressWalksAndABattleDashesToItsMonsters) {
  MakeLevel(3, {{LevelEventType::Story},
                {LevelEventType::Battle, MonsterID::蜥蜴兵, MonsterID::小混混},
                {LevelEventType::Story}});
  UIBattleScene* s = Open(3);
  StepFixedSeconds(1);
  EXPECT_EQ(HeroAnim(*s), "walk");
  ASSERT_FALSE(s->BgMoveControl->moveDatas.empty());
  // The front layer stands for the whole scene here. It is read after one second of walking and
  // compared one second later.
  const float x0 = s->BgMoveControl->moveDatas[0].Target->anchoredPosition().x;
  StepFixedSeconds(1);
  EXPECT_LT(s->BgMoveControl->moveDatas[0].Target->anchoredPosition().x, x0) << "the scene scrolls while walking";

  ASSERT_TRUE(s->m_HandleAble);
  s->OnNextDayClick();
  EXPECT_FALSE(s->m_HandleAble) << "a day locks the input";
  s->OnNextDayClick();  // a second press while locked does nothing
  // The hero walks up to the fight first. Only when the battle button shows and the input is free
  // again may the test press it.
  ASSERT_TRUE(RunFor([&] { return s->Battle->IsShow() && s->m_HandleAble; }, 3));
  EXPECT_FALSE(s->NextDay->IsShow());

  s->OnBattleClick();
  EXPECT_FALSE(s->_inMoving);
  EXPECT_EQ(HeroAnim(*s), "run");
  auto* host = dynamic_cast<UIBattleEvent*>(s->_curAdventureEvent);
  ASSERT_NE(host, nullptr);
  // Taken after the press, so the distance measured is the dash alone without the walk before it.
  const float dashFrom = s->BgMoveControl->moveDatas[0].Target->anchoredPosition().x;
  StepFixedSeconds(BgMoveControl::kDashSeconds + 0.1);
  EXPECT_NEAR(s->BgMoveControl->moveDatas[0].Target->anchoredPosition().x, dashFrom - BgMoveControl::kDashDistance, 1);
  ASSERT_EQ(host->Monsters.size(), 2u);
  // With two monsters on the field, the hero must aim at the first one in the list.
  EXPECT_EQ(s->Player->Target, host->Monsters[0]);
}

// The deeds counted by the album achievements that count encounters, in table order.
std::vector<int> EncounterDeeds() {
  std::vector<int> counts;
  for (const CollectionAchievementData& a : GameEntry::Data()->GetAllCollectionAchievementData())
    if (a.AchievementID() == CollectionAchievement::奇遇) counts.push_back(a.CurCompleteCount());
  return counts;
}

TEST_F(RunScreenTest, AnEncounterDayCountsForTheAlbumAndAFightDayDoesNot) {
  MakeLevel(3, {{LevelEventType::Story},
                {LevelEventType::Battle, MonsterID::蜥蜴兵},
                {LevelEventType::Adventure, MonsterID::None, MonsterID::None, AdventureEventID::女巫},
                {LevelEventType::Story}});
  // Taken before the run, and compared as a whole list later, so the test does not depend on the
  // counts starting at zero.
  const std::vector<int> none = EncounterDeeds();
  ASSERT_FALSE(none.empty()) << "the shipped album counts encounters";
  UIBattleScene* s = Open(3);
  // Ten million health lets the hero outlast the fight, so the run reaches the encounter on the
  // day after it.
  s->Player->HpComponent->Init(1e7f, 1e7f, 0, 0, true, s->Player);
  StepFixedSeconds(1);
  s->OnNextDayClick();
  ASSERT_TRUE(RunFor([&] { return s->Battle->IsShow() && s->m_HandleAble; }, 3));
  EXPECT_EQ(EncounterDeeds(), none);
  s->OnBattleClick();
  ASSERT_TRUE(RunFor([&] { return s->NextDay->IsShow() && s->m_HandleAble; }, 30)) << "the fight ends";
  s->OnNextDayClick();
  StepFixedSeconds(1);
  std::vector<int> once = none;
  // Each achievement that counts encounters must go up by exactly one, not just the first of them.
  for (int& n : once) n += 1;
  EXPECT_EQ(EncounterDeeds(), once);
}

TEST_F(RunScreenTest, CardsStayAtNineAndActorsAtTwoOverALongRun) {
  // Thirty days of stories, lucky days, fights of one and two monsters and encounters.
  std::vector<DaySpec> days;
  // Five rounds of six days give the thirty days. The loop below stops once CurDay passes 25,
  // which leaves days over so that the level does not finish first.
  for (int week = 0; week < 5; ++week)
    for (const DaySpec& d :
         {DaySpec{LevelEventType::Story}, DaySpec{LevelEventType::Battle, MonsterID::蜥蜴兵},
          DaySpec{LevelEventType::Adventure, MonsterID::None, MonsterID::None, AdventureEventID::女巫},
          DaySpec{LevelEventType::Lucky}, DaySpec{LevelEventType::Battle, MonsterID::蜥蜴兵, MonsterID::小混混},
          DaySpec{LevelEventType::Adventure, MonsterID::None, MonsterID::None, AdventureEventID::石中剑}})
      days.push_back(d);
  MakeLevel(3, days);
  UIBattleScene* s = Open(3);
  // A hero that outlasts every fight of the level.
  s->Player->HpComponent->Init(1e7f, 1e7f, 0, 0, true, s->Player);
  std::size_t mostCards = 0, mostActors = 0;
  int lastDay = 0;
  // Every button the day shows is pressed as soon as it takes input.
  for (int frame = 0; frame < 60 * 60 * 20 && Scene() && s->CurDay <= 25; ++frame) {
    // The skill choice comes before the day's own buttons, because a day that offers a skill waits
    // until one is picked.
    if (auto* choice = GameEntry::UI()->GetUI<UIChooseSkill>()) {
      choice->PickOffer(0);
    } else if (s->m_HandleAble) {
      if (s->Battle->IsShow()) s->OnBattleClick();
      else if (s->Wizard->activeSelf()) s->OnRecoveryHpByWizardClick();
      else if (s->Excalibur->activeSelf()) s->OnRightClickByExcailbur();
      else if (s->NextDay->IsShow()) s->OnNextDayClick();
    }
    // Saved before the tick, since the tick may close the scene and s must not be read after that.
    // The break below guards the same case.
    lastDay = s->CurDay;
    engine::App::Get().Tick(kFrame);
    if (!Scene()) break;
    mostCards = std::max(mostCards, s->_infoItems.size());
    mostActors = std::max(mostActors, s->_adventureEvens.size());
  }
  ASSERT_NE(Scene(), nullptr) << "the run ended early, on day " << lastDay;
  EXPECT_GT(s->CurDay, 25);
  // Equality checks both sides of the cap: the list must reach nine cards during the run and must
  // never be seen above it.
  EXPECT_EQ(mostCards, 9u);
  EXPECT_EQ(mostActors, 2u);
  for (UILevelEventInfo* card : s->_infoItems) EXPECT_TRUE(card->IsActive);
}

TEST_F(RunScreenTest, TheTenthCardAndTheThirdActorRecycleTheOldest) {
  UIBattleScene* s = Open(1);
  StepFixedSeconds(1);
  // Keeps its own copy of the pointers, because the screen's list drops its oldest card and the
  // test still has to look at it.
  std::vector<UILevelEventInfo*> cards(s->_infoItems.begin(), s->_infoItems.end());
  while (cards.size() < 10) {
    UILevelEventInfo* card = s->CreateEventInfo();
    // Gives each new card half a second before the next one is made, so the cards arrive one by
    // one as they do in play.
    StepFixedSeconds(0.5);
    cards.push_back(card);
  }
  ASSERT_EQ(s->_infoItems.size(), 9u);
  EXPECT_EQ(s->_infoItems.front(), cards[1]);
  EXPECT_TRUE(cards[0]->IsInPool());

  PoolManager* pool = GameEntry::Pool();
  std::vector<UIAdventureEventBase*> actors;
  for (int i = 0; i < 3; ++i) {
    actors.push_back(pool->CreateObj<UIAdventureEventBase>(UIElfEvent::Name, s->BgForwordMove));
    // Making an actor current also adds it to the list. The third call pushes out the first actor,
    // which must go back to the pool while the second stays.
    s->SetCurEvent(actors.back());
  }
  ASSERT_EQ(s->_adventureEvens.size(), 2u);
  EXPECT_EQ(s->_curAdventureEvent, actors[2]);
  EXPECT_TRUE(actors[0]->IsInPool());
  EXPECT_FALSE(actors[1]->IsInPool());
}

struct HintCase {
  const char* name;
  int level;
  bool shown;
};

class RunHintTest : public RunFixture, public ::testing::WithParamInterface<HintCase> {};

TEST_P(RunHintTest, TheHandShowsAfterThreeQuietSecondsOnLevelZeroOnly) {
  UIBattleScene* s = Open(GetParam().level);
  StepFixedSeconds(2.5);
  EXPECT_FALSE(s->NextDayTips->activeSelf());
  // A touch starts the three seconds again.
  engine::ui::EventSystem::Get().PointerDown({5, 5});
  engine::ui::EventSystem::Get().PointerUp({5, 5});
  StepFixedSeconds(2.5);
  EXPECT_FALSE(s->NextDayTips->activeSelf());
  StepFixedSeconds(1);
  EXPECT_EQ(s->NextDayTips->activeSelf(), GetParam().shown);
  // Once shown, the hand stays until something is touched, and on level 1 it stays away however
  // long the wait.
  StepFixedSeconds(10);
  EXPECT_EQ(s->NextDayTips->activeSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, RunHintTest,
                         ::testing::Values(HintCase{"level 0 shows the hint", 0, true},
                                           HintCase{"level 1 never does", 1, false}),
                         testsupport::NameField{});

TEST_F(RunScreenTest, ALostFightOrGivingUpEndsTheRunOnceAndGoesBack) {
  // The home screen each run covers; its end shows it again.
  testsupport::StandIn<PanelID::UIHome> home;
  OpenPanel(PanelID::UIHome, UILevel::Common);
  for (bool lost : {true, false}) {
    // Home is hidden before each run, so finding it shown at the end proves that leaving the run
    // brought it back.
    HidePanel(PanelID::UIHome);
    UIBattleScene* s = Open(1);
    // Sets the run flag by hand, so that the check for a cleared flag at the end of the loop has
    // something to clear.
    Levels().SetIsInBattle(true);
    StepFixedSeconds(0.5);
    // A second end changes nothing.
    if (lost) {
      EventManager::Send(EventID::GameOver, EventArgs{});
      EventManager::Send(EventID::GameOver, EventArgs{});
    } else {
      s->GiveUp();
      s->GiveUp();
    }
    StepFrames(1);
    // The run ends in its settlement; leaving it closes the run and goes back.
    auto* settlement = GameEntry::UI()->GetUI<UISettlement>();
    ASSERT_NE(settlement, nullptr) << (lost ? "lost" : "given up");
    EXPECT_FALSE(settlement->Data()->IsWin);
    settlement->DoClickEvent();
    // Behind the splash, which then plays out.
    ASSERT_TRUE(RunFor([&] { return GameEntry::UI()->GetUI<UISettlement>() == nullptr; }, 1));
    // The splash must be gone before the screens are checked, or the next pass would open its run
    // while the old change is still playing.
    ASSERT_TRUE(RunFor([&] { return GameEntry::UI()->GetUI<UISplash>() == nullptr; }, 2));
    EXPECT_EQ(Scene(), nullptr) << (lost ? "lost" : "given up");
    EXPECT_FALSE(Levels().IsInBattle());
    EXPECT_TRUE(IsPanelShown(PanelID::UIHome)) << (lost ? "lost" : "given up");
  }
  // One opening plus one return for the lost run and one for the given up run makes 3. A second
  // end that went back again would raise the count.
  EXPECT_EQ(home.Shows(), 3) << "opened once, then shown again at each run's end";
}

TEST_F(RunScreenTest, ClosingGivesEveryPooledPieceBack) {
  UIBattleScene* s = Open(1);
  StepFixedSeconds(1);
  // Collected before the close, since the screen's lists cannot be read after it. The pieces
  // themselves are pooled objects, so their pointers can still be asked whether they are in the
  // pool.
  std::vector<PoolObj*> pieces(s->_dailyIconInfos.begin(), s->_dailyIconInfos.end());
  for (UILevelEventInfo* card : s->_infoItems) pieces.push_back(card);
  pieces.push_back(s->Player);
  GameEntry::UI()->CloseUI<UIBattleScene>();
  StepFrames(1);
  for (PoolObj* piece : pieces) EXPECT_TRUE(piece->IsInPool()) << piece->gameObject()->name();
  EXPECT_FALSE(Levels().IsInBattle());
}

}  // namespace
}  // namespace runtest
