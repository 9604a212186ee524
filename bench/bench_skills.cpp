// Firing trigger moments on a hero who holds 40 skills of the shipped
// catalogue (half of them at level 2), every affix bound. The affix classes
// are stood in by one that counts its hooks, so the figures are those of the
// dispatch itself.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/kernel/game_entry.h"
#include "data/formulas/dmg_data.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_affix_registry.h"
#include "data/skills/skill_moment_table.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "flow/game.h"

namespace {

using namespace Ostrel;

// Runs on through the whole process and is not reset, so a benchmark takes its value at the start
// and reports the difference.
long long g_hooks = 0;

// No hook reads its arguments, which is what lets the payloads below carry null pointers.
struct CountingAffix : SkillAffixEffectData {
  void OnGet() override { ++g_hooks; }
  void OnRoundStart() override { ++g_hooks; }
  void OnCharacterSkill(DMGData&) override { ++g_hooks; }
  void OnCombo(DMGData&) override { ++g_hooks; }
  void OnHitCountAt() override { ++g_hooks; }
  void BeforeCounter(DMGData&) override { ++g_hooks; }
  void OnCounter(DMGData&) override { ++g_hooks; }
  void OnDead() override { ++g_hooks; }
  void OnHpLessThanAt() override { ++g_hooks; }
  void OnBasicAttack(DMGData&) override { ++g_hooks; }
  void OnBasicAttackCritical() override { ++g_hooks; }
  void OnRageSkillAttack(EquipmentData*) override { ++g_hooks; }
  void OnTakeBasicAttack(DMGData&) override { ++g_hooks; }
  void OnDodge() override { ++g_hooks; }
  void OnRoundEnd() override { ++g_hooks; }
  void OnDMGResult(DMGData&, CharacterBase*) override { ++g_hooks; }
  void OnAttributeChanged(AttributeID, float) override { ++g_hooks; }
  void OnPetRound(PetBase*) override { ++g_hooks; }
  void OnArtifactAttack(ArtifactBase*) override { ++g_hooks; }
};

// Moment ids run from 1 to kMoments and index the payloads directly, hence the arrays of kMoments
// + 1 with slot 0 unused.
constexpr int kMoments = IdCount<SkillLifecycleID>();

struct Hero {
  std::vector<std::shared_ptr<SkillData>> skills;
  std::array<SkillArgs, kMoments + 1> payloads;
  DMGData hit;
  int effects = 0;
  // Parallel to names: saved[i] is the maker that names[i] had before the swap.
  std::vector<SkillAffixRegistry::Maker> saved;
  std::vector<std::string> names;

