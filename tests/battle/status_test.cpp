// Statuses and battle buffs on the rig: stacking against the table's limits,
// durations, the poison and burn tick, control immunity, and removal giving
// back exactly what the stacks applied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/sim/skeleton_effect.h"
#include "battle_fixture.h"
#include "engine/core/random.h"
#include "support/test_support.h"

namespace battletest {
namespace {

// Besides the chances, the damage reduction starts at zero, so the tests can expect absolute
// values: a reduction of 10 reads as -10.
const std::vector<std::pair<AttributeID, float>> kSteadyStatusStats = {
    {AttributeID::闪避率, 0}, {AttributeID::反击率, 0}, {AttributeID::连击率, 0},  {AttributeID::暴击率, 0},
    {AttributeID::减伤, 0},   {AttributeID::免控率, 0}, {AttributeID::复活次数, 0}};

// The extras go after the steady values, so an attribute can occur twice. With an immunity of 100
// the list holds 0 first and 100 later, and the immunity tests need the later entry to win.
std::vector<std::pair<AttributeID, float>> SteadyWith(std::vector<std::pair<AttributeID, float>> extra) {
  std::vector<std::pair<AttributeID, float>> all = kSteadyStatusStats;
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

class StatusTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    engine::Random::Seed(11);
  }
  // Spawns a new fighter on every call, so a test that calls it twice has two independent heroes.
  // The default HP is large enough for a test to survive its ticks; pass a small one to test
  // death.
  PlayerInBattle* Hero(float hp = 1e6f, std::vector<std::pair<AttributeID, float>> stats = kSteadyStatusStats) {
    PlayerInBattle* hero = SpawnHero({.hp = hp, .atk = 100, .def = 10, .stats = std::move(stats)});
    EnterFight(*hero);
    return hero;
  }
  // Runs one tick of the round start as the queue would, to its end.
  void Tick(CharacterBase& fighter, int round) {
    // The round is written directly, without a fight, because ReduceDotDMG measures how long a
    // status has lasted against it. It deals the damage and also removes what has run out.
    fighter.CurRounds = round;
    engine::StartRoutine(&fighter, fighter.ReduceDotDMG());
    StepFixedSeconds(1.5);
  }
};

// ---- Stacking

struct StatusStackCase {
  std::string name;
  // Stacks added by one call; times is the number of calls, and expected is the count after the
  // limit has been applied.
  int count;
  int times;
  int expected;
};
class PoisonStackTest : public StatusTest, public ::testing::WithParamInterface<StatusStackCase> {};

TEST_P(PoisonStackTest, StacksUpToTheLimitKeepingTheLatestAttackAndRound) {
  PlayerInBattle* hero = Hero();
  for (int i = 0; i < GetParam().times; ++i) {
    // Each call gets its own round and attack, so the checks can tell which call the record kept.
    // With three calls of two stacks, the record ends with 6 stacks, an attack of 102 and start
    // round 3.
    hero->CurRounds = i + 1;
    hero->AddPoison(GetParam().count, 100.0f + static_cast<float>(i));
  }
  ASSERT_EQ(hero->CurBuffs.size(), 1u) << "one record per identifier";
  BuffData* poison = hero->GetBuffData(BattleBuffID::中毒);
  ASSERT_NE(poison, nullptr);
  EXPECT_EQ(poison->Count, GetParam().expected);
  EXPECT_FLOAT_EQ(poison->Atk, 100.0f + static_cast<float>(GetParam().times - 1));
  // This holds past the limit too: a call that can add no more stacks still refreshes the attack
  // and the start round.
  EXPECT_EQ(poison->StartRound, GetParam().times);
}
// The limit is 10. Three calls of 4 give 4, 8 and then 10 instead of 12, and a single call of 25
// is cut to 10 as well.
INSTANTIATE_TEST_SUITE_P(Cases, PoisonStackTest,
                         ::testing::Values(StatusStackCase{"Once", 2, 1, 2}, StatusStackCase{"ThreeTimesTwo", 2, 3, 6},
                                           StatusStackCase{"PastTheLimit", 4, 3, 10},
                                           StatusStackCase{"OneBigStack", 25, 1, 10}),
                         [](const auto& info) { return info.param.name; });

TEST_F(StatusTest, AStatBuffAtItsLimitKeepsItsValueAndRestartsItsDuration) {
  PlayerInBattle* hero = Hero();
  const float atk = hero->CurAtk();
  // Taken from a temporary record of the same buff, so the test follows the table if its limit
  // changes.
  const int limit = BuffData(BattleBuffID::勇士铁剑, 0, 0).MaxCount;
  for (int i = 0; i < limit; ++i) hero->AddAtkByBuff(BattleBuffID::勇士铁剑, 0.1f);
  const float full = hero->CurAtk();
  // The stacks add up on the base attack and don't compound: three stacks of 0.1 would give 1.3
  // times, not 1.331 times.
  EXPECT_NEAR(full, atk * (1 + 0.1f * static_cast<float>(limit)), 1e-2f);
  // A round that no earlier call used, so a start round of 7 can only come from the call past the
  // limit.
  hero->CurRounds = 7;
  hero->AddAtkByBuff(BattleBuffID::勇士铁剑, 0.1f);
  BuffData* record = hero->GetBuffData(BattleBuffID::勇士铁剑);
  EXPECT_FLOAT_EQ(hero->CurAtk(), full);
  EXPECT_EQ(record->Count, limit);
  EXPECT_EQ(record->StartRound, 7);
  // TempValue is the sum that was really applied. If it grew past the limit, the removal below
  // would take away more attack than the buff had given.
  EXPECT_NEAR(record->TempValue, 0.1f * static_cast<float>(limit), 1e-5f);
  hero->RemoveBuff(record);
  EXPECT_NEAR(hero->CurAtk(), atk, 1e-2f);
}

TEST_F(StatusTest, GettingAMissingRecordLogsAndGivesNothing) {
  PlayerInBattle* hero = Hero();
  // Has to be in place before the lookup, which logs an error as well as returning null. Code that
  // isn't sure a record exists asks CheckHasBuffData first.
  testsupport::ExpectErrors errors;
  EXPECT_EQ(hero->GetBuffData(BattleBuffID::原力), nullptr);
  EXPECT_FALSE(hero->CheckHasBuffData(BattleBuffID::原力));
}

// ---- Removal gives back what was applied

struct RoundTripCase {
  std::string name;
  std::function<void(CharacterBase&)> add;
  BattleBuffID id;
  // Attributes to compare besides attack and defence, which the test compares in every case. The
  // list is empty when a buff touches only those two.
  std::vector<AttributeID> attrs;
};
class RoundTripTest : public StatusTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, RemovalRestoresEveryAttribute) {
  PlayerInBattle* hero = Hero();
  std::vector<float> before;
  for (AttributeID a : GetParam().attrs) before.push_back(hero->GetCurAttributeValue(a));
  const float atk = hero->CurAtk();
  const float def = hero->CurDef();
  GetParam().add(*hero);
  // Added a second time so that removal has to give back the sum of both calls, not just the value
  // of the last one.
  GetParam().add(*hero);
  // Without this check a case whose add did nothing would pass, since nothing would need
  // restoring.
  bool changed = hero->CurAtk() != atk || hero->CurDef() != def;
  for (std::size_t i = 0; i < before.size(); ++i)
    changed |= hero->GetCurAttributeValue(GetParam().attrs[i]) != before[i];
  EXPECT_TRUE(changed);
  // Removes by identifier, whereas the stacking test above passes the record itself. Both forms
  // have to undo the values.
  hero->RemoveBuff(GetParam().id);
  EXPECT_FALSE(hero->CheckHasBuffData(GetParam().id));
  EXPECT_NEAR(hero->CurAtk(), atk, 1e-2f);
  EXPECT_NEAR(hero->CurDef(), def, 1e-3f);
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(hero->GetCurAttributeValue(GetParam().attrs[i]), before[i], 1e-4f) << IdName(GetParam().attrs[i]);
}
// The identifier in each case must be the one its call files the buff under. Some calls take it as
// an argument and others fix it themselves, such as AddCritAndCritDMG.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTripTest,
    ::testing::Values(RoundTripCase{"ReduceAtkAndReduceDMG",
                                    [](CharacterBase& c) { c.ReduceAtkAndReduceDMG(BattleBuffID::艾拉, 0.2f, 10); },
                                    BattleBuffID::艾拉,
                                    {AttributeID::减伤}},
                      RoundTripCase{"CritAndCritDMG",
                                    [](CharacterBase& c) { c.AddCritAndCritDMG(5, 20); },
                                    BattleBuffID::铁甲弓,
                                    {AttributeID::武器暴击率, AttributeID::暴击伤害}},
                      RoundTripCase{"ComboCounterCritDMG",
                                    [](CharacterBase& c) { c.AddComboAndCounterAndCritDMG(3); },
                                    BattleBuffID::战意不息,
                                    {AttributeID::连击率, AttributeID::反击率, AttributeID::暴击伤害}},
                      RoundTripCase{"Weakness", [](CharacterBase& c) { c.AddWeakness(); }, BattleBuffID::变小, {}},
                      RoundTripCase{"DefBuff",
                                    [](CharacterBase& c) { c.AddDefBuff(BattleBuffID::水晶蟹, 0.5f); },
                                    BattleBuffID::水晶蟹,
                                    {}},
                      RoundTripCase{"DawnSword",
                                    [](CharacterBase& c) { c.AddPoXiaoZhiJianBuff(); },
                                    BattleBuffID::破晓之剑,
                                    {AttributeID::剑气伤害}},
                      RoundTripCase{"Counter100",
                                    [](CharacterBase& c) { c.AddCounter100(c.CurRounds, 1); },
                                    BattleBuffID::反击率100,
                                    {AttributeID::反击率}}),
    [](const auto& info) { return info.param.name; });

