// The artifacts in battle, on the rig: each class's hit by its attack and
// awakening band against every living enemy, its buffs, knives, rage, charge
// and stun, the attack animation by band, and the factory's class per kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/sim/artifacts.h"
#include "battle/sim/buff_data.h"
#include "battle_fixture.h"
#include "battle_test_helpers.h"
#include "data/data_manager.h"
#include "data/tables/artifact_tables.h"
#include "engine/core/random.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using A = AttributeID;

// Each test makes an artifact for the fixture's hero, then either steps its attack routine frame
// by frame or calls DoHit directly, and reads the outcome from lost health, buffs, rage, shield
// and animation. Hit sizes are compared with a plain hit from the hero's own calculator, so the
// expected numbers are ratios and don't depend on the damage formula. Awakening bands are rows of
// parameterised suites. The stats below zero the chances, such as dodge and crit, that would make
// those ratios vary, and the shield bonus that would scale the shield.
const std::vector<std::pair<AttributeID, float>> kSteadyArtifactStats = {
    {A::闪避率, 0}, {A::反击率, 0},   {A::连击率, 0},   {A::暴击率, 0},   {A::技能暴击率, 0},
    {A::免控率, 0}, {A::复活次数, 0}, {A::冰冻概率, 0}, {A::燃烧概率, 0}, {A::护盾加成, 0}};

class ArtifactAttackTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // A fixed seed makes the tests that count chance results repeatable.
    engine::Random::Seed(11);
    hero = SpawnHero({.hp = 1e6f, .atk = 200, .stats = kSteadyArtifactStats});
    // The loop variable is a reference to the pointer, so the assignment fills the monsters array
    // itself. Their health of 1e7 leaves room for many hits without a death.
    for (MonsterBase*& m : monsters) {
      m = SpawnMonster("UIMonster_LaoHu", {.hp = 1e7f, .atk = 1, .def = 10, .stats = kSteadyArtifactStats});
      EnterFight(*m);
      m->Target = hero;
    }
    EnterFight(*hero);
    hero->Target = monsters[0];
    // Target is also the first of CurTargets. A blow at everyone shows on both monsters, a blow at
    // the Target alone only on the first.
    hero->CurTargets = {monsters[0], monsters[1]};
  }

  // The artifact of that kind at that awakening level, its attack set to atk.
  ArtifactBase* Make(ArtifactID id, int awakening, int atk = 200) {
    // This is the table's own row, not a copy, so the edits outlast the call and also reach an
    // earlier artifact of the same kind that points to it. Both fields are written on each call,
    // so no value from a previous Make carries over. They are set before creation because the new
    // artifact may already depend on them, as the sword's _attackName does.
    ArtifactData& row = *GameEntry::Data()->GetArtifactData(id);
    row.Atk = atk;
    row.SetAwakeningLv(awakening);
    return CreateArtifactInBattle(row, *hero);
  }

  // Runs the attack routine on the hero to its end.
  void Attack(ArtifactBase& artifact) {
    // The 600 frame limit turns a routine that never finishes into a failure instead of a hang.
    // ASSERT_TRUE returns from this helper only; the calling test goes on.
    bool done = false;
    engine::StartRoutine(hero, RunTo(artifact.DoAttack(), done));
    for (int i = 0; i < 600 && !done; ++i) StepFrame();
    ASSERT_TRUE(done) << "the attack never ended";
  }

  static float Lost(const CharacterBase& c) { return c.HpComponent->MaxHp - c.HpComponent->CurHp; }
  void Heal() {
    for (MonsterBase* m : monsters) m->HpComponent->CurHp = m->HpComponent->MaxHp;
  }

  // What a plain hit of the artifact's kind takes off the first enemy,
  // before the artifact's share and its band.
  float PlainHit(ArtifactID id) {
    // The blow is really dealt to the first monster, measured as lost health and then healed away.
    // Lost counts from full health, so the monster must be unhurt when this is called.
    CharacterBase& t = *monsters[0];
    DMGData d;
    switch (id) {
      case ArtifactID::破魔刀:
        d = hero->DMGCalculator.GetArtifactDMG(*hero, t, 0);
        t.TakeArtifactAttackDGM(d);
        break;
      case ArtifactID::破晓之剑:
        d = hero->DMGCalculator.GetSwordDMG(*hero, t);
        t.TakeSwordDGM(d);
        break;
      case ArtifactID::巨神之握:
        d = hero->DMGCalculator.GetKnifeDMG(*hero, t);
        t.TakeKnifeDGM(d);
        break;
      // 雷霆裁决 arrives here, as would any id not named above.
      default:
        d = hero->DMGCalculator.GetLightningDMG(*hero, t);
        t.TakeLightningDGM(d);
        break;
    }
    const float lost = Lost(t);
    Heal();
    return lost;
  }

  PlayerInBattle* hero = nullptr;
  MonsterBase* monsters[2] = {nullptr, nullptr};
};

