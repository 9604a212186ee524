// The weapons' rage affixes on the rig: who each strikes and when (at once on
// the current target, or a routine over every living target 0.1 s apart),
// through which intake, what it queues where, and its heal, shield, mark or
// poison; the salted-fish sword's HP thresholds; the fly swatter's lightnings
// running before anything that was waiting.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/sim/affixes/rage_weapon_affixes.h"
#include "battle/sim/fight_setup.h"
#include "battle/sim/hp_bar_base.h"
#include "battle_fixture.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_affix_registry.h"
#include "data/tables/equipment_tables.h"
#include "engine/core/log.h"
#include "support/test_support.h"

namespace battletest {
namespace {

// Nothing dodges, crits, counters or combos: every hit is the formula's.
const std::vector<std::pair<AttributeID, float>> kSteadyRageStats = {
    {AttributeID::闪避率, 0},          {AttributeID::反击率, 0},     {AttributeID::连击率, 0},
    {AttributeID::暴击率, 0},          {AttributeID::技能暴击率, 0}, {AttributeID::武器暴击率, 0},
    {AttributeID::免控率, 0},          {AttributeID::复活次数, 0},   {AttributeID::冰冻概率, 0},
    {AttributeID::燃烧概率, 0},        {AttributeID::回复效果, 0},   {AttributeID::护盾加成, 0},
    {AttributeID::护盾转化35攻击力, 0}};

// The monsters halve rage-skill damage, so the two intakes tell apart.
constexpr float kRageReduce = 50;
// The tests start the hero at half of this, so a heal of 20 percent, 200 points, goes from 500 to
// 700 and is not cut off at the maximum.
constexpr float kHeroHp = 1000;
// The rage row every case sets: F(2) = (200 + 2 * 50) / 100 = 3, S(2) = 10 + 2 * 5 = 20.
constexpr float kSkillDMG = 200, kDMGUp = 50, kValue = 10, kValupUp = 5;
constexpr int kQuality = 2;

// A queue entry that ends as soon as it runs. Given a name, it marks a place in the queue, so a
// test can see whether an affix queued before or after it.
engine::Routine Nothing() { co_return; }

// Sets up one hero against two monsters, the first being the current target. A test takes a weapon
// with known numbers and a bound affix, hands one to the other with Fire, which shows what happens
// during the hook, and then calls Drain, which shows what the queued routines do.
class RageAffixTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    hero = SpawnHero({.hp = kHeroHp, .atk = 300, .stats = kSteadyRageStats});
    ASSERT_NE(hero, nullptr);
    // A copy, so the damage reduction added next goes to the monsters and not into the shared list
    // the hero uses.
    auto monsterStats = kSteadyRageStats;
    monsterStats.push_back({AttributeID::怒气技伤害减免, kRageReduce});
    for (MonsterBase*& m : monsters) {
      // The HP is large enough that no ordinary hit kills. At this size a float moves in steps of
      // about 0.06, which is why the damage checks allow a relative error of 1e-4 instead of
      // asking for equality.
      m = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1, .def = 10, .stats = monsterStats});
      ASSERT_NE(m, nullptr);
      EnterFight(*m);
      m->Target = hero;
    }
    EnterFight(*hero);
    hero->Target = monsters[0];
    // The area routine strikes in the order of this list, monsters[0] before monsters[1]; the
    // timing and kill tests count on it.
    hero->CurTargets = {monsters[0], monsters[1]};
    hero->HpComponent->SetHp(kHeroHp, kHeroHp / 2);
  }

  // A weapon whose rage row carries the numbers above and isAOE.
  std::shared_ptr<EquipmentData> Weapon(const std::string& rage, int isAOE, int quality = kQuality) {
    // The numbers are written through the pointer into the data manager's row, and the weapon
    // carries only the row's ID. A second call for the same rage skill therefore changes the row
    // for the weapon made before it, isAOE included; the quality is what belongs to the weapon
    // alone.
    EquipmentRageSkillData* row = GameEntry::Data()->GetEquipmentRageSkillData(rage);
    EXPECT_NE(row, nullptr) << rage;
    if (!row) return nullptr;
    row->SkillDMG = kSkillDMG;
    row->DMGUp = kDMGUp;
    row->Value = kValue;
    row->ValupUp = kValupUp;
    row->IsAOE = isAOE;
    auto weapon = std::make_shared<EquipmentData>();
    weapon->ID = "测试武器";
    // The GUID is built from rage skill and quality, so two weapons of different quality do not
    // share one.
    weapon->GUID = "测试武器-" + rage + "-" + std::to_string(quality);
    weapon->RageSkillID = rage;
    weapon->SetQualityLv(quality);
    return weapon;
  }

  // A fresh instance of the affix bound to the hero in a rage row.
  std::shared_ptr<SkillAffixEffectData> Bind(const std::string& affix) {
    // No value is set on the effect: its numbers come from the weapon that Fire passes in.
    auto effect = SkillAffixRegistry::Create(affix);
    EXPECT_NE(effect, nullptr) << affix;
    if (!effect) return nullptr;
    SkillLifecycleData row;
    row.ID = std::string(IdName(SkillLifecycleID::释放怒气技时));
    effect->ID = affix;
    effect->Init(hero, row);
    return effect;
  }

  // The weapon travels as the event's argument. A null pointer may be passed too and still arrives
  // typed as EquipmentData*.
  static void Fire(SkillAffixEffectData& effect, EquipmentData* weapon) { effect.DoExecute(MakeEventArgs(weapon)); }

  // The damage one rage hit of factor deals to m through either intake.
  float Expected(MonsterBase& m, float factor, bool plain) {
    // Takes the hero's basic rage hit on this monster and scales it by the factor. The plain
    // intake deals that number as it is, the other sends it through the target's own reduction. A
    // basic hit of 100 at factor 3 is 300 by the plain way and 150 where the reduction of 50
    // percent halves it.
    DMGData d = hero->DMGCalculator.GetRageSkillDMG(*hero, m);
    d.DMG *= factor;
    return plain ? d.DMG : m.DMGCalculator.TakeRageSkillDMG(d);
  }

  // Names of the waiting actions from the front to the back, the front being the next to run.
  std::vector<std::string> Queue() const {
    std::vector<std::string> names;
    for (const auto& r : hero->_queueActions) names.push_back(r.name());
    return names;
  }

  // Counts from a million, so it holds for a monster still on its starting HP. The tests that set
  // another HP first have to take their own baseline.
  float Lost(int i) const { return 1e6f - monsters[i]->HpComponent->CurHp; }

  // Starts the queue if it is not running and gives it six simulated seconds, which has to be
  // enough for the longest queue of the weapon table.
  void Drain(double seconds = 6) {
    hero->EnsureDraining();
    StepFixedSeconds(seconds);
  }

  PlayerInBattle* hero = nullptr;
  MonsterBase* monsters[2] = {nullptr, nullptr};
};

