// Start-up with a large equipment save: a game whose save holds a few hundred
// owned items (each with its stored quality, stage and level) starts in the
// same process as one whose save holds none, and both are timed from boot to
// the end of the launch preload (GameManager::IsReady). The difference is
// what rebuilding the owned list costs; the whole start must stay well under
// the start-up budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "data/managers/equipment_manager.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "flow/game.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameLimit = 600;
// What a player waits at most from launch to the loading screen finishing.
constexpr double kStartupBudgetMs = 3000;
const char* const kRows[] = {"树杈", "银鳞胸甲", "术法之戒", "寒冰泡泡", "咸鱼剑", "红缨枪", "守护指环", "生命符石"};

// A save of count items spread over the rows, qualities and levels.
void SeedSave(int count) {
  engine::Store& store = engine::Store::Get();
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    const std::string guid = "bench-guid-" + std::to_string(i);
    list.push_back({{"ID", kRows[i % 8]}, {"GUID", guid}});
    store.SetInt("EquipmentQuality" + guid, i % 15);
    store.SetInt("EquipmentState" + guid, 1 + i % 10);
    store.SetInt("EquipmentLv" + guid, i % 11);
  }
  store.SetString("PlayEquipments", nlohmann::json{{"Data", std::move(list)}}.dump());
  store.SetInt("FirstGame", 1);
  store.SetInt("FirstWeapon", count > 0 ? 1 : 0);
}

// Boot to IsReady on a fresh in-memory save of count items; milliseconds, or -1.
double StartWithItems(int count) {
  Ostrel::GameEntry::ResetForTests();
  engine::Store::Get().UseMemory();
  SeedSave(count);
  const auto from = Clock::now();
  Ostrel::InstallGame();
  Ostrel::GameEntry::Boot();
  auto& app = engine::App::Get();
  for (int i = 0; i < kFrameLimit; ++i) {
    app.Tick(kFrame);
    if (Ostrel::GameEntry::GM()->IsReady) return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
  }
  return -1;
}

void BM_StartWithEquipmentSave(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  double withItems = 0, empty = 0;
  std::size_t owned = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const double none = StartWithItems(0);
    state.ResumeTiming();
    const double full = StartWithItems(items);
    state.PauseTiming();
    owned = Ostrel::GameEntry::Equipment()->CurPlayerEquipments().size();
    state.ResumeTiming();
    if (none < 0 || full < 0) {
      state.SkipWithError("the launch never became ready");
      break;
    }
    empty += none;
    withItems += full;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["items_loaded"] = static_cast<double>(owned);
  state.counters["ready_ms"] = withItems / n;
  state.counters["empty_save_ready_ms"] = empty / n;
  state.counters["extra_ms"] = (withItems - empty) / n;
  state.counters["share_of_budget"] = withItems / n / kStartupBudgetMs;
  if (owned != static_cast<std::size_t>(items)) state.SkipWithError("the save did not load whole");
  else if (withItems / n > kStartupBudgetMs) state.SkipWithError("start-up over budget");
}
BENCHMARK(BM_StartWithEquipmentSave)->Arg(300)->Arg(800)->Unit(benchmark::kMillisecond);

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
  Ostrel::GameEntry::ResetForTests();
  return 0;
}
