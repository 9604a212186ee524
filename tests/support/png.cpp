/*
 * Loads a picture into a surface of one fixed pixel format and answers questions about its
 * colours, singly or over a rectangle.
 */
#include "support/png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace testsupport {

// Both corners are cut to whole pixels: with scale 0.5 and offset 0, x 3 and w 4 give 1 to 3.
PixelRect CanvasRect(const engine::render::Viewport& v, float x, float y, float w, float h) {
  return {static_cast<int>(v.offsetX + x * v.scale), static_cast<int>(v.offsetY + y * v.scale),
          static_cast<int>(v.offsetX + (x + w) * v.scale), static_cast<int>(v.offsetY + (y + h) * v.scale)};
}

Png::Png(const std::string& path) {
  if (SDL_Surface* s = IMG_Load(path.c_str())) {
    // The fixed format is what lets At read each pixel as one 32-bit value.
    surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
  }
}

Png::~Png() {
  if (surface_) SDL_FreeSurface(surface_);
}

int Png::w() const { return surface_ ? surface_->w : 0; }
int Png::h() const { return surface_ ? surface_->h : 0; }

Pixel Png::At(int x, int y) const {
  if (!surface_) return {};
  x = std::clamp(x, 0, surface_->w - 1);
  y = std::clamp(y, 0, surface_->h - 1);
  // The pitch is in bytes and may exceed the width, so rows are stepped as bytes.
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
  const Uint32 p = row[x];
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF),
          static_cast<int>(p >> 24)};
}

int Png::Count(PixelRect r, const std::function<bool(Pixel)>& pred) const {
  int n = 0;
  for (int y = std::max(0, r.y0); y < std::min(h(), r.y1); ++y)
    for (int x = std::max(0, r.x0); x < std::min(w(), r.x1); ++x)
      if (pred(At(x, y))) ++n;
  return n;
}

double Png::Share(PixelRect r, const std::function<bool(Pixel)>& pred) const {
  // Cut first, so the share counts only pixels inside the picture; an empty cut gives 0 instead of
  // dividing by zero.
  const PixelRect cut{std::max(0, r.x0), std::max(0, r.y0), std::min(w(), r.x1), std::min(h(), r.y1)};
  const int all = cut.area();
  return all ? static_cast<double>(Count(cut, pred)) / all : 0;
}

}  // namespace testsupport
