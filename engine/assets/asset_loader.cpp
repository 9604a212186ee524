/*
 * Hands out loaders from a pool that keeps each one for reuse, and passes their loads on to the
 * templates, the sprite library and the data folder. Each loader keeps a set of the names it
 * loaded, which lasts until Release empties it.
 */
#include "engine/assets/asset_loader.h"

#include <memory>
#include <vector>

#include "engine/assets/data_folder.h"
#include "engine/assets/sprite_library.h"
#include "engine/assets/templates.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct Pool {
  std::vector<std::unique_ptr<AssetLoader>> all;  // owns every loader ever made
  std::vector<AssetLoader*> free;
};

Pool& P() {
  static Pool p;
  return p;
}

}  // namespace

AssetLoader* AssetLoader::Allocate() {
  Pool& p = P();
  AssetLoader* loader;
  if (!p.free.empty()) {
    loader = p.free.back();
    p.free.pop_back();
  } else {
    p.all.push_back(std::unique_ptr<AssetLoader>(new AssetLoader()));
    loader = p.all.back().get();
  }
  loader->released_ = false;
  return loader;
}

void AssetLoader::Release(AssetLoader* loader) {
  if (!loader) return;
  // The flag keeps a loader from entering the free list twice, which would let Allocate give it to
  // two owners.
  if (loader->released_) {
    log::Error("asset loader released twice; the second release is ignored");
    return;
  }
  loader->loaded_.clear();
  loader->released_ = true;
  P().free.push_back(loader);
}

// The pool never shrinks, so with 5 loaders made and 2 free, 3 are live.
size_t AssetLoader::LiveCount() { return P().all.size() - P().free.size(); }
size_t AssetLoader::CachedCount() { return P().free.size(); }

void AssetLoader::Note(std::string_view name) {
  // Only the record is refused; the caller still gets its asset.
  if (released_) {
    log::Errorf("asset '{}' loaded through a released asset loader", name);
    return;
  }
  if (loaded_.find(name) == loaded_.end()) loaded_.emplace(name);
}

bool AssetLoader::HasTemplate(std::string_view name) const { return Templates::Has(name); }

GameObject* AssetLoader::Instantiate(std::string_view name, GameObject* parent) {
  GameObject* go = Templates::Instantiate(name, parent);
  if (go) Note(name);
  return go;
}

const gfx::Sprite* AssetLoader::LoadSprite(std::string_view name) {
  // Noted before the lookup, so a name that yields a placeholder counts as loaded too, unlike the
  // other loads, which note only a success.
  Note(name);
  return SpriteLibrary::Get(name);
}

std::optional<std::string> AssetLoader::ReadText(std::string_view relativePath) {
  auto text = DataFolder::ReadText(relativePath);
  if (text) Note(relativePath);
  return text;
}

std::optional<nlohmann::json> AssetLoader::ReadJson(std::string_view relativePath) {
  auto json = DataFolder::ReadJson(relativePath);
  if (json) Note(relativePath);
  return json;
}

bool AssetLoader::HasLoaded(std::string_view name) const { return loaded_.find(name) != loaded_.end(); }

}  // namespace engine
