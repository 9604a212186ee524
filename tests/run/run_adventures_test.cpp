// The adventure days of a run: every encounter played through its choices
// to the next-day button, the change lines of the tarot, the door and the
// camp, and the fights of the door and the arena on the run's own copy of
// the level.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/skill_manager.h"
#include "data/managers/talent_manager.h"
#include "data/popups/ui_new_traveler.h"
#include "engine/core/random.h"
#include "engine/sdk/sdk_runtime.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/events/adventure_actors.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "run/events/ui_level_event_info.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/merchant/ui_adv_wheel_roulette.h"
#include "run/merchant/ui_mixed_choose_skill.h"
#include "run/merchant/ui_slot_machine.h"
#include "run/minigames/ui_adv_angel.h"
#include "run/minigames/ui_adv_demon.h"
#include "run/skills/ui_choose_skill.h"
#include "run_fixture.h"

namespace runtest {
namespace {

using Handler = void (UIBattleScene::*)();

// A choice panel and its two choices, as the template lays them out.
struct Choice {
  // A pointer to member, so one constant table serves whichever scene is open; the panel it yields
  // may be null and is checked before use.
  engine::GameObject* UIBattleScene::*panel;
  // First and second follow the layout, not the meaning: the first choice of Duel_Step1 leaves,
  // while the first of Wizard heals.
  Handler first;
  Handler second;
};

// PressOffered takes the first row whose panel is active, and DayDone holds a day open while one
// of these panels is up. A panel left out of the table would be neither pressed nor waited for.
constexpr Choice kChoices[] = {
    {&UIBattleScene::Wizard, &UIBattleScene::OnRecoveryHpByWizardClick, &UIBattleScene::OnAddAtkByWizardClick},
    {&UIBattleScene::Elf, &UIBattleScene::OnReduceMaxHpByElfClick, &UIBattleScene::OnReduceAtkByElfClick},
    {&UIBattleScene::Duel_Step1, &UIBattleScene::DoLeaveByDuel, &UIBattleScene::DoHelpByDuel},
    {&UIBattleScene::Duel_Step2, &UIBattleScene::DoHelpLeftByDuel, &UIBattleScene::DoHelpRightByDuel},
    {&UIBattleScene::Monster, &UIBattleScene::DoLeaveByMonster, &UIBattleScene::DoFightByMonster},
    {&UIBattleScene::Camp, &UIBattleScene::DoCampEvent, &UIBattleScene::DoCampEventByAds},
    {&UIBattleScene::TarotCard, &UIBattleScene::DoLeaveByTarotCard, &UIBattleScene::DoSelectByTarotCard},
    {&UIBattleScene::Adventure, &UIBattleScene::DoLeaveByAdventure, &UIBattleScene::DoSelectByAdventure},
    {&UIBattleScene::Excalibur, &UIBattleScene::OnLeftClickByExcailbur, &UIBattleScene::OnRightClickByExcailbur},
    {&UIBattleScene::OldMan, &UIBattleScene::OnLeftClickByOldMan, &UIBattleScene::OnRightClickByOldMan},
    {&UIBattleScene::RedBird, &UIBattleScene::DoLeaveByRedBird, &UIBattleScene::DoEventByRedBird},
    {&UIBattleScene::GreenDevil_Step1, &UIBattleScene::DoLeaveByGreenDevil, &UIBattleScene::DoBattleByGreenDevil},
    {&UIBattleScene::GreenDevil_Step2, &UIBattleScene::OnLeftClickByGreenDevil,
     &UIBattleScene::OnRightClickByGreenDevil},
};

bool AnyChoiceShown(UIBattleScene& s) {
  for (const Choice& c : kChoices)
    if (s.*c.panel && (s.*c.panel)->activeSelf()) return true;
  return false;
}

class AdventureFixture : public RunFixture {
 protected:
  // A story, the encounter, a story.
  UIBattleScene* OpenOn(AdventureEventID id) {
    // The encounter is Days[1], which later tests index directly. CurDay reads 2 before it starts
    // and 3 once it has started.
    MakeLevel(3, {{LevelEventType::Story},
                  {LevelEventType::Adventure, MonsterID::None, MonsterID::None, id},
                  {LevelEventType::Story}});
    UIBattleScene* s = Open(3);
    Overwhelming(*s);
    StepFixedSeconds(1);
    return s;
  }

  // A hero that outlasts and ends any fight well within its rounds.
  static void Overwhelming(UIBattleScene& s) {
    // Must run after Open, because it writes to the player of the opened scene. Tests that need
    // small, exact health values set them again afterwards.
    s.Player->HpComponent->Init(1e7f, 1e7f, 0, 0, true, s.Player);
    s.Player->ChangeAttributeData(AttributeID::攻击力, 1000);
  }

  // Presses the next-day button and waits until the encounter offers its first step.
  // (or the encounter's pop-up opens).
  bool StartEncounter(UIBattleScene& s) {
    s.OnNextDayClick();
    return RunFor(
        [&] {
          // Some encounters begin in a pop-up of their own, so an open pop-up counts as a first
          // step just as m_HandleAble does.
          return s.m_HandleAble || GameEntry::UI()->GetUI<UIAdvAngel>() || GameEntry::UI()->GetUI<UIAdvDemon>() ||
                 GameEntry::UI()->GetUI<UISlotMachine>();
        },
        10);
  }