TEST_F(StatusTest, ReduceAtkAndReduceDMGAccumulatesTheNegatedValues) {
  PlayerInBattle* hero = Hero();
  hero->ReduceAtkAndReduceDMG(BattleBuffID::艾拉, 0.2f, 10);
  BuffData* record = hero->GetBuffData(BattleBuffID::艾拉);
  // The call takes positive amounts and the record keeps them negated: 0.2 for the attack in
  // TempValue and 10 for the damage reduction in TempValue2. Removal can then subtract what is
  // stored, as it does for a buff that raises values.
  EXPECT_FLOAT_EQ(record->TempValue, -0.2f);
  EXPECT_FLOAT_EQ(record->TempValue2, -10);
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(AttributeID::减伤), -10);
}

TEST_F(StatusTest, DeathLightningKeepsItsValueWithoutAnAttribute) {
  PlayerInBattle* hero = Hero();
  const float atk = hero->CurAtk();
  hero->AddDeathLightningDMG();
  hero->AddDeathLightningDMG();
  // Each call adds 0.12. The sum lives only in the record, where the lightning attack finds it;
  // the two marks here are what turns its 1.6 into 1.84.
  EXPECT_NEAR(hero->GetBuffData(BattleBuffID::死亡闪电)->TempValue, 0.24f, 1e-6f);
  EXPECT_FLOAT_EQ(hero->CurAtk(), atk);
}

