// Start-up as the player feels it, headless: from process start to the first
// frame that shows the loading screen, to the end of the launch preload
// (GameManager::IsReady) and to the home screen. The loading bar then runs
// out its fixed seconds before it closes and the home screen opens; those
// frames only draw the bar, so the time to home is the time to IsReady plus
// the frame that opens the home screen. The first start of the process is the
// cold one and is reported once; the benchmarks then repeat the start on a
// torn-down game.
// The bare parse of every JSON file of the data folder runs first in the same
// process; the warm start reports itself as a multiple of it.
// Every start opens the save file of a returning player, as the game does:
// in $OSTREL_HOME when set (kept, so that a second run starts as a player's
// second start does), else in a folder of its own, removed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

#include "core/kernel/game_manager.h"
#include "core/kernel/game_entry.h"
#include "flow/game.h"
#include "hub/home/ui_home.h"
#include "flow/start/ui_loading.h"
#include "core/ui/ui_manager.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_staticInit = Clock::now();
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameLimit = 600;

// Seconds since the kernel started this process (0 when /proc cannot tell).
double ProcessAgeSeconds() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  // starttime is field 22; after the name, field 3 comes first.
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) startTicks = std::stoull(field);
  std::ifstream uptimeFile("/proc/uptime");
  double uptime = 0;
  uptimeFile >> uptime;
  const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
  return startTicks && hz > 0 ? uptime - static_cast<double>(startTicks) / hz : 0;
}

std::string g_saveDir;
bool g_ownSaveDir = false;

void PrepareProcess() {
  if (const char* home = std::getenv("OSTREL_HOME"); home && *home) {
    g_saveDir = home;
    std::error_code ec;
    std::filesystem::create_directories(g_saveDir, ec);
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-bench-start-XXXXXX").string();
    if (mkdtemp(pattern.data())) g_saveDir = pattern;
    g_ownSaveDir = true;
  }
  engine::device::SetSaveFolder(g_saveDir);
  engine::log::SetConsoleLevel(engine::log::Level::Error);
  engine::DataFolder::SetRoot(OSTREL_ASSETS_DIR);
  engine::device::SetDataFolder(OSTREL_ASSETS_DIR);
  engine::sdk::SdkRuntime::Get().script().SetAllFrames(0);
  engine::ui::Install();
}

struct StartTimes {
  double loadingFrame = -1;  // seconds to the end of the first frame with the loading screen
  double ready = -1;         // seconds to the frame that saw IsReady
  double home = -1;          // ready plus the frame that opened the home screen
};

bool HomeShown() {
  const auto* home = Ostrel::GameEntry::UI()->GetUI<Ostrel::UIHome>();
  return home && home->IsShow;
}

// One start on an empty in-memory save, times from `from`.
StartTimes StartOnce(Clock::time_point from) {
  StartTimes t;
  auto& store = engine::Store::Get();
  if (g_saveDir.empty() || !store.OpenFile(g_saveDir + "/prefs.db")) store.UseMemory();
  store.SetInt("FirstGame", 1);  // a returning player: no first-launch story
  Ostrel::InstallGame();
  Ostrel::GameEntry::Boot();
  auto& app = engine::App::Get();
  for (int i = 0; i < kFrameLimit; ++i) {
    app.Tick(kFrame);
    const double now = std::chrono::duration<double>(Clock::now() - from).count();
    if (t.loadingFrame < 0 && Ostrel::GameEntry::UI()->GetUI<Ostrel::UILoading>()) t.loadingFrame = now;
    if (Ostrel::GameEntry::GM()->IsReady) {
      t.ready = now;
      break;
    }
  }
  if (t.ready < 0) return t;
  for (int i = 0; i < kFrameLimit * 10 && !HomeShown(); ++i) {
    const auto frameStart = Clock::now();
    app.Tick(kFrame);
    if (HomeShown()) t.home = t.ready + std::chrono::duration<double>(Clock::now() - frameStart).count();
  }
  return t;
}

StartTimes g_cold;

