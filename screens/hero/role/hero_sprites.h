#pragma once
// Sprites of the hero screens by name: the icons and frames of the tables
// (icon atlas) and the buttons of the panel atlas.
#include <string_view>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/ui/graphic.h"

namespace Ostrel::HeroSprites {

inline const engine::gfx::Sprite* Load(AtlasType atlas, std::string_view name) {
  AtlasManager* atlases = GameEntry::Atlas();
  return atlases && !name.empty() ? atlases->LoadSprite(atlas, name) : nullptr;
}

// Sets the image's sprite; a name the atlas lacks leaves the image as it is.
inline void Set(engine::ui::Image* image, std::string_view name, AtlasType atlas = AtlasType::IconAtlas) {
  if (!image) return;
  if (const engine::gfx::Sprite* sprite = Load(atlas, name)) image->set_sprite(sprite);
}

}  // namespace Ostrel::HeroSprites
