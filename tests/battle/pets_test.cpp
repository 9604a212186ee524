// The pets' attacks, driven straight through DoAttack as the pet affix
// would queue them: every pet class lands its hit and its own effect, the
// pet's numbers follow its skill step, area pets strike every living enemy
// one frame apart, melee pets run out and back, and the super flying bird
// strikes again only at the end of its own attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/sim/fight_setup.h"
#include "battle/sim/pet_base.h"
#include "battle/sim/pets.h"
#include "battle_fixture.h"
#include "battle_test_helpers.h"
#include "data/data_manager.h"
#include "data/tables/pet_tables.h"
#include "engine/audio/audio.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using A = AttributeID;
using B = BattleBuffID;

// No crit, no dodge, no combo: a pet hit is the same every time.
const std::vector<std::pair<A, float>> kSteadyPetStats = {{A::暴击率, 0},    {A::技能暴击率, 0}, {A::闪避率, 0},
                                                          {A::连击率, 0},    {A::反击率, 0},     {A::免控率, 0},
                                                          {A::怒气值回复, 0}};

// Tests share one hero and the table rows. Pet writes level, super flag and skill values straight
// into the rows DM() hands out, so two pets built from the same id in one test share a row, and
// the later call's numbers hold for both.
class PetFixture : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // Combat stats that bring chance into a hit are zeroed here, so later checks can compare HP
    // losses between hits.
    hero = SpawnHero({.hp = 5000, .atk = 200, .def = 10, .stats = kSteadyPetStats});
    // A fatal failure inside SetUp makes gtest skip the test body, so no test runs with a null
    // hero.
    ASSERT_NE(hero, nullptr);
    // 2000 lies under the 5000 HP the hero spawns with. The HeroHealed cases need that gap,
    // because they assert that CurHp rises.
    hero->HpComponent->RefreshComponent(2000, 0);
  }

  // A monster with no defence, its HP large enough to take every hit.
  MonsterBase* Enemy(const char* id = "老虎") {
    // A float between 2^23 and 2^24 holds whole numbers only, so at 1e7 HP a measured loss is
    // rounded to a full point. Checks that divide losses need a tolerance for it.
    MonsterBase* m = Ostrel::SpawnMonster(stage()->transform(), id, nullptr,
                                          {.hp = 1e7f, .atk = 1, .isRealValue = true});
    if (!m) return nullptr;
    m->Target = hero;
    return m;
  }
  // The list must not be empty, since front() supplies the single target. The order matters too:
  // area pets work through CurTargets, and the area test expects the first entry to be struck
  // first.
  void Face(std::vector<MonsterBase*> enemies) {
    hero->CurTargets.assign(enemies.begin(), enemies.end());
    hero->Target = enemies.front();
  }

  // The pet of that kind at that stored level; its effect values fixed to p1 and p2.
  PetBase* Pet(const char* id, bool super, int level = 0, float p1 = 100, float p2 = 7) {
    PetData* row = DM().GetPetData(std::string_view(id));
    // EXPECT instead of ASSERT, because ASSERT returns without a value and this function returns a
    // pointer. Callers get nullptr and stop with their own ASSERT_NE.
    EXPECT_NE(row, nullptr) << id;
    if (!row) return nullptr;
    // Level, super flag and skill values are in the row before the object is created and Init
    // runs, so either one finds the case's numbers already there.
    row->SetLevel(level);
    row->SetSuperLv(super ? 1 : 0);
    PetSkillData* skill = DM().GetPetSkillData(row->PetSkill);
    skill->Value = {p1, p2};
    skill->ValupUp = {0, 0};
    // The super form comes from another asset of the same row. Each pet goes to slot 0, so a test
    // that wants a second pet first recycles the old one and clears hero->Pets.
    auto* pet = GameEntry::Pool()->CreateObj<PetBase>(super ? row->SuperAssetName : row->AssetName, hero->PetPos[0]);
    if (pet) {
      pet->Init(hero);
      hero->Pets.push_back(pet);
    }
    return pet;
  }

  // Runs the attack as the hero's queue would; false when it never ended.
  bool Attack(PetBase* pet, int maxFrames = 600) {
    // The routine is started before isComplete is first read. A pet that has already finished one
    // attack can be used again only if DoAttack clears the flag as it starts; otherwise the loop
    // would return true at once without a single step.
    engine::StartRoutine(hero, pet->DoAttack());
    for (int i = 0; i < maxFrames; ++i) {
      if (pet->isComplete) return true;
      StepFrame();
    }
    return false;
  }

  PlayerInBattle* hero = nullptr;
};

