#pragma once
// The shop's cells take their icons from the icon atlas; an empty or unknown
// name leaves the image as it was.
#include <string_view>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/ui/graphic.h"

namespace Ostrel::ShopIcons {

inline void SetSprite(engine::ui::Image* image, std::string_view name) {
  AtlasManager* atlas = GameEntry::Atlas();
  if (!image || !atlas || name.empty()) return;
  if (const auto* sprite = atlas->LoadSprite(AtlasType::IconAtlas, name)) image->set_sprite(sprite);
}

}  // namespace Ostrel::ShopIcons
