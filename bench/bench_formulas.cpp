// Damage formulas: one million hits (an outgoing step on the attacker's
// sheet and the incoming step on the defender's), over full fight sheets.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/formulas/dmg_calculator.h"
#include "engine/core/random.h"

namespace {

using namespace Ostrel;

// One side of a hit, reduced to three fixed numbers that the calculator reads through the
// DMGFighter virtuals. No hit changes them, so every hit of a run starts from the same two
// fighters.
struct Fighter : DMGFighter {
  float atk, def, ignore;
  Fighter(float a, float d, float i) : atk(a), def(d), ignore(i) {}
  float CurAtk() const override { return atk; }
  float CurDef() const override { return def; }
  float CritIgnoreValue() const override { return ignore; }
};

// Every stat present with a small non-zero value, as in a real fight sheet.
std::vector<AttributeData> FightSheet(float scale) {
  std::vector<AttributeData> rows;
  // IDs count from 1, so the loop includes IdCount itself. The value is i % 7 times scale: with
  // scale 4, ID 3 gets 12, ID 6 gets 24 and ID 7 gets 0.
  for (int i = 1; i <= IdCount<AttributeID>(); ++i)
    rows.push_back(AttributeData::FreeStanding(static_cast<AttributeID>(i), scale * static_cast<float>(i % 7)));
  return rows;
}

// At one million hits per iteration, the time of an iteration in ms is also the time per hit in
// ns.
constexpr int kHits = 1'000'000;

// Basic attacks only.
void BM_MillionBasicHits(benchmark::State& state) {
  auto atkRows = FightSheet(4), defRows = FightSheet(2);
  DMGCalculator attacker, defender;
  attacker.Init(atkRows);
  defender.Init(defRows);
  // A fixed seed repeats the same rolls from one run to the next. The attacker gets a pointer, so
  // rng has to stay alive while hits are made.
  engine::Rng rng(1);
  attacker.SetRandom(&rng);
  Fighter hero(5000, 300, 5), monster(3000, 800, 10);
  for (auto _ : state) {
    float total = 0;
    for (int i = 0; i < kHits; ++i) {
      DMGData d = attacker.GetBasicAttackDMG(hero, monster);
      total += defender.TakeBasicAttackDMG(d);
    }
    // The sum is handed over so that the optimizer can't drop the hits as unused work.
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kHits);
}
BENCHMARK(BM_MillionBasicHits)->Unit(benchmark::kMillisecond);

// A mix of kinds: basic, combo, rage, sword, knife, pet, a poison tick.
void BM_MillionMixedHits(benchmark::State& state) {
  auto atkRows = FightSheet(4), defRows = FightSheet(2);
  DMGCalculator attacker, defender;
  attacker.Init(atkRows);
  defender.Init(defRows);
  engine::Rng rng(2);
  attacker.SetRandom(&rng);
  Fighter hero(5000, 300, 5), monster(3000, 800, 10);
  for (auto _ : state) {
    float total = 0;
    for (int i = 0; i < kHits; ++i) {
      DMGData d;
      // The kinds take turns, so the mix is even: 1,000,000 is 7 * 142,857 + 1, which gives the
      // basic attack one hit more than each of the others.
      switch (i % 7) {
        case 0:
          d = attacker.GetBasicAttackDMG(hero, monster);
          total += defender.TakeBasicAttackDMG(d);
          break;
        case 1:
          d = attacker.GetComboDMG(hero, monster);
          total += defender.TakeComboDMG(d);
          break;
        case 2:
          d = attacker.GetRageSkillDMG(hero, monster);
          total += defender.TakeRageSkillDMG(d);
          break;
        case 3:
          d = attacker.GetSwordDMG(hero, monster);
          total += defender.TakeSwordDMG(d);
          break;
        case 4:
          d = attacker.GetKnifeDMG(hero, monster);
          total += defender.TakeKnifeDMG(d);
          break;
        case 5:
          d = attacker.GetPetDMG(hero, monster, 10);
          total += defender.TakePetDMG(d);
          break;
        default:
          // The poison tick takes plain numbers instead of the fighters; 5000 and 800 repeat the
          // hero's attack and the monster's defence.
          d = attacker.GetPoisonDotDMG(5000, 800, 10);
          total += defender.TakePosionDotDMG(d, 3);
          break;
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kHits);
}
BENCHMARK(BM_MillionMixedHits)->Unit(benchmark::kMillisecond);

// Combat power of a full sheet (read on every power display).
void BM_Power(benchmark::State& state) {
  std::vector<AttributeData> rows;
  for (int i = 1; i <= IdCount<AttributeID>(); ++i) {
    // These rows are filled field by field because each needs a Power weight besides its value,
    // which FightSheet doesn't set.
    AttributeData a;
    a.ID = std::string(IdName(static_cast<AttributeID>(i)));
    a.Power = 0.5f;
    a.SetRealData(static_cast<float>(i));
    rows.push_back(a);
  }
  DMGCalculator calc;
  calc.Init(rows);
  // Init stays outside the loop, so only the Power call is timed.
  for (auto _ : state) benchmark::DoNotOptimize(calc.Power());
}
BENCHMARK(BM_Power);

}  // namespace

BENCHMARK_MAIN();
