// The special attacks on the rig: each settles on its effect's "hit1" (or at
// once without an event) and pauses 0.2 s, a dead target ends it after the
// pause alone, and death lightning grows with the victim's marks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "battle_test_helpers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "support/test_support.h"

namespace battletest {
namespace {

// Dodge, counter, combo, crit, revival, freeze and burn are held at zero, so that a chance event
// can't hide a hit or change its size. The tests below compare HP before and after, and some take
// ratios of losses.
const std::vector<std::pair<AttributeID, float>> kSteadySpecialStats = {
    {AttributeID::闪避率, 0},   {AttributeID::反击率, 0},     {AttributeID::连击率, 0},
    {AttributeID::暴击率, 0},   {AttributeID::技能暴击率, 0}, {AttributeID::免控率, 0},
    {AttributeID::复活次数, 0}, {AttributeID::冰冻概率, 0},   {AttributeID::燃烧概率, 0}};

using Special = std::function<engine::Routine(CharacterBase&)>;
// The name becomes the suffix of the generated test, so it must be unique and made of letters and
// digits. The cast starts from the fighter it is given and returns a routine that still has to be
// run.
struct SpecialCase {
  std::string name;
  Special cast;
};

class SpecialAttackTest : public BattleFixture, public ::testing::WithParamInterface<SpecialCase> {
 protected:
  // The order matters: the base fixture is set up first, then the seed is fixed, then both
  // fighters are spawned and entered before they are linked. A million HP keeps a cast from
  // killing anyone. Target and CurTargets both name the one monster, so a cast finds the same
  // victim through either.
  void SetUp() override {
    BattleFixture::SetUp();
    engine::Random::Seed(5);
    hero = SpawnHero({.hp = 1e6f, .atk = 200, .stats = kSteadySpecialStats});
    monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1, .def = 10, .stats = kSteadySpecialStats});
    EnterFight(*hero);
    EnterFight(*monster);
    hero->Target = monster;
    hero->CurTargets = {monster};
    monster->Target = hero;
  }
  PlayerInBattle* hero = nullptr;
  MonsterBase* monster = nullptr;
};

TEST_P(SpecialAttackTest, SettlesOnItsHitThenPausesAFifthOfASecond) {
  const float hp = monster->HpComponent->CurHp;
  bool done = false;
  engine::StartRoutine(hero, RunTo(GetParam().cast(*hero), done));
  // Even a cast that settles at once still has 0.05 s of its 0.2 s pause left here.
  StepFixedSeconds(0.15);
  EXPECT_FALSE(done) << "the pause follows the hit";
  // That makes 1.15 s in total, so a hit may come up to 0.95 s after the start and still leave
  // room for the pause.
  StepFixedSeconds(1.0);
  EXPECT_TRUE(done);
  EXPECT_TRUE(hero->CanNext);
  EXPECT_LT(monster->HpComponent->CurHp, hp);
}

TEST_P(SpecialAttackTest, AtADeadTargetCastsNothingAndEndsAfterThePause) {
  // Only the flag is set and the HP stays at a million, so an unchanged HP below shows that no
  // damage was dealt, not that none was left to take.
  monster->IsDead = true;
  const float hp = monster->HpComponent->CurHp;
  bool done = false;
  engine::StartRoutine(hero, RunTo(GetParam().cast(*hero), done));
  // At 0.1 s the pause is half over; the next step reaches 0.25 s, just past its end. A cast that
  // still waited for a hit would risk missing that window.
  StepFixedSeconds(0.1);
  EXPECT_FALSE(done);
  StepFixedSeconds(0.15);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(monster->HpComponent->CurHp, hp);
}

// The three lightning entries share one method and differ in its two flags. The death variant runs
// here without marks on the monster; their effect is measured in LightningTest.
INSTANTIATE_TEST_SUITE_P(
    Specials, SpecialAttackTest,
    ::testing::ValuesIn(std::vector<SpecialCase>{
        SpecialCase{"Lightning", [](CharacterBase& c) { return c.DoLightningAttack(false, false); }},
        SpecialCase{"LightningAll", [](CharacterBase& c) { return c.DoLightningAttack(true, false); }},
        SpecialCase{"DeathLightning", [](CharacterBase& c) { return c.DoLightningAttack(false, true); }},
        SpecialCase{"Thunderstorm", [](CharacterBase& c) { return c.DoThunderstormsAttack(); }},
        SpecialCase{"SuperLightning", [](CharacterBase& c) { return c.DoSuperLightningAttack(1); }},
        SpecialCase{"Sword", [](CharacterBase& c) { return c.DoSwordAttack(0); }},
        SpecialCase{"SuperSword", [](CharacterBase& c) { return c.DoSuperSwordAttack(2); }},
        SpecialCase{"Spear", [](CharacterBase& c) { return c.DoSpearAttack(); }},
        SpecialCase{"Ice", [](CharacterBase& c) { return c.DoIceAttack(); }},
        SpecialCase{"Firecracker", [](CharacterBase& c) { return c.DoFirecrackerAttack(); }},
        SpecialCase{"FireWave", [](CharacterBase& c) { return c.DoFireWaveAttack(); }}}),
    [](const auto& info) { return info.param.name; });