// ---- The hit by band

struct HitCase {
  std::string name;
  ArtifactID id;
  int awakening;
  float times;  // of a plain hit, at an attack of 200
};

class ArtifactHitTest : public ArtifactAttackTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ArtifactHitTest, StrikesEveryLivingEnemyByItsAttackAndItsBandsFactor) {
  const HitCase& c = GetParam();
  // The plain hit is measured before the attack, because hits can leave buffs on the hero that
  // would change it.
  const float plain = PlainHit(c.id);
  ASSERT_GT(plain, 0);
  ArtifactBase* artifact = Make(c.id, c.awakening);
  ASSERT_NE(artifact, nullptr);
  Attack(*artifact);
  // With a factor of 1.6 the ratio may lie between 1.584 and 1.616. Only the first enemy is held
  // to the factor: 破魔刀, for one, raises the hero's 增伤 with each hit, so the second blow can
  // differ.
  EXPECT_NEAR(Lost(*monsters[0]) / plain, c.times, c.times * 0.01f);
  EXPECT_GT(Lost(*monsters[1]), 0) << "the second enemy is struck too";
  EXPECT_EQ(artifact->SpAnim->CurAnimName(), "idle");
  EXPECT_TRUE(artifact->isComplete);
}

// Rows sit on both sides of a band's edge where they can: 破魔刀 goes from 3 to 6 between awakening 1
// and 2, and from 6 to 9 between 6 and 7. Others repeat a factor further up to show that the band
// holds, as 破晓之剑 does with 1.6 at 3, 9 and 10.
INSTANTIATE_TEST_SUITE_P(Bands, ArtifactHitTest,
                         ::testing::ValuesIn(std::vector<HitCase>{
                             HitCase{"PoMoDao awakening 1", ArtifactID::破魔刀, 1, 3},
                             HitCase{"PoMoDao awakening 2", ArtifactID::破魔刀, 2, 6},
                             HitCase{"PoMoDao awakening 6", ArtifactID::破魔刀, 6, 6},
                             HitCase{"PoMoDao awakening 7", ArtifactID::破魔刀, 7, 9},
                             HitCase{"PoMoDao awakening 10", ArtifactID::破魔刀, 10, 9},
                             HitCase{"PoXiaoZhiJian awakening 0", ArtifactID::破晓之剑, 0, 1},
                             HitCase{"PoXiaoZhiJian awakening 3", ArtifactID::破晓之剑, 3, 1.6f},
                             HitCase{"PoXiaoZhiJian awakening 9", ArtifactID::破晓之剑, 9, 1.6f},
                             HitCase{"PoXiaoZhiJian awakening 10", ArtifactID::破晓之剑, 10, 1.6f},
                             HitCase{"JuShenZhiWo awakening 1", ArtifactID::巨神之握, 1, 1},
                             HitCase{"JuShenZhiWo awakening 2", ArtifactID::巨神之握, 2, 1.8f},
                             HitCase{"JuShenZhiWo awakening 4", ArtifactID::巨神之握, 4, 1.8f},
                             HitCase{"JuShenZhiWo awakening 7", ArtifactID::巨神之握, 7, 3},
                             HitCase{"JuShenZhiWo awakening 10", ArtifactID::巨神之握, 10, 3},
                             HitCase{"LeiTingCaiJue awakening 0", ArtifactID::雷霆裁决, 0, 6},
                             HitCase{"LeiTingCaiJue awakening 3", ArtifactID::雷霆裁决, 3, 10},
                             HitCase{"LeiTingCaiJue awakening 5", ArtifactID::雷霆裁决, 5, 10},
                             HitCase{"LeiTingCaiJue awakening 8", ArtifactID::雷霆裁决, 8, 15},
                             HitCase{"LeiTingCaiJue awakening 12", ArtifactID::雷霆裁决, 12, 15}}),
                         testsupport::NameField{});

