// A session on the run screen as a player has it (run_screen_fixture.h), on a
// save in memory and on a save file: fights, a skill given after each (its
// run snapshot written), the day saved, and a pause to read between fights
// (idle frames, in which the save folds its log into the file). Every frame
// is timed; the counters give the median, the slowest, and the frames over
// 1 ms and over 4 ms.
//
// Each frame of the file session, from the boot on, is marked for a
// system-call trace: the frame asks for the file "ostrel-frame-begin" as it
// begins and "ostrel-frame-end" after the save's commit (neither exists).
// bench/frame_syncs.py runs the session under strace and counts the syncs
// of the game's thread between the two marks.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "run_screen_fixture.h"

namespace {

using namespace benchrun;

constexpr int kFights = 6;
constexpr int kPauseFrames = 120;  // two seconds between fights

void Mark(bool begin) {
  // A failing lookup: cheap, and plain in a trace.
  [[maybe_unused]] const int rc = access(begin ? "ostrel-frame-begin" : "ostrel-frame-end", F_OK);
}

void Session(benchmark::State& state, bool onFile) {
  std::string dir;
  if (onFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-bench-session-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      state.SkipWithError("no temporary folder");
      return;
    }
    dir = pattern;
    engine::device::SetSaveFolder(dir);
  }
  auto& app = engine::App::Get();
  std::vector<int> marks;
  if (onFile) {
    engine::Store::Get();  // its commit comes first at the frame's end
    engine::ui::Install();
    marks.push_back(app.AddHook(engine::Phase::Input, [] { Mark(true); }));
    marks.push_back(app.AddHook(engine::Phase::FrameEnd, [] { Mark(false); }));
  }
  std::vector<double> frames;
  for (auto _ : state) {
    frames.clear();
    RunScreen run(Loadout{}, onFile ? dir + "/prefs.db" : std::string());
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      break;
    }
    for (int fight = 0; fight < kFights; ++fight) {
      const RunScreen::Fight f = run.FightOnce({"独眼怪", "蜥蜴兵"}, true);
      frames.insert(frames.end(), f.frameSeconds.begin(), f.frameSeconds.end());
      run.GiveSkills(1, false);
      run.scene->SaveBattleData(false);
      for (int i = 0; i < kPauseFrames; ++i) {
        const auto from = Clock::now();
        app.Tick(kFrame);
        frames.push_back(std::chrono::duration<double>(Clock::now() - from).count());
      }
    }
    engine::Store::Get().Checkpoint();  // the quit
  }
  for (int id : marks) app.RemoveHook(id);
  if (onFile) {
    engine::device::SetSaveFolder({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  if (frames.empty()) return;
  const auto over = [&frames](double limit) {
    return static_cast<double>(std::count_if(frames.begin(), frames.end(), [limit](double s) { return s > limit; }));
  };
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["frame_median_us"] = Median(frames) * 1e6;
  state.counters["frame_max_us"] = *std::max_element(frames.begin(), frames.end()) * 1e6;
  state.counters["frames_over_1ms"] = over(1e-3);
  state.counters["frames_over_4ms"] = over(4e-3);
}

void BM_RunScreenSessionInMemory(benchmark::State& state) { Session(state, false); }
BENCHMARK(BM_RunScreenSessionInMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RunScreenSessionOnFile(benchmark::State& state) { Session(state, true); }
BENCHMARK(BM_RunScreenSessionOnFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
