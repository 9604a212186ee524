#pragma once
// Small lookups the run's panels share: a text in the player's language, an
// icon of the icon atlas, a sound.
#include <string>
#include <string_view>

#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"

namespace Ostrel::run_ui {

inline std::string Localized(std::string_view key) { return UtilExtension::AsLocalization(key); }

// Null when the game has no atlas (headless).
inline const engine::gfx::Sprite* IconSprite(std::string_view name) {
  AtlasManager* atlas = GameEntry::Atlas();
  return atlas ? atlas->LoadSprite(AtlasType::IconAtlas, name) : nullptr;
}

inline void PlaySound(std::string_view name) {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(name);
}

}  // namespace Ostrel::run_ui
