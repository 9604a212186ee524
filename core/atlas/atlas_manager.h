#pragma once
// The four sprite atlases and the by-name sprite lookup. Each atlas is the
// list of sprite names in "Atlases/<atlas>.json" of the data folder; a sprite
// is drawn from its PNG when the data folder has one, else from the
// placeholder of its name.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "engine/gfx/sprite.h"

namespace Ostrel {

enum class AtlasType { IconAtlas = 0, BattleAtlas = 1, UIPanelAtlas = 2, UIPanelAtlas2 = 3 };

inline constexpr std::array<AtlasType, 4> kAtlasTypes{AtlasType::IconAtlas, AtlasType::BattleAtlas,
                                                      AtlasType::UIPanelAtlas, AtlasType::UIPanelAtlas2};
// The value's name, which is also the atlas's asset name.
std::string_view AtlasTypeName(AtlasType type);

class SpriteAtlas {
 public:
  // Reads "Atlases/<name>.json"; null (with an error naming the file and the
  // fault) when it is missing or not a list of sprite names.
  static std::unique_ptr<SpriteAtlas> Load(engine::AssetLoader& loader, std::string_view name);
  // Made from a list in memory (tests, tools).
  SpriteAtlas(std::string name, const std::vector<std::string>& sprites);

  const std::string& name() const { return name_; }
  bool Contains(std::string_view sprite) const;
  std::size_t spriteCount() const { return sprites_.size(); }
  // The sprite when the atlas holds that name, else null.
  const engine::gfx::Sprite* GetSprite(std::string_view sprite) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::string name_;
  std::unordered_set<std::string, Hash, std::equal_to<>> sprites_;
};

struct AtlasData {
  AtlasType Type = AtlasType::IconAtlas;
  std::shared_ptr<SpriteAtlas> Atlas;
};

class AtlasManager : public Singleton<AtlasManager, BehaviourEx> {
 public:
  // Cached by name alone, whatever atlas is asked, misses included: each name
  // costs one atlas lookup per run. Null when the atlas has no such sprite,
  // or (logged each call, nothing cached) when no atlas of that type loaded.
  const engine::gfx::Sprite* LoadSprite(AtlasType atlas, std::string_view name);

  const std::vector<AtlasData>& AtlasDatas() const { return atlasDatas_; }
  // Appends an atlas as the initialisation does (tools and tests).
  void AddAtlas(AtlasType type, std::shared_ptr<SpriteAtlas> atlas);
  std::size_t CachedNameCount() const { return cache_.size(); }

 protected:
  void OnSingletonInit() override;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::vector<AtlasData> atlasDatas_;
  std::unordered_map<std::string, const engine::gfx::Sprite*, Hash, std::equal_to<>> cache_;
};

}  // namespace Ostrel