// ---- Every pet class

enum class Effect { HeroBuff, EnemyBuff, HeroHealed, HeroShield, HpDrain, None };

struct PetCase {
  // Becomes the test's name through NameField, so it has to be unique in the suite and made of
  // characters gtest accepts.
  const char* name;
  const char* pet;
  bool super;
  // A plain function pointer, so the table can hold one instance of the Is template per class.
  bool (*isClass)(const PetBase*);
  Effect effect;
  // Read only for HeroBuff and EnemyBuff; rows with another effect leave it at None.
  B buff = B::None;
};

// typeid on a dereferenced polymorphic pointer gives the dynamic type, and the comparison is
// exact: a subclass does not match its base. That is why the PlainParrot row with Is<PetBase>
// fails if the pool hands out a specialised class.
template <class T>
bool Is(const PetBase* p) {
  return typeid(*p) == typeid(T);
}

class PetAttackTest : public PetFixture, public ::testing::WithParamInterface<PetCase> {};

// Takes both fighters' HP before the attack, runs it to the end, then checks the one effect the
// row names. Pet's default P1 of 100 is high enough for the chance pets of both kinds, so no
// status here depends on luck.
TEST_P(PetAttackTest, LandsItsHitAndItsEffect) {
  const PetCase& c = GetParam();
  MonsterBase* enemy = Enemy();
  ASSERT_NE(enemy, nullptr);
  Face({enemy});
  PetBase* pet = Pet(c.pet, c.super);
  ASSERT_NE(pet, nullptr);
  EXPECT_TRUE(c.isClass(pet)) << typeid(*pet).name();
  const float heroHp = hero->HpComponent->CurHp;
  const float enemyHp = enemy->HpComponent->CurHp;

  ASSERT_TRUE(Attack(pet));
  EXPECT_LT(enemy->HpComponent->CurHp, enemyHp) << "the hit landed";
  EXPECT_EQ(pet->_curAnimClip, "idle") << "home and idle again";
  // EXPECT_FLOAT_EQ against 0 leaves practically no slack, so the pet has to be set back on its
  // home position, not merely end up close to it.
  EXPECT_FLOAT_EQ(pet->SpAnim->transform()->localPosition().x, 0);
  switch (c.effect) {
    case Effect::HeroBuff: EXPECT_TRUE(hero->CheckHasBuffData(c.buff)) << IdName(c.buff); break;
    case Effect::EnemyBuff: EXPECT_TRUE(enemy->CheckHasBuffData(c.buff)) << IdName(c.buff); break;
    case Effect::HeroHealed: EXPECT_GT(hero->HpComponent->CurHp, heroHp); break;
    case Effect::HeroShield: EXPECT_GT(hero->HpComponent->CurShield, 0); break;
    // With 1e7 HP the threshold is 100,000, far beyond what a hero with 200 attack deals by an
    // ordinary hit, so only the HP share can reach it.
    case Effect::HpDrain:
      // The hit adds the target's HP over P1 (100): at least a hundredth of it.
      EXPECT_GE(enemyHp - enemy->HpComponent->CurHp, enemyHp / 100);
      break;
    // A plain pet may only deal damage: a single buff on either side, or a change in the hero's
    // HP, fails the row.
    case Effect::None:
      EXPECT_TRUE(hero->CurBuffs.empty());
      EXPECT_TRUE(enemy->CurBuffs.empty());
      EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, heroHp);
      break;
  }
}