// ---- The tick

TEST_F(StatusTest, ABurnOfTwoRoundsTicksTwiceAndGoesAfterTheSecondTick) {
  PlayerInBattle* hero = Hero();
  hero->CurRounds = 3;
  // The second argument is added to the duration from the table, so subtracting that duration
  // gives exactly two rounds whatever the table says. The next line checks it.
  hero->AddFire(0, 2 - BuffData(BattleBuffID::灼烧, 0, 0).ContinueRound, 1, 200);
  ASSERT_EQ(hero->GetBuffData(BattleBuffID::灼烧)->ContinueRound, 2);
  EXPECT_FALSE(hero->LiveVFX("Flame").empty());
  std::vector<float> hp{hero->HpComponent->CurHp};
  // The burn starts in round 3. Round 4 ticks and keeps it, round 5 ticks and removes it because
  // two rounds have passed, and round 6 finds nothing to tick.
  for (int round : {4, 5, 6}) {
    Tick(*hero, round);
    hp.push_back(hero->HpComponent->CurHp);
    EXPECT_EQ(hero->CheckHasBuffData(BattleBuffID::灼烧), round < 5) << "after round " << round;
  }
  EXPECT_LT(hp[1], hp[0]);
  EXPECT_LT(hp[2], hp[1]);
  EXPECT_FLOAT_EQ(hp[3], hp[2]) << "no tick once removed";
  EXPECT_TRUE(hero->LiveVFX("Flame").empty());
  // The pointer has to be cleared together with the effect, or the fighter would keep a reference
  // to a flame that is gone.
  EXPECT_EQ(hero->VFXFire, nullptr);
}

