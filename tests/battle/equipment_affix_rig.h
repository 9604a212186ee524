#pragma once
// The rig of the equipment affix tests: a hero and a monster of the battle
// fixture facing each other in a fight, with no dodge and no revive by
// attribute, and the helpers that give the hero an item skill and empty its
// queue.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "data/data_manager.h"
#include "data/managers/skill_manager.h"
#include "engine/routine/routine.h"

namespace battletest {

class EquipmentAffixTest : public BattleFixture {
 protected:
  // The hero starts every case with this much HP and attack.
  static constexpr float kHp = 1000;
  static constexpr float kAtk = 100;

  static DataManager& DM() { return *GameEntry::Data(); }

  // No dodge and no revive by attribute: every hit lands, every death is one.
  static void Steady(CharacterBase& c) {
    for (AttributeData& row : c.CurAttribute)
      if (row.GetAttributeID() == AttributeID::闪避率 || row.GetAttributeID() == AttributeID::复活次数)
        row.SetBattleData(0);
  }

  void SetUp() override {
    BattleFixture::SetUp();
    hero = SpawnHero({.hp = kHp, .atk = kAtk, .def = 10});
    monster = SpawnMonster("UIMonster_LaoHu", {.hp = kHp, .atk = 50, .def = 0});
    ASSERT_TRUE(hero && monster);
    Steady(*hero);
    Steady(*monster);
    hero->Target = hero->Next = monster;
    monster->Target = monster->Next = hero;
    EnterFight(*hero);
    EnterFight(*monster);
  }

  // The hero gains the catalogue skill; tp >= 0 replaces the chance of its rows.
  void Give(const std::string& name, int tp = -1, int startRound = 0) {
    auto skill = GameEntry::Skill()->GetSkillData(name);
    ASSERT_NE(skill, nullptr) << name;
    for (auto& lc : skill->GetSkillStats(1).SkillLifecycleDatas) {
      if (tp >= 0) lc.TP = tp;
      if (startRound > 0) lc.StartRound = startRound;
    }
    hero->OnGet(skill, true);
    ASSERT_TRUE(hero->CheckHasSkill(ParseIdOr<SkillID>(name))) << name;
  }

  // The names of what the hero queued, emptying its queue. The stat and
  // shield steps run at once (they act on their first step); attacks are
  // only named.
  std::vector<std::string> TakeQueue() {
    static const std::set<std::string> kInstant = {"Shield", "SkillCrit", "BasicAtkCrit", "BasicAtkDMG"};
    std::vector<std::string> names;
    while (!hero->_queueActions.empty()) {
      engine::Routine r = std::move(hero->_queueActions.front());
      hero->_queueActions.pop_front();
      names.push_back(r.name());
      if (kInstant.contains(names.back())) engine::StartRoutine(hero, std::move(r));
    }
    return names;
  }

  PlayerInBattle* hero = nullptr;
  MonsterBase* monster = nullptr;
};

}  // namespace battletest