// Three pets appear in both forms. The class is the same for each pair but the expected buff
// differs, so one class has to pick its buff by the super flag. A new pet class needs its own row
// here.
INSTANTIATE_TEST_SUITE_P(
    Pets, PetAttackTest,
    ::testing::ValuesIn(std::vector<PetCase>{
        PetCase{"AiLa", "艾拉", false, &Is<Pet_AiLa>, Effect::EnemyBuff, B::艾拉},
        PetCase{"AiLaSuper", "艾拉", true, &Is<Pet_AiLa>, Effect::EnemyBuff, B::艾拉雕像技能0},
        PetCase{"BaiCaiQuanShou", "白菜拳手", false, &Is<Pet_BaiCaiQuanShou>, Effect::HeroBuff, B::白菜拳手},
        PetCase{"FenHongMaoMi", "粉红猫咪", false, &Is<Pet_FenHongMaoMi>, Effect::EnemyBuff, B::眩晕},
        PetCase{"FerEr", "菲尔", false, &Is<Pet_FerEr>, Effect::HeroBuff, B::菲尔},
        PetCase{"FerErSuper", "菲尔", true, &Is<Pet_FerEr>, Effect::HeroBuff, B::菲尔雕像技能0},
        PetCase{"HanBingXueBao", "寒冰雪宝", false, &Is<Pet_HanBingXueBao>, Effect::EnemyBuff, B::冻结},
        PetCase{"HuoYanHuoBao", "火焰火宝", false, &Is<Pet_HuoYanHuoBao>, Effect::EnemyBuff, B::灼烧},
        PetCase{"JiDianFeiNiao", "极电飞鸟", false, &Is<Pet_JiDianFeiNiao>, Effect::HpDrain},
        PetCase{"LuoBuXia", "萝卜侠", false, &Is<Pet_LuoBuXia>, Effect::HeroHealed},
        PetCase{"PaoPaoRongYuan", "泡泡蝾螈", false, &Is<Pet_PaoPaoRongYuan>, Effect::HeroHealed},
        PetCase{"QianLanMaoMi", "浅蓝猫咪", false, &Is<Pet_QianLanMaoMi>, Effect::HeroBuff, B::浅蓝猫咪},
        PetCase{"ShenHuaXiaoBao", "神话小宝", false, &Is<Pet_ShenHuaXiaoBao>, Effect::HeroBuff, B::神话小宝},
        PetCase{"ShuangDaoTangLang", "双刀螳螂", false, &Is<Pet_ShuangDaoTangLang>, Effect::EnemyBuff, B::中毒},
        PetCase{"ShuiJinXie", "水晶蟹", false, &Is<Pet_ShuiJinXie>, Effect::HeroBuff, B::水晶蟹},
        PetCase{"ShuiMuBaoBao", "水母宝宝", false, &Is<Pet_ShuiMuBaoBao>, Effect::EnemyBuff, B::中毒},
        PetCase{"WuShiXiaoZhu", "舞狮小猪", false, &Is<Pet_WuShiXiaoZhu>, Effect::HeroBuff, B::舞狮小猪},
        PetCase{"WuShiXiaoZhuSuper", "舞狮小猪", true, &Is<Pet_WuShiXiaoZhu>, Effect::HeroBuff, B::舞狮小猪技能0},
        PetCase{"XiaoHuangYa", "小黄鸭", false, &Is<Pet_XiaoHuangYa>, Effect::EnemyBuff, B::中毒},
        PetCase{"XiaoMuNaiYi", "小木乃伊", false, &Is<Pet_XiaoMuNaiYi>, Effect::HeroShield},
        PetCase{"XiaoYouLing", "小幽灵", false, &Is<Pet_XiaoYouLing>, Effect::EnemyBuff, B::冻结},
        PetCase{"ZhaoCaiMao", "招财猫", false, &Is<Pet_ZhaoCaiMao>, Effect::HeroBuff, B::招财猫},
        PetCase{"PlainParrot", "小鹦鹉", false, &Is<PetBase>, Effect::None}}),
    testsupport::NameField{});

// ---- Chances: at-least pets succeed on P1 equal to the roll, more-than pets need it above

struct ChanceCase {
  const char* name;
  const char* pet;
  B status;
  float p1;
  // Whether the status is on the enemy once the attack has ended; the test compares for equality,
  // so false rows fail when the status does land.
  bool lands;
};

class PetChanceTest : public PetFixture, public ::testing::WithParamInterface<ChanceCase> {};

// Only P1 differs from the standard pet: level 0, P2 7. The status is looked up after the whole
// attack, so it must outlast the pet's way home.
TEST_P(PetChanceTest, TheStatusFollowsItsChance) {
  const ChanceCase& c = GetParam();
  MonsterBase* enemy = Enemy();
  ASSERT_NE(enemy, nullptr);
  Face({enemy});
  PetBase* pet = Pet(c.pet, false, 0, c.p1);
  ASSERT_NE(pet, nullptr);
  ASSERT_TRUE(Attack(pet));
  EXPECT_EQ(enemy->CheckHasBuffData(c.status), c.lands);
}

