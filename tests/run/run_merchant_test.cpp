// The merchant panels on the run's hero: the slot machine's two spins, the
// fortune wheel's drawn sector and its once-only effect, the skill roulette's
// candidates and prize, and the tree house's five-stage pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "counter_stub.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"
#include "engine/core/random.h"
#include "engine/sdk/sdk_runtime.h"
#include "run/events/event_button.h"
#include "run/merchant/merchant_common.h"
#include "run/merchant/merchant_openers.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/merchant/ui_adv_wheel_roulette.h"
#include "run/merchant/ui_mixed_choose_skill.h"
#include "run/merchant/ui_slot_machine.h"
#include "run/skills/skill_item.h"
#include "run/skills/skill_pick.h"
#include "run_fixture.h"
#include "support/event_log.h"

namespace runtest {
namespace {

using SpinState = UISlotMachine::SpinButtonType;

// A payload with any other number of arguments gives null, so a comparison with the expected skill
// fails instead of at(0) throwing. A single argument of another type still makes any_cast throw.
std::shared_ptr<SkillData> SkillOf(const EventArgs& args) {
  return args.size() == 1 ? std::any_cast<std::shared_ptr<SkillData>>(args.at(0)) : nullptr;
}

class MerchantTest : public RunFixture {
 protected:
  // The level is built and opened on the first call only; later calls return the same scene's
  // player. It gives null when no scene came up, which is why tests assert on it before using the
  // hero.
  PlayerInBattle* Hero() {
    if (!Scene()) {
      MakeLevel(1, {{LevelEventType::Story}, {LevelEventType::Story}});
      Open(1);
      StepFixedSeconds(0.5);
    }
    return Scene() ? Scene()->Player : nullptr;
  }

  // Calls the button's click listeners directly, with no press and release through the event
  // system. ASSERT_NE returns only from this helper, so on a null button the failure is recorded
  // and the calling test carries on.
  static void Click(MyButton* button) {
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
  }

  template <class T>
  static T* Panel() {
    // Null means that no such panel is open; the tests rely on this both to wait for a pop-up and
    // to prove that one has closed.
    return GameEntry::UI()->GetUI<T>();
  }

  static std::shared_ptr<SkillData> Shared(std::string_view id) { return GameEntry::Skill()->GetRealSkillData(id); }
};

// ------------------------------------------------------------------ curves

using MerchantCurvesTest = MerchantTest;

TEST_F(MerchantCurvesTest, TheAuthoredCurvesKeepTheSpinsMovingAndTheStopsInside) {
  const engine::AnimationCurve& speed = Merchant::Curve("RouletteSpeed");
  const engine::AnimationCurve& inside = Merchant::Curve("WheelDistribute");
  for (float t = 0; t <= 10; t += 0.05f) EXPECT_GT(speed.Evaluate(t), 0.1f) << "the reel stalls at " << t;
  // The bound sits a little above 1 so that rounding built up by adding 0.01f cannot drop the last
  // sample. The limits on the value are strict because 0 or 1 would put a wheel stop on the border
  // between two sectors.
  for (float u = 0; u <= 1.0001f; u += 0.01f) {
    EXPECT_GT(inside.Evaluate(u), 0) << u;
    EXPECT_LT(inside.Evaluate(u), 1) << u;
  }
  for (const char* ease : {"SlotMachineSpin", "WheelSpin"}) {
    const engine::AnimationCurve& c = Merchant::Curve(ease);
    EXPECT_NEAR(c.Evaluate(0), 0, 1e-4) << ease;
    EXPECT_NEAR(c.Evaluate(1), 1, 1e-4) << ease << " ends on the drawn stop";
  }
}

TEST_F(MerchantCurvesTest, AMissingCurveIsReportedAndAStraightLineStandsIn) {
  // It has to be in scope before the lookup, since the lookup itself reports the unknown name.
  testsupport::ExpectErrors errors;
  EXPECT_FLOAT_EQ(Merchant::Curve("NoSuchCurve").Evaluate(0.25f), 0.25f);
}

// ------------------------------------------------------------------ slot machine

class SlotMachineTest : public MerchantTest {
 protected:
  // The record picks up the hero as it is constructed, before Hero() is called here, so the test
  // must already have opened the run. The wait lets the opening play out before the first tap.
  UISlotMachine* OpenMachine() {
    auto record = std::make_shared<UISlotMachineData>();
    EXPECT_EQ(record->CharacterBase, Hero()) << "the record takes the run's hero by itself";
    record->CallBack = [this] { ++closed; };
    UISlotMachine* m = GameEntry::UI()->OpenUI<UISlotMachine>(UILevel::PopUI, record);
    StepFixedSeconds(1.5);
    return m;
  }

