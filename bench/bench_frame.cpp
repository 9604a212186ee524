// One frame of a busy scene: 10,000 objects, 1,000 running routines and
// 1,000 running tweens. Goal: at most 2 ms per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/app.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"

namespace {

// An empty component, needed because a routine is started on a RoutineHost.
class Host : public engine::RoutineHost {};

// Counts the resumes of all three kinds of routine; reading it after the loop keeps the count in
// use.
int g_steps = 0;

engine::Routine EveryFrame() {
  for (;;) {
    ++g_steps;
    co_await engine::NextFrame();
  }
}

// Waits before it counts, so the first step comes only after a full period.
engine::Routine Periodic(double seconds) {
  for (;;) {
    co_await engine::WaitSeconds(seconds);
    ++g_steps;
  }
}

bool g_flag = false;
// The flag stays false through the warm-up frames. BM_Frame then flips it before each tick, so the
// condition holds in every other timed frame and is merely polled in the rest.
engine::Routine Polling() {
  for (;;) {
    co_await engine::WaitUntil([] { return g_flag; });
    ++g_steps;
  }
}

void BuildScene() {
  using namespace engine;
  // 100 panels of 100 objects each (a panel root and 99 children).
  std::vector<GameObject*> objects;
  objects.reserve(10000);
  for (int p = 0; p < 100; ++p) {
    GameObject* root = GameObject::Create("panel");
    objects.push_back(root);
    for (int c = 0; c < 99; ++c) objects.push_back(GameObject::Create("item", root));
  }
  for (int i = 0; i < 1000; ++i) {
    // Hosts sit at 1, 11, 21 and so on, and the tweens below at 2, 12, 22. Panel roots are at
    // multiples of 100, so neither lands on a root and no object gets both; i = 10 gives object
    // 101, the first child of the second panel.
    GameObject* go = objects[static_cast<size_t>(i) * 10 + 1];
    Host* h = go->AddComponent<Host>();
    switch (i % 3) {
      case 0: h->StartRoutine(EveryFrame()); break;
      // Periods run from 0.05 to 0.11 s, which spreads the wake-ups over different frames.
      case 1: h->StartRoutine(Periodic(0.05 + (i % 7) * 0.01)); break;
      default: h->StartRoutine(Polling()); break;
    }
  }
  // Every tween loops without end (-1), so none finishes and lightens the load during the
  // measurement.
  for (int i = 0; i < 1000; ++i) {
    RectTransform* t = objects[static_cast<size_t>(i) * 10 + 2]->transform();
    switch (i % 4) {
      case 0: DOAnchorPosY(t, 100, 1.0f + (i % 5) * 0.1f).SetLoops(-1, LoopType::Yoyo); break;
      case 1: DOScale(t, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad); break;
      case 2: DOLocalRotate(t, {0, 0, 360}, 2, RotateMode::FastBeyond360).SetLoops(-1).SetEase(Ease::Linear); break;
      default: {
        Sequence s = Tweens::Sequence();
        s.Append(DOAnchorPosX(t, 50, 0.3f)).AppendInterval(0.1f).Append(DOAnchorPosX(t, 0, 0.3f)).SetLoops(-1);
        break;
      }
    }
  }
}

void BM_Frame(benchmark::State& state) {
  auto& app = engine::App::Get();
  // The benchmark library may call this function several times while it settles the iteration
  // count, so each call builds its scene on a reset app.
  app.Reset();
  BuildScene();
  app.StepFrames(3);  // past the first frame's starts
  for (auto _ : state) {
    g_flag = !g_flag;
    app.Tick(1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(g_steps);
  // The counters are read before the closing Reset, while the scene still exists.
  state.counters["objects"] = static_cast<double>(engine::Scene::Get().ObjectCount());
  state.counters["tweens"] = engine::Tweens::ActiveCount();
  state.counters["routines"] = engine::routine_debug::RunnerCount();
  app.Reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
