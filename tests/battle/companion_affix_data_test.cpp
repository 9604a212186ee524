// The shipped skill data of the pet, artifact and traveler affixes: each
// affix with behaviour sits on a skill a player can get (a pet's skill, an
// artifact's skill or ultimates, a traveler's skills), and only in rows of the
// moments it acts at, so that none is carried where it would never run.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/traveler_tables.h"
#include "support/registry_fixture.h"

namespace {

using namespace Ostrel;
using L = SkillLifecycleID;

// The moments each affix acts at; empty: an account hook, run on every row.
const std::map<std::string, std::set<L>>& ActingMoments() {
  static const std::map<std::string, std::set<L>> moments = [] {
    std::map<std::string, std::set<L>> m;
    for (const char* pet :
         {"浅蓝猫咪技能", "小鹦鹉技能",   "熊猫达达技能", "粉红猫咪技能", "小黄鸭技能", "萝卜侠技能",
          "水晶蟹技能",   "双刀螳螂技能", "白菜拳手技能", "小幽灵技能",   "飞天豚技能", "水母宝宝技能",
          "小木乃伊技能", "寒冰雪宝技能", "火焰火宝技能", "泡泡蝾螈技能", "招财猫技能", "神话小宝技能",
          "极电飞鸟技能", "舞狮小猪技能", "菲尔技能",     "艾拉技能"})
      m[pet] = {L::宠物回合时};
    m["破魔刀技能"] = {};
    for (const char* first : {"破魔刀奥义1", "破晓之剑奥义1", "巨神之握奥义1", "雷霆裁决奥义1"})
      m[first] = {L::神器攻击时};
    m["破晓之剑技能"] = {L::触发剑气时};
    m["破晓之剑奥义3"] = {L::连击时};
    m["破晓之剑奥义5"] = {L::回合开始时};
    m["巨神之握技能"] = {L::触发飞刀时};
    m["雷霆裁决技能"] = {L::触发闪电时};
    m["雷霆裁决奥义3"] = {L::触发闪电时};
    for (const char* gain : {"防御姿态", "斗战不息", "充分学习1", "充分学习2", "怒火积蓄1", "怒火积蓄2", "气势凝聚1",
                             "气势凝聚2", "黑甲增幅1", "黑甲增幅2"})
      m[gain] = {L::获得技能时};
    for (const char* basic : {"快攻猛击", "身强体壮1", "身强体壮2", "身强体壮3", "破绽一击1", "破绽一击2", "战意不息1",
                              "战意不息2", "战意不息3"})
      m[basic] = {L::普攻时};
    m["闪避之力"] = {L::闪避时};
    m["战意不灭"] = {L::普攻时, L::释放怒气技时};
    m["坚毅不倒1"] = m["坚毅不倒2"] = {L::战斗结束时};
    m["怒气攻击1"] = m["怒气攻击2"] = m["怒气攻击3"] = {L::释放怒气技时};
    m["强攻之力1"] = m["强攻之力2"] = {L::连击时, L::反击时, L::普攻暴击时};
    m["战神庇佑1"] = {L::普攻时, L::释放怒气技时};
    m["战神庇佑2"] = m["战神庇佑3"] = {L::普攻时, L::释放怒气技时, L::回合开始时};
    m["斯巴达战吼1"] = m["斯巴达战吼2"] = {L::回合结束时};
    m["铁血觉醒1"] = m["铁血觉醒2"] = {L::技能释放后};
    m["原力斩1"] = m["原力斩2"] = {L::反击前};
    m["原力斩3"] = {L::反击前, L::反击时};
    m["原力裁决1"] = m["原力裁决2"] = {L::普攻时, L::反击时, L::释放怒气技时, L::技能释放后, L::回合结束时};
    return m;
  }();
  return moments;
}

// The skills a player can get that carry these affixes.
std::set<std::string> ObtainableSkills() {
  DataManager& data = *GameEntry::Data();
  std::set<std::string> ids;
  for (const PetData& p : data.GetAllPetData()) ids.insert(p.PetSkill);
  for (const ArtifactData& a : data.GetAllArtifactData()) {
    ids.insert(a.SkillId);
    for (int k = 1; k <= 5; ++k) ids.insert(a.UltimateId + std::to_string(k));
  }
  for (const TravelerData& t : data.GetAllTravelerData()) {
    ids.insert(t.NewSkillId);
    ids.insert(t.Skills.begin(), t.Skills.end());
  }
  return ids;
}

class CompanionAffixDataTest : public testsupport::RegistryFixture {};

TEST_F(CompanionAffixDataTest, EachAffixIsOnAnObtainableSkillOnlyInRowsOfTheMomentsItActsAt) {
  const std::set<std::string> obtainable = ObtainableSkills();
  std::map<std::string, int> carried;
  std::vector<std::string> misplaced;
  for (const auto& skill : GameEntry::Skill()->SkillDatas) {
    for (int lv : {1, 2})
      for (const SkillLifecycleData& row : skill->GetSkillStats(lv).SkillLifecycleDatas)
        for (const auto& affix : row.SkillAffixEffectDatas) {
          auto it = ActingMoments().find(affix->ID);
          if (it == ActingMoments().end()) continue;
          if (!it->second.empty() && !it->second.contains(row.LifecycleID()))
            misplaced.push_back(affix->ID + " in " + skill->ID + " " + row.ID);
          if (obtainable.contains(skill->ID)) ++carried[affix->ID];
        }
  }
  EXPECT_TRUE(misplaced.empty()) << "affixes in rows of a moment they ignore: " << testing::PrintToString(misplaced);
  for (const auto& [affix, moments] : ActingMoments())
    EXPECT_GT(carried[affix], 0) << affix << " is on no skill a player can get";
}

}  // namespace
