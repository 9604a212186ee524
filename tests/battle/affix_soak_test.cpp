// Ten thousand seeded fights of a hero with a random set of the game's
// generic and weapon rage skills, at random levels, against one or two
// monsters that hold a few too. Every fight ends by a death or at the round
// limit, with nothing crashing and no error logged; a fight that does not
// end names its seed. The fights are the same on every run. The seeds are
// cut into shards that ctest runs side by side; under the sanitizers, whose
// fights run many times slower, each shard plays only its first seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "affix_rig.h"
#include "data/data_manager.h"
#include "data/managers/skill_manager.h"
#include "engine/core/random.h"
#include "support/test_support.h"

namespace battletest {
namespace {

constexpr int kSeeds = 10000;
constexpr int kShard = 250;
// Under the sanitizers each shard runs the first tenth of its seeds.
constexpr int kFightsPerShard = testsupport::SoakLength(kShard);

bool IsRageWeaponSkill(const SkillData& skill) {
  const auto id = ParseIdOr<SkillID>(skill.ID);
  return id >= SkillID::开天斧怒气 && id <= SkillID::裁决之刃怒气;
}

bool IsGeneric(const SkillData& skill) {
  for (SkillType t : {SkillType::Normal, SkillType::Legend, SkillType::Myth, SkillType::Angel, SkillType::Devil})
    if (skill.HasType(t)) return true;
  return false;
}

int Draw(int from, int toIncluded) { return engine::Random::Range(from, toIncluded + 1); }

struct Batch {
  std::string name;
  int first;  // seed of the first fight
};

void PrintTo(const Batch& b, std::ostream* os) { *os << b.name; }

std::vector<Batch> Shards() {
  std::vector<Batch> shards;
  for (int first = 1; first <= kSeeds; first += kShard)
    shards.push_back({"seeds " + std::to_string(first) + " to " + std::to_string(first + kShard - 1), first});
  return shards;
}

class AffixSoakTest : public BattleFixture, public ::testing::WithParamInterface<Batch> {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    for (const auto& skill : GameEntry::Skill()->SkillDatas)
      if (IsGeneric(*skill) || IsRageWeaponSkill(*skill)) pool_.push_back(skill);
    if (DataManager* data = GameEntry::Data())
      for (int i = 1; i <= IdCount<MonsterID>(); ++i)
        if (const MonsterData* row = data->GetMonsterData(static_cast<MonsterID>(i))) monsters_.push_back(row);
    end_ = stage()->AddComponent<FightEnd>();
  }

  // Skills of the pool the fighter does not hold yet, each a fresh copy,
  // some raised to level 2.
  void GiveSkills(CharacterBase& c, int count) {
    for (int tries = 0; count > 0 && tries < 100; ++tries) {
      const auto& drawn = pool_[static_cast<std::size_t>(Draw(0, static_cast<int>(pool_.size()) - 1))];
      const auto& held = c.CurSkills();
      if (std::any_of(held.begin(), held.end(), [&](const auto& s) { return s->ID == drawn->ID; })) continue;
      --count;
      auto skill = drawn->Clone();
      const bool raise = skill->CanLevelUp && Draw(0, 1) == 1;
      c.OnGet(skill, true);
      if (raise) c.OnSkillLevelUp(skill->ID);
    }
  }

  MonsterBase* Monster(PlayerInBattle* hero, std::vector<MonsterBase*>& dead) {
    const MonsterData* row = monsters_[static_cast<std::size_t>(Draw(0, static_cast<int>(monsters_.size()) - 1))];
    auto* m = GameEntry::Pool()->CreateObj<MonsterBase>(row->AssetName, stage()->transform());
    if (!m) return nullptr;
    const float hp = static_cast<float>(Draw(800, 12000));
    const float atk = static_cast<float>(Draw(20, 250));
    m->Init(
        hero, hp, atk, Draw(0, 3) != 0, [&dead](MonsterBase* d) { dead.push_back(d); }, true, nullptr);
    GiveSkills(*m, Draw(0, 2));
    return m;
  }

  // One fight of the seed; its failures name the seed.
  void Fight(int seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::Random::Seed(static_cast<std::uint64_t>(seed));
    const int maxRound = Draw(3, 30);
    PlayerInBattle* hero = SpawnHero({.hp = static_cast<float>(Draw(1500, 9000)),
                                      .atk = static_cast<float>(Draw(80, 400)),
                                      .def = static_cast<float>(Draw(0, 40)),
                                      .maxRound = maxRound});
    ASSERT_NE(hero, nullptr);
    GiveSkills(*hero, Draw(2, 9));
    std::vector<MonsterBase*> dead;
    std::vector<MonsterBase*> monsters;
    for (int i = Draw(1, 2); i > 0; --i)
      if (MonsterBase* m = Monster(hero, dead)) monsters.push_back(m);
    ASSERT_FALSE(monsters.empty());

    hero->Target = hero->Next = monsters.front();
    hero->CurTargets.assign(monsters.begin(), monsters.end());
    for (std::size_t i = 0; i < monsters.size(); ++i) {
      MonsterBase* m = monsters[i];
      m->Target = hero;
      m->Next = i + 1 < monsters.size() ? static_cast<CharacterBase*>(monsters[i + 1]) : hero;
      m->Other = monsters.size() == 2 ? monsters[1 - i] : nullptr;
    }
    end_->gameOvers = 0;
    hero->DoFight(true);
    for (MonsterBase* m : monsters) m->DoFight(false);

    // Forty seconds a round, far more than any takes.
    const int budget = static_cast<int>(maxRound * 40 / kFrame);
    // The round numbers are cleared when a fighter dies or walks back: watch them on the way.
    int rounds = 0;
    bool over = false;
    for (int frame = 0; frame < budget && !over; ++frame) {
      StepFrame();
      rounds = std::max(rounds, hero->CurRounds);
      for (MonsterBase* m : monsters) rounds = std::max(rounds, m->CurRounds);
      over = dead.size() == monsters.size() || end_->gameOvers > 0;
    }
    EXPECT_TRUE(over) << "seed " << seed << ": the fight did not end; hero round " << hero->CurRounds;
    EXPECT_GE(rounds, 1) << "no fight ends before its first round";
    EXPECT_LE(rounds, maxRound);

    for (MonsterBase* m : monsters) m->RecycleSelf(true);
    hero->RecycleSelf(true);
  }

  std::vector<std::shared_ptr<SkillData>> pool_;
  std::vector<const MonsterData*> monsters_;
  FightEnd* end_ = nullptr;
};

TEST_P(AffixSoakTest, EveryFightEndsWithinTheRoundLimit) {
  ASSERT_FALSE(pool_.empty());
  ASSERT_FALSE(monsters_.empty());
  for (int i = 0; i < kFightsPerShard; ++i) Fight(GetParam().first + i);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AffixSoakTest, ::testing::ValuesIn(Shards()), testsupport::NameField{});

}  // namespace
}  // namespace battletest