  // Opens the door with a monster behind it and presses the battle button;
  // the monster of the ambush.
  MonsterBase* DoorAmbush(UIBattleScene& s) {
    // Checked before the press, because the fight replaces the current event: after the battle
    // button the same field is read as a UIBattleEvent.
    auto* door = dynamic_cast<UIAdventureEvent*>(s._curAdventureEvent);
    if (!door) return nullptr;
    // Below 25 is a hit at the door's opening odds of 25%. The seed is set right before the press
    // so that no other draw uses up the roll.
    NextRollBelow(25);
    s.DoSelectByAdventure();
    // The button showing is not enough: the scene must accept input and the handler must be set,
    // otherwise the call below would invoke an empty function.
    if (!RunFor([&] { return s.Battle->IsShow() && s.m_HandleAble; }, 5) || !s._battleClickByAdventure) return nullptr;
    s._battleClickByAdventure();
    auto* host = dynamic_cast<UIBattleEvent*>(s._curAdventureEvent);
    return host && !host->Monsters.empty() ? host->Monsters.front() : nullptr;
  }

  // One press of whatever the screen offers; the choice panels take their first
  // or second choice. False when nothing is offered.
  static bool PressOffered(UIBattleScene& s, bool second) {
    // Pop-ups are tried before the scene's own buttons, and each call makes at most one step, so
    // callers tick a frame between presses.
    if (auto* popup = GameEntry::UI()->GetUI<UINewTraveler>()) {
      popup->OnCloseClick();
      return true;
    }
    if (auto* angel = GameEntry::UI()->GetUI<UIAdvAngel>()) {
      if (second) angel->TakeSkill();
      else angel->TakeHeal();
      return true;
    }
    if (auto* demon = GameEntry::UI()->GetUI<UIAdvDemon>()) {
      if (second) demon->Accept();
      // Closed on both paths: after Accept it ends the signed contract, and without Accept the
      // closing itself is the refusal.
      GameEntry::UI()->CloseUI(demon);
      return true;
    }
    if (auto* choice = GameEntry::UI()->GetUI<UIChooseSkill>()) {
      choice->PickOffer(0);
      return true;
    }
    if (auto* chest = GameEntry::UI()->GetUI<UIAdvTreasure>()) {
      // A chest takes two calls: the first opens it, a later one takes its first skill.
      if (!chest->IsOpened()) chest->OnOpenClick();
      else chest->TakeSkill(0);
      return true;
    }
    if (PressMerchant()) return true;
    // A merchant panel that is up but has nothing to press, such as a turning wheel, means wait.
    // Without this line the scene's buttons behind it would be pressed.
    if (MerchantOpen()) return false;
    if (!s.m_HandleAble) return false;
    for (const Choice& c : kChoices)
      if (s.*c.panel && (s.*c.panel)->activeSelf()) {
        (s.*(second ? c.second : c.first))();
        return true;
      }
    // Reached only when no choice panel is up. The next-day button is deliberately absent: callers
    // press it themselves, so playing an encounter never runs on into the following day.
    if (s.GetSkill->IsShow()) s.OnGetSkillClick();
    else if (s.GetMultipleSkill->IsShow()) s.OnGetMultipleSkillClick();
    else if (s.Save->IsShow()) s.DoSaveTravelerEvent();
    else if (s.Battle->IsShow() && s._battleClickByAdventure) s._battleClickByAdventure();
    else if (s.GetBox->IsShow()) s.DoOpenSkillBox();
    else return false;
    return true;
  }

  // The merchant panels: both spins of the slot machine, the wheel's spin,
  // and each prize closed as it comes up.
  static bool PressMerchant() {
    UIManager* ui = GameEntry::UI();
    // Prizes are looked for before the slot machine and the wheel, so an open prize is closed
    // before another spin is pressed.
    if (auto* prize = ui->GetUI<UISlotMachineAttributesReward>()) {
      prize->ContinueButton->onClick().Invoke();
      return true;
    }
    if (auto* prize = ui->GetUI<UISlotMachineSkillReward>()) {
      prize->ContinueButton->onClick().Invoke();
      return true;
    }
    if (auto* card = ui->GetUI<UIAdvWheelReward>()) {
      card->CloseStep();
      return true;
    }
    if (auto* prize = ui->GetUI<UIAdvWheelRouletteReward>()) {
      prize->ContinueButton->onClick().Invoke();
      return true;
    }
    // Both flags must allow the click, the panel's and the button's; until then the search falls
    // through to the panels below.
    if (auto* m = ui->GetUI<UISlotMachine>(); m && m->_canClick && m->SpinButton->canClick) {
      m->SpinButton->ButtonBody->onClick().Invoke();
      return true;
    }
    if (auto* picks = ui->GetUI<UIMixedChooseSkill>()) {
      // One pick a stage, once the stage's cards are up.
      picks->SkillItemClickEvent(0);
      picks->ChooseButtonClickEvent();
      return true;
    }
    // The wheel is not spun again while the roulette is open. The roulette has no press of its own
    // here, so the caller just keeps ticking until its prize comes up.
    if (auto* w = ui->GetUI<UIAdvWheel>(); w && w->ButtonBody->_canClick && !ui->GetUI<UIAdvWheelRoulette>()) {
      w->ButtonBody->button->onClick().Invoke();
      return true;
    }
    return false;
  }
  static bool MerchantOpen() {
    UIManager* ui = GameEntry::UI();
    return ui->GetUI<UISlotMachine>() || ui->GetUI<UIAdvWheel>() || ui->GetUI<UIAdvWheelRoulette>() ||
           ui->GetUI<UIAdvWheelRouletteReward>() || ui->GetUI<UIMixedChooseSkill>();
  }