TEST_F(ArtifactAttackTest, HitsComeOneFrameApartOnTheHitEventAndSkipTheDead) {
  MonsterBase* third = SpawnMonster("UIMonster_LaoHu", {.hp = 1e7f, .def = 10, .stats = kSteadyArtifactStats});
  third->Target = hero;
  EnterFight(*third);
  // The flag is set directly and health stays full, so any loss on this monster later can only
  // come from a hit that should have been skipped.
  monsters[1]->IsDead = true;
  hero->CurTargets = {monsters[0], monsters[1], third};
  ArtifactBase* artifact = Make(ArtifactID::破魔刀, 0);
  ASSERT_NE(artifact, nullptr);
  bool done = false;
  engine::StartRoutine(hero, RunTo(artifact->DoAttack(), done));
  // -1 stands for not struck yet; each variable keeps the first frame on which health was missing.
  int firstAt = -1, thirdAt = -1;
  for (int frame = 0; frame < 600 && !done; ++frame) {
    StepFrame();
    if (firstAt < 0 && Lost(*monsters[0]) > 0) firstAt = frame;
    if (thirdAt < 0 && Lost(*third) > 0) thirdAt = frame;
  }
  ASSERT_TRUE(done);
  EXPECT_GT(firstAt, 10) << "nothing lands before the hit event";
  // The dead enemy between them must not use up a frame: if the first is struck on frame 20, the
  // third is struck on 21, not 22.
  EXPECT_EQ(thirdAt, firstAt + 1);
  EXPECT_FLOAT_EQ(Lost(*monsters[1]), 0);
}

struct CutShortCase {
  std::string name;
  // A plain function pointer, so the lambdas in the rows can't capture anything.
  void (*cut)(ArtifactBase&);
};

class ArtifactCutShortTest : public ArtifactAttackTest, public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(ArtifactCutShortTest, AnAttackCutShortBeforeTheHitEndsWithoutStriking) {
  ArtifactBase* artifact = Make(ArtifactID::破魔刀, 0);
  bool done = false;
  engine::StartRoutine(hero, RunTo(artifact->DoAttack(), done));
  // Three frames are enough for the attack clip to be playing, yet well short of the hit, which
  // the test above places after frame 10.
  StepFixedFrames(3);
  ASSERT_EQ(artifact->SpAnim->CurAnimName(), "attack");
  // The artifact isn't touched after this call, since one of the cuts hands it back to its pool.
  GetParam().cut(*artifact);
  StepFixedSeconds(1.5);
  EXPECT_TRUE(done) << "the hero's queue would wait for good";
  EXPECT_FLOAT_EQ(Lost(*monsters[0]), 0);
}

INSTANTIATE_TEST_SUITE_P(Cuts, ArtifactCutShortTest,
                         ::testing::Values(CutShortCase{"reset", [](ArtifactBase& a) { a.Reset(); }},
                                           CutShortCase{"put back in its pool",
                                                        [](ArtifactBase& a) { a.RecycleSelf(); }}),
                         testsupport::NameField{});

// ---- What each class adds