  // Taps spin and lets the light run and the win play out.
  void SpinAndSettle(UISlotMachine* m) {
    Click(m->SpinButton->ButtonBody);
    StepFixedSeconds(5.5);
  }

  // Closes whichever reward pop-up the win opened.
  void CloseReward() {
    // The light may stop on a stat slot or a skill slot, so both kinds of pop-up are tried. With
    // neither open, only the two frames pass.
    if (auto* a = Panel<UISlotMachineAttributesReward>()) Click(a->ContinueButton);
    if (auto* s = Panel<UISlotMachineSkillReward>()) Click(s->ContinueButton);
    StepFixedFrames(2);
  }

  void TearDown() override {
    // The SDK runtime is shared between tests; without the reset a scripted advert failure would
    // carry over into the next one.
    engine::sdk::SdkRuntime::Get().Reset();
    MerchantTest::TearDown();
  }

  // Counts the close callback rather than flagging it, so that a second call shows up as 2.
  int closed = 0;
};

// One button serves three roles in turn: free spin, advert spin, then back. The test follows
// _nowState through them and reads the advert allowance after each tap.
TEST_F(SlotMachineTest, AFreeSpinThenAnAdvertSpinOnTwoDifferentSlotsAndNoThird) {
  ASSERT_NE(Hero(), nullptr);
  UISlotMachine* m = OpenMachine();
  ASSERT_NE(m, nullptr);
  AdsManager& ads = *GameEntry::Ads();
  // Taken before any spin, so the later checks are relative and hold for whatever limit is
  // configured, as long as at least one view is left.
  const int views = ads.GetAdsLimit(AdsID::云游商人);
  ASSERT_GT(views, 0);

  SpinAndSettle(m);
  ASSERT_EQ(m->_won.size(), 1u);
  EXPECT_EQ(m->_nowState, SpinState::SpinSpend);
  EXPECT_EQ(ads.GetAdsLimit(AdsID::云游商人), views) << "the first spin is free";
  EXPECT_TRUE(m->HpBar->gameObject()->activeSelf()) << "the advert offer shows the HP bar";
  CloseReward();

  SpinAndSettle(m);
  ASSERT_EQ(m->_won.size(), 2u);
  EXPECT_NE(m->_won[0], m->_won[1]) << "a won slot never comes up again";
  EXPECT_EQ(ads.GetAdsLimit(AdsID::云游商人), views - 1) << "the second spin costs the merchant's advert";
  EXPECT_EQ(m->_nowState, SpinState::Back);
  // Two of the twelve ring positions have been won and taken out of the draw, which leaves ten.
  EXPECT_EQ(m->ItemsContainer->_canSelectList.size(), 10u);
  CloseReward();

  // The same button is tapped again, but in the Back state: the machine closes, no further view is
  // spent and the callback runs once.
  Click(m->SpinButton->ButtonBody);
  StepFixedSeconds(5.5);
  EXPECT_EQ(Panel<UISlotMachine>(), nullptr) << "the third tap is the back button";
  EXPECT_EQ(ads.GetAdsLimit(AdsID::云游商人), views - 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(SlotMachineTest, ARefusedAdvertOffersItAgainAndLeavingRunsTheCallbackOnce) {
  ASSERT_NE(Hero(), nullptr);
  UISlotMachine* m = OpenMachine();
  SpinAndSettle(m);
  CloseReward();
  // Set only after the free spin, so the failure meets the first request for an advert.
  engine::sdk::SdkRuntime::Get().script().advertOutcome = engine::sdk::AdOutcome::Failed;
  Click(m->SpinButton->ButtonBody);
  StepFixedSeconds(1.5);
  EXPECT_EQ(m->_won.size(), 1u) << "a refused advert spins nothing";
  EXPECT_EQ(m->_nowState, SpinState::SpinSpend);
  EXPECT_TRUE(m->SpinButton->canClick) << "the offer is shown again";
  EXPECT_EQ(m->DesText->text(), UtilExtension::AsLocalization("观看广告继续转动转盘"));

  // Leaving with the second spin unused must run the callback just as leaving after both spins
  // does.
  Click(m->BackButton->button);
  StepFixedFrames(2);
  EXPECT_EQ(Panel<UISlotMachine>(), nullptr);
  EXPECT_EQ(closed, 1);
}

TEST_F(SlotMachineTest, TheLightFollowsTheRingMapForItsLapsAndAvoidsWonPositions) {
  ASSERT_NE(Hero(), nullptr);
  UISlotMachine* m = OpenMachine();
  UI::UISlotMachine::ItemsContainer& ring = *m->ItemsContainer;
  // The map turns a ring position into a slot index. Positions 0 to 5 are the slots of the same
  // number, then it counts down from 11, so position 6 is slot 11 and position 7 is slot 10.
  EXPECT_EQ(ring._intMap, (std::array<int, 12>{0, 1, 2, 3, 4, 5, 11, 10, 9, 8, 7, 6}));
  ring.PlayAnimationOfSelect(7, 3, 3);
  StepFixedSeconds(3.2);
  EXPECT_EQ(ring._nowIndex, 7);
  // Twelve steps make a lap, so three laps are 36 steps and seven more bring the light from
  // position 0 to position 7, 43 in all.
  EXPECT_EQ(ring._steps, 7 + 36) << "three whole laps before the stop";
  // The position leaves the draw once the light has stopped on it, and this list holds ring
  // positions, while _won holds slot indices.
  EXPECT_EQ(std::count(ring._canSelectList.begin(), ring._canSelectList.end(), 7), 0);
  StepFixedSeconds(2.5);
  ASSERT_EQ(m->_won.size(), 1u);
  EXPECT_EQ(m->_won[0], 10) << "ring position 7 is slot 10";
  CloseReward();

  testsupport::ExpectErrors errors;
  // Position 7 is asked for again although it is no longer in _canSelectList, so the ring has to
  // settle on another one.
  ring.PlayAnimationOfSelect(7, 0, 1);
  StepFixedSeconds(3);
  ASSERT_EQ(m->_won.size(), 2u);
  EXPECT_NE(m->_won[1], 10) << "a won position is replaced by an open one";
}

TEST_F(SlotMachineTest, EverySkillSlotIsFilledAndTheStatSlotsHoldNoSkill) {
  ASSERT_NE(Hero(), nullptr);
  UISlotMachine* m = OpenMachine();
  for (int slot = 0; slot < 12; ++slot) {
    const bool stat = UISlotMachine::IsStatSlot(slot);
    // The comparison works both ways: a stat slot must be null, and a slot that is not one must
    // hold a skill.
    EXPECT_EQ(m->skillDataArray[static_cast<std::size_t>(slot)] == nullptr, stat) << "slot " << slot;
  }
}

// The text expected on the reward card is the localised key, the suffix as it stands, then the
// localised tailKey if there is one. The heal case is the only one whose text goes on after the
// number.
struct StatCase {
  const char* name;
  int slot;
  const char* key;
  const char* suffix;
  const char* tailKey;
};

// Makes gtest print the case by name in its messages instead of dumping the bytes of the struct.
void PrintTo(const StatCase& c, std::ostream* os) { *os << c.name; }

class SlotStatTest : public SlotMachineTest, public ::testing::WithParamInterface<StatCase> {};

// The win is triggered through OnSlotWon, without a spin, so the slot under test does not depend
// on the draw.
TEST_P(SlotStatTest, AStatSlotActsOnceOnTheHeroAndShowsItsText) {
  const StatCase& c = GetParam();
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  // At half HP a heal has room to show. This must come before hp is read below, as that value is
  // the baseline.
  hero->HpComponent->CurHp = hero->HpComponent->MaxHp * 0.5f;
  const float atk = hero->CurAtk(), def = hero->CurDef(), maxHp = hero->HpComponent->MaxHp;
  const float hp = hero->HpComponent->CurHp;
  UISlotMachine* m = OpenMachine();
  m->OnSlotWon(c.slot);
  StepFixedFrames(2);
  auto* reward = Panel<UISlotMachineAttributesReward>();
  ASSERT_NE(reward, nullptr);
  std::string text = UtilExtension::AsLocalization(c.key) + c.suffix;
  if (*c.tailKey) text += UtilExtension::AsLocalization(c.tailKey);
  EXPECT_EQ(reward->DesText->text(), text);
  // The bonus is a share of the basic attack, not of the current one: with a basic attack of 100
  // it adds 15, even if other bonuses have already raised the total. For the other slots the
  // expected change is 0, so a slot that touches the wrong stat fails here too.
  EXPECT_NEAR(hero->CurAtk(), atk + (c.slot == 11 ? 0.15f * hero->BasicAtk : 0), 1e-3);
  EXPECT_NEAR(hero->CurDef(), def + (c.slot == 6 ? 0.15f * hero->BasicDef : 0), 1e-3);
  EXPECT_NEAR(hero->HpComponent->MaxHp, maxHp + (c.slot == 2 ? 0.25f * hero->HpComponent->BasicHp : 0), 1e-3);
  // Only a rise is asked for, not an amount, as these two slots reach the current HP in different
  // ways.
  if (c.slot == 10 || c.slot == 2) {
    EXPECT_GT(hero->HpComponent->CurHp, hp) << "healed, or raised with the maximum";
  } else {
    EXPECT_NEAR(hero->HpComponent->CurHp, hp, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Slots, SlotStatTest,
                         ::testing::Values(StatCase{"max_hp", 2, "最大生命", "+25%", ""},
                                           StatCase{"defence", 6, "防御", "+15%", ""},
                                           StatCase{"heal", 10, "恢复", "25%", "生命"},
                                           StatCase{"attack", 11, "攻击力", "+15%", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlotMachineTest, HealingAtFullHpShowsTheBarFullAndTheValueCapped) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  // Starting from the maximum, a heal of any size would overshoot, so both the ratio and the value
  // must show the cap.
  hero->HpComponent->CurHp = hero->HpComponent->MaxHp;
  UISlotMachine* m = OpenMachine();
  m->OnSlotWon(10);
  StepFixedSeconds(1);
  const std::string max = UtilExtension::float2String(hero->HpComponent->MaxHp);
  EXPECT_EQ(m->HpBar->HpRatio->text(), "100%");
  EXPECT_EQ(m->HpBar->HpValue->text(), max + "/" + max);
}

// held says whether the hero owns the skill before the grant, and event names the one event that
// the grant must send.
struct GrantCase {
  const char* name;
  bool held;
  EventID event;
};

void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }

// The slot machine and the roulette prize run the same two cases, so both ways of granting keep
// the same rule. The names become part of the test names, where gtest accepts only letters, digits
// and underscores.
const auto kGrantCases = ::testing::Values(GrantCase{"unowned_is_learned", false, EventID::GetNewSkill},
                                           GrantCase{"owned_is_levelled_up", true, EventID::SkillLevelUp});

class SlotSkillTest : public SlotMachineTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(SlotSkillTest, ASkillSlotGrantsItsSkillWhenThePopUpCloses) {
  const GrantCase& c = GetParam();
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  std::shared_ptr<SkillData> skill = Shared("大攻击");
  ASSERT_NE(skill, nullptr);
  // A copy of the record: the hero's ownership counts by skill, not by record.
  if (c.held) hero->OnGet(GameEntry::Skill()->GetSkillData(std::string_view("大攻击")), true);
  UISlotMachine* m = OpenMachine();
  // Replaces the skill drawn for slot 0 with a known one. It has to happen after the machine has
  // opened with its slots filled and before the slot is won.
  m->skillDataArray[0] = skill;
  // The logs start after the hero was given the skill above, so an event sent by that set-up is
  // not counted.
  testsupport::EventLog learned(EventID::GetNewSkill), levelled(EventID::SkillLevelUp);
  m->OnSlotWon(0);
  StepFixedSeconds(1);
  ASSERT_NE(Panel<UISlotMachineSkillReward>(), nullptr);
  EXPECT_TRUE(learned.events.empty() && levelled.events.empty()) << "nothing before the pop-up closes";
  CloseReward();
  // Sorts the two logs into the one that must hold a single event and the one that must stay
  // empty; a grant that sent both events would fail.
  const auto& sent = c.event == EventID::GetNewSkill ? learned.events : levelled.events;
  const auto& other = c.event == EventID::GetNewSkill ? levelled.events : learned.events;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(other.empty());
  // Compares pointers, so the event must carry the very record placed in the slot and not a copy.
  EXPECT_EQ(SkillOf(sent[0]), skill);
}

INSTANTIATE_TEST_SUITE_P(Grants, SlotSkillTest, kGrantCases,
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ fortune wheel

class WheelTest : public MerchantTest {
 protected:
  // A select from 0 to 5 fixes the sector, and -1 leaves the draw to the wheel. Passing a counter
  // makes it the big wheel, which opens locked unless the counter is full.
  UIAdvWheel* OpenWheel(int select, std::shared_ptr<LuckyCounterAccess> counter = nullptr) {
    auto record = std::make_shared<UIAdvWheelData>();
    EXPECT_EQ(record->CharacterBase, Hero());
    record->SelectIndex = select;
    record->LuckyCounterButton = std::move(counter);
    record->CallBack = [this](const WheelReward& r) {
      ++reports;
      // Kept as a copy in the fixture, because the tests read it after the wheel has closed.
      reward = r;
    };
    return GameEntry::UI()->OpenUI<UIAdvWheel>(UILevel::PopUI, record);
  }

  // The first wait lets the wheel finish opening before the press; the second covers the turn and
  // the opening of the follow-up panel.
  void Spin(UIAdvWheel* w) {
    StepFixedSeconds(0.5);
    Click(w->ButtonBody->button);
    StepFixedSeconds(5.6);
  }

  int reports = 0;
  WheelReward reward;
};

TEST_F(WheelTest, EveryStopAngleFallsInsideItsSector) {
  UI::UIAdvWheel::WheelCenter center;
  // This centre is made without its panel, so the curve has to be set by hand.
  center.wheelDistributeCurve = Merchant::Curve("WheelDistribute");
  // StopAngle and SectorAt must undo each other. The inputs 0 and 1 are the ends of the draw,
  // where a stop comes closest to the sector's borders, and up to 30 whole turns (10800 degrees)
  // must not change the answer.
  for (int sector = 0; sector < 6; ++sector)
    for (float u : {0.0f, 0.01f, 0.5f, 0.99f, 1.0f})
      for (int turns : {0, 1, 30})
        EXPECT_EQ(UI::UIAdvWheel::WheelPointer::SectorAt(0, center.StopAngle(sector, u) - 360.0f * turns), sector)
            << "sector " << sector << " at " << u << " after " << turns << " turns";
}

TEST_F(WheelTest, SectorTwoIsDrawnAboutHalfTheTime) {
  ASSERT_NE(Hero(), nullptr);
  int twos = 0;
  constexpr int kOpenings = 200;
  for (int seed = 0; seed < kOpenings; ++seed) {
    // Fixed seeds from 1 to 200 give the same draws on every run, so the count below cannot fail
    // by chance.
    engine::Random::Seed(static_cast<std::uint64_t>(seed) + 1);
    UIAdvWheel* w = OpenWheel(-1);
    ASSERT_NE(w, nullptr);
    if (w->selectIndex == 2) ++twos;
    // Sector 2 is the one losing sector; the other five count as a gain.
    EXPECT_EQ(w->_wheelReward->IsUp, w->selectIndex != 2);
    GameEntry::UI()->CloseUI(w);
  }
  // With 200 openings the tolerance allows roughly 80 to 120 draws of sector 2.
  EXPECT_NEAR(static_cast<double>(twos) / kOpenings, 0.5, 0.1);
}

TEST_F(WheelTest, ThePointerStopsOnTheDrawnSectorAndOpensItsFollowUp) {
  ASSERT_NE(Hero(), nullptr);
  for (int sector = 0; sector < 6; ++sector) {
    SCOPED_TRACE(sector);
    UIAdvWheel* w = OpenWheel(sector);
    Spin(w);
    EXPECT_EQ(w->WheelCenter->wheelPointer->SelectItemIndex(), sector);
    EXPECT_EQ(w->WheelCenter->_prevIndex, sector) << "the highlight follows the pointer";
    // Sector 0 leads to the skill roulette and the other five to the reward card, never both.
    EXPECT_EQ(Panel<UIAdvWheelReward>() != nullptr, sector != 0);
    EXPECT_EQ(Panel<UIAdvWheelRoulette>() != nullptr, sector == 0);
    // All three panels are closed by hand, whichever of them opened, so that the next sector
    // starts without any left over.
    GameEntry::UI()->CloseUI<UIAdvWheelReward>();
    GameEntry::UI()->CloseUI<UIAdvWheelRoulette>();
    GameEntry::UI()->CloseUI<UIAdvWheel>();
    StepFixedFrames(2);
  }
}

TEST_F(WheelTest, TheEffectRunsOnceAfterTheCardAndTheWheelHaveClosed) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  const float atk = hero->CurAtk();
  UIAdvWheel* w = OpenWheel(3);
  Spin(w);
  Click(w->ButtonBody->button);  // a second press does nothing
  StepFixedSeconds(6);
  auto* card = Panel<UIAdvWheelReward>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->LuckText->text(), UtilExtension::AsLocalization("运气爆棚"));
  EXPECT_NEAR(hero->CurAtk(), atk, 1e-3) << "nothing before the card closes";
  EXPECT_EQ(reports, 0);
  Click(card->FullScreen);
  // The second tap comes before a frame has passed, while the card pointer can still be used. The
  // attack and the report count below show whether the effect ran twice.
  Click(card->FullScreen);
  StepFixedFrames(2);
  EXPECT_EQ(Panel<UIAdvWheelReward>(), nullptr);
  EXPECT_EQ(Panel<UIAdvWheel>(), nullptr);
  EXPECT_NEAR(hero->CurAtk(), atk + 0.1f * hero->BasicAtk, 1e-3) << "raised once";
  ASSERT_EQ(reports, 1);
  ASSERT_NE(reward.RewardData, nullptr);
  EXPECT_EQ(reward.RewardData->ID, std::string("攻击力"));
  // The record holds whole percent, so 10 here is the 0.1 of the basic attack checked above.
  EXPECT_EQ(reward.RewardData->Reward, 10);
  EXPECT_TRUE(reward.IsUp);
}

TEST_F(WheelTest, TheMerchantsLossTakesFifteenPercentButLeavesOneHp) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  // So little HP that the loss runs into its floor: the hero must end on exactly 1.
  hero->HpComponent->CurHp = 2;
  UIAdvWheel* w = OpenWheel(2);
  Spin(w);
  auto* card = Panel<UIAdvWheelReward>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->LuckText->text(), UtilExtension::AsLocalization("运气不佳"));
  // Despite its name, badLuckTopBarSprite holds a colour, the one the bar takes on a loss.
  EXPECT_EQ(card->TopBar->color(), card->badLuckTopBarSprite);
  Click(card->FullScreen);
  StepFixedFrames(2);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, 1);
  ASSERT_EQ(reports, 1);
  EXPECT_FALSE(reward.IsUp);
  // The sign carries the direction: a loss is stored as a negative percentage.
  EXPECT_EQ(reward.RewardData->Reward, -15);
}

using FakeCounter = testsupport::CounterStub;

TEST_F(WheelTest, TheBigWheelSpendsAFullCounterAndStaysLockedOtherwise) {
  ASSERT_NE(Hero(), nullptr);
  // Three of the five needed, so the wheel opens locked and the count appears in the unlock text
  // as (3/5).
  auto locked = std::make_shared<FakeCounter>(3, 5);
  UIAdvWheel* w = OpenWheel(-1, locked);
  StepFixedSeconds(0.5);
  EXPECT_FALSE(w->WheelButton->activeSelf());
  EXPECT_TRUE(w->BackButton->gameObject()->activeSelf());
  EXPECT_NE(w->UnlockText->text().find("(3/5)"), std::string::npos);
  EXPECT_EQ(locked->Count(), 3) << "a locked wheel spends nothing";
  // The table is chosen by the presence of the counter, not by whether it is full, so a locked
  // wheel already lists the big prizes.
  EXPECT_EQ(w->itemList[4].des, UtilExtension::AsLocalization("回满生命")) << "the big wheel's table";
  Click(w->BackButton);
  StepFixedFrames(2);
  EXPECT_EQ(Panel<UIAdvWheel>(), nullptr);

  auto full = std::make_shared<FakeCounter>(5, 5);
  w = OpenWheel(1, full);
  StepFixedSeconds(0.5);
  EXPECT_TRUE(w->WheelButton->activeSelf());
  // Checked before the spin, which shows that the counter goes from 5 to 0 through opening alone.
  EXPECT_EQ(full->Count(), 0) << "spent as soon as the wheel opens";
  Spin(w);
  auto* card = Panel<UIAdvWheelReward>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->LuckText->text(), UtilExtension::AsLocalization("运气爆棚"));
}

// ------------------------------------------------------------------ skill roulette

TEST_F(MerchantTest, TheRouletteHoldsTwoToFourMixedOrFiveLegendCandidates) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  std::set<std::size_t> sizes;
  for (int seed = 1; seed <= 60; ++seed) {
    engine::Random::Seed(static_cast<std::uint64_t>(seed));
    const auto mixed = UIAdvWheelRoulette::Candidates(false, hero);
    sizes.insert(mixed.size());
    // The last character of the icon frame name tells the kinds apart: 1 for a normal skill, 2 for
    // a legend.
    const auto normals = std::count_if(mixed.begin(), mixed.end(),
                                       [](const auto& s) { return s->IconFrameName.back() == '1'; });
    // The mix ends once it has three normal skills or two others. The shortest is therefore two
    // others alone, and the longest has four: three and one, or two and two.
    EXPECT_TRUE(normals == 3 || static_cast<long>(mixed.size()) - normals == 2)
        << "the merge stops when one list is used up";
    const auto legend = UIAdvWheelRoulette::Candidates(true, hero);
    ASSERT_EQ(legend.size(), 5u);
    // The skill 攻击 is accepted among the legends whatever its icon.
    for (const auto& s : legend) EXPECT_TRUE(s->ID == "攻击" || s->IconFrameName.back() == '2') << s->ID;
  }
  // Both extremes have to turn up within the 60 seeds, so a merge that always gave the same length
  // would fail.
  EXPECT_EQ(*sizes.begin(), 2u);
  EXPECT_EQ(*sizes.rbegin(), 4u);
}