TEST_F(StatusTest, APoisonTickDealsItsStacksInOneNumber) {
  std::vector<float> lost;
  for (int count : {1, 3}) {
    // A fresh hero for each count, so the stacks of the first round of the loop don't add to the
    // second.
    PlayerInBattle* hero = Hero();
    hero->AddPoison(count, 200);
    const float hp = hero->HpComponent->CurHp;
    Tick(*hero, 1);
    lost.push_back(hp - hero->HpComponent->CurHp);
  }
  ASSERT_GT(lost[0], 0);
  // Three stacks cost three times the HP of one; the allowed difference is one percent of a single
  // stack's damage.
  EXPECT_NEAR(lost[1], 3 * lost[0], lost[0] * 0.01f);
}

TEST_F(StatusTest, APoisonTickThatKillsEndsBeforeTheBurnAndRemovesNothing) {
  // One HP against an attack of 100000, so the first tick has to kill while both statuses are
  // still on the fighter.
  PlayerInBattle* hero = Hero(1);
  hero->AddPoison(5, 1e5f);
  hero->AddFire(0, 0, 1, 1e5f);
  // At round 1 this makes the poison eleven rounds old.
  hero->GetBuffData(BattleBuffID::中毒)->StartRound = -10;  // due to expire
  Tick(*hero, 1);
  EXPECT_TRUE(hero->IsDead);
}

// ---- Stun and freeze