// ---- Every weapon

enum class Strikes { Nothing, CurrentAtOnce, AllQueued };
// Heal and Shield must be there when the hook returns; ShieldWhenRun must still be missing then
// and appear once the queue has run.
enum class OnOwner { Nothing, Heal, Shield, ShieldWhenRun };
enum class Leaves { Nothing, Mark, Poison };

struct WeaponCase {
  const char* name;
  const char* affix;
  int isAOE;
  // CurrentAtOnce expects the damage on monsters[0] before Fire returns, AllQueued expects it on
  // both after the drain. Nothing means that the affix deals no hit itself and leaves the damage
  // to the special attacks it queues.
  Strikes strikes;
  // True for the affixes whose hits pass by the monsters' rage-skill reduction, so their expected
  // damage is twice as high at the same factor.
  bool plain;                      // the plain intake
  std::vector<std::string> queue;  // after the hook; "Waiting" was there before
  OnOwner owner = OnOwner::Nothing;
  Leaves leaves = Leaves::Nothing;
  float factor = 3;  // F(2), the salted fish adds S(2) / 100
};

class WeaponTest : public RageAffixTest, public ::testing::WithParamInterface<WeaponCase> {};

// Checks every weapon at two points. Right after the hook it looks at the order of the queue, the
// HP of both monsters and the hero's heal or shield; after the drain it looks at the final damage,
// the late shield and the buffs. An effect that comes at the wrong one of these moments fails even
// if the final result is right.
TEST_P(WeaponTest, TheRageHookStrikesQueuesAndAddsItsEffect) {
  const WeaponCase& c = GetParam();
  auto weapon = Weapon(c.affix, c.isAOE);
  auto effect = Bind(c.affix);
  ASSERT_TRUE(weapon && effect);
  // Worked out before the hook, so no mark, poison or shield it leaves can slip into the expected
  // numbers.
  const float want[2] = {Expected(*monsters[0], c.factor, c.plain), Expected(*monsters[1], c.factor, c.plain)};
  // Queued before the affix fires: its place among the names afterwards tells whether the affix
  // put its action at the front or at the back.
  hero->AddAction(Nothing().Named("Waiting"));

  Fire(*effect, weapon.get());
  EXPECT_EQ(Queue(), c.queue);
  if (c.strikes == Strikes::CurrentAtOnce) {
    EXPECT_NEAR(Lost(0), want[0], want[0] * 1e-4) << "the current target, during the hook";
  } else {
    EXPECT_FLOAT_EQ(Lost(0), 0) << "nothing lands during the hook";
  }
  EXPECT_FLOAT_EQ(Lost(1), 0) << "the other target, during the hook";
  // The hero starts at 500 of 1000, and S(2) = 20 percent of the maximum makes 200.
  const float healed = hero->HpComponent->CurHp - kHeroHp / 2;
  EXPECT_FLOAT_EQ(healed, c.owner == OnOwner::Heal ? 200 : 0) << "20 % of the maximum HP";
  EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, c.owner == OnOwner::Shield ? 200 : 0);

  Drain();
  EXPECT_TRUE(hero->_queueActions.empty());
  if (c.strikes == Strikes::AllQueued) {
    EXPECT_NEAR(Lost(0), want[0], want[0] * 1e-4);
    EXPECT_NEAR(Lost(1), want[1], want[1] * 1e-4);
  } else if (c.strikes == Strikes::Nothing) {
    // Only the sign is checked, as the amount follows the formula of the lightning or the sword
    // and not F(2).
    EXPECT_GT(Lost(0), 0) << "the queued special attacks deal the damage";
  } else if (c.queue.size() == 1) {
    // A queue of one holds just the waiting action, so the HP must be the same as after the hook.
    // The bows that queue knives have a longer queue and are left out, because their knives add
    // damage during the drain.
    EXPECT_NEAR(Lost(0), want[0], want[0] * 1e-4) << "one hit and no more";
    EXPECT_FLOAT_EQ(Lost(1), 0);
  }
  if (c.owner == OnOwner::ShieldWhenRun) {
    EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, 200);
  }
  for (MonsterBase* m : monsters) {
    // The second monster is not struck by these weapons, so its buffs say nothing about the hit.
    if (c.strikes != Strikes::AllQueued && m == monsters[1]) continue;
    BuffData* mark = nullptr;
    // Compared with the case in both directions: a missing mark fails, and so does a mark from a
    // weapon that should leave none.
    EXPECT_EQ(m->TryGetBuffData(BattleBuffID::裁决之刃, mark), c.leaves == Leaves::Mark);
    if (mark) {
      EXPECT_EQ(mark->Count, 1);
    }
    BuffData* poison = nullptr;
    EXPECT_EQ(m->TryGetBuffData(BattleBuffID::中毒, poison), c.leaves == Leaves::Poison);
    if (poison) {
      EXPECT_EQ(poison->Count, 1);
    }
  }
}