TEST_F(WheelTest, TheSkillSectorDrawsOnceAndGrantsWhenThePrizeCloses) {
  ASSERT_NE(Hero(), nullptr);
  testsupport::EventLog learned(EventID::GetNewSkill);
  UIAdvWheel* w = OpenWheel(0);
  Spin(w);
  auto* roulette = Panel<UIAdvWheelRoulette>();
  ASSERT_NE(roulette, nullptr);
  // The prize is settled before the reel moves. Holding the pointer here allows the comparison
  // with the prize panel, the event and the final report after the panels have closed.
  const std::shared_ptr<SkillData> drawn = w->_wheelReward->SkillData;
  ASSERT_NE(drawn, nullptr) << "stored as the roulette opens";
  // Polls for up to 12 seconds instead of waiting a fixed time, so the test does not depend on how
  // long the reel runs.
  ASSERT_TRUE(RunFor([] { return Panel<UIAdvWheelRouletteReward>() != nullptr; }, 12));
  EXPECT_EQ(w->_wheelReward->SkillData, drawn) << "the reel only shows the drawn skill";
  auto* prize = Panel<UIAdvWheelRouletteReward>();
  EXPECT_EQ(prize->Data()->SkillData, drawn);
  EXPECT_EQ(prize->TitleText->text(), drawn->Name());
  EXPECT_TRUE(learned.events.empty());
  StepFixedSeconds(1);
  Click(prize->ContinueButton);
  StepFixedFrames(2);
  // One tap on the prize must take down the whole stack: the prize, the roulette and the wheel
  // beneath it.
  EXPECT_EQ(Panel<UIAdvWheelRouletteReward>(), nullptr);
  EXPECT_EQ(Panel<UIAdvWheelRoulette>(), nullptr);
  EXPECT_EQ(Panel<UIAdvWheel>(), nullptr);
  ASSERT_EQ(learned.events.size(), 1u);
  EXPECT_EQ(SkillOf(learned.events[0]), drawn);
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(reward.SkillData, drawn);
  EXPECT_EQ(reward.RewardData, nullptr) << "sector 0 has no result record";
}