  // The next-day button alone does not end a day; no pop-up, choice or pending button may be left
  // either. GetBox is not tested, because an elite's box comes up only after the next-day button
  // is pressed.
  static bool DayDone(UIBattleScene& s) {
    UIManager* ui = GameEntry::UI();
    if (MerchantOpen()) return false;
    if (ui->GetUI<UIChooseSkill>() || ui->GetUI<UIAdvTreasure>() || ui->GetUI<UIAdvAngel>() ||
        ui->GetUI<UIAdvDemon>() || ui->GetUI<UINewTraveler>())
      return false;
    return s.m_HandleAble && s.NextDay->IsShow() && !AnyChoiceShown(s) && !s.GetSkill->IsShow() &&
           !s.Battle->IsShow() && !s.Save->IsShow() && !s.GetMultipleSkill->IsShow();
  }

  // Plays the encounter to its end, pressing what it offers; false on a stall.
  bool PlayThrough(UIBattleScene& s, bool second, double seconds = 120) {
    // The limit is in simulated seconds, turned into a number of frames, so a stalled encounter
    // ends the loop instead of hanging the test.
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      // The scene disappears when the run ends; s must not be touched after that, so this check
      // comes before every other use in the frame.
      if (!Scene()) return false;
      // Tested before pressing, so that nothing is pressed on a day that is already finished.
      if (DayDone(s)) return true;
      // The result is ignored on purpose: nothing offered only means that an animation or a fight
      // needs more frames.
      PressOffered(s, second);
      engine::App::Get().Tick(kFrame);
    }
    return false;
  }

  // Seeds the random source so that the next 0..99 draw is at least floor
  // (a miss of any chance up to floor) or below ceiling (a hit).
  static void NextRollAtLeast(int floor) {
    SeedFor([floor](int roll) { return roll >= floor; });
  }
  static void NextRollBelow(int ceiling) {
    SeedFor([ceiling](int roll) { return roll < ceiling; });
  }
  // Tries seeds 1, 2, 3 and so on until the first draw fits. There is no other way out of the
  // loop, so wanted must accept some value from 0 to 99: a floor of at most 99, a ceiling of at
  // least 1.
  static void SeedFor(const std::function<bool(int)>& wanted) {
    for (std::uint64_t seed = 1;; ++seed) {
      engine::Random::Seed(seed);
      if (wanted(engine::Random::Range(0, 100))) {
        // Trying the seed used up its first draw; seeding again puts that draw back for the code
        // under test. Any other random draw made before the tested one would take it instead.
        engine::Random::Seed(seed);
        return;
      }
    }
  }

