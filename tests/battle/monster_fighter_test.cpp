// A monster built from its row: the fight sheet for scaled and for real
// values, a dungeon's modifiers, rage only where allowed, skills granted on
// the finished sheet, a display figure without a hero, the reuse of a
// pooled monster after a death, the elite count, its own hit effects, and
// two monsters that hand the hero on and each report their death once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/sim/fight_setup.h"
#include "battle/sim/skeleton_effect.h"
#include "battle_fixture.h"
#include "battle_test_helpers.h"
#include "data/data_manager.h"
#include "data/tables/level_tables.h"
#include "support/event_log.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using A = AttributeID;

class MonsterFighterTest : public BattleFixture {
 protected:
  MonsterBase* Monster(const char* id, PlayerInBattle* hero, const MonsterHardness& hardness,
                       MonsterBase::DeadAction onDead = {}) {
    // Qualified, so that the call reaches the Ostrel function and not a nearer SpawnMonster. The
    // empty default action means that nobody is told of the death.
    return Ostrel::SpawnMonster(stage()->transform(), id, hero, hardness, std::move(onDead));
  }
  // Tests the condition before each frame and once more after the last, so a condition that
  // already holds costs no frame and one met by the final frame still counts.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      StepFrame();
    }
    return done();
  }
};

// ---- The sheet

struct HardnessCase {
  const char* name;
  // Factors on the row's base values, or the finished values when isRealValue is set.
  float hp, atk;
  bool isRealValue;
};

class MonsterHardnessTest : public MonsterFighterTest, public ::testing::WithParamInterface<HardnessCase> {};

TEST_P(MonsterHardnessTest, HardnessScalesTheRowOrIsTheValueItself) {
  const HardnessCase& c = GetParam();
  // Looked up by enum here and by text ID in the spawn below; both must name the same row for the
  // expected values to fit.
  const MonsterData* row = DM().GetMonsterData(MonsterID::鳄鱼恶霸);
  ASSERT_NE(row, nullptr);
  // ScaledRow gives 1.5 times BaseHp and twice BaseATK, while RealValues gives 5000 and 120
  // whatever the row says.
  const float hp = c.isRealValue ? c.hp : row->BaseHp * c.hp;
  const float atk = c.isRealValue ? c.atk : row->BaseATK * c.atk;
  MonsterBase* m = Monster("鳄鱼恶霸", nullptr, {.hp = c.hp, .atk = c.atk, .isRealValue = c.isRealValue});
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->HpComponent->MaxHp, hp, 0.01);
  EXPECT_NEAR(m->HpComponent->CurHp, hp, 0.01);
  EXPECT_NEAR(m->BasicAtk, atk, 0.01);
  EXPECT_NEAR(m->CurAtk(), atk, 0.01) << "constitution and strength 1 leave the raw values";
  EXPECT_FLOAT_EQ(m->CurDef(), 0) << "a monster has no defence";
  EXPECT_FLOAT_EQ(m->BasicDef, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, MonsterHardnessTest,
                         ::testing::Values(HardnessCase{"RealValues", 5000, 120, true},
                                           HardnessCase{"ScaledRow", 1.5f, 2, false},
                                           HardnessCase{"PlainRow", 1, 1, false}),
                         testsupport::NameField{});

struct SheetRow {
  A id;
  float value;
};

// Each dungeon field a value of its own, so that a swapped field shows.
DungeonData MarkedDungeon() {
  DungeonData d;
  d.Miss = 1;
  d.NormalDamageReduction = 2;
  d.PetDamageReduction = 3;
  d.SkillCritRate = 4;
  d.SkillDamageReduction = 5;
  d.VampireAdd = 6;
  d.VampireRate = 7;
  d.DamageAdd = 8;
  d.NormalComboCount = 9;
  d.CritRate = 20;
  d.NormalCombo = 11;
  d.Revenge = 12;
  d.ControlImmunity = 13;
  return d;
}

