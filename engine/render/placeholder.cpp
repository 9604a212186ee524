#include "engine/render/placeholder.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/sprite_library.h"
#include "engine/render/fonts.h"
#include "engine/text/text_layout.h"

namespace engine::render {

namespace {

// The 32-bit FNV-1a hash, used because its result is fixed by definition, while std::hash may
// differ between libraries. Reading bytes as unsigned char keeps those above 127 from being
// sign-extended, and the multiplication wraps by design.
std::uint32_t Fnv1a(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Takes the hue in degrees, saturation and value in 0..1. For (90, 0.5, 0.8), c is 0.4, hp 1.5 and
// x 0.2, so the second sector applies; adding m = 0.4 gives 0.6, 0.8, 0.4, or 153, 204, 102 in
// bytes.
Rgb Hsv(float h, float s, float v) {
  const float c = v * s;
  const float hp = std::fmod(h / 60.0f, 6.0f);
  const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  if (hp < 1) r = c, g = x;
  else if (hp < 2) r = x, g = c;
  else if (hp < 3) g = c, b = x;
  else if (hp < 4) g = x, b = c;
  else if (hp < 5) r = x, b = c;
  else r = c, b = x;
  const float m = v - c;
  auto u8 = [](float f) { return static_cast<std::uint8_t>(std::clamp(f * 255.0f + 0.5f, 0.0f, 255.0f)); };
  return {u8(r + m), u8(g + m), u8(b + m)};
}

// Counts characters, not bytes, so a CJK character of three bytes counts once. The loop relies on
// DecodeUtf8 moving pos forward.
std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0, pos = 0;
  while (pos < s.size()) {
    text::DecodeUtf8(s, pos);
    ++n;
  }
  return n;
}

std::string FirstCodePoints(std::string_view s, std::size_t count) {
  std::string out;
  std::size_t pos = 0;
  while (pos < s.size() && count-- > 0) text::AppendUtf8(out, text::DecodeUtf8(s, pos));
  return out;
}

inline Uint32* Row(SDL_Surface* s, int y) {
  // The pitch is in bytes and may exceed four times the width, so the offset is applied to a byte
  // pointer before the cast to pixels.
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

}  // namespace

Rgb PlaceholderColor(std::string_view name) {
  // Three bit ranges of one hash give hue 0..359, saturation 0.40..0.64 and value 0.55..0.84,
  // which avoids very pale and very dark fills. A hash of 100000 gives hue 280, saturation 0.60
  // and value 0.55.
  const std::uint32_t h = Fnv1a(name);
  const float hue = static_cast<float>(h % 360);
  const float sat = 0.40f + static_cast<float>((h >> 9) % 25) / 100.0f;
  const float val = 0.55f + static_cast<float>((h >> 17) % 30) / 100.0f;
  return Hsv(hue, sat, val);
}

// Traced with "ui/icon_gold_coin_large.png": folder and extension go, "icon_" and "gold_" are
// dropped to get within 12 characters, and "coin_large" becomes "coin large".
std::string PlaceholderLabel(std::string_view name) {
  constexpr std::size_t kMax = 12;
  if (const auto slash = name.find_last_of("/\\:"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // A dot in first place is kept, since cutting there would leave an empty name.
  if (const auto dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  // Leading words ("icon_", "ui_bg_") say least; drop them while the name is long.
  while (CodePoints(name) > kMax) {
    const auto sep = name.find_first_of("_-");
    // Stops when no separator is left or only the last character is one; the remaining name is
    // then cut to kMax.
    if (sep == std::string_view::npos || sep + 1 >= name.size()) break;
    name.remove_prefix(sep + 1);
  }
  std::string label = FirstCodePoints(name, kMax);
  for (char& c : label)
    if (c == '_' || c == '-') c = ' ';  // lets the label wrap
  return label;
}

void Desaturate(SDL_Surface* s) {
  if (!s || SDL_LockSurface(s) != 0) return;
  for (int y = 0; y < s->h; ++y) {
    Uint32* row = Row(s, y);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = row[x];
      const Uint32 r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // The weights add up to 256, so the shift maps white to exactly 255 and pure red to 76.
      // Alpha is carried over unchanged.
      const Uint32 l = (r * 77 + g * 150 + b * 29) >> 8;
      row[x] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
    }
  }
  SDL_UnlockSurface(s);
}

void Whiten(SDL_Surface* s) {
  if (!s || SDL_LockSurface(s) != 0) return;
  for (int y = 0; y < s->h; ++y) {
    Uint32* row = Row(s, y);
    // Sets the three colour bytes and leaves alpha alone, so the shape and its soft edges survive.
    for (int x = 0; x < s->w; ++x) row[x] |= 0x00FFFFFFu;
  }
  SDL_UnlockSurface(s);
}

namespace {

// Distance to the rounded rectangle of a w x h box (negative inside).
float RoundedDistance(float px, float py, float w, float h, float radius) {
  // Measures from an inner box shrunk by the radius, which rounds the corners. In a 100 x 100 box
  // with radius 16, the centre gives -50, the point (50, 0.5) gives -0.5 and the corner point
  // (0.5, 0.5) about 5.9, outside.
  const float qx = std::max(std::fabs(px - w * 0.5f) - (w * 0.5f - radius), 0.0f);
  const float qy = std::max(std::fabs(py - h * 0.5f) - (h * 0.5f - radius), 0.0f);
  const float inner = std::min(
      std::max(std::fabs(px - w * 0.5f) - (w * 0.5f - radius), std::fabs(py - h * 0.5f) - (h * 0.5f - radius)), 0.0f);
  return std::sqrt(qx * qx + qy * qy) + inner - radius;
}

// The clamp matters because the lit rim can exceed 1, and converting an out-of-range float to a
// byte is undefined.
std::uint8_t Channel(float f) { return static_cast<std::uint8_t>(std::clamp(f * 255.0f + 0.5f, 0.0f, 255.0f)); }

// Draws text centred in the box (inset from the edges), shadowed, in ink.
void DrawCentred(SDL_Surface* s, FontChain* fonts, const std::string& textToDraw, float inset, float maxSize,
                 SDL_Color ink) {
  if (!fonts || !fonts->Any() || textToDraw.empty()) return;
  text::TextStyle style;
  style.hAlign = text::HAlign::Center;
  style.vAlign = text::VAlign::Middle;
  style.richText = false;
  style.bestFit = true;
  style.wrap = false;
  style.minSize = 6;
  style.maxSize = std::max(6.0f, maxSize);
  style.fontSize = style.maxSize;
  const Vec2 box(static_cast<float>(s->w) - 2 * inset, static_cast<float>(s->h) - 2 * inset);
  const auto layout = text::Layout(textToDraw, style, box);
  const SDL_Color shadow{10, 12, 22, 170};
  for (const auto& run : layout.runs) {
    TTF_Font* f = fonts->Get(run.font, std::max(1, static_cast<int>(std::lround(run.size))), true);
    if (!f || run.text.empty()) continue;
    // The shadow grows with the text: 2 pixels at size 40, and at least 1. It is drawn in the
    // first pass so that the ink covers it.
    const int offset = std::max(1, static_cast<int>(run.size / 18));
    for (int pass = 0; pass < 2; ++pass) {
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, run.text.c_str(), pass == 0 ? shadow : ink);
      if (!glyphs) continue;
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
      const int shift = pass == 0 ? offset : 0;
      // The layout gives the baseline while a blit wants the top-left corner, hence the ascent is
      // subtracted. With inset 5, baseline 40 and ascent 28, the ink starts at y = 17.
      SDL_Rect dst{static_cast<int>(std::lround(inset + run.origin.x)) + shift,
                   static_cast<int>(std::lround(inset + run.origin.y)) - TTF_FontAscent(f) + shift, glyphs->w,
                   glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, s, &dst);
      SDL_FreeSurface(glyphs);
    }
  }
}

// A look the game chose: a rim in its colour, a soft dark gradient inside
// (none when hollow) and the glyph large in the middle.
void DrawLook(SDL_Surface* s, const PlaceholderLook& look, FontChain* fonts) {
  const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
  const float minSide = std::min(w, h);
  // Proportions follow the shorter side. At 100 pixels the radius is 16 and the rim 7.5, or 6 when
  // hollow and 3.5 when plain.
  const float radius = std::clamp(minSide * 0.16f, 1.0f, 28.0f);
  const float rim = std::max(2.0f, minSide * (look.plain ? 0.035f : look.hollow ? 0.06f : 0.075f));
  const Color c = look.frame;
  const Color navy{0.08f, 0.1f, 0.17f, 1};
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    Uint32* row = Row(s, y);
    const float t = (static_cast<float>(y) + 0.5f) / h;  // 0 at the top
    for (int x = 0; x < s->w; ++x) {
      const float d = RoundedDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, w, h, radius);
      // Fades the edge over one pixel: full cover from half a pixel inside, half on the outline,
      // none from half a pixel outside.
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      float r, g, b, a = cover;
      if (look.plain) {
        const float k = d > -rim ? 0.72f : 1.0f - 0.08f * t;
        r = c.r * k, g = c.g * k, b = c.b * k;
      } else if (d > -rim) {
        // The rim, lit from above.
        const float lit = 1.1f - 0.25f * t;
        r = c.r * lit, g = c.g * lit, b = c.b * lit;
      } else if (look.hollow) {
        // Overrides the cover computed above, so the middle of a hollow look is fully transparent.
        r = g = b = 0, a = 0;
      } else {
        // Inside: the item's colour over the navy of the screens, fading down.
        const float k = 0.42f - 0.22f * t;
        r = navy.r + (c.r - navy.r) * k, g = navy.g + (c.g - navy.g) * k, b = navy.b + (c.b - navy.b) * k;
      }
      row[x] = (Uint32{Channel(a)} << 24) | (Uint32{Channel(r)} << 16) | (Uint32{Channel(g)} << 8) | Uint32{Channel(b)};
    }
  }
  SDL_UnlockSurface(s);
  if (look.glyph.empty() || minSide < 12) return;
  const std::size_t chars = CodePoints(look.glyph);
  // This is an upper limit for the layout. With a 100 pixel side, a single character may reach 62
  // and longer text 44.
  const float maxSize = minSide * (chars <= 1 ? 0.62f : 0.44f);
  // Near-white ink with a hint of the frame colour: each channel starts at 200 and gains up to 55,
  // so 0.5 gives 227.
  const SDL_Color ink{static_cast<Uint8>(std::min(255, 200 + static_cast<int>(c.r * 55))),
                      static_cast<Uint8>(std::min(255, 200 + static_cast<int>(c.g * 55))),
                      static_cast<Uint8>(std::min(255, 200 + static_cast<int>(c.b * 55))), 255};
  DrawCentred(s, fonts, look.glyph, rim + radius * 0.2f + 1, maxSize, ink);
}

}  // namespace

// The caller owns the returned surface and must free it; it is null only when SDL cannot create
// one. Without fonts the picture simply has no text.
SDL_Surface* MakePlaceholder(const gfx::Sprite& sprite, FontChain* fonts) {
  int w = std::max(1, sprite.width), h = std::max(1, sprite.height);
  const int longSide = std::max(w, h);
  if (longSide > kPlaceholderMaxSide) {
    // Both sides shrink by the same factor to keep the proportions, with a floor of 4 so that a
    // very thin sprite does not vanish.
    const float k = static_cast<float>(kPlaceholderMaxSide) / static_cast<float>(longSide);
    w = std::max(4, static_cast<int>(std::lround(static_cast<float>(w) * k)));
    h = std::max(4, static_cast<int>(std::lround(static_cast<float>(h) * k)));
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  if (const auto look = SpriteLibrary::PlaceholderLookOf(sprite.name)) {
    DrawLook(s, *look, fonts);
    return s;
  }
  const Rgb fill = PlaceholderColor(sprite.name);
  const Rgb edge{static_cast<std::uint8_t>(fill.r * 3 / 5), static_cast<std::uint8_t>(fill.g * 3 / 5),
                 static_cast<std::uint8_t>(fill.b * 3 / 5)};
  const float minSide = static_cast<float>(std::min(w, h));
  const float radius = std::clamp(minSide * 0.15f, 1.0f, 24.0f);
  const float border = std::max(1.0f, minSide / 32.0f);
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y) {
    Uint32* row = Row(s, y);
    for (int x = 0; x < w; ++x) {
      // Signed distance to the rounded rectangle (negative inside).
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float qx = std::max(std::fabs(px - w * 0.5f) - (w * 0.5f - radius), 0.0f);
      const float qy = std::max(std::fabs(py - h * 0.5f) - (h * 0.5f - radius), 0.0f);
      const float inner = std::min(
          std::max(std::fabs(px - w * 0.5f) - (w * 0.5f - radius), std::fabs(py - h * 0.5f) - (h * 0.5f - radius)),
          0.0f);
      const float d = std::sqrt(qx * qx + qy * qy) + inner - radius;
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      // Cover goes into alpha alone and the colour stays at full strength, which is the straight
      // alpha that SDL's blend mode expects.
      const Rgb c = d > -border ? edge : fill;
      const auto a = static_cast<Uint32>(cover * 255.0f + 0.5f);
      row[x] = (a << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
    }
  }
  // Must come before the text, since SDL surfaces may not be blitted while locked.
  SDL_UnlockSurface(s);

  if (!fonts || !fonts->Any() || w < 12 || h < 8) return s;
  const std::string label = PlaceholderLabel(sprite.name);
  if (label.empty()) return s;
  text::TextStyle style;
  style.hAlign = text::HAlign::Center;
  style.vAlign = text::VAlign::Middle;
  style.richText = false;
  style.bestFit = true;
  style.minSize = 6;
  // Follows the shorter side between 6 and 48: 100 pixels allow 40, 128 pixels are capped at 48,
  // and 10 pixels are raised from 4 to 6.
  style.maxSize = std::max(6.0f, std::min(48.0f, minSide * 0.4f));
  style.fontSize = style.maxSize;
  const float inset = border + radius * 0.3f + 1;
  const Vec2 box(static_cast<float>(w) - 2 * inset, static_cast<float>(h) - 2 * inset);
  const auto layout = text::Layout(label, style, box);
  // Perceived brightness on the 0..255 scale picks the contrasting ink. A fill of 153, 204, 102
  // gives about 177, above 150, so its label is dark.
  const float lum = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
  const SDL_Color ink = lum > 150 ? SDL_Color{25, 25, 30, 255} : SDL_Color{255, 255, 255, 255};
  for (const auto& run : layout.runs) {
    TTF_Font* f = fonts->Get(run.font, std::max(1, static_cast<int>(std::lround(run.size))), run.bold);
    if (!f || run.text.empty()) continue;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, run.text.c_str(), ink);
    if (!glyphs) continue;
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_Rect dst{static_cast<int>(std::lround(inset + run.origin.x)),
                 static_cast<int>(std::lround(inset + run.origin.y)) - TTF_FontAscent(f), glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, s, &dst);
    SDL_FreeSurface(glyphs);
  }
  return s;
}

}  // namespace engine::render