// Every JSON file of the data folder: what the start reads, and more.
std::vector<std::string> DataFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(OSTREL_ASSETS_DIR))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Reads and parses every file once, nothing else; milliseconds.
double BareParseMs(const std::vector<std::string>& files, std::size_t& bytes) {
  const auto from = Clock::now();
  for (const auto& f : files) {
    // Read the way the game reads a data file: one block of the file's size.
    std::ifstream in(f, std::ios::binary | std::ios::ate);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    bytes += text.size();
    auto doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The baseline the start is measured against.
void BM_BareParse(benchmark::State& state) {
  const auto files = DataFiles();
  std::size_t bytes = 0;
  for (auto _ : state) BareParseMs(files, bytes);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

// The cold start, measured once from process start.
void BM_ColdStartFromProcessStart(benchmark::State& state) {
  for (auto _ : state) {
    state.SetIterationTime(g_cold.ready);
  }
  state.counters["to_loading_frame_ms"] = g_cold.loadingFrame * 1000;
  state.counters["to_ready_ms"] = g_cold.ready * 1000;
  state.counters["to_home_ms"] = g_cold.home * 1000;
}
BENCHMARK(BM_ColdStartFromProcessStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A fresh game in a warm process: boot (tables loaded, managers made) to the
// first loading frame and on to IsReady. Each iteration also parses the data
// files bare (outside the timing), so that the ratio compares the two under
// the same load of the machine; the medians are reported, and the start
// against the parse of its own iteration (min, median, max).
void BM_WarmStart(benchmark::State& state) {
  const auto files = DataFiles();
  std::size_t bytes = 0;
  std::vector<double> loading, ready, home, bare;
  for (auto _ : state) {
    state.PauseTiming();
    bare.push_back(BareParseMs(files, bytes));
    Ostrel::GameEntry::ResetForTests();
    state.ResumeTiming();
    const auto from = Clock::now();
    StartTimes t = StartOnce(from);
    if (t.ready < 0) state.SkipWithError("the launch never became ready");
    else if (t.home < 0) state.SkipWithError("the home screen never opened");
    loading.push_back(t.loadingFrame * 1000);
    ready.push_back(t.ready * 1000);
    home.push_back(t.home * 1000);
  }
  state.counters["to_loading_frame_ms"] = Median(loading);
  state.counters["to_ready_ms"] = Median(ready);
  state.counters["to_home_ms"] = Median(home);
  state.counters["bare_parse_ms"] = Median(bare);
  if (Median(bare) > 0) {
    state.counters["ready_vs_bare_parse"] = Median(ready) / Median(bare);
    state.counters["home_vs_bare_parse"] = Median(home) / Median(bare);
  }
  // Each start against the parse of its own iteration, under the same load.
  std::vector<double> paired;
  for (std::size_t i = 0; i < home.size() && i < bare.size(); ++i)
    if (bare[i] > 0) paired.push_back(home[i] / bare[i]);
  if (!paired.empty()) {
    state.counters["home_vs_bare_paired_min"] = *std::min_element(paired.begin(), paired.end());
    state.counters["home_vs_bare_paired_median"] = Median(paired);
    state.counters["home_vs_bare_paired_max"] = *std::max_element(paired.begin(), paired.end());
  }
}
BENCHMARK(BM_WarmStart)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Measured before anything else runs: the process is as fresh as it gets.
  const double ageAtStaticInit = ProcessAgeSeconds() -
                                 std::chrono::duration<double>(Clock::now() - g_staticInit).count();
  PrepareProcess();
  g_cold = StartOnce(g_staticInit);
  const double before = ageAtStaticInit > 0 ? ageAtStaticInit : 0;
  std::printf("cold start: process start -> first loading frame %.1f ms, -> IsReady %.1f ms, -> home %.1f ms "
              "(of which %.1f ms before main's static init)\n",
              (before + g_cold.loadingFrame) * 1000, (before + g_cold.ready) * 1000, (before + g_cold.home) * 1000,
              before * 1000);
  g_cold.loadingFrame += before;
  g_cold.ready += before;
  g_cold.home += before;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Ostrel::GameEntry::ResetForTests();
  std::error_code ec;
  if (g_ownSaveDir && !g_saveDir.empty()) std::filesystem::remove_all(g_saveDir, ec);
  return 0;
}