struct BladeBuffCase {
  std::string name;
  int awakening;
  // 增伤 gained per stack.
  float value;
  // Stacks allowed beyond the limit in the buff's own data.
  int extraStacks;
};

class BladeBuffTest : public ArtifactAttackTest, public ::testing::WithParamInterface<BladeBuffCase> {};

// Two living enemies mean two hits and so two stacks: at awakening 4 the hero's 增伤 rises by 2 * 15
// = 30. The rise is taken against the value before the attack, so a base value doesn't matter.
TEST_P(BladeBuffTest, EachHitGivesTheMasterADamageUpStack) {
  const float before = hero->GetCurAttributeValue(A::增伤);
  Attack(*Make(ArtifactID::破魔刀, GetParam().awakening));
  BuffData* buff = nullptr;
  ASSERT_TRUE(hero->TryGetBuffData(BattleBuffID::破魔刀, buff));
  EXPECT_EQ(buff->Count, 2);
  EXPECT_EQ(buff->MaxCount, buff->Data.MaxCount + GetParam().extraStacks);
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::增伤) - before, 2 * GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Bands, BladeBuffTest,
                         ::testing::Values(BladeBuffCase{"awakening 3", 3, 10, 0},
                                           BladeBuffCase{"awakening 4", 4, 15, 0},
                                           BladeBuffCase{"awakening 9", 9, 15, 0},
                                           BladeBuffCase{"awakening 10", 10, 15, 2}),
                         testsupport::NameField{});

TEST_F(ArtifactAttackTest, TheDawnSwordSwingsItsSecondAttackFromAwakeningSevenAndBuffsHalfItsHits) {
  for (const auto& [awakening, clip] : {std::pair{6, "attack"}, std::pair{7, "attack2"}}) {
    ArtifactBase* sword = Make(ArtifactID::破晓之剑, awakening);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->_attackName, clip);
    bool done = false;
    engine::StartRoutine(hero, RunTo(sword->DoAttack(), done));
    StepFrame();
    EXPECT_EQ(sword->SpAnim->CurAnimName(), clip) << "awakening " << awakening;
    for (int i = 0; i < 600 && !done; ++i) StepFrame();
    EXPECT_TRUE(done);
    sword->RecycleSelf();
  }
  // The two attacks above may have left stacks of the sword's buff; the count below has to start
  // from none.
  hero->ClearAllBuff();
  ArtifactBase* sword = Make(ArtifactID::破晓之剑, 0);
  constexpr int kHits = 16;  // below the buff's 20 stacks
  for (int i = 0; i < kHits; ++i) sword->DoHit(hero, monsters[0]);
  BuffData* buff = nullptr;
  ASSERT_TRUE(hero->TryGetBuffData(BattleBuffID::破晓之剑, buff));
  // Half of 16 hits would be 8 stacks. The accepted range of 3 to 13 is wide enough for chance,
  // but still rules out a buff given on every hit or on hardly any.
  EXPECT_GT(buff->Count, 2);
  EXPECT_LT(buff->Count, kHits - 2);
}

TEST_F(ArtifactAttackTest, TheGiantsGripEarnsKnivesHalfTheTimeBelowAwakeningFourAndAlwaysFromIt) {
  auto knives = [this](int awakening, int hits) {
    // The cast is needed to reach _knifeCount and relies on the factory giving this class for the
    // kind, which the factory test checks with dynamic_cast.
    auto* grip = static_cast<Artifact_JuShenZhiWo*>(Make(ArtifactID::巨神之握, awakening));
    grip->BeforeAttack();
    for (int i = 0; i < hits; ++i) grip->DoHit(hero, monsters[0]);
    // Read before RecycleSelf, after which the artifact belongs to its pool and its count can't be
    // relied on.
    const int earned = grip->_knifeCount;
    grip->RecycleSelf();
    return earned;
  };
  const int some = knives(2, 20);
  // Ten knives are expected from 20 hits at even odds, and 5 to 15 are accepted. From awakening 4
  // there is no chance left, so the count must match exactly.
  EXPECT_GT(some, 4);
  EXPECT_LT(some, 16);
  EXPECT_EQ(knives(4, 20), 20);
}

