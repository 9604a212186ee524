/*
 * Resolves sprites by atlas and name. An atlas here is a set of names read from a JSON file; the
 * sprites themselves come from SpriteLibrary. Start-up loads one atlas per type, then LoadSprite
 * finds the atlas, asks it for the sprite and caches the answer by sprite name.
 */
#include "core/atlas/atlas_manager.h"

#include <fmt/format.h>

#include "engine/assets/asset_loader.h"
#include "engine/assets/sprite_library.h"
#include "engine/core/log.h"

namespace Ostrel {

std::string_view AtlasTypeName(AtlasType type) {
  switch (type) {
    case AtlasType::IconAtlas: return "IconAtlas";
    case AtlasType::BattleAtlas: return "BattleAtlas";
    case AtlasType::UIPanelAtlas: return "UIPanelAtlas";
    case AtlasType::UIPanelAtlas2: return "UIPanelAtlas2";
  }
  return "AtlasType?";
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::Load(engine::AssetLoader& loader, std::string_view name) {
  const std::string path = fmt::format("Atlases/{}.json", name);
  // The loader reports a missing or malformed file itself, naming it.
  std::optional<nlohmann::json> doc = loader.ReadJson(path);
  if (!doc) return nullptr;
  // Points into doc, so doc must outlive every use of list.
  const nlohmann::json* list = doc->is_object() && doc->contains("sprites") ? &(*doc)["sprites"] : nullptr;
  if (!list || !list->is_array()) {
    engine::log::Errorf("{}: 图集文件缺少 sprites 列表", path);
    return nullptr;
  }
  std::vector<std::string> sprites;
  sprites.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& v = (*list)[i];
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
      engine::log::Errorf("{}: sprites[{}] 不是图片名", path, i);
      // One bad entry costs only itself: ["a", 5, "b"] logs sprites[1] and still yields an atlas
      // of a and b. An empty list gives a valid atlas that contains nothing.
      continue;
    }
    sprites.push_back(v.get<std::string>());
  }
  return std::make_unique<SpriteAtlas>(std::string(name), sprites);
}

SpriteAtlas::SpriteAtlas(std::string name, const std::vector<std::string>& sprites) : name_(std::move(name)) {
  sprites_.reserve(sprites.size());
  for (const std::string& s : sprites) sprites_.insert(s);
}

bool SpriteAtlas::Contains(std::string_view sprite) const { return sprites_.find(sprite) != sprites_.end(); }

// Membership is checked first, so a sprite the library has but this atlas does not list gives
// null.
const engine::gfx::Sprite* SpriteAtlas::GetSprite(std::string_view sprite) const {
  return Contains(sprite) ? engine::SpriteLibrary::Get(sprite) : nullptr;
}

void AtlasManager::OnSingletonInit() {
  engine::AssetLoader* loader = m_ResLoader;
  engine::AssetLoader* own = nullptr;
  // own is set only when no loader was supplied, so the release below never touches a supplied
  // one.
  if (!loader) loader = own = engine::AssetLoader::Allocate();
  for (AtlasType type : kAtlasTypes) {
    std::unique_ptr<SpriteAtlas> atlas = SpriteAtlas::Load(*loader, AtlasTypeName(type));
    // An atlas that failed to load is left out, so that every later request
    // for it reports the missing atlas instead of failing on an empty one.
    if (atlas) AddAtlas(type, std::move(atlas));
  }
  if (own) engine::AssetLoader::Release(own);
}

void AtlasManager::AddAtlas(AtlasType type, std::shared_ptr<SpriteAtlas> atlas) {
  if (!atlas) return;
  atlasDatas_.push_back({type, std::move(atlas)});
}

const engine::gfx::Sprite* AtlasManager::LoadSprite(AtlasType atlas, std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  // The first atlas of the type decides, so a second one added under the same type is not
  // consulted.
  for (const AtlasData& data : atlasDatas_) {
    if (data.Type != atlas) continue;
    const engine::gfx::Sprite* sprite = data.Atlas->GetSprite(name);
    cache_.emplace(std::string(name), sprite);
    return sprite;
  }
  // Nothing is cached on this path, so each such request logs again, and an atlas added later can
  // still be found.
  engine::log::Errorf("找不到图集:{}或者名为:{}的图片", AtlasTypeName(atlas), name);
  return nullptr;
}

}  // namespace Ostrel