// The limits fit whole rolls from 0 to 99, which makes each outcome certain. An at-least pet with
// -1 loses even to roll 0, and with 99 it equals the highest roll. A more-than pet with 0 fails on
// roll 0 as well, and with 100 it beats 99.
INSTANTIATE_TEST_SUITE_P(Chances, PetChanceTest,
                         ::testing::Values(ChanceCase{"FreezeNever", "小幽灵", B::冻结, -1, false},
                                           ChanceCase{"FreezeAlways", "小幽灵", B::冻结, 99, true},
                                           ChanceCase{"StunNever", "粉红猫咪", B::眩晕, -1, false},
                                           ChanceCase{"PoisonNeverAtZero", "小黄鸭", B::中毒, 0, false},
                                           ChanceCase{"PoisonAlwaysAbove99", "小黄鸭", B::中毒, 100, true}),
                         testsupport::NameField{});

// ---- The pets' numbers

struct FactorCase {
  const char* name;
  const char* pet;
  bool super;
  int storedLevel;
  // Both are percentages of a plain pet hit: a plain pet at step 2 with 120 and 10 deals 120 + 2 *
  // 10 = 140 %, a factor of 1.4.
  float skillDMG, dmgUp;
  float factor;  // the pet hit over a plain pet hit of the same fighters
};

class PetFactorTest : public PetFixture, public ::testing::WithParamInterface<FactorCase> {};

// Deals a plain pet hit and then the pet's own DoHit to the same enemy and compares the two
// losses. Dividing cancels the fighters' attack and defence, so the factor stands alone. No frame
// is stepped, as both hits land within their calls.
TEST_P(PetFactorTest, TheHitScalesWithTheSkillStep) {
  const FactorCase& c = GetParam();
  MonsterBase* enemy = Enemy();
  ASSERT_NE(enemy, nullptr);
  Face({enemy});
  PetBase* pet = Pet(c.pet, c.super, c.storedLevel);
  ASSERT_NE(pet, nullptr);
  PetSkillData* skill = DM().GetPetSkillData(pet->Data->PetSkill);
  // Written after Pet has already run Init, so the case depends on DoHit taking these numbers from
  // the row when it strikes.
  skill->SkillDMG = c.skillDMG;
  skill->DMGUp = c.dmgUp;

  float hp = enemy->HpComponent->CurHp;
  // The last argument is the crit chance: 0 keeps this yardstick plain, while the super myth baby
  // test passes 100 and gets a crit.
  DMGData plain = hero->DMGCalculator.GetPetDMG(*hero, *enemy, 0);
  enemy->TakePetAttackDGM(plain);
  const float plainLoss = hp - enemy->HpComponent->CurHp;
  // Guards the division below against a hit that took nothing.
  ASSERT_GT(plainLoss, 0);
  // Read again, because the plain hit has already lowered it.
  hp = enemy->HpComponent->CurHp;
  pet->DoHit(hero, enemy);
  EXPECT_NEAR((hp - enemy->HpComponent->CurHp) / plainLoss, c.factor, 0.01);
}

// The step equals (level + 1) / 20 rounded down: 18 gives 0, 19 gives 1, 40 gives 2 and 79 gives
// 4, so the last makes 100 + 4 * 10 = 140 %. 菲尔 comes out above its bare 50 %: by one whole plain
// hit in the normal form (1.5) and by two in the super form (2.5).
INSTANTIATE_TEST_SUITE_P(Factors, PetFactorTest,
                         ::testing::Values(
                             // The step of the stored level: 0 up to 18, then one more each 20 levels.
                             FactorCase{"Level40Step2", "小鹦鹉", false, 40, 120, 10, 1.4f},
                             FactorCase{"Level18Step0", "小鹦鹉", false, 18, 120, 10, 1.2f},
                             FactorCase{"Level19Step1", "小鹦鹉", false, 19, 120, 10, 1.3f},
                             FactorCase{"Level79Step4", "小鹦鹉", false, 79, 100, 10, 1.4f},
                             FactorCase{"FerErSuper", "菲尔", true, 0, 50, 0, 2.5f},
                             FactorCase{"FerEr", "菲尔", false, 0, 50, 0, 1.5f}),
                         testsupport::NameField{});