TEST_F(ArtifactAttackTest, TheEarnedKnivesFlyBeforeAnythingElseQueued) {
  // Both enemies take the same artifact hit; the knives fly at the Target
  // alone, so what the first lost beyond the second is what they took.
  const float oneKnife = PlainHit(ArtifactID::巨神之握);
  // Negative means the queued action hasn't run; the loop below waits for it to write a value of
  // zero or more.
  float knivesBeforeQueued = -1;
  // The pointers come in as parameters because a coroutine copies its parameters into its own
  // frame, while captures would stay behind in the lambda object.
  auto queued = [](float* seen, const CharacterBase* first, const CharacterBase* second) -> engine::Routine {
    *seen = Lost(*first) - Lost(*second);
    co_return;
  };
  // As in a fight: the attack runs from the hero's queue, something else is queued behind it.
  hero->AddAction(Make(ArtifactID::巨神之握, 4)->DoAttack());
  hero->AddAction(queued(&knivesBeforeQueued, monsters[0], monsters[1]));
  hero->EnsureDraining();
  for (int i = 0; i < 900 && knivesBeforeQueued < 0; ++i) StepFrame();
  ASSERT_GE(knivesBeforeQueued, 0) << "the queued action never ran";
  EXPECT_GT(Lost(*monsters[1]), 0);
  // At awakening 4 each hit earns a knife, so two enemies give two knives. If one knife took 500,
  // the difference would have to lie between 990 and 1010; a knife still in flight would leave it
  // near 500.
  EXPECT_NEAR(knivesBeforeQueued, 2 * oneKnife, 0.02f * oneKnife) << "both knives had landed";
}

TEST_F(ArtifactAttackTest, TheGiantsGripGivesRageThreeTimesAnAttackOnlyAtAwakeningTen) {
  for (const auto& [awakening, rage] : {std::pair{9, 0}, std::pair{10, 75}}) {
    // Both rounds use the same hero, so rage left from one would count in the next.
    hero->RageValue = 0;
    ArtifactBase* grip = Make(ArtifactID::巨神之握, awakening);
    grip->BeforeAttack();
    // Twelve hits after a single BeforeAttack go far past the limit of three: 75 rage is three
    // gains of 25, where unlimited gains would give 300.
    for (int i = 0; i < 12; ++i) grip->DoHit(hero, monsters[0]);
    EXPECT_EQ(hero->RageValue, rage) << "awakening " << awakening;
    grip->RecycleSelf();
  }
}

struct ChargeCase {
  std::string name;
  int awakening;
  int stacks;
  // Whether the charge buff is gone afterwards. In the rows, 12 stacks are kept at awakening 3 and
  // spent at 8, where 10 are enough too.
  bool spent;
  bool stun;
};

class JudgementChargeTest : public ArtifactAttackTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(JudgementChargeTest, AFullChargeIsSpentOnTheFirstEnemyForAShield) {
  const ChargeCase& c = GetParam();
  // The count is written straight onto the new buff, so the charge is in place before the attack's
  // first hit.
  hero->AddBuffData(BattleBuffID::雷霆裁决充能)->Count = c.stacks;
  Attack(*Make(ArtifactID::雷霆裁决, c.awakening));
  EXPECT_EQ(hero->CheckHasBuffData(BattleBuffID::雷霆裁决充能), !c.spent);
  EXPECT_EQ(hero->HpComponent->CurShield > 0, c.spent);
  // For a hero with 1e6 maximum health the shield is 300000. It must match exactly, so a second
  // shield from the second hit would fail here.
  EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, c.spent ? 0.3f * hero->HpComponent->MaxHp : 0);
  EXPECT_EQ(monsters[0]->CheckHasBuffData(BattleBuffID::眩晕), c.stun);
  EXPECT_FALSE(monsters[1]->CheckHasBuffData(BattleBuffID::眩晕)) << "the second hit finds no charge";
  BuffData* reduce = nullptr;
  ASSERT_TRUE(hero->TryGetBuffData(BattleBuffID::雷霆裁决减伤, reduce));
  // The damage reduction stacks once per enemy hit, in every row, whether or not the charge was
  // spent.
  EXPECT_EQ(reduce->Count, 2);
}