// Reuses the SetUp of the parameterised fixture under TEST_F, which supplies no parameter, so
// GetParam must not be called in these tests.
class KnifeTest : public SpecialAttackTest {};

TEST_F(KnifeTest, TheGiantKnifesShareOfMaximumHpIsCappedAtTenTimesTheAttack) {
  // Two hundred attack against a million HP: a thousandth adds 1000, a tenth
  // would add 100000 but the cap is 2000. The intake is the same for each
  // throw, so the growths over the plain throw keep the ratio of the extras.
  auto lost = [this](float hpDmg) {
    // Full HP and the same seed before each throw make the three losses comparable; without them
    // the subtractions below would mix in other differences.
    monster->HpComponent->CurHp = monster->HpComponent->MaxHp;
    engine::Random::Seed(3);
    bool done = false;
    engine::StartRoutine(hero, RunTo(hero->DoSuperKnifeAttack(1, hpDmg), done));
    StepFixedSeconds(2.0);
    EXPECT_TRUE(done);
    return monster->HpComponent->MaxHp - monster->HpComponent->CurHp;
  };
  const float plain = lost(0);
  const float small = lost(0.001f) - plain;
  const float capped = lost(0.1f) - plain;
  // Guards the division: a share that added nothing would make the ratio meaningless.
  ASSERT_GT(small, 0);
  // 2000 over 1000 gives 2. Without the cap the ratio would be 100.
  EXPECT_NEAR(capped / small, 2.0f, 0.01f);
}

TEST_F(KnifeTest, AKnifeAtADeadTargetFliesButHitsNothing) {
  monster->IsDead = true;
  const float hp = monster->HpComponent->CurHp;
  bool done = false;
  engine::StartRoutine(hero, RunTo(hero->DoKnifeAttack(false), done));
  StepFixedSeconds(2.0);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(monster->HpComponent->CurHp, hp);
}

TEST_F(KnifeTest, AKnifeHitsAndFiresTheKnifeTrigger) {
  const float hp = monster->HpComponent->CurHp;
  // The capture has to exist before the routine starts, or it could miss the trigger's message.
  engine::log::Capture logs;
  bool done = false;
  engine::StartRoutine(hero, RunTo(hero->DoKnifeAttack(false), done));
  StepFixedSeconds(0.1);
  EXPECT_FALSE(done);
  StepFixedSeconds(2.0);
  EXPECT_TRUE(done);
  EXPECT_LT(monster->HpComponent->CurHp, hp);
  EXPECT_EQ(logs.Count(engine::log::Level::Info, "Player触发飞刀"), 1);
}

class LightningTest : public SpecialAttackTest {};

TEST_F(LightningTest, DeathLightningAtMarksOfPointTwoFourHitsOnePointEightFourTimes) {
  auto lost = [this](bool death, int marks) {
    // Marks are buffs, so clearing them first keeps those of an earlier call out of this one.
    monster->ClearAllBuff();
    for (int i = 0; i < marks; ++i) monster->AddDeathLightningDMG();
    monster->HpComponent->CurHp = monster->HpComponent->MaxHp;
    engine::Random::Seed(9);
    bool done = false;
    engine::StartRoutine(hero, RunTo(hero->DoLightningAttack(false, death), done));
    StepFixedSeconds(1.0);
    EXPECT_TRUE(done);
    return monster->HpComponent->MaxHp - monster->HpComponent->CurHp;
  };
  const float plain = lost(false, 0);
  ASSERT_GT(plain, 0);
  // Two marks of 0.12 add 0.24 to the base factor of 1.6, which gives 1.84; with no marks the bare
  // 1.6 is left.
  EXPECT_NEAR(lost(true, 2) / plain, 1.84f, 0.01f);
  EXPECT_NEAR(lost(true, 0) / plain, 1.6f, 0.01f);
  // Three casts, one hit each. ClearAllBuff ran before every cast, so the count is not among the
  // things it resets.
  EXPECT_EQ(monster->LightHitCount, 3);
}

TEST_F(LightningTest, JudgementLightningLeavesTheVulnerabilityByItsFactor) {
  for (float dmgUp : {1.0f, 1.5f}) {
    monster->ClearAllBuff();
    // Read after the clearing, so the second factor is measured from a clean value and not on top
    // of the first one's reduction.
    const float before = monster->GetCurAttributeValue(AttributeID::技能伤害减免);
    bool done = false;
    engine::StartRoutine(hero, RunTo(hero->DoSuperLightningAttack(dmgUp), done));
    StepFixedSeconds(1.0);
    ASSERT_TRUE(done);
    // The attribute drops by 40 times the factor: 40 at 1 and 60 at 1.5.
    EXPECT_FLOAT_EQ(monster->GetCurAttributeValue(AttributeID::技能伤害减免), before - (dmgUp == 1 ? 40 : 60));
  }
}

}  // namespace
}  // namespace battletest