TEST_F(PetFixture, TheSuperMythBabyFollowsWithASureCriticalHit) {
  MonsterBase* enemy = Enemy();
  ASSERT_NE(enemy, nullptr);
  Face({enemy});
  PetBase* plain = Pet("神话小宝", false);
  ASSERT_NE(plain, nullptr);
  float hp = enemy->HpComponent->CurHp;
  plain->DoHit(hero, enemy);
  const float one = hp - enemy->HpComponent->CurHp;
  // The first pet has to go before the second is made: both use slot 0, and Pet is about to turn
  // their shared row into the super form.
  plain->RecycleSelf(true);
  hero->Pets.clear();

  PetBase* super = Pet("神话小宝", true);
  ASSERT_NE(super, nullptr);
  hp = enemy->HpComponent->CurHp;
  super->DoHit(hero, enemy);
  // Only looked at, never dealt: it shows that a chance of 100 does give a crit for these two
  // fighters.
  DMGData crit = hero->DMGCalculator.GetPetDMG(*hero, *enemy, 100);
  EXPECT_TRUE(crit.IsCrit);
  // Both pets are at level 0 on the same skill row, so a lone ordinary hit would give a ratio of
  // about 1 and miss the 1.5 mark.
  EXPECT_GT(hp - enemy->HpComponent->CurHp, one * 1.5f) << "a second, critical hit without the skill factor";
}

// ---- Area pets and movement

TEST_F(PetFixture, AnAreaPetStrikesEveryLivingEnemyOneFrameApart) {
  MonsterBase* a = Enemy("老虎");
  MonsterBase* b = Enemy("蜥蜴兵");
  MonsterBase* dead = Enemy("独眼怪");
  ASSERT_TRUE(a && b && dead);
  // Only the flag is set and the HP stays full, so a strike on this enemy would show up as a loss.
  dead->IsDead = true;
  Face({a, b, dead});
  PetBase* pet = Pet("浅蓝猫咪", false);  // an area pet
  ASSERT_NE(pet, nullptr);
  ASSERT_TRUE(pet->IsAOE());
  const float hpA = a->HpComponent->CurHp, hpB = b->HpComponent->CurHp, hpDead = dead->HpComponent->CurHp;
  // Called directly, outside DoAttack, so that frames can be counted from the strike itself with
  // no run or animation before it.
  pet->AttackTarget(hero);
  EXPECT_LT(a->HpComponent->CurHp, hpA) << "the first at once";
  EXPECT_FLOAT_EQ(b->HpComponent->CurHp, hpB);
  StepFrame();
  EXPECT_LT(b->HpComponent->CurHp, hpB) << "the second a frame later";
  // The dead enemy is third in the list, so this is the frame in which its strike would fall.
  StepFrame();
  EXPECT_FLOAT_EQ(dead->HpComponent->CurHp, hpDead) << "the dead are skipped";

  // The whole attack: one effect on each living enemy, one buff stack for the hero.
  ASSERT_TRUE(Attack(pet));
  EXPECT_EQ(a->_dicPetVfx["PetHit"].size() + b->_dicPetVfx["PetHit"].size(), 2u);
  EXPECT_TRUE(dead->_dicPetVfx["PetHit"].empty());
  BuffData* buff = nullptr;
  ASSERT_TRUE(hero->TryGetBuffData(B::浅蓝猫咪, buff));
  // Two enemies were struck and the count is still 1: the hero's buff does not grow with the
  // number of targets.
  EXPECT_EQ(buff->Count, 1);
}

TEST_F(PetFixture, AMeleePetRunsToTheTargetAndBack) {
  MonsterBase* enemy = Enemy();
  ASSERT_NE(enemy, nullptr);
  enemy->transform()->set_localPosition({400, 0, 0});
  Face({enemy});
  PetBase* pet = Pet("小幽灵", false);  // PetAtkDistance 1
  ASSERT_NE(pet, nullptr);
  // World positions, because the pet hangs under the hero's slot and the enemy under the stage;
  // their local coordinates cannot be compared.
  const engine::Vec3 home = pet->SpAnim->transform()->position();
  float farthest = 0;
  engine::StartRoutine(hero, pet->DoAttack());
  // Steps by hand instead of calling Attack, since the turning point can be caught only by looking
  // at the position after each frame.
  for (int i = 0; i < 600 && !pet->isComplete; ++i) {
    StepFrame();
    farthest = std::max(farthest, pet->SpAnim->transform()->position().x - home.x);
  }
  ASSERT_TRUE(pet->isComplete);
  // The peak is sampled once a frame, hence the tolerance of 1; the way home ends at rest and is
  // held to 0.01.
  EXPECT_NEAR(farthest, enemy->AttakcPos->position().x - home.x, 1) << "it reached the attack point";
  EXPECT_NEAR(pet->SpAnim->transform()->position().x, home.x, 0.01) << "and came home";
}