class PrizeGrantTest : public MerchantTest, public ::testing::WithParamInterface<GrantCase> {};

// No wheel or roulette lies beneath the prize, so the grant must come from the prize panel itself.
TEST_P(PrizeGrantTest, APrizeOpenedAloneGrantsOrLevelsUpOnClose) {
  const GrantCase& c = GetParam();
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  std::shared_ptr<SkillData> skill = Shared("大攻击");
  if (c.held) hero->OnGet(GameEntry::Skill()->GetSkillData(std::string_view("大攻击")), true);
  testsupport::EventLog learned(EventID::GetNewSkill), levelled(EventID::SkillLevelUp);
  auto record = std::make_shared<UIAdvWheelRouletteRewardData>();
  // The hero is set by hand, as the prize is opened without the roulette that would lead to it.
  record->CharacterBase = hero;
  record->SkillData = skill;
  auto* prize = GameEntry::UI()->OpenUI<UIAdvWheelRouletteReward>(UILevel::PopUI, record);
  StepFixedSeconds(1);
  Click(prize->ContinueButton);
  StepFixedFrames(2);
  EXPECT_EQ(Panel<UIAdvWheelRouletteReward>(), nullptr);
  const auto& sent = c.event == EventID::GetNewSkill ? learned.events : levelled.events;
  const auto& other = c.event == EventID::GetNewSkill ? levelled.events : learned.events;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(other.empty());
}

