#pragma once
// Sprites by name. Every PNG under the data folder's Sprites/ tree is a sprite
// named by its file stem; any other name gives a placeholder sprite (drawn
// from the name by the renderer), so every name has a sprite. The same name
// always gives the same object, which lives for the whole process.
//
// An optional "<stem>.json" beside a PNG sets {"border": [left, bottom, right,
// top], "pixelsPerUnit": n}.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/gfx/sprite.h"

namespace engine {

// What the placeholder of a sprite shows, when the game knows what the name
// stands for: a rim in the colour of the item's quality or kind and, in the
// centre, a symbol or the first characters of the item's name.
struct PlaceholderLook {
  Color frame{0.8f, 0.8f, 0.86f, 1};
  std::string glyph;    // a symbol or one or two characters; empty: the rim alone
  bool hollow = false;  // a frame drawn around another sprite: the centre stays see-through
  bool plain = false;   // a panel or button face: filled with the colour, the rim a shade darker
};
// Null or no value: the placeholder is made from the name alone.
using PlaceholderLookFn = std::function<std::optional<PlaceholderLook>(std::string_view spriteName)>;

class SpriteLibrary {
 public:
  // Installed by the game once its data is loaded; asked when a placeholder is
  // first drawn (pictures are made once per name and kept).
  static void SetPlaceholderLook(PlaceholderLookFn look);
  static std::optional<PlaceholderLook> PlaceholderLookOf(std::string_view name);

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
