// Preference store throughput: reads come from the mirror; writes are
// committed as frames of 100, one transaction (and one fsync) per frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> MakeKeys(int n) {
  std::vector<std::string> keys;
  keys.reserve(n);
  for (int i = 0; i < n; ++i) keys.push_back("EquipmentLv_" + std::to_string(i) + "_武器");
  return keys;
}

struct TempStore {
  fs::path dir;
  explicit TempStore(bool file) {
    engine::log::SetConsoleLevel(engine::log::Level::Warning);
    if (!file) {
      engine::Store::Get().UseMemory();
      return;
    }
    std::string pattern = (fs::temp_directory_path() / "ostrel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    engine::Store::Get().OpenFile((dir / "prefs.db").string());
  }
  ~TempStore() {
    engine::Store::Get().UseMemory();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

void BM_StoreRead(benchmark::State& state) {
  TempStore ts(true);
  engine::Store& s = engine::Store::Get();
  const auto keys = MakeKeys(2000);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i % 3 == 0) s.SetInt(keys[i], static_cast<int>(i));
    else if (i % 3 == 1) s.SetFloat(keys[i], static_cast<float>(i) * 0.5f);
    else s.SetString(keys[i], "v");
  }
  s.Flush();
  size_t i = 0;
  long long sum = 0;
  for (auto _ : state) {
    const std::string& k = keys[i];
    sum += s.GetInt(k, 1);
    sum += static_cast<long long>(s.GetFloat(k, 0));
    sum += s.HasKey(k);
    i = (i + 1) % keys.size();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_StoreRead);

// Frames of `perFrame` writes, each frame committed before the next.
void WriteFrames(benchmark::State& state, bool file) {
  TempStore ts(file);
  engine::Store& s = engine::Store::Get();
  const int perFrame = static_cast<int>(state.range(0));
  const auto keys = MakeKeys(1000);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int w = 0; w < perFrame; ++w) {
      const std::string& k = keys[(static_cast<size_t>(frame) * perFrame + w) % keys.size()];
      if (w % 2) s.SetInt(k, frame);
      else s.SetString(k, std::to_string(frame));
    }
    s.Flush();
  }
  state.SetItemsProcessed(state.iterations() * perFrame);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StoreWriteFramesFile(benchmark::State& state) { WriteFrames(state, true); }
void BM_StoreWriteFramesMemory(benchmark::State& state) { WriteFrames(state, false); }
BENCHMARK(BM_StoreWriteFramesFile)->Arg(100)->Arg(1)->UseRealTime();
BENCHMARK(BM_StoreWriteFramesMemory)->Arg(100);

// One whole frame of the game loop with `perFrame` writes made during it and
// committed at its end, against the same frame with none: what a frame
// that saves costs the player, measured in wall time (the disk included).
void BM_FrameWithStoreWrites(benchmark::State& state) {
  TempStore ts(true);
  engine::Store& s = engine::Store::Get();
  engine::App& app = engine::App::Get();
  const int perFrame = static_cast<int>(state.range(0));
  const auto keys = MakeKeys(1000);
  for (const std::string& k : keys) s.SetInt(k, 0);
  app.Tick(1.0f / 60);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int w = 0; w < perFrame; ++w) {
      const std::string& k = keys[(static_cast<size_t>(frame) * perFrame + w) % keys.size()];
      if (w % 2) s.SetInt(k, frame);
      else s.SetString(k, std::to_string(frame));
    }
    app.Tick(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_FrameWithStoreWrites)->Arg(0)->Arg(100)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