  Hero() {
    engine::log::SetConsoleLevel(engine::log::Level::Error);
    engine::DataFolder::SetRoot(OSTREL_ASSETS_DIR);
    engine::device::SetDataFolder(OSTREL_ASSETS_DIR);
    engine::sdk::SdkRuntime::Get().script().SetAllFrames(0);
    engine::ui::Install();
    GameEntry::ResetForTests();
    engine::Store::Get().UseMemory();
    InstallGame();
    GameEntry::Boot();
    names = SkillAffixRegistry::Names();
    // The swap comes before the skills are fetched and initialised, so that effects made from here
    // on are counting ones.
    for (const std::string& n : names)
      saved.push_back(SkillAffixRegistry::SwapForTests(
          n, [] { return std::static_pointer_cast<SkillAffixEffectData>(std::make_shared<CountingAffix>()); }));
    for (const auto& shared : GameEntry::Skill()->SkillDatas) {
      // A catalogue with too few usable skills ends the loop below 40; the "skills" counter shows
      // the number reached.
      if (skills.size() == 40) break;
      std::shared_ptr<SkillData> s = GameEntry::Skill()->GetSkillData(std::string_view(shared->ID));
      if (!s) continue;
      // The parity is that of the skills accepted so far: with 0 held the next gets level 1, with
      // 1 held level 2 if it can level up. The level is set before GetCurSkillStats, which goes by
      // it.
      s->Level = s->CanLevelUp && skills.size() % 2 ? 2 : 1;
      auto& lifecycles = s->GetCurSkillStats().SkillLifecycleDatas;
      if (lifecycles.empty()) continue;
      // One throw drops the whole skill, even when its earlier lifecycles initialised; counting
      // and storing wait until after the try, so a half-built skill leaves no trace in the
      // figures.
      try {
        for (SkillLifecycleData& lc : lifecycles) {
          lc.Init(s->ID, s->Level);
          for (auto& e : lc.SkillAffixEffectDatas) e->Init(nullptr, lc);
        }
      } catch (const std::exception&) {
        continue;  // an affix without a table row: not a skill a hero can hold
      }
      for (const SkillLifecycleData& lc : lifecycles) effects += static_cast<int>(lc.SkillAffixEffectDatas.size());
      skills.push_back(std::move(s));
    }
    // Each moment gets the argument types its hook takes. The casts give the nulls a pointer type,
    // which a bare nullptr would not have. The default moments all share the one hit, whose
    // address they are given, so a Hero must stay where it was built.
    for (int m = 1; m <= kMoments; ++m) {
      switch (static_cast<SkillLifecycleID>(m)) {
        case SkillLifecycleID::属性改变时: payloads[m] = MakeEventArgs(AttributeID(13), 2.5f); break;
        case SkillLifecycleID::释放怒气技时: payloads[m] = MakeEventArgs(static_cast<EquipmentData*>(nullptr)); break;
        case SkillLifecycleID::宠物回合时: payloads[m] = MakeEventArgs(static_cast<PetBase*>(nullptr)); break;
        case SkillLifecycleID::神器攻击时: payloads[m] = MakeEventArgs(static_cast<ArtifactBase*>(nullptr)); break;
        default: payloads[m] = MakeEventArgs(&hit, static_cast<CharacterBase*>(nullptr)); break;
      }
    }
  }
  ~Hero() {
    // The makers go back by index. Without this the next Hero in the process would save the
    // counting makers as if they were the real ones.
    skills.clear();
    for (std::size_t i = 0; i < names.size(); ++i) SkillAffixRegistry::SwapForTests(names[i], saved[i]);
    GameEntry::ResetForTests();
  }
};

// A round is one iteration, all moments fired once: 5,000 more hooks over 100 iterations give 50.
// Differing figures from the two firing benchmarks would mean that they do not run the same hooks.
void Report(benchmark::State& state, const Hero& hero, long long hooksBefore) {
  state.counters["skills"] = static_cast<double>(hero.skills.size());
  state.counters["effects"] = hero.effects;
  state.counters["hooks_per_round"] = static_cast<double>(g_hooks - hooksBefore) /
                                      static_cast<double>(state.iterations());
}

// Every moment fired once, lifecycle by lifecycle: each skill's current
// level, each lifecycle in turn.
void BM_FireEveryMomentLifecycleByLifecycle(benchmark::State& state) {
  Hero hero;
  // Read after the hero is built, so that hooks run during the set-up stay out of the count.
  const long long before = g_hooks;
  for (auto _ : state) {
    // Every lifecycle is asked about every moment, so a round makes kMoments times the number of
    // lifecycles calls to DoExecute, whether or not a hook runs.
    for (int m = 1; m <= kMoments; ++m)
      for (const auto& s : hero.skills)
        for (SkillLifecycleData& lc : s->GetCurSkillStats().SkillLifecycleDatas) lc.DoExecute(m, hero.payloads[m]);
  }
  Report(state, hero, before);
}
BENCHMARK(BM_FireEveryMomentLifecycleByLifecycle)->Unit(benchmark::kMicrosecond);

// The same through the hero's moment table, built once.
void BM_FireEveryMomentThroughTable(benchmark::State& state) {
  Hero hero;
  // Filled before the timed loop, so only the firing is measured.
  SkillMomentTable table;
  for (const auto& s : hero.skills) table.Add(s->GetCurSkillStats());
  const long long before = g_hooks;
  for (auto _ : state) {
    // One call a moment, however many skills are held.
    for (int m = 1; m <= kMoments; ++m) table.Fire(m, hero.payloads[m]);
  }
  Report(state, hero, before);
}
BENCHMARK(BM_FireEveryMomentThroughTable)->Unit(benchmark::kMicrosecond);

// Building the table for the 40 skills (what a skill gained or levelled costs).
void BM_BuildMomentTable(benchmark::State& state) {
  Hero hero;
  for (auto _ : state) {
    // A fresh table each iteration: its construction and destruction are timed along with the
    // adding.
    SkillMomentTable table;
    for (const auto& s : hero.skills) table.Add(s->GetCurSkillStats());
    // Reading a result out keeps the optimiser from dropping the build as unused.
    benchmark::DoNotOptimize(table.Reach(SkillLifecycleID::普攻时));
  }
}
BENCHMARK(BM_BuildMomentTable)->Unit(benchmark::kMicrosecond);

}  // namespace

// No set-up is needed in main, as each benchmark boots the game through its own Hero. The library
// may call a benchmark function several times to settle the iteration count, and the boot then
// repeats, untimed.
BENCHMARK_MAIN();
