#pragma once
// Sprites by name. Every PNG under the data folder's Sprites/ tree is a sprite
// named by its file stem; any other name gives a placeholder sprite (drawn
// from the name by the renderer), so every name has a sprite. The same name
// always gives the same object, which lives for the whole process.
//
// An optional "<stem>.json" beside a PNG sets {"border": [left, bottom, right,
// top], "pixelsPerUnit": n}.
#include <cstddef>
#include <string_view>

#include "engine/gfx/sprite.h"

namespace engine {

class SpriteLibrary {
 public:
  static constexpr int kPlaceholderSize = 128;

  // Never null.
  static const gfx::Sprite* Get(std::string_view name);
  // A PNG of that name exists under Sprites/.
  static bool HasFile(std::string_view name);
  // Indexes the Sprites/ tree again and updates the sprites handed out so far
  // in place. Happens by itself when the data folder's root changes.
  static void Rescan();
  static size_t FileCount();

  struct PngSize {
    int width = 0;
    int height = 0;
  };
  // Reads the size from the PNG header; false when the file is not a PNG.
  static bool ReadPngSize(const std::string& path, PngSize& out);
};

}  // namespace engine
