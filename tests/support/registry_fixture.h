#pragma once
// Boots the registry headless for a test: in-memory store, the data folder of
// the source tree, a fixed clock and seed, a save folder of the test's own.
// Only the managers that the executable registered are made (a core test gets
// the core's, a data test the core's and the data layer's); GameFixture boots
// the whole game. Each test starts from a fresh registry.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/game_entry.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/scene/scene.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/store/store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "support/temp_folder.h"

namespace testsupport {

class RegistryFixture : public ::testing::Test {
 protected:
  // Overrides run before the boot (to seed the store, say).
  virtual void BeforeBoot() {}
  // False: SetUp prepares a clean process but boots nothing; call Boot().
  virtual bool BootOnSetUp() const { return true; }

  // The clock stands still at this local time unless the test moves it.
  static engine::DateTime StartTime() { return engine::DateTime(2024, 3, 5, 10, 0, 0); }
  static constexpr std::uint64_t kSeed = 20240305;

  void SetUp() override {
    Ostrel::GameEntry::ResetForTests();
    engine::Store::Get().UseMemory();
    engine::Clock::SetFixed(StartTime());
    engine::Random::Seed(kSeed);
    engine::ui::Install();
    // Answers at once, and nothing of a test lands in the player's own save folder.
    engine::sdk::SdkRuntime::Get().Reset();
    engine::sdk::SdkRuntime::Get().script().SetAllFrames(0);
    save_.emplace();
    engine::device::SetSaveFolder(save_->str());
    if (std::string root = AssetsRoot(); !root.empty()) {
      engine::device::SetDataFolder(root);
      // Only when it differs: a new root makes the folder's caches rebuild.
      if (engine::DataFolder::Root() != root) engine::DataFolder::SetRoot(root);
    }
    BeforeBoot();
    if (BootOnSetUp()) Boot();
  }

  void TearDown() override {
    Ostrel::GameEntry::ResetForTests();
    engine::Store::Get().UseMemory();
    engine::Clock::UseSystem();
    // Back to the run's own folder before this test's goes.
    engine::device::SetSaveFolder({});
    save_.reset();
  }

  // The test's save folder (the SDK's analytics file, a store file of its own).
  std::string SaveFolderForTests() const { return save_ ? save_->str() : std::string(); }

  static std::string AssetsRoot() {
    if (const char* env = std::getenv("OSTREL_ASSETS")) return env;
#ifdef OSTREL_SOURCE_ASSETS
    return OSTREL_SOURCE_ASSETS;
#else
    return {};
#endif
  }

  Ostrel::GameEntry* Boot() { return Ostrel::GameEntry::Boot(); }

  // Quits and starts again on the same save, as `boot` starts (the clock
  // stays where it is).
  void RestartWith(const std::function<void()>& boot) {
    struct Saved {
      std::string key;
      engine::Store::Kind kind;
      std::int64_t i;
      float f;
      std::string s;
    };
    std::vector<Saved> saved;
    engine::Store& store = engine::Store::Get();
    for (const std::string& k : store.Keys()) {
      const engine::Store::Kind kind = store.KindOf(k);
      using K = engine::Store::Kind;
      saved.push_back({k, kind, kind == K::Int ? store.GetInt(k) : 0, kind == K::Float ? store.GetFloat(k) : 0,
                       kind == K::String ? store.GetString(k) : std::string()});
    }
    const engine::DateTime now = engine::Clock::Now();
    Ostrel::GameEntry::ResetForTests();
    engine::Clock::SetFixed(now);
    for (const Saved& v : saved) {
      if (v.kind == engine::Store::Kind::Int) store.SetInt(v.key, v.i);
      else if (v.kind == engine::Store::Kind::Float) store.SetFloat(v.key, v.f);
      else if (v.kind == engine::Store::Kind::String) store.SetString(v.key, v.s);
    }
    boot();
  }

  // One frame runs the entry's start hook (the launch, when the flow is registered).
  void StepFrames(int n = 1) { engine::App::Get().StepFrames(n); }
  void StepSeconds(double seconds) { engine::App::Get().StepSeconds(seconds); }
  bool RunUntil(const std::function<bool()>& pred, int maxFrames) {
    return engine::App::Get().RunUntil(pred, maxFrames);
  }

  // A widget by its path from a scene root ("UIRoot/PopUI/UILoading/Bar"), active or not.
  static engine::GameObject* FindWidget(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (engine::GameObject* r : engine::Scene::Get().roots())
      if (!r->IsDestroying() && r->name() == root)
        return slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
    return nullptr;
  }
  // Taps the widget's centre the way a player would (through the event
  // system's raycast), then runs the frame that delivers it.
  bool Click(std::string_view path) {
    engine::GameObject* go = FindWidget(path);
    if (!go || !go->activeInHierarchy()) return false;
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(go->transform()));
    StepFrames(1);
    return true;
  }
  // The text of the widget's Text component ("" when there is none).
  static std::string TextOf(std::string_view path) {
    engine::GameObject* go = FindWidget(path);
    auto* t = go ? go->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    return t ? t->text() : std::string();
  }

 private:
  std::optional<TempFolder> save_;
};

}  // namespace testsupport
