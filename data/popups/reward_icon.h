#pragma once
// The icon of a reward from the icon atlas; none for an empty name or without
// the atlas manager.
#include <string_view>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"

namespace Ostrel {

inline const engine::gfx::Sprite* IconSprite(std::string_view name) {
  AtlasManager* atlas = GameEntry::Atlas();
  return atlas && !name.empty() ? atlas->LoadSprite(AtlasType::IconAtlas, name) : nullptr;
}

}  // namespace Ostrel
