#pragma once
// The stand-in picture of a sprite that has no file, so every named sprite
// exists and screens stay readable. When the game describes the name
// (SpriteLibrary::SetPlaceholderLook) it is a rim in the item's quality colour
// with a glyph or the item's initials; otherwise a rounded rectangle in a
// colour taken from a hash of the name, with a short label. Deterministic for
// a given name.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/gfx/sprite.h"

struct SDL_Surface;

namespace engine::render {

class FontChain;

struct Rgb {
  std::uint8_t r, g, b;
};

// Stable across runs and platforms (FNV-1a over the name's bytes).
Rgb PlaceholderColor(std::string_view name);
// The label: the last path element without its extension and common prefix
// words, at most a dozen characters (UTF-8 safe).
std::string PlaceholderLabel(std::string_view name);
// A new ARGB8888 surface (caller frees) at most kMaxSide pixels on its long side.
SDL_Surface* MakePlaceholder(const gfx::Sprite& sprite, FontChain* fonts);
inline constexpr int kPlaceholderMaxSide = 256;

// In-place pixel transforms of an ARGB8888 surface for the materials.
void Desaturate(SDL_Surface* s);
void Whiten(SDL_Surface* s);

}  // namespace engine::render
