// A whole chapter played in the window through its own buttons, from the
// home screen's start to its settlement and back home, with every reward in
// the wallet once; and pictures of the result cards, the settlement (won and
// lost) and the revive prompt in both languages.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/widgets/my_button.h"
#include "data/managers/level_manager.h"
#include "data/popups/ui_new_traveler.h"
#include "data/popups/ui_reward.h"
#include "engine/audio/audio.h"
#include "offscreen_fixture.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/events/event_button.h"
#include "run/events/ui_level_event_info.h"
#include "run/merchant/ui_mixed_choose_skill.h"
#include "run/merchant/ui_slot_machine.h"
#include "run/minigames/ui_adv_angel.h"
#include "run/minigames/ui_adv_demon.h"
#include "run/settlement/ui_revive.h"
#include "run/settlement/ui_settlement.h"
#include "run/skills/ui_choose_skill.h"

namespace flowtest {
namespace {

// Plays whole runs in a booted game by looking at which panel or button is up, pressing it, and
// then checking how the run ended. StartFromHome opens the run screen and makes the hero strong,
// PlayUntil presses on day after day until a condition holds, and the tests then read the
// settlement, the revive prompt or the wallet. The hero's health and attack decide the outcome, so
// a test that wants a defeat lowers them between those two calls. The picture tests share this
// path for the first card and then open later panels directly with data of their own.
#define RUN "UIRoot/PopUI/UIBattleScene"

class RunEndFlowTest : public OffscreenFlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    // A failed ASSERT inside the base SetUp only leaves that function, so without this check
    // ReachHome would run on a fixture that never finished setting up.
    if (HasFatalFailure()) return;
    ReachHome();
  }
  // Returns null when the button cannot be clicked or the run screen does not come up in time.
  // ASSERT cannot be used in a function that returns a value, so each caller asserts on the
  // pointer instead.
  UIBattleScene* StartFromHome() {
    if (!Click("UIRoot/Common/UIHome/Start")) return nullptr;
    // The run screen can exist while the splash is still up, so both conditions have to hold
    // before the hero is touched or a button is pressed.
    if (!RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps)) return nullptr;
    UIBattleScene* s = Panel<UIBattleScene>();
    // A hero that outlasts every fight of the chapter and ends it well within the rounds.
    s->Player->HpComponent->Init(1e7f, 1e7f, 0, 0, true, s->Player);
    // Weaken later takes off 100.9, so the two amounts belong together: 100 - 100.9 leaves the
    // attack 0.9 below its value at the start. Changing one without the other breaks the tests
    // that need a weak hero.
    s->Player->ChangeAttributeData(AttributeID::攻击力, 100);
    return s;
  }
  // Presses whatever the day offers until pred holds or the run ends.
  bool PlayUntil(UIBattleScene* s, const std::function<bool()>& pred) {
    // The cap turns a run that is stuck into a false result instead of a test that hangs. It
    // counts passes of the loop, each of which presses something or steps a frame.
    for (int frame = 0; frame < 60 * 60 * kFps; ++frame) {
      if (pred()) return true;
      // With the run screen gone or the settlement up there is nothing left to press, so pred
      // gives the final answer. A wait for the revive prompt ends as false here.
      if (!Panel<UIBattleScene>() || Panel<UISettlement>()) return pred();
      if (UIChooseSkill* choice = Panel<UIChooseSkill>()) {
        // A level-up's skill choice: the first card, once the cards have come.
        if (choice->RefrushButtonContainer->gameObject()->activeSelf())
          Click("UIRoot/PopUI/UIChooseSkill/Background/Skills/SkillItem1");
        else StepFrames(1);
        // Back to the top, so pred is asked again before anything else is pressed. The else
        // branches below have the same effect.
        continue;
      }
      // Pop-ups are tried before the run screen's bottom buttons, because a button underneath may
      // still count as shown while the pop-up waits for its answer.
      if (auto* chest = Panel<UIAdvTreasure>()) {
        // A chest takes two passes or more: one opens it, and a later one, once IsOpened is true,
        // takes its first skill.
        if (!chest->IsOpened()) chest->OnOpenClick();
        else chest->TakeSkill(0);
        StepFrames(1);
      } else if (auto* angel = Panel<UIAdvAngel>()) {
        angel->TakeHeal();
        StepFrames(1);
      } else if (auto* demon = Panel<UIAdvDemon>()) {
        // The demon's panel is closed without taking anything from it, unlike the angel's, whose
        // heal is accepted.
        GameEntry::UI()->CloseUI(demon);
        StepFrames(1);
      } else if (auto* mixed = Panel<UIMixedChooseSkill>()) {
        // The tree house: the first card of each stage.
        if (mixed->ChooseButton->gameObject()->activeSelf()) {
          // The card has to be picked before the choice is confirmed. The choose button being
          // active is the sign that a stage is waiting for both.
          mixed->SkillItemClickEvent(0);
          mixed->ChooseButtonClickEvent();
        }
        StepFrames(1);
      } else if (auto* prize = Panel<UISlotMachineAttributesReward>()) {
        // Both prize panels are checked ahead of the slot machine, so a prize is dismissed before
        // the machine behind it is spun again.
        prize->ContinueButton->onClick().Invoke();
        StepFrames(1);
      } else if (auto* skill = Panel<UISlotMachineSkillReward>()) {
        skill->ContinueButton->onClick().Invoke();
        StepFrames(1);
      } else if (auto* slots = Panel<UISlotMachine>()) {
        // Both spins of the lucky wheel, then its back face.
        if (slots->_canClick && slots->SpinButton->canClick) slots->SpinButton->ButtonBody->onClick().Invoke();
        // A frame passes whether or not the button was pressed, so a turning wheel keeps moving
        // until both click flags are true again.
        StepFrames(1);
      } else if (Panel<UINewTraveler>()) {
        Click("UIRoot/PopUI/UINewTraveler/Bg/btnClose");
      } else if (s->m_HandleAble && s->Battle->IsShow()) {
        // An adventure can put its own callback in place of the normal fight. When one is set it
        // is called directly and the button is not clicked.
        if (s->_battleClickByAdventure) s->_battleClickByAdventure();
        else Click(RUN "/Bottom/Battle/click");
      } else if (s->m_HandleAble && s->GetBox->IsShow()) {
        Click(RUN "/Bottom/GetBox/click");
      } else if (s->m_HandleAble && ChoiceUp(s)) {
        // The panel's object name completes the path, so one named Elf gives
        // UIRoot/PopUI/UIBattleScene/Bottom/Elf/Left. The left option is taken in each encounter.
        Click(std::string(RUN "/Bottom/") + ChoiceUp(s)->name() + "/Left");
      } else if (s->m_HandleAble && s->GetSkill->IsShow()) {
        Click(RUN "/Bottom/GetSkill/click");
      } else if (s->m_HandleAble && s->GetMultipleSkill->IsShow()) {
        Click(RUN "/Bottom/GetMultipleSkill/click");
      } else if (s->m_HandleAble && s->Save->IsShow()) {
        Click(RUN "/Bottom/Save/click");
      } else if (s->m_HandleAble && s->NextDay->IsShow()) {
        Click(RUN "/Bottom/NextDay/click");
      } else {
        // Either m_HandleAble is false or none of the known buttons is up, so time has to pass
        // before the run can offer something.
        StepFrames(1);
      }
    }
    // Asked once more after the last pass, so a press made on that pass still counts.
    return pred();
  }
  // Takes the start's attack boost back and more: a tenth of the basic attack.
  static void Weaken(UIBattleScene& s) { s.Player->ChangeAttributeData(AttributeID::攻击力, -100.9f); }
  // The encounter's choice panel that is up, if any.
  static engine::GameObject* ChoiceUp(UIBattleScene* s) {
    // The first active panel in this order wins, and null members are skipped. An encounter
    // missing from the list would leave PlayUntil stepping frames until its cap.
    for (engine::GameObject* panel :
         {s->Wizard, s->Elf, s->Duel_Step1, s->Duel_Step2, s->Monster, s->Camp, s->TarotCard, s->Adventure,
          s->Excalibur, s->OldMan, s->RedBird, s->GreenDevil_Step1, s->GreenDevil_Step2})
      if (panel && panel->activeSelf()) return panel;
    return nullptr;
  }
  // Takes a snapshot of the counts by id. The difference between two snapshots is what the wallet
  // gained in between.
  static std::map<std::string, int> Wallet(const std::vector<std::string>& ids) {
    std::map<std::string, int> out;
    for (const std::string& id : ids) out[id] = GameEntry::Data()->GetRewardCount(ParseIdOr<RewardID>(id));
    return out;
  }
};