const std::vector<std::string> kWaiting = {"Waiting"};
const std::vector<std::string> kAreaFirst = {"HitTarget", "Waiting"};

INSTANTIATE_TEST_SUITE_P(
    Weapons, WeaponTest,
    ::testing::ValuesIn(std::vector<WeaponCase>{
        WeaponCase{"axe area", "开天斧怒气", 1, Strikes::AllQueued, false, kAreaFirst},
        WeaponCase{"axe single", "开天斧怒气", 0, Strikes::CurrentAtOnce, false, kWaiting},
        WeaponCase{"nunchaku area", "双节棍怒气", 1, Strikes::AllQueued, false, kAreaFirst},
        WeaponCase{"giant hammer single", "巨人锤怒气", 0, Strikes::CurrentAtOnce, false, kWaiting},
        WeaponCase{"toilet bow ignores area", "马桶弓怒气", 1, Strikes::CurrentAtOnce, false, kWaiting},
        WeaponCase{"longbow ignores area", "流浪长弓怒气", 1, Strikes::CurrentAtOnce, false, kWaiting},
        WeaponCase{"red tassel spear ignores area", "红缨枪怒气", 1, Strikes::CurrentAtOnce, false, kWaiting},
        WeaponCase{"knuckles area", "指虎怒气", 1, Strikes::AllQueued, false, kAreaFirst},
        WeaponCase{"long blade single", "勇士长刀怒气", 0, Strikes::CurrentAtOnce, false, kWaiting},
        WeaponCase{"iron sword area", "勇士铁剑怒气", 1, Strikes::AllQueued, false, kAreaFirst},
        WeaponCase{"tree branch single", "树杈怒气", 0, Strikes::CurrentAtOnce, false, kWaiting},
        WeaponCase{"salted fish sword single by the plain intake", "咸鱼剑怒气", 0, Strikes::CurrentAtOnce, true,
                   kWaiting, OnOwner::Nothing, Leaves::Nothing, 3.2f},
        WeaponCase{"salted fish sword area", "咸鱼剑怒气", 1, Strikes::AllQueued, true, kAreaFirst, OnOwner::Nothing,
                   Leaves::Nothing, 3.2f},
        WeaponCase{"fly swatter queues three death lightnings first",
                   "电蚊拍怒气",
                   1,
                   Strikes::Nothing,
                   false,
                   {"DoLightningAttack", "DoLightningAttack", "DoLightningAttack", "Waiting"}},
        WeaponCase{"chili nunchaku ignores area", "辣椒双节棍怒气", 1, Strikes::CurrentAtOnce, false, kWaiting},
        WeaponCase{"angel bow adds an angel knife last",
                   "天使弓怒气",
                   1,
                   Strikes::CurrentAtOnce,
                   false,
                   {"Waiting", "DoKnifeAttack"}},
        WeaponCase{"iron armour bow adds three knives first",
                   "铁甲弓怒气",
                   1,
                   Strikes::CurrentAtOnce,
                   false,
                   {"DoKnifeAttack", "DoKnifeAttack", "DoKnifeAttack", "Waiting"}},
        WeaponCase{"pufferfish hammer heals", "河豚锤怒气", 0, Strikes::CurrentAtOnce, false, kWaiting, OnOwner::Heal},
        WeaponCase{"pufferfish hammer heals before its area hits", "河豚锤怒气", 1, Strikes::AllQueued, false,
                   kAreaFirst, OnOwner::Heal},
        WeaponCase{"star gauntlets shield before their area hits", "星星拳套怒气", 1, Strikes::AllQueued, false,
                   kAreaFirst, OnOwner::Shield},
        WeaponCase{"star gauntlets single", "星星拳套怒气", 0, Strikes::CurrentAtOnce, false, kWaiting,
                   OnOwner::Shield},
        WeaponCase{"shadow lance strikes all last whatever area says",
                   "暗影长枪怒气",
                   0,
                   Strikes::AllQueued,
                   true,
                   {"Waiting", "HitTarget"},
                   OnOwner::ShieldWhenRun,
                   Leaves::Poison},
        WeaponCase{"sky rending sword queues its sword first",
                   "裂空剑怒气",
                   1,
                   Strikes::Nothing,
                   false,
                   {"DoSwordAttack", "Waiting"}},
        WeaponCase{"judgement blade marks every target", "裁决之刃怒气", 1, Strikes::AllQueued, false, kAreaFirst,
                   OnOwner::Nothing, Leaves::Mark},
        WeaponCase{"judgement blade single marks", "裁决之刃怒气", 0, Strikes::CurrentAtOnce, false, kWaiting,
                   OnOwner::Nothing, Leaves::Mark}}),
    testsupport::NameField{});

