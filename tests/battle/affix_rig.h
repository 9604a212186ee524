#pragma once
// Helpers of the affix tests: an affix bound to a fighter in a row of a
// moment (with that row's numbers), and the next draws of 0..99 forced.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "data/skills/skill_affix_registry.h"
#include "data/skills/skill_lifecycle_data.h"
#include "engine/core/random.h"

namespace battletest {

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
