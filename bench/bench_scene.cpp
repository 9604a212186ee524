/*
 * Times one 60 Hz frame step over 10,000 objects built once outside the timed loop; every tenth
 * (1,000 in all) sets its own rotation from the clock each frame, the rest carry no added
 * component.
 */
#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/scene/scene.h"

namespace {
class Spinner : public engine::Component {
 protected:
  void Update() override { transform()->set_localEulerAngles({0, 0, static_cast<float>(engine::Time::time())}); }
};
}  // namespace

static void BM_FrameWithObjects(benchmark::State& state) {
  auto& app = engine::App::Get();
  app.Reset();
  for (int i = 0; i < 10000; ++i) {
    auto* go = engine::GameObject::Create("o");
    if (i % 10 == 0) go->AddComponent<Spinner>();
  }
  for (auto _ : state) app.Tick(1.0f / 60.0f);
  app.Reset();
}
BENCHMARK(BM_FrameWithObjects)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