  static float MaxHp(UIBattleScene& s) { return s.Player->HpComponent->MaxHp; }
  static float CurHp(UIBattleScene& s) { return s.Player->HpComponent->CurHp; }
};

struct EncounterCase {
  const char* name;
  AdventureEventID id;
  bool second;  // the second choice of each panel instead of the first
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EncounterCase; without it the case would print as raw bytes.
void PrintTo(const EncounterCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class AdventureEncounterTest : public AdventureFixture, public ::testing::WithParamInterface<EncounterCase> {};

TEST_P(AdventureEncounterTest, PlaysThroughItsChoicesToTheNextDayButton) {
  UIBattleScene* s = OpenOn(GetParam().id);
  ASSERT_EQ(s->CurDay, 2);
  ASSERT_TRUE(StartEncounter(*s)) << "the encounter never offered a step";
  EXPECT_EQ(s->CurDay, 3) << "the adventure day counts when it starts";
  ASSERT_NE(s->_curAdventureEvent, nullptr);
  // The same flag answers every panel of the encounter. With true, the duel is helped in step one
  // and its right side chosen in step two; with false it is left at step one.
  ASSERT_TRUE(PlayThrough(*s, GetParam().second)) << "the encounter stalled";
  EXPECT_EQ(s->CurDay, 3) << "nothing of the encounter counts a day again";
  EXPECT_FALSE(s->_battleClickByAdventure) << "the battle button is the battle day's again";
  // The next day plays on (after the box an elite of the encounter leaves).
  s->OnNextDayClick();
  bool next = false;
  for (int frame = 0; frame < 20 * 60 && !next; ++frame) {
    // The third day counts as 4, one above its place in the level, as the encounter on the second
    // day counted as 3.
    next = s->CurDay == 4;
    // The next-day button is pressed again only when nothing else is offered. After an elite the
    // first press brings the box, then come the chest and its skill, and only a further press
    // reaches the next day.
    if (!PressOffered(*s, false) && s->m_HandleAble && s->NextDay->IsShow()) s->OnNextDayClick();
    engine::App::Get().Tick(kFrame);
  }
  EXPECT_TRUE(next);
}

// Each row is one run of the test above. Encounters with two outcomes have a row for each; those
// with a single course appear once.
constexpr EncounterCase kEncounters[] = {
    {"angel_heals", AdventureEventID::天使, false},
    {"angel_blesses", AdventureEventID::天使, true},
    {"contract_refused", AdventureEventID::契约签订, false},
    {"contract_signed", AdventureEventID::契约签订, true},
    {"witch_heals", AdventureEventID::女巫, false},
    {"witch_blesses", AdventureEventID::女巫, true},
    {"duel_left_alone", AdventureEventID::决战擂台, false},
    {"duel_helped_right", AdventureEventID::决战擂台, true},
    {"lucky_wheel", AdventureEventID::幸运转盘, false},
    {"fairy_takes_hp", AdventureEventID::小仙灵, false},
    {"fairy_takes_attack", AdventureEventID::小仙灵, true},
    {"roaming_monster_left", AdventureEventID::怪物游荡, false},
    {"roaming_monster_fought", AdventureEventID::怪物游荡, true},
    {"camp_rest", AdventureEventID::营地, false},
    {"camp_rest_by_advert", AdventureEventID::营地, true},
    {"tarot_left", AdventureEventID::占卜塔罗牌, false},
    {"tarot_drawn", AdventureEventID::占卜塔罗牌, true},
    {"door_left", AdventureEventID::冒险之门, false},
    {"door_opened", AdventureEventID::冒险之门, true},
    {"sword_drawn", AdventureEventID::石中剑, false},
    {"sword_left", AdventureEventID::石中剑, true},
    {"old_man_helped", AdventureEventID::智慧老者, false},
    {"old_man_teaches", AdventureEventID::智慧老者, true},
    {"merchant_left", AdventureEventID::云游商人, false},
    {"merchant_spun", AdventureEventID::云游商人, true},
    {"arena_left", AdventureEventID::恶魔竞技场, false},
    {"arena_fought", AdventureEventID::恶魔竞技场, true},
    {"clam", AdventureEventID::河蚌, false},
    {"oasis", AdventureEventID::绿洲, false},
    {"igloo", AdventureEventID::冰屋, true},
    {"tree_house", AdventureEventID::树屋, false},
    {"captive_steve", AdventureEventID::史蒂夫, false},
    {"captive_ares", AdventureEventID::阿瑞斯, false},
};

INSTANTIATE_TEST_SUITE_P(Encounters, AdventureEncounterTest, ::testing::ValuesIn(kEncounters),
                         testsupport::NameField{});

using AdventureTest = AdventureFixture;

// The text shown by the newest card.
std::string LastCard(UIBattleScene& s) { return s._infoItems.empty() ? std::string() : s._infoItems.back()->Message(); }

TEST_F(AdventureTest, TarotThreeMissesCostNinePercentAndEndTheDay) {
  UIBattleScene* s = OpenOn(AdventureEventID::占卜塔罗牌);
  ASSERT_TRUE(StartEncounter(*s));
  // Fetched while the encounter is running; its SelectTimes and OverKey are read once the draws
  // are over.
  auto* tarot = dynamic_cast<UITarotCardsEvent*>(s->_curAdventureEvent);
  ASSERT_NE(tarot, nullptr);
  ASSERT_TRUE(RunFor([&] { return s->TarotCard->activeSelf() && s->m_HandleAble; }, 5));
  EXPECT_EQ(s->txtTarotCardPro->text(), "25%:" + UtilExtension::AsLocalization("占卜塔罗牌8"));
  // Each miss costs 3% of the maximum, not of what is left, so one reading serves all three draws.
  const float max = MaxHp(*s);
  for (int draw = 1; draw <= 3; ++draw) {
    ASSERT_TRUE(RunFor([&] { return s->m_HandleAble; }, 5)) << "draw " << draw;
    // A roll of 50 or more misses at all three odds, 25%, 35% and 50%, since a hit needs a roll
    // below the chance.
    NextRollAtLeast(50);  // a miss
    s->DoSelectByTarotCard();
    s->DoSelectByTarotCard();  // a second tap while the first is shown is ignored
    StepFixedSeconds(0.6);     // the card applies its line as it comes up
    // With a maximum of 10,000,000 the health goes to 9,700,000, 9,400,000 and 9,100,000. Floats
    // of this size are a whole 1 apart, hence the tolerance.
    EXPECT_NEAR(CurHp(*s), max * (1 - 0.03f * static_cast<float>(draw)), 1) << "draw " << draw;
    if (draw < 3) {
      EXPECT_TRUE(s->TarotCard->activeSelf()) << "the panel stays for another draw";
      // The text gives the odds of the coming draw: 35% after the first miss, 50% after the
      // second.
      EXPECT_EQ(s->txtTarotCardPro->text(),
                std::to_string(draw == 1 ? 35 : 50) + "%:" + UtilExtension::AsLocalization("占卜塔罗牌8"));
    }
  }
  // Six presses were made, two for each draw, so a count of 3 confirms that the second taps were
  // dropped.
  EXPECT_EQ(tarot->SelectTimes, 3);
  EXPECT_FALSE(s->TarotCard->activeSelf());
  EXPECT_NE(LastCard(*s).find(UtilExtension::AsLocalization(tarot->OverKey)), std::string::npos);
  ASSERT_TRUE(RunFor([&] { return DayDone(*s); }, 5));
  EXPECT_FALSE(s->GetSkill->IsShow());
}

TEST_F(AdventureTest, TarotFirstDrawHitCostsThreePercentAndOffersAMythPick) {
  UIBattleScene* s = OpenOn(AdventureEventID::占卜塔罗牌);
  ASSERT_TRUE(StartEncounter(*s));
  ASSERT_TRUE(RunFor([&] { return s->TarotCard->activeSelf() && s->m_HandleAble; }, 5));
  const float max = MaxHp(*s);
  // Below 25 hits at the first draw's odds. The 3% is still paid: a draw costs health whether it
  // hits or misses.
  NextRollBelow(25);  // a hit
  s->DoSelectByTarotCard();
  StepFixedSeconds(0.6);
  EXPECT_NEAR(CurHp(*s), max * 0.97f, 1);
  EXPECT_EQ(s->_skillRare, 2);
  ASSERT_TRUE(RunFor([&] { return s->GetSkill->IsShow() && s->m_HandleAble; }, 5));
  // The pick has to be taken first, so the next-day button must not be offered beside it.
  EXPECT_FALSE(s->NextDay->IsShow());
}

TEST_F(AdventureTest, DoorTwoMissesRaiseTheOddsAndGiveAttackMaxHpAndTwoHeals) {
  UIBattleScene* s = OpenOn(AdventureEventID::冒险之门);
  ASSERT_TRUE(StartEncounter(*s));
  auto* door = dynamic_cast<UIAdventureEvent*>(s->_curAdventureEvent);
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(RunFor([&] { return s->Adventure->activeSelf() && s->m_HandleAble; }, 5));
  EXPECT_EQ(s->txtAdventurePro->text(), "25%:" + UtilExtension::AsLocalization("冒险之门8"));
  // Half the hero's health gone, so that the heals show.
  HpBarBase* hp = s->Player->HpComponent;
  // SetHp takes the maximum first, then the current health. With 10,000,000 the hero stands at
  // 5,000,000, and two heals of a tenth must bring at least 7,000,000.
  hp->SetHp(hp->MaxHp, hp->MaxHp * 0.5f);
  const float atk = s->Player->CurAtk();
  const float max = hp->MaxHp;
  // The gains are reckoned from the base values, which can differ from the current maximum, so
  // both are kept from before the first choice.
  const float basicHp = hp->BasicHp;

  // A roll of 75 or more misses at 25%, 50% and 75% alike, so the same call serves all three
  // presses.
  NextRollAtLeast(75);  // nobody behind the door
  s->DoSelectByAdventure();
  // Read before any frame has run: the odds change with the press itself, while the gain arrives
  // with its card a little later.
  EXPECT_EQ(s->txtAdventurePro->text(), "50%:" + UtilExtension::AsLocalization("冒险之门8"));
  StepFixedSeconds(0.6);
  EXPECT_NEAR(s->Player->CurAtk() - atk, s->Player->BasicAtk * 0.07f, 0.01f) << "attack +7 % of the base";
  ASSERT_TRUE(RunFor([&] { return s->m_HandleAble; }, 5));
  NextRollAtLeast(75);
  s->DoSelectByAdventure();
  EXPECT_EQ(s->txtAdventurePro->text(), "75%:" + UtilExtension::AsLocalization("冒险之门8"));
  StepFixedSeconds(0.6);
  EXPECT_NEAR(hp->MaxHp, max + basicHp * 0.07f, 1) << "max HP +7 % of the base";
  // Half, then two heals of a tenth of the (growing) maximum and the 7 % the new maximum brought.
  EXPECT_GT(hp->CurHp, max * 0.5f + max * 0.2f - 1);
  ASSERT_TRUE(RunFor([&] { return s->m_HandleAble; }, 5));
  NextRollAtLeast(75);
  s->DoSelectByAdventure();
  // The third miss closes the panel at once, whereas the first two left it up with higher odds.
  EXPECT_FALSE(s->Adventure->activeSelf());
  ASSERT_TRUE(RunFor([&] { return s->GetSkill->IsShow() && s->m_HandleAble; }, 5)) << "the third miss gives a pick";
}

TEST_F(AdventureTest, CampRestsByTalentOrHealsFullyAfterAnAdvertAndKeepsTheChoiceWhenItFails) {
  // Both ways of resting share one test, so each round must close its scene at the end for the
  // next to begin a new run.
  for (bool advert : {false, true}) {
    SCOPED_TRACE(advert ? "advert" : "free rest");
    UIBattleScene* s = OpenOn(AdventureEventID::营地);
    HpBarBase* hp = s->Player->HpComponent;
    // Replaces the huge hero with 100 of 1000 health, so that a partial and a full heal are easy
    // to tell apart. Nobody fights at the camp, so a weak hero is enough.
    hp->SetHp(1000, 100);
    ASSERT_TRUE(StartEncounter(*s));
    ASSERT_TRUE(RunFor([&] { return s->Camp->activeSelf() && s->m_HandleAble; }, 5));
    if (advert) {
      // Only one outcome is scripted. The first press uses up the failure, and the second press
      // below is expected to succeed.
      engine::sdk::SdkRuntime::Get().script().advertOutcomes = {engine::sdk::AdOutcome::Failed};
      s->DoCampEventByAds();
      StepFixedSeconds(0.2);
      EXPECT_TRUE(s->Camp->activeSelf()) << "a failed advert leaves the camp";
      EXPECT_TRUE(s->m_HandleAble);
      EXPECT_FLOAT_EQ(hp->CurHp, 100);
      s->DoCampEventByAds();
      StepFixedSeconds(0.8);
      EXPECT_FLOAT_EQ(hp->CurHp, 1000);
    } else {
      s->DoCampEvent();
      StepFixedSeconds(0.6);
      // The talent gives a percentage of the maximum, added to the current health: a value of 30
      // would give 100 + 300 = 400.
      EXPECT_FLOAT_EQ(hp->CurHp, 100 + 1000 * GameEntry::Talent()->RecoveryHpByCamp() / 100.0f);
    }
    EXPECT_FALSE(s->Camp->activeSelf());
    ASSERT_TRUE(RunFor([&] { return DayDone(*s); }, 5));
    GameEntry::UI()->CloseUI<UIBattleScene>();
    StepFrames(1);
  }
}

TEST_F(AdventureTest, TheDoorAmbushChangesOnlyThisRunsDayAndALaterRunMeetsTheOriginalMonsters) {
  UIBattleScene* s = OpenOn(AdventureEventID::冒险之门);
  // A copy, not a reference: a reference would follow any change to the level list and the
  // comparisons below could not fail.
  const DailyData shared = Levels().LevelDatas[3].Days[1];
  ASSERT_TRUE(StartEncounter(*s));
  ASSERT_TRUE(RunFor([&] { return s->Adventure->activeSelf() && s->m_HandleAble; }, 5));
  MonsterBase* monster = DoorAmbush(*s);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->ID, MonsterID::机械独眼怪);
  // The run works on its own copy of the level, and the ambush is written into that copy's day.
  const DailyData& own = s->CurLevelData->Days[1];
  EXPECT_EQ(own.Monster1, MonsterID::机械独眼怪);
  EXPECT_TRUE(own.IsTempBattle);
  // The ambush is set from the level's hardness plus 0.25, so a level at 1.0 would give 1.25.
  EXPECT_FLOAT_EQ(own.HpHardness, s->CurLevelData->HpHardness + 0.25f);
  const DailyData& kept = Levels().LevelDatas[3].Days[1];
  EXPECT_EQ(kept.Monster1, shared.Monster1) << "the level list keeps its monsters";
  EXPECT_FALSE(kept.IsTempBattle);
  EXPECT_FLOAT_EQ(kept.HpHardness, shared.HpHardness);
  ASSERT_TRUE(PlayThrough(*s, false)) << "the ambush is won and the day goes on";

  GameEntry::UI()->CloseUI<UIBattleScene>();
  StepFrames(1);
  // Opened without calling MakeLevel again, so the second run starts from the very list the first
  // one left behind.
  UIBattleScene* again = Open(3);
  EXPECT_EQ(again->CurLevelData->Days[1].Monster1, shared.Monster1);
  EXPECT_FALSE(again->CurLevelData->Days[1].IsTempBattle);
}

TEST_F(AdventureTest, ADoorFightLeftWaitingDoesNotTakeTheNextRunsBattleButton) {
  UIBattleScene* s = OpenOn(AdventureEventID::冒险之门);
  ASSERT_TRUE(StartEncounter(*s));
  ASSERT_TRUE(RunFor([&] { return s->Adventure->activeSelf() && s->m_HandleAble; }, 5));
  // A hit at the opening 25%, so the door sets the battle handler. The run is then closed without
  // pressing it, to see whether the handler outlives its run.
  NextRollBelow(25);
  s->DoSelectByAdventure();
  ASSERT_TRUE(s->_battleClickByAdventure);
  GameEntry::UI()->CloseUI<UIBattleScene>();
  StepFrames(1);
  UIBattleScene* again = Open(3);
  EXPECT_FALSE(again->_battleClickByAdventure) << "a battle day's press is the battle day's";
}

TEST_F(AdventureTest, TheArenaFightIsAnEliteOfTheChosenSideOnThisRunOnly) {
  // Pairs each side's button with the monster it must bring, so both sides go through the same
  // checks.
  struct Side {
    Handler choose;
    MonsterID monster;
  };
  for (const Side side : {Side{&UIBattleScene::OnLeftClickByGreenDevil, MonsterID::维京人},
                          Side{&UIBattleScene::OnRightClickByGreenDevil, MonsterID::老虎}}) {
    SCOPED_TRACE(IdName(side.monster));
    UIBattleScene* s = OpenOn(AdventureEventID::恶魔竞技场);
    ASSERT_TRUE(StartEncounter(*s));
    ASSERT_TRUE(RunFor([&] { return s->GreenDevil_Step1->activeSelf() && s->m_HandleAble; }, 5));
    s->DoBattleByGreenDevil();
    ASSERT_TRUE(RunFor([&] { return s->GreenDevil_Step2->activeSelf() && s->m_HandleAble; }, 5));
    (s->*side.choose)();
    // The chosen side becomes a fight once a battle event has taken over as the current event;
    // only then is the run's day read.
    ASSERT_TRUE(RunFor([&] { return dynamic_cast<UIBattleEvent*>(s->_curAdventureEvent) != nullptr; }, 10));
    const DailyData& own = s->CurLevelData->Days[1];
    EXPECT_EQ(own.Monster1, side.monster);
    EXPECT_EQ(own.MonsterRare, 1);
    EXPECT_EQ(own.BoxRare, 1);
    EXPECT_TRUE(own.Monster1RageCanUse);
    // The shared level list still holds what OpenOn declared for the encounter: no monster and a
    // rarity of 0.
    EXPECT_EQ(Levels().LevelDatas[3].Days[1].Monster1, MonsterID::None);
    EXPECT_EQ(Levels().LevelDatas[3].Days[1].MonsterRare, 0);
    ASSERT_TRUE(PlayThrough(*s, false)) << "the elite falls";
    // Its box falls on the next press and holds a silver chest.
    s->OnNextDayClick();
    ASSERT_TRUE(RunFor([&] { return s->GetBox->IsShow() && s->m_HandleAble; }, 10));
    s->DoOpenSkillBox();
    ASSERT_TRUE(RunFor([&] { return GameEntry::UI()->GetUI<UIAdvTreasure>() != nullptr; }, 5));
    EXPECT_EQ(GameEntry::UI()->GetUI<UIAdvTreasure>()->Data()->TreasureType, 1);
    // The chest is closed without taking a skill, then the scene, so the second side begins with a
    // clean run.
    GameEntry::UI()->CloseUI<UIAdvTreasure>();
    StepFrames(1);
    GameEntry::UI()->CloseUI<UIBattleScene>();
    StepFrames(1);
  }
}

// The roaming fight stands right before the level's last day, a battle. Winning it must not be
// taken for winning that last one, so the same scene must stay open with CurDay at 3.
TEST_F(AdventureTest, ARoamingMonsterWonBeforeABossDayDoesNotEndTheRun) {
  MakeLevel(3, {{LevelEventType::Story},
                {LevelEventType::Adventure, MonsterID::None, MonsterID::None, AdventureEventID::怪物游荡},
                {LevelEventType::Battle, MonsterID::蜥蜴兵, MonsterID::None, AdventureEventID::None, 2}});
  UIBattleScene* s = Open(3);
  Overwhelming(*s);
  StepFixedSeconds(1);
  ASSERT_TRUE(StartEncounter(*s));
  EXPECT_TRUE(s->Monster->activeSelf()) << "the monster comes to the hero";
  s->DoFightByMonster();
  ASSERT_TRUE(PlayThrough(*s, false));
  EXPECT_EQ(Scene(), s);
  EXPECT_EQ(s->CurDay, 3);
}

TEST_F(AdventureTest, AChoiceOfAPanelThatIsNotUpDoesNothing) {
  UIBattleScene* s = OpenOn(AdventureEventID::女巫);
  ASSERT_TRUE(StartEncounter(*s));
  ASSERT_TRUE(RunFor([&] { return s->Wizard->activeSelf() && s->m_HandleAble; }, 5));
  const float hp = CurHp(*s);
  for (const Choice& c : kChoices) {
    // The witch's own choices are skipped because her panel is up and they would work. All the
    // others are called while their panels are hidden.
    if (c.panel == &UIBattleScene::Wizard) continue;
    (s->*c.first)();
    (s->*c.second)();
  }
  // These two handlers belong to buttons and not to a choice panel, so the table does not cover
  // them.
  s->OnBattleClickByAdventure();
  s->DoSaveTravelerEvent();
  EXPECT_TRUE(s->m_HandleAble);
  EXPECT_TRUE(s->Wizard->activeSelf());
  EXPECT_FLOAT_EQ(CurHp(*s), hp);
  EXPECT_EQ(s->CurDay, 3);
}

// The wandering merchant's wheel, closed with a drawn result: the card tells
// it with the result's line and changes nothing more (the wheel applied it).
struct WheelResultCase {
  const char* name;
  // Also picks the drawn row in SpinTo. Sector 0 is not used in these cases: there it means a
  // result without a row, for the skill test.
  int sector;
  bool lucky;        // the luck message, else the one of sector 2
  const char* line;  // the change line's text, localized key with its value
  const char* value;
};

class MerchantWheelResultTest : public AdventureFixture, public ::testing::WithParamInterface<WheelResultCase> {
 protected:
  // The wheel of the merchant's spin, with the result of sector drawn.
  UIAdvWheel* SpinTo(UIBattleScene& s, int sector) {
    if (!StartEncounter(s) || !RunFor([&] { return s.RedBird->activeSelf() && s.m_HandleAble; }, 5)) return nullptr;
    s.DoEventByRedBird();
    UIAdvWheel* wheel = GameEntry::UI()->GetUI<UIAdvWheel>();
    if (!wheel) return nullptr;
    // The result is written straight into the wheel instead of being spun, so no random draw
    // decides the case.
    wheel->_wheelReward->RewardData = sector == 0 ? nullptr : UIAdvWheel::RowReward(false, sector);
    // Sector 2 is the one loss among the cases; it goes with the UnlockKey message and the line
    // that takes health away.
    wheel->_wheelReward->IsUp = sector != 2;
    return wheel;
  }
};

TEST_P(MerchantWheelResultTest, TheCardShowsTheResultsLineWithoutApplyingIt) {
  const WheelResultCase& c = GetParam();
  UIBattleScene* s = OpenOn(AdventureEventID::云游商人);
  UIAdvWheel* wheel = SpinTo(*s, c.sector);
  ASSERT_NE(wheel, nullptr);
  auto* bird = dynamic_cast<UIRedBirdEvent*>(s->_curAdventureEvent);
  ASSERT_NE(bird, nullptr);
  // Taken before the wheel closes, because closing it makes the scene show the result and is the
  // moment a second application would happen.
  const float maxHp = MaxHp(*s), hp = CurHp(*s), atk = s->Player->CurAtk();
  GameEntry::UI()->CloseUI(wheel);
  ASSERT_TRUE(RunFor([&] { return DayDone(*s); }, 5));
  // One more second, so that a change applied late would still be caught by the checks below.
  StepFixedSeconds(1);
  EXPECT_EQ(LastCard(*s), UtilExtension::AsLocalization(c.lucky ? bird->LuckKey : bird->UnlockKey));
  const UILevelEventInfo* card = s->_infoItems.back();
  ASSERT_EQ(card->RewardItems().size(), 1u);
  std::string want = UtilExtension::AsLocalization(c.line);
  // Puts the value in place of the XX in the localized line. A line without XX would make replace
  // throw, which also fails the test.
  want.replace(want.find("XX"), 2, c.value);
  EXPECT_EQ(card->RewardItems()[0]->txtReward->text(), want);
  EXPECT_FLOAT_EQ(MaxHp(*s), maxHp);
  EXPECT_FLOAT_EQ(CurHp(*s), hp);
  EXPECT_FLOAT_EQ(s->Player->CurAtk(), atk);
}

INSTANTIATE_TEST_SUITE_P(Sectors, MerchantWheelResultTest,
                         ::testing::Values(WheelResultCase{"max_hp_up", 1, true, "生命+x", "10%"},
                                           WheelResultCase{"hp_lost", 2, false, "生命-x", "15%"},
                                           WheelResultCase{"attack_up", 3, true, "攻击+x", "10%"},
                                           WheelResultCase{"experience", 4, true, "经验+x", "100"}),
                         testsupport::NameField{});

// With a skill the roulette's prize panel has shown it: no card, and the
// next-day button after 0.55 s (and its 0.3 s slide).
TEST_F(MerchantWheelResultTest, ASkillResultBringsTheNextDayButtonAfterItsPause) {
  // Uses the parameterised fixture only for SpinTo. A plain TEST_F has no parameter, so GetParam
  // must not be called here.
  UIBattleScene* s = OpenOn(AdventureEventID::云游商人);
  UIAdvWheel* wheel = SpinTo(*s, 0);
  ASSERT_NE(wheel, nullptr);
  // With sector 0 the result has no row, so the skill set here is what the scene finds when the
  // wheel closes.
  ASSERT_TRUE(GameEntry::Skill()->TryGetSkillData("攻击", wheel->_wheelReward->SkillData));
  const std::size_t cards = s->_infoItems.size();
  GameEntry::UI()->CloseUI(wheel);
  // The button is due at 0.55 + 0.3 = 0.85 s. At 0.75 s it must still be missing, while a 0.3 s
  // pause would have finished at 0.6 s.
  StepFixedSeconds(0.75);
  EXPECT_FALSE(s->NextDay->IsShow()) << "a 0.3 s pause would have brought it by now";
  EXPECT_FALSE(s->m_HandleAble);
  // Brings the total to 0.95 s, just past the 0.85 s at which the slide ends.
  StepFixedSeconds(0.2);
  EXPECT_TRUE(s->NextDay->IsShow());
  EXPECT_TRUE(s->m_HandleAble);
  EXPECT_EQ(s->_infoItems.size(), cards) << "no card of the screen's own";
}

}  // namespace
}  // namespace runtest