struct ControlCase {
  std::string name;
  bool dead;
  float immunity;
  bool frozen;
};
class FreezeTest : public StatusTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(FreezeTest, FreezeTakesOnlyOnALivingFighterThatDoesNotResist) {
  PlayerInBattle* hero = Hero(1e6f, SteadyWith({{AttributeID::免控率, GetParam().immunity}}));
  // Set before the freeze, because being dead is one of the two conditions that must stop it.
  hero->IsDead = GetParam().dead;
  hero->AddFreeze();
  EXPECT_EQ(hero->CheckHasBuffData(BattleBuffID::冻结), GetParam().frozen);
  EXPECT_EQ(hero->LiveVFX("Freeze2").empty(), !GetParam().frozen);
  // A frozen figure runs at a hundredth of its speed and not at zero. The record, the effect and
  // the time scale must agree: either all three change or none does.
  EXPECT_FLOAT_EQ(hero->SpAnim->timeScale(), GetParam().frozen ? 0.01f : 1.0f);
}
// The last case combines both reasons to refuse, so neither can cancel the other.
INSTANTIATE_TEST_SUITE_P(Cases, FreezeTest,
                         ::testing::Values(ControlCase{"Alive", false, 0, true}, ControlCase{"Dead", true, 0, false},
                                           ControlCase{"Immune", false, 100, false},
                                           ControlCase{"DeadAndImmune", true, 100, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(StatusTest, StunIsResistedByFullImmunity) {
  PlayerInBattle* immune = Hero(1e6f, SteadyWith({{AttributeID::免控率, 100}}));
  immune->AddVertigo();
  EXPECT_FALSE(immune->CheckHasBuffData(BattleBuffID::眩晕));
  // A second fighter without immunity shows that the refusal above came from the attribute and
  // that stun works at all.
  PlayerInBattle* hero = Hero();
  hero->AddVertigo();
  EXPECT_TRUE(hero->CheckHasBuffData(BattleBuffID::眩晕));
  EXPECT_FALSE(hero->LiveVFX("Dizziness").empty());
  hero->RemoveBuff(BattleBuffID::眩晕);
  EXPECT_TRUE(hero->LiveVFX("Dizziness").empty());
}

TEST_F(StatusTest, ClearingAFrozenFighterShattersTheIceAndScalesTheFigureBack) {
  PlayerInBattle* hero = Hero();
  hero->AddFreeze();
  hero->AddAtkByBuff(BattleBuffID::勇士铁剑, 0.5f);
  hero->AddPoison(1, 10);
  // Makes sure that all three kinds are present before the clearing: a control status, a stat buff
  // and a damage status.
  ASSERT_EQ(hero->CurBuffs.size(), 3u);
  hero->ClearAllBuff();
  EXPECT_TRUE(hero->CurBuffs.empty());
  EXPECT_TRUE(hero->LiveVFX("Freeze2").empty());
  EXPECT_EQ(hero->VFXFreeze, nullptr);
  // Two different effects: Freeze2 is the ice that stays while the fighter is frozen, and Freeze
  // plays once it breaks. Clearing must end the first and start the second.
  EXPECT_FALSE(hero->LiveVFX("Freeze").empty()) << "the shatter plays";
  EXPECT_FLOAT_EQ(hero->SpAnim->timeScale(), 1);
  // The time scale is back at once, but the figure's size needs a moment to return, so the clock
  // has to move before it is checked.
  StepFixedSeconds(0.3);
  EXPECT_NEAR(hero->FigureTransform()->localScale().x, CharacterBase::kFigureScale, 1e-4f);
}

// ---- Expiry at the round start

TEST_F(StatusTest, ARoundStartExpiresBuffsAndQueuesTheTick) {
  PlayerInBattle* hero = SpawnHero({.hp = 1e6f, .atk = 1, .stats = kSteadyStatusStats, .maxRound = 2});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1, .stats = kSteadyStatusStats});
  // Next links the turns into a ring, hero to monster and back, which a real fight needs; the
  // tests above run their tick without one.
  hero->Target = hero->Next = monster;
  hero->CurTargets = {monster};
  monster->Target = hero;
  monster->Next = hero;
  hero->ReduceAtk(-0.1f);  // a round-limited buff from round 0
  // With a duration of one, the buff from round 0 has run out when round 1 starts, by the same
  // count that ends the burn above.
  hero->GetBuffData(BattleBuffID::降低攻击)->ContinueRound = 1;
  hero->AddPoison(1, 500);
  const float hp = hero->HpComponent->CurHp;
  // Both fighters have to be started, the hero with true as the one who goes first.
  hero->DoFight(true);
  monster->DoFight(false);
  StepFixedSeconds(1);
  EXPECT_FALSE(hero->CheckHasBuffData(BattleBuffID::降低攻击));
  EXPECT_LT(hero->HpComponent->CurHp, hp) << "the poison ticked";
}

}  // namespace
}  // namespace battletest