TEST_F(RunEndFlowTest, AWholeChapterEndsInItsSettlementAndComesHomeWithItsRewards) {
  const std::vector<std::string> kinds = {"金币", "青铜宝箱", "白银宝箱", "黄金宝箱", "钻石", "宝藏银币"};
  // Taken before the run starts, because rewards reach the wallet while the run is played and not
  // at the claim.
  const std::map<std::string, int> before = Wallet(kinds);
  UIBattleScene* s = StartFromHome();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(GameEntry::Level()->CurLevel, 0);
  ASSERT_TRUE(PlayUntil(s, [this] { return Panel<UISettlement>() != nullptr; })) << "stuck on day " << s->CurDay;
  UISettlement* settlement = Panel<UISettlement>();
  ASSERT_TRUE(settlement->Data()->IsWin) << "the boss of the last day was beaten; day " << s->CurDay;
  EXPECT_EQ(settlement->Data()->AdventureDay, static_cast<int>(s->CurLevelData->Days.size()));
  // Chapters count from 0, so beating chapter 0 brings the passed level to 1.
  EXPECT_EQ(GameEntry::Level()->PassedLevel(), 1);
  std::map<std::string, int> totals;
  // The settlement may list an id more than once, so amounts are summed: entries of 100 and 50
  // give 150.
  for (const auto& reward : settlement->Data()->Rewards) totals[reward->ID] += reward->Reward;
  EXPECT_GT(totals["金币"], 0);

  StepSeconds(4);
  Picture("run_settlement_chapter_won");
  ASSERT_TRUE(Click("UIRoot/PopUI/UISettlement/Win/btnClaim"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIReward>() != nullptr; }, kFps));
  StepSeconds(1.5);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIReward/Mask"));
  ASSERT_TRUE(RunUntil([this] { return !Panel<UISettlement>() && !Panel<UIBattleScene>() && HomeShown(); }, 5 * kFps))
      << "not back home";
  EXPECT_EQ(engine::Audio::Get().CurrentMusic(), "YX_mainbgm") << "home's music comes back with it";
  EXPECT_FALSE(GameEntry::Level()->IsInBattle());
  // Every reward reached the wallet once, as it was won; the claim added nothing.
  const std::map<std::string, int> after = Wallet(kinds);
  // Lucky days' gold goes to the wallet as its line shows, outside the run's
  // totals: the gold beyond the totals is a whole number of lucky lines.
  for (const std::string& id : kinds) {
    // Gold is left to the check below because lucky days add to it outside the totals. For another
    // kind that was not won, totals[id] creates a 0, so its count must be unchanged.
    if (id == "金币") continue;
    EXPECT_EQ(after.at(id) - before.at(id), totals[id]) << id;
  }
  const int luckyLine = UILevelEventInfo::GoldReward()->Reward;
  const int beyond = after.at("金币") - before.at("金币") - totals["金币"];
  // Stops the test here if the line is zero, since the remainder below would then divide by zero.
  ASSERT_GT(luckyLine, 0);
  EXPECT_GE(beyond, 0);
  // For example, with lines of 100, gold going from 500 to 1250 and totals of 550, 200 lies beyond
  // the totals, which is two lucky lines with no remainder.
  EXPECT_EQ(beyond % luckyLine, 0) << beyond << " beyond the totals, lines of " << luckyLine;
  for (GameSystemID id : {GameSystemID::新手礼包, GameSystemID::天赋, GameSystemID::商店, GameSystemID::背包})
    EXPECT_TRUE(GameEntry::Data()->GetGameSystemData(id)->IsUnlock()) << IdName(id);
}

