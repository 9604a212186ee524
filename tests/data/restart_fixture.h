#pragma once
// A booted data layer that a test can quit and start again on the same save:
// every manager and table row made afresh, the store's values kept.
#include <cstdint>
#include <string>
#include <vector>

#include "core/kernel/game_entry.h"
#include "engine/core/clock.h"
#include "engine/store/store.h"
#include "support/registry_fixture.h"

namespace testsupport {

class RestartFixture : public RegistryFixture {
 protected:
  void Restart() {
    struct Saved {
      std::string key;
      engine::Store::Kind kind;
      std::int64_t i;
      float f;
      std::string s;
    };
    using K = engine::Store::Kind;
    engine::Store& store = engine::Store::Get();
    std::vector<Saved> saved;
    for (const std::string& k : store.Keys()) {
      const K kind = store.KindOf(k);
      saved.push_back({k, kind, kind == K::Int ? store.GetInt(k) : 0, kind == K::Float ? store.GetFloat(k) : 0,
                       kind == K::String ? store.GetString(k) : std::string()});
    }
    const engine::DateTime now = engine::Clock::Now();
    Ostrel::GameEntry::ResetForTests();
    engine::Store::Get().UseMemory();
    engine::Clock::SetFixed(now);
    for (const Saved& v : saved) {
      if (v.kind == K::Int) store.SetInt(v.key, v.i);
      else if (v.kind == K::Float) store.SetFloat(v.key, v.f);
      else if (v.kind == K::String) store.SetString(v.key, v.s);
    }
    Boot();
  }
};

}  // namespace testsupport
