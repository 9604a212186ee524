// The run screen's side of the fight's reports: experience with its bonus,
// the level-up chain into the skill choice, the HUD count-ups and labels,
// the skills the hero gains, and the get-skill buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/hud/ui_skill_icon_item.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/widgets/my_text.h"
#include "data/managers/skill_manager.h"
#include "data/managers/talent_manager.h"
#include "engine/ui/graphic.h"
#include "run/events/event_button.h"
#include "run/events/ui_level_event_info.h"
#include "run/skills/ui_choose_skill.h"
#include "run/merchant/ui_mixed_choose_skill.h"
#include "run_fixture.h"

namespace runtest {
namespace {

// The label colours the tests expect: warning for a lowered or low value, gain for a raised one.
// The fractions are byte values over 255, such as 86 / 255 = 0.3372549.
constexpr engine::Color kWarning{1, 0.3372549f, 0.16862746f, 1};
constexpr engine::Color kGain{0, 1, 0.078431375f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

class RunExpTest : public RunFixture {
 protected:
  // Opens a level of six default days and lets a second pass, so a test acts on a screen whose
  // opening has had time to play.
  UIBattleScene* StartRun() {
    MakeLevel(1, std::vector<DaySpec>(6));
    UIBattleScene* s = Open(1);
    StepFixedSeconds(1);
    return s;
  }
  // Looks the panel up afresh on each call and gives null while none is open. A chain of level-ups
  // can close one choice and open another, so a kept pointer could go stale.
  static UIChooseSkill* Choice() { return GameEntry::UI()->GetUI<UIChooseSkill>(); }
  // Goes through the event and not a direct call, so the amount takes the same path as a fight's
  // report, bonus included.
  static void Gain(int amount) { EventManager::Send(EventID::AddBattleExp, MakeEventArgs(amount)); }
};

// The hero's state before the gain, the gain and its bonuses, and the state after. The cases rest
// on a need of 80 at level 1, 85 at level 2 and 100 at level 5.
struct ExpCase {
  const char* name;
  int level, exp, amount;
  int expUp;   // talent percent
  float rate;  // attribute 98
  int levelAfter;
  int expAfter;  // within the new level: the carry when a level-up happened
};

class RunExpRuleTest : public RunExpTest, public ::testing::WithParamInterface<ExpCase> {};

// One gain is followed to one of two ends. Short of the need, the experience stays on the hero and
// the bar shows it; otherwise the level rises and the carry waits in the skill choice until that
// closes.
TEST_P(RunExpRuleTest, AnAmountArrivesWithItsBonusAndLevelsUpWithItsCarry) {
  const ExpCase& c = GetParam();
  UIBattleScene* s = StartRun();
  // Both bonuses are in place before the gain is sent, since they are applied as the amount
  // arrives.
  GameEntry::Talent()->SetExpUp(c.expUp);
  if (c.rate != 0) s->Player->ChangeAttributeData(AttributeID::局内经验获取效率, c.rate);
  // Written straight into the hero, so no level-up or bonus takes part in reaching the starting
  // point.
  s->Player->Level = c.level;
  s->Player->Exp = c.exp;
  Gain(c.amount);
  StepFixedSeconds(1.5);
  EXPECT_EQ(s->Player->Level, c.levelAfter);
  if (c.levelAfter == c.level) {
    EXPECT_EQ(s->Player->Exp, c.expAfter);
    EXPECT_EQ(Choice(), nullptr);
    // For the case ending at 65 of 80 the bar stands at 0.8125.
    EXPECT_NEAR(s->imgExp->fillAmount(), static_cast<float>(c.expAfter) / UIBattleScene::NeedExp(c.level), 1e-4);
    return;
  }
  EXPECT_EQ(s->txtLv->text(), "Lv." + std::to_string(c.levelAfter));
  // The hero holds nothing while the choice is open, because the panel keeps the carry. Level 1 at
  // 70 with 20 more makes 90, so the panel holds 90 - 80 = 10.
  EXPECT_EQ(s->Player->Exp, 0);
  UIChooseSkill* choice = Choice();
  ASSERT_NE(choice, nullptr) << "a level-up opens the skill choice";
  EXPECT_EQ(choice->Data()->Exp, c.expAfter);
  EXPECT_EQ(choice->Data()->ChooseType, -1);
  EXPECT_FALSE(choice->Data()->IsAllUpdate);
  // The carry comes back on close, taken as it is.
  choice->PickOffer(0);
  StepFixedSeconds(1);
  // The bonus must not be applied a second time. A gain of 100 with talent 10 arrives as 110 and
  // leaves 30; sent through the bonus again, that would come back as 33.
  EXPECT_EQ(s->Player->Exp, c.expAfter);
}

// The last case gives 7 + trunc(0.7) = 7, so a small gain may earn no bonus at all. The case that
// meets the need exactly levels up with a carry of 0.
INSTANTIATE_TEST_SUITE_P(Amounts, RunExpRuleTest,
                         ::testing::Values(ExpCase{"level 1 at 70 takes 20", 1, 70, 20, 0, 0, 2, 10},
                                           ExpCase{"level 5 at 95 takes 25", 5, 95, 25, 0, 0, 6, 20},
                                           ExpCase{"short of the need", 1, 0, 79, 0, 0, 1, 79},
                                           ExpCase{"exactly the need", 2, 0, 85, 0, 0, 3, 0},
                                           // 50 + trunc(50 x 20 / 100 + 0.1 x 50) = 65
                                           ExpCase{"talent 20 and rate 0.1 on 50", 1, 0, 50, 20, 0.1f, 1, 65},
                                           // A fight's 100 with talent 10 arrives once with its bonus.
                                           ExpCase{"talent 10 on a fight's 100", 1, 0, 100, 10, 0, 2, 30},
                                           ExpCase{"a bonus that truncates", 1, 0, 7, 10, 0, 1, 7}),
                         testsupport::NameField{});

// The talent part and the rate part are added before the fraction is dropped. For 9 with both
// bonuses, truncating 0.9 and 0.45 separately would give 9, while their sum of 1.35 gives 10.
TEST_F(RunExpTest, TheBonusTruncatesItsSingleSum) {
  EXPECT_EQ(UIBattleScene::ExpWithBonus(50, 20, 0.1f), 65);
  EXPECT_EQ(UIBattleScene::ExpWithBonus(100, 10, 0), 110);
  EXPECT_EQ(UIBattleScene::ExpWithBonus(9, 10, 0.05f), 10);  // 0.9 + 0.45 = 1.35
  EXPECT_EQ(UIBattleScene::ExpWithBonus(-10, 50, 0), -15);   // toward zero
}

TEST_F(RunExpTest, TwoGainsWhileTheBarFillsGiveOneLevelUp) {
  UIBattleScene* s = StartRun();
  Gain(60);
  // Two frames leave the bar still filling, so the next gain lands in the middle of the animation.
  StepFixedFrames(2);
  Gain(30);  // 90 of 80: the bar heads for its end
  StepFixedFrames(2);
  // Arrives when the need is already met but the level-up has not yet happened. It must add to the
  // carry, 60 + 30 + 5 - 80 = 15, without starting a second level-up.
  Gain(5);  // replaces that fill and starts its own
  StepFixedSeconds(2);
  EXPECT_EQ(s->Player->Level, 2);
  ASSERT_NE(Choice(), nullptr);
  EXPECT_EQ(Choice()->Data()->Exp, 15);
}

TEST_F(RunExpTest, ALargeGainLevelsUpOncePerPick) {
  UIBattleScene* s = StartRun();
  // Enough for two levels and 10 more. The first level-up takes 80 and leaves 95, which is again
  // above the 85 of level 2.
  Gain(80 + 85 + 10);
  StepFixedSeconds(1.5);
  EXPECT_EQ(s->Player->Level, 2);
  ASSERT_NE(Choice(), nullptr);
  EXPECT_EQ(Choice()->Data()->Exp, 95);
  // The second level-up cannot come earlier, because the 95 sits in the panel. Closing the panel
  // returns it to the hero, and 95 - 85 = 10 goes into the next choice.
  Choice()->PickOffer(1);
  StepFixedSeconds(1.5);
  EXPECT_EQ(s->Player->Level, 3);
  ASSERT_NE(Choice(), nullptr) << "the carry started the next level-up";
  EXPECT_EQ(Choice()->Data()->Exp, 10);
}

TEST_F(RunExpTest, ALevelUpHealsItsShareOfMaxHp) {
  UIBattleScene* s = StartRun();
  GameEntry::Talent()->SetRecoveryHpWhenLevelUp(10);
  HpBarBase* hp = s->Player->HpComponent;
  ASSERT_NE(hp, nullptr);
  // Half health leaves room for the heal; near the maximum it could be cut off and the test would
  // measure less than the full share.
  hp->SetHp(hp->MaxHp, hp->MaxHp / 2);
  const float before = hp->CurHp;
  // Exactly the need of level 1, so there is one level-up and one heal.
  Gain(80);
  StepFixedSeconds(1.5);
  EXPECT_NEAR(hp->CurHp, before + hp->MaxHp * 0.1f, 1.0f);
}

TEST_F(RunExpTest, TheHpLabelTurnsRedAndBlinksBelowAThirdAndStopsAboveIt) {
  UIBattleScene* s = StartRun();
  HpBarBase* hp = s->Player->HpComponent;
  const float max = hp->MaxHp;
  const float old = hp->CurHp;
  hp->SetHp(max, max * 0.2f);
  // The test sends the change itself, with the old and the new value, and the label counts from
  // one to the other. After 0.1 s it is still on the way; after 0.4 s it has arrived.
  EventManager::Send(EventID::ChangeAttribute, MakeEventArgs(AttributeID::生命, old, hp->CurHp));
  StepFixedSeconds(0.1);
  EXPECT_NE(s->txtCurHp->text(), UtilExtension::float2String(hp->CurHp) + "/" + UtilExtension::float2String(max))
      << "still counting";
  StepFixedSeconds(0.3);
  EXPECT_EQ(s->txtCurHp->text(), UtilExtension::float2String(hp->CurHp) + "/" + UtilExtension::float2String(max));
  EXPECT_EQ(s->txtCurHp->color(), kWarning);
  EXPECT_EQ(s->txtCurHp_PCT->text(), "20%");
  EXPECT_NEAR(s->imgHp->fillAmount(), 0.2f, 1e-4);
  StepFixedSeconds(0.25);
  EXPECT_LT(s->txtCurHp_PCT->color().a, 0.9f) << "the percent blinks";

  hp->SetHp(max, max * 0.3f);
  EventManager::Send(EventID::ChangeAttribute, MakeEventArgs(AttributeID::生命, max * 0.2f, hp->CurHp));
  StepFixedSeconds(0.5);
  EXPECT_EQ(s->txtCurHp->color(), kWhite);
  EXPECT_EQ(s->txtCurHp_PCT->text(), "30%");
  // Alpha is sampled twice, 0.3 s apart, because a single reading could catch a blink at the
  // moment it is fully opaque.
  const float a = s->txtCurHp_PCT->color().a;
  StepFixedSeconds(0.3);
  EXPECT_EQ(s->txtCurHp_PCT->color().a, 1.0f);
  EXPECT_EQ(a, 1.0f) << "no more blinking";
}

TEST_F(RunExpTest, RapidChangesOfAStatEndOnTheLastValue) {
  UIBattleScene* s = StartRun();
  PlayerInBattle& hero = *s->Player;
  for (int i = 0; i < 5; ++i) {
    hero.ChangeAttributeData(AttributeID::防御, 0.1f);
    // Attack alternates between falling and rising, so a new count often starts against the
    // direction of the one it replaces. The five steps add up to +0.3, and the label must follow
    // the hero's real value, not a target left from an earlier count.
    hero.ChangeAttributeData(AttributeID::攻击力, i % 2 ? 0.3f : -0.1f);
    StepFixedFrames(3);  // each change cuts the one before short
  }
  StepFixedSeconds(0.5);
  EXPECT_EQ(s->txtDef->text(), UtilExtension::float2String(hero.CurDef()));
  EXPECT_EQ(s->txtAtk->text(), UtilExtension::float2String(hero.CurAtk()));
  // Interrupted pulses must not pile up: if each began from the scale the last one had reached,
  // the label could end enlarged.
  EXPECT_NEAR(s->txtAtk->transform()->parent()->localScale().x, 1.0f, 1e-3) << "the pulse settles";
}

TEST_F(RunExpTest, ALoweredAttackStaysRedThroughTheFightAndTurnsWhiteAfter) {
  UIBattleScene* s = StartRun();
  PlayerInBattle& hero = *s->Player;
  const float basic = hero.CurAtk();
  // The fight is staged by hand: the flag says one is running, and BattleAtk is the attack the
  // label's resting colour is measured against.
  hero.IsInBattle = true;
  hero.BattleAtk = basic;
  hero.ChangeAttributeData(AttributeID::攻击力, -0.2f);  // sends the change
  StepFixedSeconds(0.5);
  EXPECT_EQ(s->txtAtk->text(), UtilExtension::float2String(hero.CurAtk()));
  EXPECT_EQ(s->txtAtk->color(), kWarning);
  // Back to the fight's starting attack: white again at the end of the count.
  hero.ChangeAttributeData(AttributeID::攻击力, 0.2f);
  EXPECT_EQ(s->txtAtk->color(), kGain) << "at least the basic attack while counting";
  StepFixedSeconds(0.5);
  // White because the attack equals BattleAtk once more; green was for the count alone. The raise
  // that follows puts it above BattleAtk, so there the green remains after the count.
  EXPECT_EQ(s->txtAtk->color(), kWhite);
  hero.ChangeAttributeData(AttributeID::攻击力, 0.1f);
  StepFixedSeconds(0.5);
  EXPECT_EQ(s->txtAtk->color(), kGain) << "a raised attack in a fight stays marked";
  // The flag is cleared before the changes are sent, so the label settles as outside a fight and
  // goes white although the attack is above its starting value.
  hero.IsInBattle = false;
  hero.ChangeAttributeData(AttributeID::防御, 0.1f);
  hero.ChangeAttributeData(AttributeID::攻击力, 0.1f);
  StepFixedSeconds(0.5);
  EXPECT_EQ(s->txtAtk->color(), kWhite) << "after the fight";
  EXPECT_EQ(s->txtDef->text(), UtilExtension::float2String(hero.CurDef()));
}

TEST_F(RunExpTest, TheRoundAndComboLabels) {
  UIBattleScene* s = StartRun();
  EventManager::Send(EventID::NextDay, MakeEventArgs(7));
  EXPECT_EQ(s->_round, 7);
  EXPECT_EQ(s->txtRound->text(), UtilExtension::AsLocalization("回合") + " 7/30");
  EventManager::Send(EventID::HitCountUp, MakeEventArgs(3));
  EXPECT_EQ(s->txtCombo->text(), "3");
  // The combo number swells to about one and a half times its size at 0.15 s and is back to normal
  // by 0.35 s.
  StepFixedSeconds(0.15);
  EXPECT_NEAR(s->txtCombo->transform()->localScale().x, 1.5f, 0.05f);
  StepFixedSeconds(0.2);
  EXPECT_NEAR(s->txtCombo->transform()->localScale().x, 1.0f, 0.01f);
  // Other attributes have no label and change none.
  const std::string atk = s->txtAtk->text();
  // The event is shared by all attributes, so the screen has to ignore those it does not display.
  // The value 99 would be easy to spot had it reached the attack label.
  EventManager::Send(EventID::ChangeAttribute, MakeEventArgs(AttributeID::力量, 0.0f, 99.0f));
  StepFixedSeconds(0.5);
  EXPECT_EQ(s->txtAtk->text(), atk);
}

TEST_F(RunExpTest, ANewSkillComesWithItsCardAndIconAndTwoEntriesAddItSilently) {
  UIBattleScene* s = StartRun();
  // Cards are counted as a difference, since the list may already hold entries from the opening of
  // the run.
  const std::size_t cards = s->_infoItems.size();
  std::shared_ptr<SkillData> one = GameEntry::Skill()->GetRealSkillData("普攻强化");
  EventManager::Send(EventID::GetNewSkill, MakeEventArgs(one));
  // The skill and its icon are there immediately, while the card takes time. Input stays locked
  // until the card is done, which is why the flag is checked both before and after the step.
  EXPECT_FALSE(s->m_HandleAble) << "input waits for the card";
  EXPECT_TRUE(one->HasGet);
  ASSERT_EQ(s->_skillItems.size(), 1u);
  EXPECT_EQ(s->_skillItems[0]->Data(), one);
  StepFixedSeconds(1);
  EXPECT_TRUE(s->m_HandleAble);
  EXPECT_EQ(s->_infoItems.size(), cards + 1);

  std::shared_ptr<SkillData> two = GameEntry::Skill()->GetRealSkillData("怒攻强化");
  // The second argument turns the card off. Input is then not locked at all, since there is
  // nothing to wait for.
  EventManager::Send(EventID::GetNewSkill, MakeEventArgs(two, false));
  EXPECT_TRUE(s->m_HandleAble);
  EXPECT_TRUE(two->HasGet);
  StepFixedSeconds(1);
  EXPECT_EQ(s->_infoItems.size(), cards + 1) << "no card";

  // The same record again is refused: no second icon.
  {
    // The braces limit the expected error to this one repeated send; the sends after it fall
    // outside that allowance.
    testsupport::ExpectErrors refused;
    EventManager::Send(EventID::GetNewSkill, MakeEventArgs(one, false));
  }
  EXPECT_EQ(s->_skillItems.size(), 2u);
  // Nothing at all for an empty skill.
  EventManager::Send(EventID::GetNewSkill, MakeEventArgs(std::shared_ptr<SkillData>()));
  // An event without any arguments has to be handled like a null skill: no icon, and no input lock
  // left behind.
  EventManager::Send(EventID::GetNewSkill, EventArgs{});
  EXPECT_TRUE(s->m_HandleAble);
  EXPECT_EQ(s->_skillItems.size(), 2u);
}

TEST_F(RunExpTest, ASkillLevelUpRaisesTheHeldSkillWithACard) {
  UIBattleScene* s = StartRun();
  std::shared_ptr<SkillData> skill = GameEntry::Skill()->GetRealSkillData("普攻强化");
  s->Player->OnGet(skill, true);
  StepFixedSeconds(1);
  // Counted after the first gain has had its second to play out, so the difference measured below
  // belongs to the level-up alone.
  const std::size_t cards = s->_infoItems.size();
  EventManager::Send(EventID::SkillLevelUp, MakeEventArgs(skill));
  EXPECT_EQ(skill->Level, 2);
  EXPECT_FALSE(s->m_HandleAble);
  StepFixedSeconds(1);
  EXPECT_TRUE(s->m_HandleAble);
  EXPECT_EQ(s->_infoItems.size(), cards + 1);
}

// The rarity stored on the screen, and how the opened choice must read it. A rarity of 3 does not
// reach the panel as such; it becomes an open choice type of -1 with upgrades only.
struct PickCase {
  const char* name;
  int rare;
  int chooseType;
  bool allUpdate;
};

class RunGetSkillTest : public RunExpTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(RunGetSkillTest, TheButtonOpensThePickAndItsCloseLeadsOnToTheNextDay) {
  UIBattleScene* s = StartRun();
  // Puts the screen by hand into the state where the get-skill button stands in place of the
  // next-day button with input open. The half second after it lets both moves end before the
  // click.
  s->NextDay->Hide(0);
  s->GetSkill->Show(0);
  s->_skillRare = GetParam().rare;
  s->m_HandleAble = true;
  StepFixedSeconds(0.5);
  s->OnGetSkillClick();
  EXPECT_FALSE(s->m_HandleAble);
  // Polls for up to a second instead of stepping a fixed time, because the panel opens after the
  // button's press has played.
  ASSERT_TRUE(RunFor([] { return Choice() != nullptr; }, 1));
  EXPECT_EQ(Choice()->Data()->ChooseType, GetParam().chooseType);
  EXPECT_EQ(Choice()->Data()->IsAllUpdate, GetParam().allUpdate);
  EXPECT_EQ(Choice()->Data()->Exp, 0);
  // The click resets the special value 3 to -1, so the upgrade offer does not carry over to a
  // later pick, while a rarity of 2 is left in place.
  EXPECT_EQ(s->_skillRare, GetParam().chooseType);
  StepFixedSeconds(1.5);
  Choice()->PickOffer(0);
  // Closing the choice hides the get-skill button, brings in the next-day button and unlocks
  // input. Both conditions must hold together, since a visible button with locked input would
  // leave the run stuck.
  ASSERT_TRUE(RunFor([&] { return s->NextDay->IsShow() && s->m_HandleAble; }, 2));
  EXPECT_FALSE(s->GetSkill->IsShow());
}

INSTANTIATE_TEST_SUITE_P(Rarities, RunGetSkillTest,
                         ::testing::Values(PickCase{"a rolled rarity", -1, -1, false},
                                           PickCase{"the tarot's myth", 2, 2, false},
                                           PickCase{"the old man's upgrades", 3, -1, true}),
                         testsupport::NameField{});

TEST_F(RunExpTest, TheFivePickButtonWaitsForItsPanelThenLeadsOn) {
  UIBattleScene* s = StartRun();
  s->NextDay->Hide(0);
  s->GetMultipleSkill->Show(0);
  s->m_HandleAble = true;
  StepFixedSeconds(0.5);
  s->OnGetMultipleSkillClick();
  StepFixedSeconds(0.5);
  UIMixedChooseSkill* picks = GameEntry::UI()->GetUI<UIMixedChooseSkill>();
  ASSERT_NE(picks, nullptr);
  // The panel is handed the hero himself, so the skills picked there go to the one in this run.
  EXPECT_EQ(picks->Data()->CharacterBase, s->Player);
  EXPECT_FALSE(s->m_HandleAble);
  EXPECT_FALSE(s->NextDay->IsShow()) << "the day waits for the picks";
  // Closing the panel is enough to lead on; no skill has to be picked first.
  GameEntry::UI()->CloseUI(picks);
  EXPECT_TRUE(RunFor([&] { return s->NextDay->IsShow() && s->m_HandleAble; }, 2));
  EXPECT_FALSE(s->GetMultipleSkill->IsShow());
}

}  // namespace
}  // namespace runtest