// Goes through every rage skill ID, starting at 1, with no weapon at all and then with a weapon
// that names no rage skill. The queue is checked along with HP and shield, since an action left
// there would take effect later, after these checks.
TEST_F(RageAffixTest, WithoutAWeaponOrItsRageRowNoAffixDoesAnything) {
  auto bare = std::make_shared<EquipmentData>();
  bare->GUID = "无怒气武器";
  for (int i = 1; i <= IdCount<EquipmentRageSkillID>(); ++i) {
    const std::string affix(IdName(static_cast<EquipmentRageSkillID>(i)));
    SCOPED_TRACE(affix);
    auto effect = Bind(affix);
    ASSERT_NE(effect, nullptr);
    Fire(*effect, nullptr);
    Fire(*effect, bare.get());
    EXPECT_TRUE(hero->_queueActions.empty());
    EXPECT_FLOAT_EQ(Lost(0), 0);
    EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, kHeroHp / 2);
    EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, 0);
  }
}

// Quality 0 gives (200 + 0 * 50) / 100 = 2 and quality 3 gives (200 + 3 * 50) / 100 = 3.5, so both
// the starting value and the step are fixed.
TEST_F(RageAffixTest, TheFactorStartsAtTheRowsDamageAndGrowsByItsStepPerQuality) {
  auto effect = Bind("树杈怒气");
  const int qualities[2] = {0, 3};
  for (int i = 0; i < 2; ++i) {
    // Each quality strikes a monster of its own, so Lost holds one hit and needs no baseline in
    // between.
    hero->Target = monsters[i];
    auto weapon = Weapon("树杈怒气", 0, qualities[i]);
    const float want = Expected(*monsters[i], (kSkillDMG + kDMGUp * static_cast<float>(qualities[i])) / 100, false);
    Fire(*effect, weapon.get());
    EXPECT_NEAR(Lost(i), want, want * 1e-4) << "quality " << qualities[i];
  }
}