// ---- The super flying bird

TEST_F(PetFixture, TheSuperBirdsExtraStrikeBelongsToItsOwnAttackOnly) {
  MonsterBase* enemy = Enemy();
  ASSERT_NE(enemy, nullptr);
  Face({enemy});
  PetBase* bird = Pet("极电飞鸟", true);
  ASSERT_NE(bird, nullptr);
  ASSERT_TRUE(bird->_onComplete);

  // The master's resets at the start and end of a fight strike nothing, whatever the roll.
  const float hp = enemy->HpComponent->CurHp;
  // At even odds a strike set off by a reset would stay hidden through all 20 rounds about once in
  // a million runs. The three frames after each reset give a delayed strike time to land.
  for (int i = 0; i < 20; ++i) {
    hero->ResetData();
    StepFixedFrames(3);
  }
  EXPECT_FLOAT_EQ(enemy->HpComponent->CurHp, hp);
  EXPECT_EQ(bird->_curAnimClip, "idle");

  // Its own attacks strike once or, about half the time, twice; the sound plays once each.
  auto backend = std::make_unique<engine::RecordingAudioBackend>();
  // The raw pointer is taken before ownership moves into SetBackend, and it is used only until the
  // backend is replaced below.
  engine::RecordingAudioBackend* audio = backend.get();
  engine::Audio::Get().SetBackend(std::move(backend));
  int once = 0, twice = 0;
  // With even, independent draws, 16 attacks would all turn out alike about once in 32,768 runs,
  // so both counters are expected to rise.
  for (int attack = 0; attack < 16; ++attack) {
    int hits = 0;
    float last = enemy->HpComponent->CurHp;
    // Cleared for each attack, so the count below covers this attack alone, extra strike included.
    audio->calls.clear();
    engine::StartRoutine(hero, bird->DoAttack());
    for (int i = 0; i < 600 && !bird->isComplete; ++i) {
      StepFrame();
      // A hit is seen as a drop in HP from one frame to the next, so the two strikes are told
      // apart because they fall in different frames.
      if (enemy->HpComponent->CurHp < last) ++hits;
      last = enemy->HpComponent->CurHp;
    }
    ASSERT_TRUE(bird->isComplete);
    EXPECT_EQ(audio->Count("PlaySound", PetBase::kAttackSound), 1);
    ASSERT_TRUE(hits == 1 || hits == 2) << hits;
    (hits == 1 ? once : twice)++;
  }
  // Audio::Get() is shared beyond this test, so the recorder is taken out as soon as the last
  // count is read.
  engine::Audio::Get().SetBackend(nullptr);
  EXPECT_GT(once, 0);
  EXPECT_GT(twice, 0);

  // A plain bird has no extra step at all.
  bird->RecycleSelf(true);
  hero->Pets.clear();
  PetBase* plain = Pet("极电飞鸟", false);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->_onComplete);
}

TEST_F(PetFixture, PlayingTheCurrentLoopAgainDoesNotRestartIt) {
  PetBase* pet = Pet("小鹦鹉", false);
  ASSERT_NE(pet, nullptr);
  pet->PlayAnim("idle", true);
  // The track entry serves as the identity of the running animation: a restart would put another
  // entry in its place, while an ignored call leaves this one.
  const auto entry = pet->_curTrackEntry;
  StepFixedFrames(10);
  pet->PlayAnim("idle", true);
  EXPECT_EQ(pet->_curTrackEntry, entry);
}

TEST_F(PetFixture, ADisplayPetWithoutAMasterNeverStrikes) {
  PetData* row = DM().GetPetData(std::string_view("小幽灵"));
  // Built without the Pet helper, which would tie it to the hero and his slot.
  auto* pet = GameEntry::Pool()->CreateObj<PetBase>(row->AssetName, stage()->transform());
  ASSERT_NE(pet, nullptr);
  pet->Init(nullptr);
  EXPECT_EQ(pet->Data, row);
  pet->AttackTarget(nullptr);
  pet->OnAttackEvent(nullptr);
  // With no master to carry the routine, the pet runs it itself.
  engine::StartRoutine(pet, pet->DoAttack());
  for (int i = 0; i < 300 && !pet->isComplete; ++i) StepFrame();
  EXPECT_TRUE(pet->isComplete) << "its attack plays out and ends";
}

}  // namespace
}  // namespace battletest
