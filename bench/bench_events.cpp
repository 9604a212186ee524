// The event bus as a busy fight uses it: many event-aware components alive
// (pooled effects and damage numbers, widgets), few of them handling any one
// event, and components made and destroyed every frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/app/app.h"
#include "engine/scene/scene.h"

// Every allocation of the process, to show what a send costs in allocations.
namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // new and delete here are malloc and free
#endif
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Ostrel::EventID;

// Handles the power change.
class PowerListener : public Ostrel::BehaviourEx {
 public:
  long long seen = 0;
  std::span<const EventID> HandledEvents() const override { return Ostrel::EventList<EventID::ChangePower>; }

 protected:
  void DoEvent(int eventID, const Ostrel::EventArgs& args) override {
    if (eventID != static_cast<int>(EventID::ChangePower)) return;
    if (const float* v = Ostrel::EventArg<float>(args, 1)) seen += static_cast<long long>(*v);
  }
};

// Handles two other events, as a widget that redraws from the wallet does.
class WalletWidget : public Ostrel::BehaviourEx {
 public:
  long long seen = 0;
  std::span<const EventID> HandledEvents() const override {
    return Ostrel::EventList<EventID::RefreshDataUI, EventID::CheckRedPoint>;
  }

 protected:
  void DoEvent(int eventID, const Ostrel::EventArgs&) override {
    if (eventID == static_cast<int>(EventID::RefreshDataUI) || eventID == static_cast<int>(EventID::CheckRedPoint))
      ++seen;
  }
};

}  // namespace

// One ChangePower send among 2,000 event-aware components of which 10 handle
// it; every other component is inactive (pooled objects in their pool).
static void BM_SendTo2000Where10Handle(benchmark::State& state) {
  Ostrel::GameEntry::ResetForTests();
  std::vector<PowerListener*> power;
  for (int i = 0; i < 2000; ++i) {
    auto* go = engine::GameObject::Create("c");
    if (i % 200 == 0) power.push_back(go->AddComponent<PowerListener>());
    else go->AddComponent<WalletWidget>();
    if (i % 2 == 1) go->SetActive(false);
  }
  const long long before = g_allocations.load();
  for (auto _ : state) {
    // The payload made per send, as senders do.
    Ostrel::EventManager::Send(EventID::ChangePower, Ostrel::MakeEventArgs(100.0f, 120.0f));
  }
  const long long allocations = g_allocations.load() - before;
  long long total = 0;
  for (PowerListener* p : power) total += p->seen;
  benchmark::DoNotOptimize(total);
  state.counters["subscribers"] = static_cast<double>(Ostrel::EventManager::SubscriberCount(EventID::ChangePower));
  state.counters["allocs_per_send"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  Ostrel::GameEntry::ResetForTests();
}
BENCHMARK(BM_SendTo2000Where10Handle)->Unit(benchmark::kMicrosecond);

// Making and destroying 1,000 event-aware components (each handling two
// events) in one frame, under an effects layer, beside 2,000 that stay: a
// burst of effects spawned and gone. The time per iteration in ms is the
// time per component in µs.
static void BM_CreateAndDestroy1000Components(benchmark::State& state) {
  Ostrel::GameEntry::ResetForTests();
  for (int i = 0; i < 2000; ++i) engine::GameObject::Create("stays")->AddComponent<WalletWidget>();
  engine::GameObject* layer = engine::GameObject::Create("Effects");
  engine::App::Get().Tick(1.0f / 60);  // the ones that stay have started
  std::vector<engine::GameObject*> objs;
  objs.reserve(1000);
  for (auto _ : state) {
    objs.clear();
    for (int i = 0; i < 1000; ++i) {
      auto* go = engine::GameObject::Create("c", layer);
      go->AddComponent<WalletWidget>();
      objs.push_back(go);
    }
    for (auto* go : objs) engine::Scene::DestroyImmediate(go);
  }
  Ostrel::GameEntry::ResetForTests();
}
BENCHMARK(BM_CreateAndDestroy1000Components)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