struct KillCase {
  const char* name;
  const char* affix;
  BattleBuffID status;
  bool onKilled;  // the target the hit killed carries it too
};

class KilledTargetTest : public RageAffixTest, public ::testing::WithParamInterface<KillCase> {};

// The blade marks every target it strikes; the lance poisons only the living.
TEST_P(KilledTargetTest, ATargetTheHitKillsKeepsOnlyTheMark) {
  const KillCase& c = GetParam();
  // One HP left of a million: the first hit must kill.
  monsters[0]->HpComponent->SetHp(1e6f, 1);
  auto weapon = Weapon(c.affix, 1);
  auto effect = Bind(c.affix);
  Fire(*effect, weapon.get());
  hero->EnsureDraining();
  // Two frames let the first hit land but not the second, which follows 0.1 s later, six frames.
  // The check therefore sees the killed target at a moment when the routine is still under way.
  StepFixedFrames(2);
  ASSERT_TRUE(monsters[0]->IsDead) << "the first hit has landed";
  EXPECT_EQ(monsters[0]->CheckHasBuffData(c.status), c.onKilled);
  // Running the rest shows that the death of the first target does not stop the routine: the
  // second still gets its status.
  Drain();
  EXPECT_TRUE(monsters[1]->CheckHasBuffData(c.status));
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledTargetTest,
                         ::testing::Values(KillCase{"shadow lance poison", "暗影长枪怒气", BattleBuffID::中毒, false},
                                           KillCase{"judgement blade mark", "裁决之刃怒气", BattleBuffID::裁决之刃,
                                                    true}),
                         testsupport::NameField{});

// ---- The area routine's timing

struct GapCase {
  const char* name;
  bool firstDead;
};

