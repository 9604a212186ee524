// The learned-skills list and the run's pause menu (time stands still,
// resume, the sound switch, giving up), and the skill chest.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_manager.h"
#include "core/pool/pool_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/assets/sprite_library.h"
#include "engine/core/random.h"
#include "engine/ui/graphic.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "run/menu/ui_skills_learned.h"
#include "run/settlement/ui_settlement.h"
#include "run/skills/skill_item.h"
#include "run_fixture.h"
#include "support/event_log.h"
#include "support/stand_in_panel.h"

namespace runtest {
namespace {

using MenuTest = RunFixture;

// Looks the panel up afresh on each call and gives null when it is not open, so tests use it both
// to reach the menu and to check that it has closed.
UISkillsLearned* Menu() { return GameEntry::UI()->GetUI<UISkillsLearned>(); }

struct SpeedCase {
  const char* name;
  float speed;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class PauseSpeedTest : public RunFixture, public ::testing::WithParamInterface<SpeedCase> {};

// The speed is set by hand before the press, since the menu has to remember whatever is in force
// at that moment and not a fixed value.
TEST_P(PauseSpeedTest, ThePauseMenuStopsTimeAndResumeRestoresTheSpeedInForce) {
  UIBattleScene* s = Open(1);
  StepFixedSeconds(1);
  // A fight at the chosen battle speed.
  engine::Time::set_timeScale(GetParam().speed);
  s->OnPauseClick();
  // Time already stands at 0 here. If this press stored the speed again, resume would bring back 0
  // and the game would stay frozen.
  s->OnPauseClick();  // a second press while it is open does nothing
  UISkillsLearned* menu = Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(menu->ResumeButton->activeSelf());
  EXPECT_TRUE(menu->HomeSwitch->gameObject()->activeSelf());
  EXPECT_TRUE(menu->VolumeSwitch->gameObject()->activeSelf());
  EXPECT_FALSE(menu->CloseText->activeSelf());
  // The menu's own motions run while the game stands still; a tap on the dim stays.
  StepFixedSeconds(1.5);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  menu->MaskClick->Click();
  StepFrames(1);
  // Compared by pointer, so a menu that closed and opened again would not pass.
  ASSERT_EQ(Menu(), menu) << "the pause menu closes only by resume";

  menu->ButtonBody->onClick().Invoke();
  // The speed is back with the press itself, while the menu is only required to be gone 0.6 s
  // later. The check after that wait makes sure the closing does not change it again.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), GetParam().speed);
  StepFixedSeconds(0.6);
  EXPECT_EQ(Menu(), nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), GetParam().speed);
}

// The second speed shows that resume does not simply set 1.
INSTANTIATE_TEST_SUITE_P(Speeds, PauseSpeedTest,
                         ::testing::Values(SpeedCase{"walking", 1.0f}, SpeedCase{"after_the_speed_advert", 2.5f}),
                         testsupport::NameField{});

// before is given to music and sound alike, and after is what both must have once the switch is
// pressed. Only 0 counts as off, so half volume goes to 0 and not up to 1.
struct VolumeCase {
  const char* name;
  float before;
  bool offIcon;  // the icon shown at opening
  float after;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class PauseVolumeTest : public RunFixture, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(PauseVolumeTest, TheSoundSwitchTurnsMusicAndSoundTogether) {
  AudioManager* audio = GameEntry::Audio();
  audio->set_BGMVolume(GetParam().before);
  audio->set_SoundVolume(GetParam().before);
  UIBattleScene* s = Open(1);
  StepFixedSeconds(0.5);
  s->OnPauseClick();
  UISkillsLearned* menu = Menu();
  ASSERT_NE(menu, nullptr);
  // Index 0 of audioIcons is the icon for sound on, index 1 the one for sound off.
  auto icon = [&](bool off) { return engine::SpriteLibrary::Get(UISkillsLearned::audioIcons[off ? 1 : 0]); };
  EXPECT_EQ(menu->VolumeIcon->sprite(), icon(GetParam().offIcon));
  menu->VolumeSwitch->onClick().Invoke();
  EXPECT_FLOAT_EQ(audio->BGMVolume(), GetParam().after);
  EXPECT_FLOAT_EQ(audio->SoundVolume(), GetParam().after);
  EXPECT_EQ(menu->VolumeIcon->sprite(), icon(GetParam().after == 0));
  menu->VolumeSwitch->onClick().Invoke();
  // The switch does not remember the earlier volume. Starting from 0.5, the first press gives 0
  // and the second gives the full 1.
  EXPECT_FLOAT_EQ(audio->BGMVolume(), GetParam().after == 0 ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Volumes, PauseVolumeTest,
                         ::testing::Values(VolumeCase{"all_off_turns_on", 0, true, 1},
                                           VolumeCase{"on_turns_off", 1, false, 0},
                                           VolumeCase{"half_counts_as_on", 0.5f, false, 0}),
                         testsupport::NameField{});

TEST_F(MenuTest, TheListShowsTheRunsOwnSkillsInOrderAndTheBubbleTellsTheTappedOne) {
  UIBattleScene* s = Open(1);
  StepFixedSeconds(0.5);
  // Eight skills of the catalogue, of every kind the list leaves out and three it shows.
  SkillList catalogue = GameEntry::Skill()->GetAllSkillDatasByType(SkillType::Normal, {});
  // The loop below reads the first eight entries, one for each row of kinds.
  ASSERT_GE(catalogue.size(), 8u);
  // Entries 0, 6 and 7 are the ones that must be listed. The last carries two types, and having
  // Angel beside Myth must not keep it out.
  const std::vector<std::vector<SkillType>> kinds = {
      {SkillType::Normal}, {SkillType::Weapon},   {SkillType::Pet},    {SkillType::Artifact},
      {SkillType::Mount},  {SkillType::Traveler}, {SkillType::Legend}, {SkillType::Myth, SkillType::Angel}};
  SkillList held;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // Each skill is copied, because the next lines change its types, priority and level and the
    // catalogue's own entries must stay as they are.
    auto skill = std::make_shared<SkillData>(*catalogue[i]);
    skill->Types = kinds[i];
    // Falls from 10 to 3, so the order by falling priority and the order in which the skills are
    // held are the same. i stays below 8, which keeps the unsigned subtraction from wrapping.
    skill->Priority = static_cast<float>(10 - i);
    skill->Level = i == 6 ? 2 : 1;
    held.push_back(skill);
  }
  s->Player->SetCurSkills(held);
  const std::vector<std::shared_ptr<SkillData>> listed = {held[0], held[6], held[7]};
  auto record = std::make_shared<UISkillsLearnedData>();
  // The record names only the hero. Opened this way the panel is the plain list, with the closing
  // hint in place of the resume button.
  record->CharacterBase = s->Player;
  UISkillsLearned* list = GameEntry::UI()->OpenUI<UISkillsLearned>(UILevel::PopUI, record);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->CloseText->activeSelf());
  EXPECT_FALSE(list->ResumeButton->activeSelf());
  const auto& items = list->Items();
  // Must hold before the items are indexed below.
  ASSERT_EQ(items.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto* icon = GameEntry::Atlas()->LoadSprite(AtlasType::IconAtlas, listed[i]->IconName);
    ASSERT_NE(icon, nullptr) << listed[i]->IconName;
    EXPECT_EQ(items[i]->SkillIcon->sprite(), icon) << i;
    EXPECT_EQ(items[i]->isUpgradeImage->activeSelf(), i == 1) << "only the level-2 skill has the marker";
    // The order among siblings is checked too, because that decides how the icons are laid out,
    // whatever their order in the vector.
    EXPECT_EQ(items[i]->transform()->GetSiblingIndex(), static_cast<int>(i));
  }
  StepFixedSeconds(1);
  for (auto* item : items) EXPECT_FLOAT_EQ(item->FrameIcon->transform()->localScale().x, 1) << "popped in unscaled";

