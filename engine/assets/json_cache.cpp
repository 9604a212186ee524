/*
 * Parses JSON text and, while keeping is on, returns the shared document of an earlier parse when
 * name and text both match, with one mutex guarding the flag and the map.
 */
#include "engine/assets/json_cache.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

struct Kept {
  std::string text;
  JsonDocument doc;
};

struct Cache {
  std::mutex mutex;
  bool keep = false;
  std::unordered_map<std::string, Kept> byName;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

JsonDocument ParseJsonDocument(std::string_view name, std::string_view text) {
  Cache& cache = TheCache();
  bool keep = false;
  {
    std::lock_guard lock(cache.mutex);
    keep = cache.keep;
    if (auto it = cache.byName.find(std::string(name)); keep && it != cache.byName.end() && it->second.text == text)
      return it->second.doc;
  }
  // Parsed outside the lock (threads may boot at once); a bad text throws
  // before anything is kept.
  auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
  if (keep) {
    std::lock_guard lock(cache.mutex);
    // The flag is read again because keeping may have been turned off during the parse; storing
    // then would refill a map already cleared.
    if (cache.keep) cache.byName.insert_or_assign(std::string(name), Kept{std::string(text), doc});
  }
  return doc;
}

void KeepParsedJson(bool keep) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.keep = keep;
  // Readers holding a document keep it alive through their shared pointer.
  if (!keep) cache.byName.clear();
}

bool KeepsParsedJson() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  return cache.keep;
}

}  // namespace engine