INSTANTIATE_TEST_SUITE_P(Grants, PrizeGrantTest, kGrantCases,
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ mixed choice

class MixedChoiceTest : public MerchantTest {
 protected:
  // As with the slot machine, the record takes the hero when it is constructed, so the run must be
  // open first. The wait lets the cards come in before a test taps them.
  UIMixedChooseSkill* OpenChoice() {
    auto record = std::make_shared<UIMixedChooseSkillData>();
    EXPECT_EQ(record->CharacterBase, Hero());
    record->Action = [this] { ++closed; };
    auto* p = GameEntry::UI()->OpenUI<UIMixedChooseSkill>(UILevel::PopUI, record);
    StepFixedSeconds(1.5);
    return p;
  }
  int closed = 0;
};

TEST_F(MixedChoiceTest, OneCardAtATimeAndConfirmNeedsOne) {
  ASSERT_NE(Hero(), nullptr);
  UIMixedChooseSkill* p = OpenChoice();
  ASSERT_NE(p, nullptr);
  p->ChooseButtonClickEvent();
  // The index counts the picks already made, so it must stay on the first one.
  EXPECT_EQ(p->nowSelectIndex, 0) << "confirm with no card does nothing";
  Click(p->skillItems[0]->Button);
  EXPECT_EQ(p->ShownHighLights(), 1);
  // The selected card has to be tapped off before another can be taken; this tap neither moves the
  // selection nor adds to it.
  Click(p->skillItems[1]->Button);
  EXPECT_FALSE(p->highLights[1]->activeSelf()) << "a second card is refused while one is selected";
  Click(p->skillItems[0]->Button);
  EXPECT_EQ(p->ShownHighLights(), 0) << "tapping the selected card deselects it";
  // After the deselection the place is free again, so a different card is accepted and the count
  // reads 1/1.
  Click(p->skillItems[2]->Button);
  EXPECT_EQ(p->ChooseText->text(), "1/1 " + UtilExtension::AsLocalization("选择"));
}

TEST_F(MixedChoiceTest, FivePicksGoStraightToTheHeroWithNoEventsAndMoveTheMarker) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  // Opened before the first pick and read after the last, so an event sent at any stage is caught.
  testsupport::EventLog exp(EventID::AddBattleExp), learned(EventID::GetNewSkill), levelled(EventID::SkillLevelUp);
  UIMixedChooseSkill* p = OpenChoice();
  ASSERT_EQ(p->_stageList.size(), 5u);
  EXPECT_EQ(p->_stageList[0]->_type, 1) << "the first marker starts as current";
  for (int stage = 0; stage < 5; ++stage) {
    SCOPED_TRACE(stage);
    ASSERT_EQ(p->_skillDataList.size(), 3u);
    // Held as a shared pointer of its own, because the list moves on to new cards once the pick is
    // confirmed.
    const std::shared_ptr<SkillData> pick = p->_skillDataList[1];
    const std::size_t held = hero->CurSkills().size();
    // Read before the pick: a skill already held need not lengthen the hero's list, and neither
    // must 攻击, so the count is checked only for other new skills.
    const bool had = HoldsSkill(hero, *pick);
    Click(p->skillItems[1]->Button);
    p->ChooseButtonClickEvent();
    if (!had && pick->ID != "攻击") {
      EXPECT_EQ(hero->CurSkills().size(), held + 1) << pick->ID << " learned";
    }
    EXPECT_TRUE(HoldsSkill(hero, *pick));
    // A marker of type 2 is done and type 1 is current. The fifth pick closes the panel, so there
    // is no next marker to read after it.
    if (stage < 4) {
      EXPECT_EQ(p->_stageList[static_cast<std::size_t>(stage)]->_type, 2);
      EXPECT_EQ(p->_stageList[static_cast<std::size_t>(stage) + 1]->_type, 1);
      StepFixedSeconds(1);
    }
  }
  StepFixedFrames(2);
  EXPECT_EQ(Panel<UIMixedChooseSkill>(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(exp.events.empty());
  EXPECT_TRUE(learned.events.empty());
  EXPECT_TRUE(levelled.events.empty());
}

TEST_F(MixedChoiceTest, TheTreeHouseButtonOpensTheFivePicksAndTheDayGoesOn) {
  // The tree house stands on the middle day, with a story day before it to start from and one
  // after it to go on to.
  MakeLevel(3, {{LevelEventType::Story},
                {LevelEventType::Adventure, MonsterID::None, MonsterID::None, AdventureEventID::树屋},
                {LevelEventType::Story}});
  UIBattleScene* s = Open(3);
  StepFixedSeconds(1);
  testsupport::EventLog learned(EventID::GetNewSkill);
  s->OnNextDayClick();
  // The button can be used only once the scene takes input again and has shown it, which comes
  // some time after the day is advanced.
  ASSERT_TRUE(RunFor([&] { return s->m_HandleAble && s->GetMultipleSkill->IsShow(); }, 15));
  const std::size_t held = s->Player->CurSkills().size();
  s->OnGetMultipleSkillClick();
  ASSERT_TRUE(RunFor([] { return Panel<UIMixedChooseSkill>() != nullptr; }, 3));
  UIMixedChooseSkill* p = Panel<UIMixedChooseSkill>();
  EXPECT_EQ(p->Data()->CharacterBase, s->Player);
  EXPECT_EQ(p->Data()->ChooseCount, 5);
  StepFixedSeconds(1.5);
  // The panel is looked up before each pick, so p is not used once the panel has closed, even if
  // that happens early.
  for (int stage = 0; stage < 5 && Panel<UIMixedChooseSkill>(); ++stage) {
    p->SkillItemClickEvent(0);
    p->ChooseButtonClickEvent();
    StepFixedSeconds(0.5);
  }
  EXPECT_EQ(Panel<UIMixedChooseSkill>(), nullptr);
  // Asks for more skills rather than five more, since a pick that the hero already holds need not
  // add an entry.
  EXPECT_GT(s->Player->CurSkills().size(), held) << "the picks went to the hero";
  EXPECT_TRUE(learned.events.empty());
  // The day is finished only when the scene takes input, the next-day button is back and the skill
  // button is gone; any one of these alone could hold while the scene is still changing over.
  EXPECT_TRUE(RunFor([&] { return s->m_HandleAble && s->NextDay->IsShow() && !s->GetMultipleSkill->IsShow(); }, 5));
}

}  // namespace
}  // namespace runtest
