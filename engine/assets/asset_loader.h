#pragma once
// One asset loader per owner (a component, a panel, a manager): it loads by
// asset name and records what it loaded; Release hands it back to the cache
// of loaders. Instantiated objects belong to the scene, not to the loader.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/gfx/sprite.h"

namespace engine {

class GameObject;

class AssetLoader {
 public:
  // A fresh loader (from the cache when one is free).
  static AssetLoader* Allocate();
  // Back to the cache; null is ignored, a second release of the same loader
  // is reported and ignored.
  static void Release(AssetLoader* loader);
  // Loaders allocated and not yet released, and loaders waiting in the cache.
  static size_t LiveCount();
  static size_t CachedCount();

  bool HasTemplate(std::string_view name) const;
  GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);
  // Never null: a placeholder when no PNG has that name.
  const gfx::Sprite* LoadSprite(std::string_view name);
  std::optional<std::string> ReadText(std::string_view relativePath);
  std::optional<nlohmann::json> ReadJson(std::string_view relativePath);

  // What this loader has loaded since it was allocated.
  bool HasLoaded(std::string_view name) const;
  size_t LoadedCount() const { return loaded_.size(); }
  bool IsReleased() const { return released_; }

  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

 private:
  AssetLoader() = default;
  void Note(std::string_view name);

  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, Hash, std::equal_to<>> loaded_;
  bool released_ = false;
};

}  // namespace engine