TEST_F(MonsterFighterTest, TheSheetHoldsTheRowAndTheDungeonsModifiers) {
  MonsterData* row = DM().GetMonsterData(std::string_view("老虎"));
  ASSERT_NE(row, nullptr);
  // The row is changed in place and the spawns read it from the same table, so these values must
  // be set before the first monster is built and hold for the second one too.
  row->HitCount = 3;
  row->Crit = 5;
  row->Combo = 30;
  row->Counter = 40;
  row->Immunity = 50;
  row->RageRecovery = 25;
  row->RageDMG = 60;
  // Its skills' passives would add to the sheet too.
  row->SkillIDs.clear();
  const DungeonData dungeon = MarkedDungeon();
  MonsterBase* m = Monster("老虎", nullptr, {.hp = 900, .atk = 90, .isRealValue = true, .dungeon = &dungeon});
  ASSERT_NE(m, nullptr);
  // Where the row and the dungeon both give a value, they add up: combo cap 3 + 9 = 12, crit 5 +
  // 20 = 25, combo 30 + 11 = 41, counter 40 + 12 = 52, immunity 50 + 13 = 63.
  const SheetRow expected[] = {{A::体质, 1},          {A::力量, 1},         {A::生命, 900},       {A::攻击力, 90},
                               {A::闪避率, 1},        {A::普攻伤害减免, 2}, {A::宠物伤害减免, 3}, {A::技能暴击率, 4},
                               {A::技能伤害减免, 5},  {A::汲取生命效果, 6}, {A::汲取生命概率, 7}, {A::增伤, 8},
                               {A::连击次数上限, 12}, {A::暴击率, 25},      {A::连击率, 41},      {A::反击率, 52},
                               {A::免控率, 63},       {A::怒气值回复, 25},  {A::冰冻概率, 10},    {A::燃烧概率, 50},
                               {A::怒气技伤害, 60},   {A::减伤, 0},         {A::防御, 0},         {A::暴击伤害, 0}};
  for (const SheetRow& r : expected) EXPECT_FLOAT_EQ(m->GetCurAttributeValue(r.id), r.value) << IdName(r.id);
  // There are 24 rows above but 22 entries here, so at least two of the zeros are attributes the
  // sheet doesn't hold; reading those gives 0. The size also catches an entry that is not in the
  // list.
  EXPECT_EQ(m->CurAttribute.size(), 22u);

  // The same monster without a dungeon keeps only its row's crit.
  m->RecycleSelf(true);
  MonsterBase* plain = Monster("老虎", nullptr, {.hp = 900, .atk = 90, .isRealValue = true});
  ASSERT_NE(plain, nullptr);
  // Anything kept from the dungeon would show here as 25 and 1.
  EXPECT_FLOAT_EQ(plain->GetCurAttributeValue(A::暴击率), 5);
  EXPECT_FLOAT_EQ(plain->GetCurAttributeValue(A::闪避率), 0);
}

TEST_F(MonsterFighterTest, SkillsAreGrantedOnTheFinishedSheet) {
  MonsterData* row = DM().GetMonsterData(std::string_view("老虎"));
  ASSERT_NE(row, nullptr);
  ASSERT_FALSE(row->SkillIDs.empty());
  // What a get-hook would find at the moment a skill is granted.
  struct Seen {
    float hp = -1, maxHp = -1, atk = -1;
  };
  std::vector<Seen> seen;
  MonsterBase* watched = nullptr;
  const auto sub = EventManager::Register(EventID::ChangeSkillLifecycle, [&](int, const EventArgs&) {
    // Events sent before the monster has been taken from the pool are ignored; there is nothing to
    // read yet.
    if (!watched) return;
    seen.push_back({watched->GetCurAttributeValue(A::生命), watched->HpComponent->MaxHp, watched->CurAtk()});
  });
  // Taken from the pool directly, because Monster() returns after the skills are granted and the
  // handler needs the pointer before that.
  watched = GameEntry::Pool()->CreateObj<MonsterBase>(row->AssetName, stage()->transform());
  ASSERT_NE(watched, nullptr);
  watched->Init(nullptr, 700, 70, false, {}, true, nullptr);
  // Removed before the checks, since the handler refers to this test's local variables.
  EventManager::UnRegister(sub);
  // One event per skill in the row, so no grant went unseen.
  ASSERT_EQ(seen.size(), row->SkillIDs.size());
  for (const Seen& s : seen) {
    EXPECT_FLOAT_EQ(s.hp, 700);
    EXPECT_FLOAT_EQ(s.maxHp, 700) << "the HP bar stands before the skills";
    EXPECT_FLOAT_EQ(s.atk, 70);
  }
  EXPECT_EQ(watched->CurSkills().size(), row->SkillIDs.size());
}

TEST_F(MonsterFighterTest, SkillsTheCatalogueLacksAreSkipped) {
  MonsterData* row = DM().GetMonsterData(std::string_view("老虎"));
  ASSERT_NE(row, nullptr);
  // Counted before the unknown ID is added, so the result must equal the row's own skills.
  const std::size_t known = row->SkillIDs.size();
  row->SkillIDs.push_back("没有这个技能");
  // In place before the spawn, which is where the unknown ID is met.
  testsupport::ExpectErrors missing;
  MonsterBase* m = Monster("老虎", nullptr, {});
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->CurSkills().size(), known);
}