class AreaGapTest : public RageAffixTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(AreaGapTest, LivingTargetsAreStruckATenthOfASecondApartTheDeadSkippedWithoutAWait) {
  // Just the flag is set and the HP stays at a million, so a hit on the dead target would still
  // show in Lost.
  monsters[0]->IsDead = GetParam().firstDead;
  auto weapon = Weapon("开天斧怒气", 1);
  auto effect = Bind("开天斧怒气");
  Fire(*effect, weapon.get());
  hero->EnsureDraining();
  // The frame in which a monster first lost HP, -1 while it has not been struck.
  int hitFrame[2] = {-1, -1};
  for (int frame = 0; frame < 60; ++frame) {
    StepFrame();
    for (int i = 0; i < 2; ++i)
      if (hitFrame[i] < 0 && Lost(i) > 0) hitFrame[i] = frame;
  }
  if (GetParam().firstDead) {
    EXPECT_EQ(hitFrame[0], -1) << "the dead target is not struck";
    // A wait spent on the dead target would move this hit to frame 6 or later.
    EXPECT_LE(hitFrame[1], 1) << "the living one at once, no wait for the dead";
  } else {
    ASSERT_GE(hitFrame[0], 0);
    ASSERT_GE(hitFrame[1], 0);
    EXPECT_EQ(hitFrame[1] - hitFrame[0], 6) << "0.1 s of 60 frames";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaGapTest,
                         ::testing::Values(GapCase{"both living", false}, GapCase{"the first dead", true}),
                         testsupport::NameField{});

// ---- The salted-fish sword's thresholds

struct FishCase {
  const char* name;
  // The two skills that can raise the factor. By the cases red asks for less than 60 percent HP,
  // and upgrade has not set in at 59 but has at 29.
  bool red, upgrade;  // holds 咸鱼剑红, 怒气技增伤50
  float hpShare;
  bool harder;  // F + 0.5 + S / 100 rather than F + S / 100
};

class SaltedFishTest : public RageAffixTest, public ::testing::WithParamInterface<FishCase> {};

// Strikes once with a target at the case's HP share and tells from the damage which factor was
// used. With both skills held at 59 percent the harder hit must come, though the upgrade alone
// gives nothing there; so red must not be held to the lower threshold.
TEST_P(SaltedFishTest, TheRedSkillsThresholdComesFirstThenTheUpgrades) {
  const FishCase& c = GetParam();
  SkillList held;
  // The skills are empty apart from their IDs: the sword asks whether they are held, not what they
  // do. They bring no effects of their own that could shift the damage.
  for (auto [has, id] : {std::pair{c.red, "咸鱼剑红"}, std::pair{c.upgrade, "怒气技增伤50"}}) {
    if (!has) continue;
    auto skill = std::make_shared<SkillData>();
    skill->ID = id;
    held.push_back(skill);
  }
  hero->SetCurSkills(held);
  monsters[0]->HpComponent->SetHp(1e6f, 1e6f * c.hpShare);
  // The HP was just lowered, so Lost would count the missing share as damage; the difference is
  // taken from here instead.
  const float hpBefore = monsters[0]->HpComponent->CurHp;
  auto weapon = Weapon("咸鱼剑怒气", 0);
  auto effect = Bind("咸鱼剑怒气");
  // 3 + 0.2 = 3.2 normally and 3 + 0.5 + 0.2 = 3.7 when a threshold is met.
  const float factor = 3 + (c.harder ? 0.5f : 0) + 20.0f / 100;
  const float want = Expected(*monsters[0], factor, true);
  Fire(*effect, weapon.get());
  EXPECT_NEAR(hpBefore - monsters[0]->HpComponent->CurHp, want, want * 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaltedFishTest,
                         ::testing::Values(FishCase{"red at exactly 60 percent", true, false, 0.60f, false},
                                           FishCase{"red at 59 percent", true, false, 0.59f, true},
                                           FishCase{"both at 59 percent the red threshold applies", true, true, 0.59f,
                                                    true},
                                           FishCase{"upgrade alone at 59 percent", false, true, 0.59f, false},
                                           FishCase{"upgrade alone at 29 percent", false, true, 0.29f, true},
                                           FishCase{"neither at 10 percent", false, false, 0.10f, false}),
                         testsupport::NameField{});

// ---- Front of the queue

engine::Routine NoteHpWhenRun(MonsterBase& m, float& hpWhenRun) {
  // Both parameters are references kept in the coroutine, so the monster and the float have to
  // outlive the run of the queue. Here the float is a local of the test that also drains it.
  hpWhenRun = m.HpComponent->CurHp;
  co_return;
}

// The waiting action notes the monster's HP at the time it runs. If a lightning struck after it,
// the final HP would be lower than the note, so equal numbers prove the order by effect and not
// just by the names in the queue.
TEST_F(RageAffixTest, TheFlySwattersThreeLightningsRunBeforeWhatWasWaiting) {
  // No HP the monster can have, so an action that did not run is noticed.
  float hpWhenRun = -1;
  hero->AddAction(NoteHpWhenRun(*monsters[0], hpWhenRun).Named("Waiting"));
  auto weapon = Weapon("电蚊拍怒气", 0);
  auto effect = Bind("电蚊拍怒气");
  Fire(*effect, weapon.get());
  EXPECT_FLOAT_EQ(Lost(0), 0) << "the swatter itself deals nothing";
  Drain();
  EXPECT_GT(Lost(0), 0);
  EXPECT_FLOAT_EQ(hpWhenRun, monsters[0]->HpComponent->CurHp) << "all three had struck before the waiting action ran";
}

// ---- The shipped catalogue

TEST_F(RageAffixTest, EveryWeaponsRageSkillCarriesItsAffixInARageRow) {
  // Rage skills named by some weapon in the equipment table; each ID of the enum must be among
  // them, or it could not be used in play.
  std::set<std::string> weapons;
  for (const EquipmentData& item : GameEntry::Data()->GetAllEquipmentData())
    if (!item.RageSkillID.empty()) weapons.insert(item.RageSkillID);
  for (int i = 1; i <= IdCount<EquipmentRageSkillID>(); ++i) {
    const std::string rage(IdName(static_cast<EquipmentRageSkillID>(i)));
    SCOPED_TRACE(rage);
    EXPECT_TRUE(weapons.count(rage)) << "no weapon has this rage skill";
    auto skill = GameEntry::Skill()->GetRealSkillData(rage);
    ASSERT_NE(skill, nullptr);
    // Two conditions together: each row that holds the affix must be of the rage moment, and there
    // must be at least one. Without the flag, a skill that lacks its affix would pass because
    // nothing was compared.
    bool inRageRow = false;
    for (const SkillLifecycleData& row : skill->GetSkillStats(1).SkillLifecycleDatas)
      for (const auto& affix : row.SkillAffixEffectDatas)
        if (affix->ID == rage) {
          EXPECT_EQ(row.LifecycleID(), SkillLifecycleID::释放怒气技时) << row.ID;
          inRageRow = inRageRow || row.LifecycleID() == SkillLifecycleID::释放怒气技时;
        }
    EXPECT_TRUE(inRageRow);
  }
}

// ---- In a fight

class RageFightTest : public BattleFixture {};

// Follows the whole chain without Bind or Fire: the weapon is worn, the hero is set up with its
// rage skill, a fight makes him use it, and the area strike shows in the log and on the second
// monster.
TEST_F(RageFightTest, AWornWeaponsRageSkillAnswersTheHerosRageAttack) {
  auto table = GameEntry::Data()->GetEquipmentData(std::string_view("开天斧"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->RageSkillID, "开天斧怒气");
  // Sets the row to area whatever the table says, since the test looks for HitTarget and for
  // damage on a second target.
  GameEntry::Data()->GetEquipmentRageSkillData("开天斧怒气")->IsAOE = 1;
  // Has to come before the hero is spawned, as the worn weapon's rage skill is granted during
  // set-up.
  ASSERT_TRUE(GameEntry::PlayerData()->SetEquipment(GameEntry::Equipment()->GetNewEquipment(*table, 0), false));
  PlayerInBattle* hero = Ostrel::SpawnHero(stage()->transform(), 1);
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(hero->CheckHasSkill(SkillID::开天斧怒气)) << "the weapon grants its rage skill at set-up";
  auto stats = kSteadyRageStats;
  stats.push_back({AttributeID::怒气值回复, 100});
  // The hero comes from the real set-up and not from a table of stats, so the steady values are
  // written over his attributes afterwards. An attribute he has no row for is passed over.
  for (const auto& [id, value] : stats)
    for (AttributeData& row : hero->CurAttribute)
      if (row.GetAttributeID() == id) row.SetBattleData(value);
  MonsterBase* pair[2];
  for (MonsterBase*& m : pair) {
    m = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1, .stats = kSteadyRageStats});
    ASSERT_NE(m, nullptr);
  }
  // Opened before the fight starts, so that the first HitTarget message is caught.
  engine::log::Capture logs;
  Ostrel::StartFight(*hero, {pair[0], pair[1]});
  // Steps until the strike is logged, for at most 3600 frames or one minute; past that the count
  // below is 0 and fails the test.
  for (int frame = 0; frame < 60 * 60 && logs.Count(engine::log::Level::Info, "Player正在执行HitTarget") == 0; ++frame)
    StepFrame();
  // The message marks the start of the routine, and the second monster is struck 0.1 s after the
  // first. One second covers that, and the count of exactly one also rules out a second strike
  // within it.
  StepFixedSeconds(1);
  EXPECT_EQ(logs.Count(engine::log::Level::Info, "Player正在执行HitTarget"), 1);
  EXPECT_LT(pair[1]->HpComponent->CurHp, 1e6f) << "the area strike reached the second monster";
}

}  // namespace
}  // namespace battletest