TEST_F(RunEndFlowTest, AFallenHeroIsOfferedTheAdvertReviveAndDecliningLosesTheRun) {
  UIBattleScene* s = StartFromHome();
  ASSERT_NE(s, nullptr);
  // A hero that falls at the first blow, and strikes too weakly to end a fight before it.
  s->Player->HpComponent->Init(1, 1, 0, 0, true, s->Player);
  Weaken(*s);
  ASSERT_TRUE(PlayUntil(s, [this] { return Panel<UIRevive>() != nullptr; })) << "no revive offered";
  StepSeconds(1);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIRevive/Bg/btnNo"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UISettlement>() != nullptr; }, 10 * kFps)) << "the run did not end";
  EXPECT_FALSE(Panel<UISettlement>()->Data()->IsWin);
  // The day on which the hero fell does not count as survived: falling on day 4 settles with 3.
  EXPECT_EQ(Panel<UISettlement>()->Data()->AdventureDay, s->CurDay - 1);
}

TEST_F(RunEndFlowTest, TheAdvertReviveIsOfferedOncePerRun) {
  UIBattleScene* s = StartFromHome();
  ASSERT_NE(s, nullptr);
  s->Player->HpComponent->Init(1, 1, 0, 0, true, s->Player);
  Weaken(*s);
  ASSERT_TRUE(PlayUntil(s, [this] { return Panel<UIRevive>() != nullptr; })) << "no revive offered";
  StepSeconds(1);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIRevive/Bg/btnSure"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIRevive>() == nullptr; }, 5 * kFps));
  EXPECT_EQ(Panel<UISettlement>(), nullptr) << "revived, the fight goes on";
  // Falling again, the hero has no advert revive left.
  int offers = 0;
  // This condition also acts: it counts each prompt and closes it, because PlayUntil has no branch
  // for the revive panel.
  ASSERT_TRUE(PlayUntil(s, [&] {
    if (Panel<UIRevive>()) {
      ++offers;
      UI()->CloseUI<UIRevive>();
    }
    return Panel<UISettlement>() != nullptr;
  }));
  EXPECT_EQ(offers, 0);
  EXPECT_FALSE(Panel<UISettlement>()->Data()->IsWin);
}