TEST_F(MonsterFighterTest, RangedMonstersShootTheirOwnProjectiles) {
  struct Ranged {
    const char* id;
    std::string arrow;
    bool jumps;
    std::string extra;
  };
  // The last entry is the counterpart: a monster without a projectile must have both names empty
  // and no jump.
  for (const Ranged& r : {Ranged{"小混混", "TX_Pr_gun", false, ""}, Ranged{"弓箭手", "TX_Pr_archery", true, ""},
                          Ranged{"冒险家", "TX_Pr_firework", false, "TX_Pr_mxjsj"}, Ranged{"老虎", "", false, ""}}) {
    // The four monsters share the same checks, so a failure needs the ID to tell which one it was.
    SCOPED_TRACE(r.id);
    MonsterBase* m = Monster(r.id, nullptr, {});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->_arrowAssetName, r.arrow);
    EXPECT_EQ(m->_isArrowJump, r.jumps);
    EXPECT_EQ(m->_arrowVfxName, r.extra);
    EXPECT_FLOAT_EQ(m->_vfxAngle, 180) << "its effects face the hero";
  }
}

// ---- Rage, display, reuse

TEST_F(MonsterFighterTest, WithoutRageTheBarStaysEmptyWhateverItGains) {
  // Both are out of the pool at the same time, so they are two objects and differ only in the rage
  // flag.
  MonsterBase* calm = Monster("老虎", nullptr, {.hasRage = false});
  MonsterBase* angry = Monster("老虎", nullptr, {.hasRage = true});
  ASSERT_TRUE(calm && angry);
  calm->AddRage(60);
  angry->AddRage(60);
  EXPECT_EQ(calm->RageValue, 0);
  EXPECT_EQ(angry->RageValue, 60);
  // 60 + 60 = 120 is cut to the maximum of 100.
  angry->AddRage(60);
  EXPECT_EQ(angry->RageValue, 100);
}

TEST_F(MonsterFighterTest, ADisplayMonsterHasOneEmptyTargetAndNoReport) {
  MonsterBase* m = Monster("老虎", nullptr, {});
  ASSERT_NE(m, nullptr);
  // The list holds one null entry instead of being empty, so reading the first target finds null
  // and code that uses it must check.
  ASSERT_EQ(m->CurTargets.size(), 1u);
  EXPECT_EQ(m->CurTargets[0], nullptr);
  EXPECT_EQ(m->Next, nullptr);
  EXPECT_EQ(m->Other, nullptr);
  EXPECT_EQ(m->CharacterType, CharacterType::Monster);
  // A second of fixed steps shows that the monster doesn't enter a battle by itself.
  StepFixedSeconds(1);
  EXPECT_FALSE(m->IsInBattle);
}

TEST_F(MonsterFighterTest, APooledMonsterComesBackOpaqueWithItsParts) {
  MonsterBase* m = Monster("老虎", nullptr, {});
  ASSERT_NE(m, nullptr);
  ASSERT_FALSE(m->Items.empty());
  // The end of the fight is set by hand, as no fight runs here that would do it.
  m->IsOver = true;
  m->DeadEvent();
  StepFixedSeconds(0.6);
  EXPECT_NEAR(m->SpAnim->alpha(), 0, 0.01) << "faded out";
  for (engine::GameObject* item : m->Items) EXPECT_FALSE(item->activeSelf());
  // Stands for a figure moved during a fight; together with the fade and the hidden parts it is
  // what the next spawn has to undo.
  m->_character->set_localPosition({-300, 0, 0});
  m->RecycleSelf(true);

  MonsterBase* again = Monster("老虎", nullptr, {});
  ASSERT_EQ(again, m) << "the pool hands the same monster out";
  EXPECT_FLOAT_EQ(again->SpAnim->alpha(), 1);
  EXPECT_FLOAT_EQ(again->_character->localPosition().x, 0);
  for (engine::GameObject* item : again->Items) EXPECT_TRUE(item->activeSelf());
}

