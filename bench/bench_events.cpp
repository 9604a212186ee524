#include <benchmark/benchmark.h>

#include "core/kernel/behaviour_ex.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/app/app.h"
#include "engine/scene/scene.h"

namespace {

class Counter : public Ostrel::BehaviourEx {
 public:
  long long seen = 0;

 protected:
  void DoEvent(int eventID, const Ostrel::EventArgs& args) override {
    seen += eventID + static_cast<long long>(args.size());
  }
};

}  // namespace

// One Send reaching 2,000 event-aware components, every other one inactive
// (pooled objects sitting in their pool), each subscribed to all 80 ids.
static void BM_SendToTwoThousandComponents(benchmark::State& state) {
  Ostrel::GameEntry::ResetForTests();
  std::vector<Counter*> counters;
  for (int i = 0; i < 2000; ++i) {
    auto* go = engine::GameObject::Create("c");
    counters.push_back(go->AddComponent<Counter>());
    if (i % 2 == 1) go->SetActive(false);
  }
  const Ostrel::EventArgs args = Ostrel::MakeEventArgs(100.0f, 120.0f);
  for (auto _ : state) Ostrel::EventManager::Send(Ostrel::EventID::ChangePower, args);
  long long total = 0;
  for (Counter* c : counters) total += c->seen;
  benchmark::DoNotOptimize(total);
  state.counters["subscribers"] = static_cast<double>(Ostrel::EventManager::SubscriberCount(Ostrel::EventID::ChangePower));
  Ostrel::GameEntry::ResetForTests();
}
BENCHMARK(BM_SendToTwoThousandComponents)->Unit(benchmark::kMicrosecond);

// Creating and destroying the 2,000 components: 160,000 subscriptions made
// and removed.
static void BM_SubscribeAndLeave(benchmark::State& state) {
  Ostrel::GameEntry::ResetForTests();
  for (auto _ : state) {
    std::vector<engine::GameObject*> objs;
    objs.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
      auto* go = engine::GameObject::Create("c");
      go->AddComponent<Counter>();
      objs.push_back(go);
    }
    for (auto* go : objs) engine::Scene::DestroyImmediate(go);
  }
  Ostrel::GameEntry::ResetForTests();
}
BENCHMARK(BM_SubscribeAndLeave)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
