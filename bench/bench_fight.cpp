// A fight on the run screen as a player has it (run_screen_fixture.h): the
// hero of the run screen with a dozen skills against one monster and against
// two, and the heavy case: a hero with 30 skills, three pets and an artifact
// against two. The game, the run, the skills and the monsters are set up
// outside the timed region; only the frames of the fight are timed, at fixed
// 1/60 s frames.
//
// Counters: the fight's game seconds, its real-time factor (game seconds per
// real second; min, median and max over the fights of the run, and over all
// of them), the fight frame beside the idle run-screen frame of the same
// process, the components the frame loop visits, and how much the scene
// grows per fight.
#include <benchmark/benchmark.h>

#include "run_screen_fixture.h"

namespace {

using namespace benchrun;

constexpr int kIdleFrames = 300;

enum class Case { OneMonster, TwoMonsters, Heavy };

void BM_RunScreenFight(benchmark::State& state) {
  const Case c = static_cast<Case>(state.range(0));
  Loadout loadout;
  if (c == Case::Heavy) {
    loadout.skills = 30;
    loadout.companions = true;
  }
  RunScreen run(loadout);
  if (!run.error.empty()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  const std::vector<const char*> monsters = c == Case::OneMonster ? std::vector<const char*>{"独眼怪"}
                                                                  : std::vector<const char*>{"独眼怪", "蜥蜴兵"};
  auto& app = engine::App::Get();
  std::vector<double> idle;
  idle.reserve(kIdleFrames);
  for (int i = 0; i < kIdleFrames; ++i) {
    const auto from = Clock::now();
    app.Tick(kFrame);
    idle.push_back(std::chrono::duration<double>(Clock::now() - from).count());
  }
  const auto& scene = engine::Scene::Get();
  const double idleUpdates = static_cast<double>(scene.ListedCount(engine::kPhaseUpdate));
  const double idleLateUpdates = static_cast<double>(scene.ListedCount(engine::kPhaseLateUpdate));
  const std::size_t objectsBefore = scene.ObjectCount();

  std::vector<double> factors, frameTimes;
  long long frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    const RunScreen::Fight f = run.FightOnce(monsters);
    if (!f.ended) {
      state.SkipWithError("the fight did not end with the monsters' death");
      return;
    }
    state.SetIterationTime(f.seconds);
    frames += f.frames;
    seconds += f.seconds;
    factors.push_back(f.frames * static_cast<double>(kFrame) / f.seconds);
    frameTimes.push_back(f.seconds / f.frames * 1e6);
    app.StepFrames(30);  // the walk back, outside the timing
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["game_s_per_fight"] = static_cast<double>(frames) * kFrame / iterations;
  state.counters["x_realtime_min"] = *std::min_element(factors.begin(), factors.end());
  state.counters["x_realtime_median"] = Median(factors);
  state.counters["x_realtime_max"] = *std::max_element(factors.begin(), factors.end());
  state.counters["x_realtime"] = seconds > 0 ? static_cast<double>(frames) * kFrame / seconds : 0;
  state.counters["fight_frame_us"] = Median(frameTimes);
  state.counters["idle_frame_us"] = Median(idle) * 1e6;
  state.counters["skills"] = static_cast<double>(run.Hero().CurSkills().size());
  state.counters["objects"] = static_cast<double>(objectsBefore);
  state.counters["objects_grown_per_fight"] = (static_cast<double>(scene.ObjectCount()) -
                                               static_cast<double>(objectsBefore)) /
                                              iterations;
  state.counters["idle_updates"] = idleUpdates;
  state.counters["idle_late_updates"] = idleLateUpdates;
}
BENCHMARK(BM_RunScreenFight)
    ->Arg(static_cast<int>(Case::OneMonster))
    ->Arg(static_cast<int>(Case::TwoMonsters))
    ->Arg(static_cast<int>(Case::Heavy))
    ->ArgName("case")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