  // Item 1 is the level-2 skill, whose name is expected to carry a plus sign.
  items[1]->FrameButton->onClick().Invoke();
  ASSERT_TRUE(list->SkillTipsBubble->gameObject()->activeSelf());
  EXPECT_TRUE(list->BubbleMask->gameObject()->activeSelf());
  const SkillData& upgraded = *listed[1];
  EXPECT_EQ(list->SkillTipsBubble->SkillName->text(), upgraded.Name());
  EXPECT_NE(list->SkillTipsBubble->SkillName->text().find('+'), std::string::npos);
  EXPECT_EQ(list->SkillTipsBubble->SkillDes->text(), UtilExtension::AsLocalization(upgraded.CurDes()));
  // The bubble has a mask of its own, and a tap there puts away the bubble alone; the list itself
  // is still open for the tap that follows.
  list->BubbleMask->Click();
  EXPECT_FALSE(list->SkillTipsBubble->gameObject()->activeSelf());

  // The plain list closes with a tap on the dim; every icon goes back to its pool.
  std::vector<UI::UISkillsLearned::SkillItem*> kept(items.begin(), items.end());
  // kept was copied beforehand so that the icons can still be asked after the panel has let go of
  // them. They go back to the pool and are not destroyed, which is why reading them is valid.
  list->MaskClick->Click();
  StepFrames(1);
  EXPECT_EQ(Menu(), nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  for (auto* item : kept) EXPECT_TRUE(item->IsInPool());
}

TEST_F(MenuTest, WithoutAHeroTheListIsEmptyAndStillCloses) {
  // No record is passed, and no run is open that could supply a hero.
  UISkillsLearned* list = GameEntry::UI()->OpenUI<UISkillsLearned>(UILevel::PopUI);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Items().empty());
  StepFixedSeconds(1);
  list->MaskClick->Click();
  StepFrames(1);
  EXPECT_EQ(Menu(), nullptr);
}

// ------------------------------------------------------------------ giving up

TEST_F(MenuTest, GivingUpMidFightStopsEveryFighterAndEndsTheRunWithTheDayBefore) {
  // The fight to be given up is on day two. Another battle day follows, so the run is unfinished
  // when it ends.
  MakeLevel(3, {{LevelEventType::Story},
                {LevelEventType::Battle, MonsterID::蜥蜴兵},
                {LevelEventType::Battle, MonsterID::蜥蜴兵, MonsterID::None, AdventureEventID::None, 2}});
  // The home screen the run covers; its end shows it again.
  testsupport::StandIn<PanelID::UIHome> home;
  // Opening the home screen counts as its first showing. It is then hidden, as it is while a run
  // is on screen.
  OpenPanel(PanelID::UIHome, UILevel::Common);
  HidePanel(PanelID::UIHome);
  // Takes off that first showing, so the result is the number of times the end of a run has
  // brought the home screen back.
  auto ended = [&] { return home.Shows() - 1; };
  UIBattleScene* s = Open(3);
  StepFixedSeconds(1);
  s->OnNextDayClick();
  ASSERT_TRUE(RunFor([&] { return s->Battle->IsShow() && s->m_HandleAble; }, 3));
  s->OnBattleClick();
  ASSERT_TRUE(RunFor([&] { return s->Player->IsInBattle; }, 10)) << "the fight begins";
  StepFixedSeconds(1);
  // The cast doubles as a check that a battle is the current event. It must be null-tested before
  // its monsters are read.
  auto* host = dynamic_cast<UIBattleEvent*>(s->_curAdventureEvent);
  ASSERT_NE(host, nullptr);
  ASSERT_FALSE(host->Monsters.empty());
  MonsterBase* monster = host->Monsters.front();
  // The day and the passed level are noted before giving up, as the end of the run may change
  // them.
  const int day = s->CurDay;
  const int passed = Levels().PassedLevel();
  // Starts listening only now, with the fight already under way. The log must stay empty to the
  // end: giving up goes to the settlement directly and is not announced as a GameOver.
  testsupport::EventLog overs(EventID::GameOver);

  s->OnPauseClick();
  ASSERT_NE(Menu(), nullptr);
  // This press only asks for confirmation. The run ends with the confirm button, which closes the
  // question and the pause menu together.
  Menu()->HomeSwitch->onClick().Invoke();
  auto* tips = GameEntry::UI()->GetUI<UISkillsLearnedTips>();
  ASSERT_NE(tips, nullptr);
  tips->ConfirmButton->onClick().Invoke();
  StepFrames(1);
  EXPECT_EQ(GameEntry::UI()->GetUI<UISkillsLearnedTips>(), nullptr);
  EXPECT_EQ(Menu(), nullptr);
  // The defeat settlement is up over the run, whose fighters have stopped.
  auto* settlement = GameEntry::UI()->GetUI<UISettlement>();
  ASSERT_NE(settlement, nullptr);
  EXPECT_FALSE(settlement->Data()->IsWin);
  // The day being fought was not finished, so it does not count. The settlement and the level's
  // stored best day must give the same number.
  EXPECT_EQ(settlement->Data()->AdventureDay, day - 1);
  EXPECT_EQ(Levels().GetLevelMaxDay(3), day - 1);
  ASSERT_EQ(Scene(), s);
  EXPECT_TRUE(s->Player->IsStop);
  EXPECT_TRUE(monster->IsStop);
  // Taken after the fighters have stopped. Twenty seconds later both values must be the same, so a
  // blow still under way would show up here.
  const float heroHp = s->Player->HpComponent->CurHp;
  const float monsterHp = monster->HpComponent->CurHp;
  // Nothing of the fight goes on: no blow, no win, no second defeat.
  StepFixedSeconds(20);
  EXPECT_FLOAT_EQ(s->Player->HpComponent->CurHp, heroHp);
  EXPECT_FLOAT_EQ(monster->HpComponent->CurHp, monsterHp);
  EXPECT_TRUE(overs.events.empty());
  EXPECT_EQ(Levels().PassedLevel(), passed);
  // The same pointer means that no second settlement has replaced the first.
  EXPECT_EQ(GameEntry::UI()->GetUI<UISettlement>(), settlement);
  EXPECT_EQ(ended(), 0);
  // Leaving the settlement ends the run once, at normal speed.
  settlement->DoClickEvent();
  // Behind the splash, once it covers the screen.
  ASSERT_TRUE(RunFor([&] { return Scene() == nullptr; }, 1));
  // Exactly one more showing: the run's end must not be handled twice. The home screen is shown
  // only after the settlement has been left.
  EXPECT_EQ(ended(), 1);
  EXPECT_TRUE(IsPanelShown(PanelID::UIHome));
  // The pause menu had set the scale to 0 and was never resumed, so ending the run has to restore
  // it.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(MenuTest, CancellingTheGiveUpKeepsThePauseMenu) {
  UIBattleScene* s = Open(1);
  StepFixedSeconds(0.5);
  s->OnPauseClick();
  Menu()->HomeSwitch->onClick().Invoke();
  auto* tips = GameEntry::UI()->GetUI<UISkillsLearnedTips>();
  ASSERT_NE(tips, nullptr);
  tips->CancleButton->onClick().Invoke();
  StepFrames(1);
  EXPECT_EQ(GameEntry::UI()->GetUI<UISkillsLearnedTips>(), nullptr);
  EXPECT_NE(Menu(), nullptr);
  EXPECT_EQ(Scene(), s);
  // Time stays stopped because the pause menu underneath is still open; only resume or the end of
  // the run starts it again.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

// ------------------------------------------------------------------ skill chest

struct ChestCase {
  const char* name;
  int grade;  // handed over
  // Fixes the draw, so that a case always offers the same cards.
  std::uint64_t seed;
  int shownGrade;                // after opening
  std::vector<SkillType> types;  // one of these for all three cards
  // A case that leaves this empty does not have its skin checked.
  std::string skin;
};

void PrintTo(const ChestCase& c, std::ostream* os) { *os << c.name; }

class ChestTest : public RunFixture, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(ChestTest, OffersThreeCardsOfItsGradeBestFirst) {
  const ChestCase& c = GetParam();
  // Seeded before the panel opens, because the cards are drawn during opening and are read below
  // without a step in between.
  engine::Random::Seed(c.seed);
  auto record = std::make_shared<UIAdvTreasureData>();
  record->TreasureType = c.grade;
  UIAdvTreasure* chest = GameEntry::UI()->OpenUI<UIAdvTreasure>(UILevel::PopUI, record);
  ASSERT_NE(chest, nullptr);
  // The chest writes the grade it settled on back into the record: a 7 handed over reads 2
  // afterwards.
  EXPECT_EQ(record->TreasureType, c.shownGrade);
  ASSERT_EQ(chest->chooseSkills.size(), 3u);
  bool anyType = false;
  // One type has to fit all three cards. For the silver chest three Normal cards pass and so do
  // three Legend cards, but two of one and one of the other fail.
  for (SkillType t : c.types) {
    bool all = true;
    for (const auto& skill : chest->chooseSkills) all = all && skill->HasType(t);
    anyType = anyType || all;
  }
  EXPECT_TRUE(anyType) << "the three cards share the chest's type";
  // Compares neighbours only, which is enough for the whole order. Equal quality is allowed.
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_GE(UI::UIChooseSkill::SkillItem::QualityOf(*chest->chooseSkills[i - 1]),
              UI::UIChooseSkill::SkillItem::QualityOf(*chest->chooseSkills[i]));
  }
  if (!c.skin.empty()) {
    EXPECT_EQ(chest->TreasureSkeleton->skin(), c.skin);
  }
}

const ChestCase kChests[] = {
    {"common_chest_offers_normal_skills", 0, 1, 0, {SkillType::Normal}, "bx1"},
    {"silver_chest_offers_one_type", 1, 2, 1, {SkillType::Normal, SkillType::Legend}, ""},
    {"golden_chest_offers_myth_skills", 2, 3, 2, {SkillType::Myth}, "bx3"},
    {"a_grade_beyond_golden_is_golden", 7, 5, 2, {SkillType::Myth}, "bx3"},
};

INSTANTIATE_TEST_SUITE_P(Grades, ChestTest, ::testing::ValuesIn(kChests), testsupport::NameField{});

using ChestFlowTest = RunFixture;

TEST_F(ChestFlowTest, AnUnfixedChestDrawsSilverAndGoldenOverSeeds) {
  bool silver = false, golden = false;
  // Which grade comes up is a matter of chance, so seeds are tried until both have been seen, at
  // most 20 of them. Each chest must still be one of the two.
  for (std::uint64_t seed = 1; seed <= 20 && !(silver && golden); ++seed) {
    engine::Random::Seed(seed);
    auto record = std::make_shared<UIAdvTreasureData>();
    GameEntry::UI()->OpenUI<UIAdvTreasure>(UILevel::PopUI, record);
    silver = silver || record->TreasureType == 1;
    golden = golden || record->TreasureType == 2;
    EXPECT_TRUE(record->TreasureType == 1 || record->TreasureType == 2);
    // The chest is closed and given a frame to go, so that the next round opens a new one with its
    // own record.
    GameEntry::UI()->CloseUI<UIAdvTreasure>();
    StepFrames(1);
  }
  EXPECT_TRUE(silver && golden);
}

TEST_F(ChestFlowTest, ACardIsTakenOnlyAfterTheChestOpensAndGrantsItsSkillOnce) {
  testsupport::EventLog grants(EventID::GetNewSkill);
  int bursts = 0, callbacks = 0;
  std::shared_ptr<SkillData> reported;
  auto record = std::make_shared<UIAdvTreasureData>();
  record->TreasureType = 2;
  record->OnClick = [&] { ++bursts; };
  record->CallBack = [&](std::shared_ptr<SkillData> skill) {
    ++callbacks;
    reported = std::move(skill);
  };
  UIAdvTreasure* chest = GameEntry::UI()->OpenUI<UIAdvTreasure>(UILevel::PopUI, record);
  ASSERT_NE(chest, nullptr);
  StepFixedSeconds(1);
  for (auto* card : chest->skillItems) EXPECT_FALSE(card->gameObject()->activeSelf()) << "hidden until opened";
  // Called directly, since the hidden cards cannot be tapped. Before the chest is opened it must
  // grant nothing.
  chest->TakeSkill(0);
  EXPECT_TRUE(grants.events.empty());

  chest->OpenButton->onClick().Invoke();
  chest->OpenButton->onClick().Invoke();  // (gone after the first tap)
  StepFixedSeconds(0.3);
  // The burst is reported once for the opening, although the button was invoked twice.
  EXPECT_EQ(bursts, 1);
  StepFixedSeconds(3);
  for (auto* card : chest->skillItems) {
    EXPECT_TRUE(card->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(card->transform()->localScale().x, 1);
  }
  // Held separately because the panel and its chooseSkills are gone by the time the callback's
  // skill is compared.
  const std::shared_ptr<SkillData> second = chest->chooseSkills[1];
  chest->skillItems[1]->Button->onClick().Invoke();
  // Without a guard against a second choice, this would raise both the grants and the callbacks to
  // 2.
  chest->skillItems[2]->Button->onClick().Invoke();  // the panel is closing: nothing more
  StepFrames(1);
  EXPECT_EQ(GameEntry::UI()->GetUI<UIAdvTreasure>(), nullptr);
  ASSERT_EQ(grants.events.size(), 1u);
  ASSERT_EQ(grants.events[0].size(), 2u) << "granted without a card of the run screen's own";
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(reported, second);
}

TEST_F(ChestFlowTest, ACardOfASkillTheHeroHoldsIsItsUpgrade) {
  MakeLevel(1, std::vector<DaySpec>(6));
  UIBattleScene* s = Open(1);
  StepFixedSeconds(1);
  ASSERT_NE(s, nullptr);
  // Opens a chest, puts skill (if any) on its first card and takes that card.
  auto takeFirst = [&](std::shared_ptr<SkillData> skill) {
    auto record = std::make_shared<UIAdvTreasureData>();
    record->TreasureType = 1;
    UIAdvTreasure* chest = GameEntry::UI()->OpenUI<UIAdvTreasure>(UILevel::PopUI, record);
    // The record was given no hero, so the chest has to take the one of the run that is open.
    EXPECT_EQ(chest->Data()->CharacterBase, s->Player) << "the open run's hero";
    chest->OpenButton->onClick().Invoke();
    StepFixedSeconds(3.5);
    // The swap comes after the cards are shown and before the tap, so it relies on the chest
    // reading chooseSkills at the moment a card is taken.
    if (skill) chest->chooseSkills[0] = skill;
    // Returns the skill that was really on the card, which for a null argument is the one the
    // chest drew.
    skill = chest->chooseSkills[0];
    chest->skillItems[0]->Button->onClick().Invoke();
    StepFixedFrames(2);
    return skill;
  };
  const std::shared_ptr<SkillData> taken = takeFirst(nullptr);
  ASSERT_NE(taken, nullptr);
  // The logs are set up after the first chest, so its grant is not in them and only the second
  // card is counted.
  testsupport::EventLog grants(EventID::GetNewSkill), upgrades(EventID::SkillLevelUp);
  // The hero now holds this very skill. Taking it again must raise its level, with one
  // SkillLevelUp and no GetNewSkill.
  takeFirst(taken);
  EXPECT_TRUE(grants.events.empty()) << "not granted a second time";
  EXPECT_EQ(upgrades.events.size(), 1u);
}

TEST_F(ChestFlowTest, TooFewOfferableSkillsArePaddedWithAttackAfterTheRealOnes) {
  // A hero who holds every Myth skill but one, at its top level.
  SkillList all = GameEntry::Skill()->GetAllSkillDatasByType(SkillType::Myth, {});
  // Two are needed at least: one left to offer and one for the hero to hold.
  ASSERT_GE(all.size(), 2u);
  SkillList owned;
  // Starts at 1, so all[0] is the only Myth skill the hero does not have.
  for (std::size_t i = 1; i < all.size(); ++i) {
    auto held = std::make_shared<SkillData>(*all[i]);
    // Both settings rule out the held skills as upgrades, so they cannot fill the two other cards.
    held->CanLevelUp = false;
    held->Level = 2;
    owned.push_back(held);
  }
  UIBattleScene* s = Open(1);
  StepFixedSeconds(0.5);
  // Has to come before the chest opens, because that is when the offer is put together from what
  // the hero holds.
  s->Player->SetCurSkills(owned);
  auto record = std::make_shared<UIAdvTreasureData>();
  record->TreasureType = 2;
  UIAdvTreasure* chest = GameEntry::UI()->OpenUI<UIAdvTreasure>(UILevel::PopUI, record);
  ASSERT_EQ(chest->chooseSkills.size(), 3u);
  // The one real skill comes first and the padding fills the other two places, so the same attack
  // entry may appear twice.
  EXPECT_EQ(chest->chooseSkills[0]->ID, all[0]->ID);
  EXPECT_EQ(chest->chooseSkills[1]->ID, "攻击");
  EXPECT_EQ(chest->chooseSkills[2]->ID, "攻击");
}

}  // namespace
}  // namespace runtest
