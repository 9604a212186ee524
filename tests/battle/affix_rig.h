#pragma once
// A hero and a monster facing each other for affix tests: steady sheets (no
// dodge, counter, combo, crit or drain of their own), a skill made of one
// trigger row with the affix under test, and a moment fired by hand with the
// payload the battle gives it. A routine named "Waiting" sits in the hero's
// queue before the moment fires, so that what an affix puts at the front
// and at the end shows apart. Also: an affix bound to a fighter in a row of
// a moment (with that row's numbers), and the next draws of 0..99 forced.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "core/kernel/event_manager.h"
#include "data/skills/skill_affix_registry.h"
#include "data/skills/skill_lifecycle_data.h"
#include "engine/core/random.h"

namespace battletest {

// The numbers of a trigger row; the defaults are a new row's.
struct RowNumbers {
  int TP = 100;
  int StartRound = 1;
  int ContinuesRound = 30;
  int HitCount = 0;
  int HP = 50;
  int LightHitCount = 0;
};

// A row whose chance never comes up.
inline const RowNumbers kNever{.TP = 0};

inline const std::vector<std::pair<AttributeID, float>>& SteadyStats() {
  static const std::vector<std::pair<AttributeID, float>> stats = {
      {AttributeID::闪避率, 0},    {AttributeID::反击率, 0},       {AttributeID::连击率, 0},
      {AttributeID::暴击率, 0},    {AttributeID::技能暴击率, 0},   {AttributeID::免控率, 0},
      {AttributeID::复活次数, 0},  {AttributeID::汲取生命概率, 0}, {AttributeID::回复效果, 0},
      {AttributeID::护盾加成, 0},  {AttributeID::冰冻概率, 0},     {AttributeID::燃烧概率, 0},
      {AttributeID::怒气值回复, 0}};
  return stats;
}

inline engine::Routine Idle() { co_return; }

// Counts the ends of fights that the battle announces.
class FightEnd : public BehaviourEx {
 public:
  int gameOvers = 0;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::GameOver>; }

 protected:
  void DoEvent(int id, const EventArgs& args) override {
    (void)args;
    if (static_cast<EventID>(id) == EventID::GameOver) ++gameOvers;
  }
};

class AffixRig : public BattleFixture {
 protected:
  static constexpr float kHeroHp = 1000;
  static constexpr float kHeroAtk = 200;

  void SetUp() override {
    BattleFixture::SetUp();
    engine::Random::Seed(17);
    hero = SpawnHero({.hp = kHeroHp, .atk = kHeroAtk, .def = 10, .stats = SteadyStats()});
    monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1000, .atk = 50, .def = 10, .stats = SteadyStats()});
    ASSERT_TRUE(hero && monster);
    EnterFight(*hero);
    EnterFight(*monster);
    hero->Target = monster;
    hero->CurTargets = {monster};
    monster->Target = hero;
    monster->CurTargets = {hero};
  }

  void TearDown() override {
    for (CharacterBase* c : {static_cast<CharacterBase*>(hero), static_cast<CharacterBase*>(monster)})
      if (c) c->_queueActions.clear();
    BattleFixture::TearDown();
  }

  // A skill of one trigger row at both levels, holding the affixes given.
  static std::shared_ptr<SkillData> RowSkill(const std::string& id, SkillLifecycleID moment,
                                             const std::vector<std::string>& affixes, RowNumbers n = {}) {
    auto skill = std::make_shared<SkillData>();
    skill->ID = id;
    skill->Types = {SkillType::Normal};
    skill->CanLevelUp = true;
    for (SkillStats* stats : {&skill->Lv1Stats, &skill->Lv2Stats}) {
      SkillLifecycleData row;
      row.ID = std::string(IdName(moment));
      row.TP = n.TP;
      row.StartRound = n.StartRound;
      row.ContinuesRound = n.ContinuesRound;
      row.HitCount = n.HitCount;
      row.HP = n.HP;
      row.LightHitCount = n.LightHitCount;
      for (const std::string& a : affixes) {
        auto entry = std::make_shared<SkillAffixEffectData>();
        entry->ID = a;
        row.SkillAffixEffectDatas.push_back(std::move(entry));
      }
      stats->SkillLifecycleDatas.push_back(std::move(row));
    }
    return skill;
  }

  // Gives the fighter a skill that only has to be held (no rows), at a level.
  static void Hold(CharacterBase& c, SkillID id, int level = 1) {
    const std::string name(IdName(id));
    c.OnGet(RowSkill(name, SkillLifecycleID::装备穿戴时, {}), true);
    if (level == 2) c.OnSkillLevelUp(name);
  }

  // Fires a moment on the fighter with the payload the battle gives it.
  void Fire(CharacterBase& c, SkillLifecycleID moment) {
    using L = SkillLifecycleID;
    hit.Killer = c.Target;
    switch (moment) {
      case L::连击时:
      case L::反击时:
      case L::普攻时:
      case L::受击时:
      case L::反击前:
      case L::技能释放后: c.DoExecute(moment, MakeEventArgs(&hit)); break;
      case L::释放怒气技时: c.DoExecute(moment, MakeEventArgs(static_cast<EquipmentData*>(nullptr))); break;
      case L::结算伤害时: c.DoExecute(moment, MakeEventArgs(&hit, c.Target)); break;
      default: c.DoExecute(moment); break;
    }
  }

  void PutWaiting(CharacterBase& c) { c.AddAction(Idle().Named("Waiting")); }

  static std::vector<std::string> Queued(const CharacterBase& c) {
    std::vector<std::string> names;
    for (const engine::Routine& r : c._queueActions) names.push_back(r.name());
    return names;
  }

  static void SetStat(CharacterBase& c, AttributeID id, float value) {
    for (AttributeData& row : c.CurAttribute)
      if (row.GetAttributeID() == id) row.SetBattleData(value);
  }

  // Runs the fighter's queue to its end.
  bool Drain(CharacterBase& c, int maxFrames = 60 * 30) {
    c.EnsureDraining();
    return RunUntil([&c] { return c._queueActions.empty() && !c._curAction.IsRunning(); }, maxFrames);
  }

  PlayerInBattle* hero = nullptr;
  MonsterBase* monster = nullptr;
  DMGData hit{.DMG = 100};
};

// A fresh instance of the affix bound to fighter in row, whose ID becomes moment.
inline std::shared_ptr<Ostrel::SkillAffixEffectData> BindAffix(const char* affix, Ostrel::CharacterBase* fighter,
                                                               Ostrel::SkillLifecycleID moment,
                                                               Ostrel::SkillLifecycleData row = {}) {
  row.ID = std::string(Ostrel::IdName(moment));
  std::shared_ptr<Ostrel::SkillAffixEffectData> effect = Ostrel::SkillAffixRegistry::Create(affix);
  EXPECT_NE(effect, nullptr) << affix;
  if (effect) effect->Init(fighter, row);
  return effect;
}

// Seeds the shared source so that its next draws of 0..99 are these.
inline void NextDraws(std::initializer_list<int> draws) {
  for (std::uint64_t seed = 1; seed < 5'000'000; ++seed) {
    engine::Rng probe(seed);
    bool match = true;
    for (int d : draws) match = match && probe.Range(0, 100) == d;
    if (!match) continue;
    engine::Random::Seed(seed);
    return;
  }
  FAIL() << "no seed gives those draws";
}

}  // namespace battletest