INSTANTIATE_TEST_SUITE_P(Bands, JudgementChargeTest,
                         ::testing::Values(ChargeCase{"awakening 3 charge 12", 3, 12, false, false},
                                           ChargeCase{"awakening 4 charge 9", 4, 9, false, false},
                                           ChargeCase{"awakening 8 charge 12", 8, 12, true, false},
                                           ChargeCase{"awakening 8 charge 10", 8, 10, true, false},
                                           ChargeCase{"awakening 10 charge 12", 10, 12, true, true}),
                         testsupport::NameField{});

// ---- Kinds without a class, and the factory

TEST_F(ArtifactAttackTest, TheFactoryGivesEachKindItsClassBoundToTheOwner) {
  // dynamic_cast gives null for a wrong class, so the null check in the loop covers both a failed
  // creation and a wrong type.
  auto* blade = dynamic_cast<Artifact_PoMoDao*>(Make(ArtifactID::破魔刀, 0));
  auto* sword = dynamic_cast<Artifact_PoXiaoZhiJian*>(Make(ArtifactID::破晓之剑, 0));
  auto* grip = dynamic_cast<Artifact_JuShenZhiWo*>(Make(ArtifactID::巨神之握, 0));
  auto* judge = dynamic_cast<Artifact_LeiTingCaiJue*>(Make(ArtifactID::雷霆裁决, 0));
  for (ArtifactBase* a : std::initializer_list<ArtifactBase*>{blade, sword, grip, judge}) {
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Master, hero);
    // Compares addresses: the artifact must point at the table's row, not at a copy of it.
    EXPECT_EQ(a->Data, GameEntry::Data()->GetArtifactData(a->ID));
    EXPECT_FALSE(a->_audioClip.empty());
    EXPECT_EQ(a->SpAnim->CurAnimName(), "idle");
  }

  testsupport::ExpectErrors errors;
  // A copy, so the unknown asset name doesn't get into the table.
  ArtifactData unknown = *GameEntry::Data()->GetArtifactData(ArtifactID::破魔刀);
  unknown.AssetName = "UIArtifact_Nowhere";
  EXPECT_EQ(CreateArtifactInBattle(unknown, *hero), nullptr);
}

TEST_F(ArtifactAttackTest, AnArtifactWithoutAClassOrAFigureEndsItsAttackAndStrikesNothing) {
  engine::GameObject* bare = engine::GameObject::Create("BareArtifact");
  // AddArtifactClass puts the class on an empty object without going through
  // CreateArtifactInBattle. An id of None still yields an artifact whose attack runs to its end
  // and sets isComplete.
  ArtifactBase* plain = AddArtifactClass(*bare, ArtifactID::None);
  plain->Init(hero);
  Attack(*plain);
  EXPECT_FLOAT_EQ(Lost(*monsters[0]), 0);
  EXPECT_TRUE(plain->isComplete);

  // A classed artifact without a figure still lands its hits.
  engine::GameObject* noFigure = engine::GameObject::Create("FigurelessArtifact");
  ArtifactBase* blade = AddArtifactClass(*noFigure, ArtifactID::破魔刀);
  blade->Init(hero);
  // Makes sure that there is no animation to raise a hit event, so the hits below must land
  // without one.
  ASSERT_EQ(blade->SpAnim, nullptr);
  Attack(*blade);
  EXPECT_GT(Lost(*monsters[0]), 0);
  EXPECT_GT(Lost(*monsters[1]), 0);
}

}  // namespace
}  // namespace battletest
