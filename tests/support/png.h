#pragma once
// A PNG read back (a screenshot, a sprite a test wrote), for the suites that
// link the SDL backend.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/render/sdl_renderer.h"

struct SDL_Surface;

namespace testsupport {

struct Pixel {
  int r, g, b, a;
};

// Pixel rectangle [x0, x1) x [y0, y1).
struct PixelRect {
  int x0, y0, x1, y1;
  int area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// A canvas rectangle (top-left origin, canvas units) in the pixels of a frame
// drawn through the viewport.
PixelRect CanvasRect(const engine::render::Viewport& v, float x, float y, float w, float h);

class Png {
 public:
  explicit Png(const std::string& path);
  ~Png();
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  // False when the file is missing or is no picture.
  bool ok() const { return surface_ != nullptr; }
  int w() const;
  int h() const;
  // The pixel, the nearest edge one for a point outside.
  Pixel At(int x, int y) const;
  // Pixels of the rectangle (cut to the picture) that pass, and their share.
  int Count(PixelRect r, const std::function<bool(Pixel)>& pred) const;
  double Share(PixelRect r, const std::function<bool(Pixel)>& pred) const;

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace testsupport
