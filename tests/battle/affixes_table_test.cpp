// The affix classes the battle hands to the skill model at boot.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "core/kernel/game_entry.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_affix_registry.h"
#include "support/registry_fixture.h"

namespace {

using namespace Ostrel;

// Checks that after boot each affix name, and the stance's, resolves in the registry to a class of
// its own, and that every shipped skill keeps its affixes through Init. The first test creates
// affixes straight from the registry by name. The second goes through cloned skill data, so its
// failures name the skill, level and lifecycle.
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

std::vector<std::string> AllAffixNames() {
  std::vector<std::string> names;
  // Ids are taken to run unbroken from 1 to IdCount inclusive; 0 is left out.
  for (int i = 1; i <= IdCount<SkillAffixEffectID>(); ++i)
    names.emplace_back(IdName(static_cast<SkillAffixEffectID>(i)));
  names.emplace_back(SkillAffixRegistry::kStanceName);
  return names;
}

class AffixTableTest : public testsupport::RegistryFixture {};

TEST_F(AffixTableTest, EveryAffixAndTheStanceHaveTheirOwnClassAfterBoot) {
  EXPECT_TRUE(SkillAffixRegistry::Frozen());
  const auto missing = SkillAffixRegistry::Missing();
  EXPECT_TRUE(missing.empty()) << missing.size() << " affixes without a class: " << Joined(missing);

  std::unordered_set<std::type_index> classes;
  for (const std::string& name : AllAffixNames()) {
    auto bare = SkillAffixRegistry::Create(name);
    // Short and prefixed names must both resolve, to two separate objects of one class.
    auto full = SkillAffixRegistry::Create(std::string(SkillAffixRegistry::kClassPrefix) + name);
    ASSERT_TRUE(bare && full) << name;
    EXPECT_NE(bare, full) << name;
    // typeid has to see the object through a reference to give its dynamic type; on the pointers
    // it would give one type for all, and the insert below would fail at the second name.
    const SkillAffixEffectData& a = *bare;
    const SkillAffixEffectData& b = *full;
    EXPECT_EQ(typeid(a), typeid(b)) << name;
    EXPECT_TRUE(classes.insert(typeid(a)).second) << name << " shares its class with another affix";
  }
}

TEST_F(AffixTableTest, EveryShippedSkillBindsEveryAffixAtBothLevels) {
  // A missing class also logs "未实现", which fails the test on its own.
  const auto& skills = GameEntry::Skill()->SkillDatas;
  ASSERT_FALSE(skills.empty());
  std::vector<std::string> lacking;
  for (const auto& shared : skills) {
    // Binding runs on a clone, so the shared skill entry isn't the one initialised.
    auto skill = shared->Clone();
    for (int lv : {1, 2}) {
      for (auto& lc : skill->GetSkillStats(lv).SkillLifecycleDatas) {
        std::vector<std::string> want;
        // The ids are read before lc.Init, which may change the list. Comparing the vectors also
        // catches a changed order or a duplicate.
        for (const auto& a : lc.SkillAffixEffectDatas) want.push_back(a->ID);
        lc.Init(skill->ID, lv);
        std::vector<std::string> got;
        for (const auto& a : lc.SkillAffixEffectDatas) {
          a->Init(nullptr, lc);
          got.push_back(a->ID);
        }
        if (got != want)
          lacking.push_back(skill->ID + " Lv" + std::to_string(lv) + " " + lc.ID + ": [" + Joined(got) + "] of [" +
                            Joined(want) + "]");
      }
    }
  }
  EXPECT_TRUE(lacking.empty()) << lacking.size() << " lifecycles lack affixes:\n" << Joined(lacking);
}

}  // namespace
