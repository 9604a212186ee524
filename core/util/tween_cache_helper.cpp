/*
 * Records tweens in two process-wide maps, one keyed by type and one by owner pointer, and ends
 * them in bulk. Recording files a copy and returns the tween, so the call can wrap the expression
 * that creates it. Clearing takes the list out of its map, drops the key and only then kills.
 */
#include "core/util/tween_cache_helper.h"

#include "engine/app/app.h"

namespace Ostrel {

namespace {

struct Maps {
  std::unordered_map<std::type_index, std::vector<engine::Tween>> byType;
  std::unordered_map<const engine::Object*, std::vector<engine::Tween>> byObject;
  Maps() {
    // A game torn down in tests leaves no entries for the next one.
    engine::App::Get().AddResetHook([this] {
      byType.clear();
      byObject.clear();
    });
  }
};

Maps& M() {
  static Maps maps;
  return maps;
}

// Takes the tweens out of the caller's list first, so the loop walks a vector that callbacks
// cannot reach.
void KillAll(std::vector<engine::Tween>& list) {
  // Copies: a kill callback may record or clear again.
  std::vector<engine::Tween> tweens;
  tweens.swap(list);
  for (engine::Tween& t : tweens) t.Kill(false);
}

}  // namespace

std::unordered_map<std::type_index, std::vector<engine::Tween>>& TweenCacheHelper::Map() { return M().byType; }
std::unordered_map<const engine::Object*, std::vector<engine::Tween>>& TweenCacheHelper::ObjectMap() {
  return M().byObject;
}

engine::Tween TweenCacheHelper::AsTypeCache(engine::Tween tween, std::type_index type) {
  Map()[type].push_back(tween);
  return tween;
}

// The owner serves as a key and is not dereferenced here; its entry stays until it is cleared,
// whatever happens to the owner.
engine::Tween TweenCacheHelper::AsObjectCache(engine::Tween tween, const engine::Object* owner) {
  ObjectMap()[owner].push_back(tween);
  return tween;
}

void TweenCacheHelper::ClearTypeCache(std::type_index type) {
  auto it = Map().find(type);
  if (it == Map().end()) return;
  std::vector<engine::Tween> list = std::move(it->second);
  // The key goes before the kill: a callback that records under the same type then starts a fresh
  // entry, and the iterator is no longer needed once callbacks can change the map.
  Map().erase(it);
  KillAll(list);
}

void TweenCacheHelper::ClearObjectCache(const engine::Object* owner) {
  auto it = ObjectMap().find(owner);
  if (it == ObjectMap().end()) return;
  std::vector<engine::Tween> list = std::move(it->second);
  ObjectMap().erase(it);
  KillAll(list);
}

// A tween recorded under both a type and an owner appears twice in the result.
std::vector<engine::Tween> TweenCacheHelper::RemoveAllCache() {
  std::vector<engine::Tween> all;
  for (auto& [type, list] : Map()) all.insert(all.end(), list.begin(), list.end());
  for (auto& [owner, list] : ObjectMap()) all.insert(all.end(), list.begin(), list.end());
  Map().clear();
  ObjectMap().clear();
  return all;
}

std::size_t TweenCacheHelper::TypeCacheSize(std::type_index type) {
  auto it = Map().find(type);
  return it == Map().end() ? 0 : it->second.size();
}

std::size_t TweenCacheHelper::ObjectCacheSize(const engine::Object* owner) {
  auto it = ObjectMap().find(owner);
  return it == ObjectMap().end() ? 0 : it->second.size();
}

}  // namespace Ostrel
