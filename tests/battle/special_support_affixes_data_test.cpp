// The shipped skills carry every special-attack and support affix where it
// acts: each sits only in trigger rows of moments its class acts on, and at
// least once on a skill a run can offer.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/kernel/game_entry.h"
#include "data/formulas/dmg_data.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_affix_registry.h"
#include "data/skills/skill_lifecycle_data.h"
#include "support/registry_fixture.h"

namespace {

using namespace Ostrel;
using L = SkillLifecycleID;

// The moments at which each class acts. A basic-attack row also acts on
// combo and counter hits, which needs no row of its own.
const std::map<std::string, std::set<SkillLifecycleID>>& ClassActingMoments() {
  // Built on the first call and kept for the whole run, so the references that the tests hold stay
  // valid. Keys are affix IDs and must match the registry's names exactly, because the second test
  // creates an instance from each. A class that starts acting at another moment needs it added
  // here, or its rows are reported as misplaced.
  static const std::map<std::string, std::set<SkillLifecycleID>> table = {
      {"释放1道闪电", {L::回合开始时, L::触发飞刀时}},
      {"释放2道闪电", {L::普攻时, L::回合开始时, L::释放怒气技时, L::伤害达到指定次数时}},
      {"释放3道闪电", {L::回合开始时, L::释放怒气技时}},
      {"释放5道闪电", {L::回合开始时}},
      {"产生雷暴", {L::触发闪电时}},
      {"射出1只飞刀", {L::回合开始时}},
      {"射出2只飞刀", {L::回合开始时}},
      {"触发1道冰刺", {L::回合开始时, L::普攻时, L::释放怒气技时, L::伤害达到指定次数时}},
      {"触发1道火焰波", {L::回合开始时, L::受击时, L::触发光枪时}},
      {"触发2道火焰波", {L::回合开始时, L::释放怒气技时}},
      {"触发3道火焰波", {L::回合开始时, L::释放怒气技时}},
      {"触发5道火焰波", {L::回合开始时}},
      {"触发1道剑气", {L::普攻时, L::释放怒气技时}},
      {"召唤1把光枪", {L::回合开始时, L::反击时}},
      {"召唤2把光枪", {L::反击时, L::释放怒气技时}},
      {"召唤3把光枪", {L::回合开始时, L::释放怒气技时}},
      {"召唤5把光枪", {L::回合开始时}},
      {"发射一枚鞭炮", {L::回合开始时}},
      {"攻击翻倍", {L::回合开始时}},
      {"回复生命10", {L::释放怒气技时, L::回合结束时, L::伤害达到指定次数时, L::触发飞刀时}},
      {"回复生命20", {L::释放怒气技时, L::回合结束时, L::触发剑气时}},
      {"回复生命35", {L::触发剑气时}},
      {"回复生命100", {L::获得技能时}},
      {"生命小于50时回复生命", {L::反击时}},
      {"生命小于30每回合恢复10生命持续3回合", {L::回合开始时}},
      {"生命小于30每回合恢复15生命持续3回合", {L::回合开始时}},
      {"汲取生命值10", {L::普攻时}},
      {"汲取生命率10", {L::反击时}},
      {"汲取生命率20", {L::反击时}},
      {"获得护盾10", {L::释放怒气技时, L::触发光枪时}},
      {"获得护盾15", {L::普攻时, L::释放怒气技时}},
      {"获得护盾5", {L::普攻时, L::释放怒气技时}},
      {"获得护盾30", {L::血量首次小于指定百分百时}},
      {"获得护盾45", {L::血量首次小于指定百分百时}},
      {"怒气50", {L::回合开始时}},
      {"怒气100", {L::回合开始时}},
      {"回复25怒气", {L::普攻时}},
      {"回复15怒气", {L::触发飞刀时}},
      {"怒气技释放2次", {L::释放怒气技时}},
      {"怒气值减50", {L::闪电达到指定次数时}},
      {"怒气技伤害减25", {L::释放怒气技时}},
      {"怒气技伤害减30", {L::释放怒气技时}},
      {"暴击伤害10", {L::普攻暴击时}},
      {"暴击伤害20", {L::普攻暴击时}},
      {"飞刀伤害逐渐递增", {L::触发飞刀时}},
      {"反击率100", {L::回合开始时}},
      {"使敌人中毒", {L::普攻时, L::触发飞刀时}},
      {"使敌人中毒2层", {L::普攻时}},
      {"使敌人缩小", {L::普攻时}},
      {"攻击减10", {L::触发冰刺时}},
      {"攻击减20", {L::触发冰刺时}},
      {"对于中毒状态的敌人伤害加30", {L::结算伤害时}},
      {"对于中毒状态的敌人伤害加45", {L::结算伤害时}},
      {"对于冰霜状态的敌人伤害加10", {L::结算伤害时}},
      {"对于冰霜状态的敌人伤害加20", {L::结算伤害时}},
      {"对于燃烧状态的敌人伤害加10", {L::结算伤害时}},
      {"对于燃烧状态的敌人伤害加20", {L::结算伤害时}},
      {"冰刺秒杀小怪", {L::触发冰刺时}},
  };
  return table;
}

// The kinds a run offers to the hero.
bool Offered(const SkillData& skill) {
  // One matching kind is enough. A skill with none of these five does not count towards an affix
  // being offered.
  for (SkillType t : {SkillType::Normal, SkillType::Legend, SkillType::Myth, SkillType::Angel, SkillType::Devil})
    if (skill.HasType(t)) return true;
  return false;
}

class SpecialSupportDataTest : public testsupport::RegistryFixture {};

TEST_F(SpecialSupportDataTest, EveryAffixSitsOnlyAtMomentsItActsOnAndOnAnOfferedSkill) {
  const auto& acting = ClassActingMoments();
  const auto& skills = GameEntry::Skill()->SkillDatas;
  // Stops at once on an empty skill list, instead of reporting each affix in the table as missing.
  ASSERT_FALSE(skills.empty());
  std::vector<std::string> misplaced;
  std::set<std::string> offered;
  for (const auto& skill : skills) {
    // Both levels are searched, and a valid row at either one satisfies the second check.
    for (int lv : {1, 2}) {
      for (const auto& row : skill->GetSkillStats(lv).SkillLifecycleDatas) {
        for (const auto& affix : row.SkillAffixEffectDatas) {
          auto it = acting.find(affix->ID);
          // Affixes outside the table are skipped, so this test says nothing about them.
          if (it == acting.end()) continue;
          // A misplaced row is noted and then left, so it can't also count as the place where the
          // affix is offered.
          if (!it->second.contains(row.LifecycleID())) {
            misplaced.push_back(skill->ID + " Lv" + std::to_string(lv) + " " + row.ID + ": " + affix->ID);
            continue;
          }
          if (Offered(*skill)) offered.insert(affix->ID);
        }
      }
    }
  }
  // Failures are collected and reported one by one, so a single run shows every wrong row with its
  // skill, level and row.
  for (const std::string& m : misplaced) ADD_FAILURE() << "in a row where it does nothing: " << m;
  // One good row per affix is enough; its other moments may stay unused. An affix listed with four
  // moments, for example, passes with a row at just one of them.
  for (const auto& [name, moments] : acting)
    EXPECT_TRUE(offered.contains(name)) << name << " is on no offered skill at a moment it acts on";
}

TEST_F(SpecialSupportDataTest, AnAffixWithoutAFighterDoesNothingAtItsMoments) {
  // Instances made for the account hooks are never bound to a fighter.
  DMGData hit{.DMG = 100};
  for (const auto& [name, moments] : ClassActingMoments()) {
    for (SkillLifecycleID moment : moments) {
      // Names the affix and moment in any failure inside the loops, which would otherwise all
      // point to the same line.
      SCOPED_TRACE(name + " at " + std::string(IdName(moment)));
      auto affix = SkillAffixRegistry::Create(name);
      ASSERT_NE(affix, nullptr);
      // The row carries the moment's name as its ID, and the null passed to Init is the missing
      // fighter.
      SkillLifecycleData row;
      row.ID = std::string(IdName(moment));
      affix->Init(nullptr, row);
      SkillArgs args;
      // The arguments take the shape of the moment: an equipment for rage skills, the hit with its
      // victim for settling damage, and the hit alone otherwise. The casts give the null pointers
      // their type, which a bare nullptr would lose.
      if (moment == L::释放怒气技时) args = MakeEventArgs(static_cast<EquipmentData*>(nullptr));
      else if (moment == L::结算伤害时) args = MakeEventArgs(&hit, static_cast<CharacterBase*>(nullptr));
      else args = MakeEventArgs(&hit);
      affix->DoExecute(args);
      // The same hit passes through the whole loop without a reset, so it must still be 100 after
      // each affix, and even a small change would carry on into later checks.
      EXPECT_FLOAT_EQ(hit.DMG, 100);
    }
  }
}

}  // namespace