TEST_F(MonsterFighterTest, ItsOwnHitEffectPlaysOnTheHeroAndLeavesWhenDone) {
  PlayerInBattle* hero = Ostrel::SpawnHero(stage()->transform(), 30);
  MonsterBase* m = Monster("老虎", hero, {});
  ASSERT_TRUE(hero && m);
  // No fight assigns a target here, and the effect needs one to be hung on.
  m->Target = hero;
  m->PlayWeaponVFX(0);
  ASSERT_EQ(m->_dicMonsterVfx["attackHIT"].size(), 1u);
  SkeletonEffect* vfx = m->_dicMonsterVfx["attackHIT"][0];
  // Hung on the hero's figure, so it moves with the hero and not with the monster that made it.
  EXPECT_EQ(vfx->transform()->parent(), hero->_character);
  EXPECT_FLOAT_EQ(vfx->transform()->localScale().x, 0.5f);
  EXPECT_EQ(vfx->Skeleton->skeletonName(), m->SpAnim->skeletonName()) << "from the monster's own data";
  // Nobody recycles the effect by hand: it has to go back when its animation ends, and the
  // monster's list must drop it then.
  ASSERT_TRUE(RunUntil([&] { return vfx->IsInPool(); }, 120));
  EXPECT_TRUE(m->_dicMonsterVfx["attackHIT"].empty());
  // With the flag off the same call makes no effect, so the list stays as empty as it was.
  m->PlayAttackVFX = false;
  m->PlayWeaponVFX(0);
  EXPECT_TRUE(m->_dicMonsterVfx["attackHIT"].empty());
}

// ---- A fight of two

TEST_F(MonsterFighterTest, TwoMonstersHandTheHeroOnAndEachReportsOnce) {
  PlayerInBattle* hero = Ostrel::SpawnHero(stage()->transform(), 30);
  ASSERT_NE(hero, nullptr);
  std::vector<MonsterBase*> reports;
  auto report = [&](MonsterBase* m) { reports.push_back(m); };
  // One HP and one attack each, so that the hero wins both rounds well within the frame limits.
  MonsterBase* first = Monster("蜥蜴兵", hero, {.hp = 1, .atk = 1, .isRealValue = true}, report);
  MonsterBase* second = Monster("独眼怪", hero, {.hp = 1, .atk = 1, .isRealValue = true}, report);
  ASSERT_TRUE(first && second);
  first->transform()->set_localPosition({200, 0, 0});
  second->transform()->set_localPosition({380, 0, 0});
  // Listens from before the fight starts, so a GameOver at any point of it would be recorded.
  testsupport::EventLog lost(EventID::GameOver);
  StartFight(*hero, {first, second});
  EXPECT_EQ(hero->Target, first);
  // The turns form a ring: the hero targets the first, then come the second and the hero again.
  // Other links the two partners.
  EXPECT_EQ(first->Next, second);
  EXPECT_EQ(second->Next, hero);
  EXPECT_EQ(first->Other, second);

  ASSERT_TRUE(RunUntil([&] { return first->IsDead; }, 60 * 60));
  // Checked on the frame where the death is first seen, so a report held back until the whole
  // fight is over would fail.
  ASSERT_EQ(reports.size(), 1u) << "the first reports at once, while its partner fights on";
  EXPECT_EQ(reports[0], first);
  EXPECT_EQ(hero->Target, second);
  // The dead monster is cut out of the ring, which now runs between the hero and the second
  // monster.
  EXPECT_EQ(hero->Next, second);
  EXPECT_EQ(second->Next, hero);
  EXPECT_FALSE(second->IsOver);

  ASSERT_TRUE(RunUntil([&] { return reports.size() == 2; }, 60 * 60));
  EXPECT_EQ(reports[1], second);
  EXPECT_TRUE(second->IsOver);
  EXPECT_FALSE(hero->IsInBattle) << "the last report waits for the hero's walk back";
  // Three more seconds give a repeated report or a late GameOver time to show.
  StepFixedSeconds(3);
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_TRUE(lost.events.empty());
}

TEST_F(MonsterFighterTest, AtItsRoundEndAMonsterHandsTheHeroToItsLivingPartner) {
  PlayerInBattle* hero = Ostrel::SpawnHero(stage()->transform(), 30);
  MonsterBase* a = Monster("蜥蜴兵", hero, {});
  MonsterBase* b = Monster("独眼怪", hero, {});
  ASSERT_TRUE(hero && a && b);
  // The links a fight would set are made by hand, so RoundEndEvent can be called alone.
  a->Target = b->Target = hero;
  a->Other = b;
  b->Other = a;
  hero->Target = a;
  a->RoundEndEvent();
  EXPECT_EQ(hero->Target, b);
  b->IsDead = true;
  // Pointed back at the first monster, since the earlier call moved the target to the partner and
  // an unchanged target would otherwise prove nothing.
  hero->Target = a;
  a->RoundEndEvent();
  EXPECT_EQ(hero->Target, a) << "a dead partner takes nothing";
}

}  // namespace
}  // namespace battletest
