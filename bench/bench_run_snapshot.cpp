// The run snapshot, written after every day and every change of the hero's
// experience or skills: one write of a late run (day 25 of a 30-day level,
// hero level 15, 20 skills, 30 kinds of reward) against one of the same run
// as it opened (day 2, level 1, no skill, no reward). Both run on the real
// run screen of a booted game and write through to the in-memory store; the
// late write must stay well under the budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "battle/sim/player_in_battle.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/skill_manager.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "flow/game.h"
#include "run/screen/ui_battle_scene.h"

namespace {

using namespace Ostrel;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1.0;
constexpr int kLateDay = 25;
constexpr int kLateLevel = 15;
constexpr std::size_t kLateSkills = 20;
constexpr std::size_t kLateRewards = 30;

struct Run {
  UIBattleScene* scene = nullptr;

  Run() {
    GameEntry::ResetForTests();
    engine::Store::Get().UseMemory();
    engine::Random::Seed(42);
    InstallGame();
    GameEntry::Boot();
    LevelManager* levels = GameEntry::Level();
    levels->CurLevel = 10;
    auto record = std::make_shared<UIBattleSceneData>();
    record->Level = levels->CurLevel;
    scene = GameEntry::UI()->OpenUI<UIBattleScene>(UILevel::PopUI, record);
    for (int i = 0; i < 60; ++i) engine::App::Get().Tick(1.0f / 60);
  }
  ~Run() { GameEntry::ResetForTests(); }

  // Skills and rewards the way a long run collects them.
  void MakeLate() {
    scene->CurDay = kLateDay;
    PlayerInBattle& hero = *scene->Player;
    hero.Level = kLateLevel;
    hero.Exp = 40;
    for (const auto& skill : GameEntry::Skill()->SkillDatas) {
      if (hero.CurSkills().size() >= kLateSkills) break;
      if (skill && !skill->HasType(SkillType::Pet)) hero.OnGet(skill->Clone(), true);
    }
    for (int id = 1; id <= IdCount<RewardID>() && scene->TotalRewards.size() < kLateRewards; ++id)
      if (std::shared_ptr<RewardData> row = GameEntry::Data()->GetRewardData(static_cast<RewardID>(id))) {
        row->Reward = 10 + id;
        scene->AddReward(std::move(row));
      }
  }

  // One write, in milliseconds.
  double Write() {
    const auto from = Clock::now();
    scene->SaveBattleData(false);
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
  }

  static std::size_t StoredBytes() { return GameEntry::GameData()->GetString(kBattleDataKey).size(); }
};

void BM_RunSnapshot(benchmark::State& state) {
  Run run;
  if (!run.scene || !run.scene->Player) {
    state.SkipWithError("the run screen did not open");
    return;
  }
  const bool late = state.range(0) != 0;
  double opening = 0;
  for (int i = 0; i < 20; ++i) opening += run.Write();
  opening /= 20;
  const std::size_t openingBytes = Run::StoredBytes();
  if (late) run.MakeLate();
  double total = 0;
  for (auto _ : state) total += run.Write();
  const double ms = total / static_cast<double>(state.iterations());
  state.counters["write_us"] = ms * 1000;
  state.counters["opening_write_us"] = opening * 1000;
  state.counters["bytes"] = static_cast<double>(Run::StoredBytes());
  state.counters["opening_bytes"] = static_cast<double>(openingBytes);
  state.counters["skills"] = static_cast<double>(run.scene->BattleData.CurSkills.size());
  state.counters["rewards"] = static_cast<double>(run.scene->BattleData.TotalRewards.size());
  state.counters["share_of_budget"] = ms / kBudgetMs;
  if (late && (run.scene->BattleData.CurSkills.size() < kLateSkills ||
               run.scene->BattleData.TotalRewards.size() < kLateRewards))
    state.SkipWithError("the late run is smaller than meant");
  else if (ms > kBudgetMs) state.SkipWithError("a snapshot over budget");
}
BENCHMARK(BM_RunSnapshot)->Arg(0)->Arg(1)->ArgName("late")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::log::SetConsoleLevel(engine::log::Level::Error);
  engine::DataFolder::SetRoot(OSTREL_ASSETS_DIR);
  engine::device::SetDataFolder(OSTREL_ASSETS_DIR);
  engine::sdk::SdkRuntime::Get().script().SetAllFrames(0);
  engine::ui::Install();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GameEntry::ResetForTests();
  return 0;
}