class RunEndPictureTest : public RunEndFlowTest, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void SetUp() override {
    RunEndFlowTest::SetUp();
    if (HasFatalFailure()) return;
    // Changed after home is reached and before the run starts, so the panels opened by the test
    // come up in the case's language.
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
  }
  std::string Name(const std::string& what) const { return "run_" + what + "_" + GetParam().name; }
};

TEST_P(RunEndPictureTest, TheCardsTheSettlementsAndTheRevive) {
  UIBattleScene* s = StartFromHome();
  ASSERT_NE(s, nullptr);
  // A won fight's card, then a few of the other kinds.
  ASSERT_TRUE(PlayUntil(s, [s] {
    // Both sides are localized text, so the comparison works in either language.
    for (UILevelEventInfo* card : s->_infoItems)
      if (card->Message() == UtilExtension::AsLocalization("战斗胜利")) return true;
    return false;
  }));
  // Waits until the day is over and the screen takes input again, so the added cards do not mix
  // with a fight still being told.
  ASSERT_TRUE(RunUntil([s] { return s->NextDay->IsShow() && s->m_HandleAble; }, 10 * kFps));
  if (UILevelEventInfo* card = s->CreateEventInfo()) card->ShowLevelUpInfo(2);
  if (UILevelEventInfo* card = s->CreateEventInfo())
    card->ShowChangeAttributeInfo(UtilExtension::AsLocalization("小吉_攻击1"),
                                  {UILevelEventInfo::AtkReward(7), UILevelEventInfo::RecoveryHpReward(25)});
  StepSeconds(2);
  const testsupport::Png cards = Picture(Name("cards"));
  // Checks that something pale was really drawn: 0.001 of 1080 by 1920 pixels is about 2074.
  EXPECT_GT(Share(cards, 0, 0, 1080, 1920, [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 0.001);

  auto revive = std::make_shared<UIReviveData>();
  // The prompt is opened without a defeat behind it, so its answer has nothing to do.
  revive->Callback = [](bool) {};
  UI()->OpenUI<UIRevive>(UILevel::PopUI, revive);
  StepSeconds(1);
  Picture(Name("revive"));
  UI()->CloseUI<UIRevive>();
  StepFrames(1);

  // Set before the event goes out, because a lost run settles with the day before CurDay, which is
  // 8 here.
  s->CurDay = 9;
  EventManager::Send(EventID::GameOver, EventArgs{});
  StepSeconds(4);
  UISettlement* lost = Panel<UISettlement>();
  ASSERT_NE(lost, nullptr);
  EXPECT_TRUE(lost->LoseInfoPanel->gameObject()->activeSelf());
  Picture(Name("settlement_lost"));
  // The lost settlement is closed and given a frame to go before the same panel type is opened
  // again with winning data.
  UI()->CloseUI<UISettlement>();
  StepFrames(1);

  auto won = std::make_shared<UISettlementData>();
  won->IsWin = true;
  won->Level = 3;
  won->AdventureDay = won->HistoryMaxAdventure = 30;
  won->Rewards = {std::make_shared<RewardData>(RewardID::金币, 5400),
                  std::make_shared<RewardData>(RewardID::白银宝箱, 1),
                  std::make_shared<RewardData>(RewardID::宝藏银币, 3)};
  UI()->OpenUI<UISettlement>(UILevel::PopUI, won);
  StepSeconds(4);
  Picture(Name("settlement_won"));
}

INSTANTIATE_TEST_SUITE_P(Languages, RunEndPictureTest, BothLanguages(), LanguageName);

#undef RUN

}  // namespace
}  // namespace flowtest
