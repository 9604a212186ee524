#pragma once
// A named sprite: its pixel size, nine-slice border and where its pixels come
// from. A sprite with no file is drawn as the deterministic placeholder of its name.
#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace engine::gfx {

struct Sprite {
  std::string name;
  int width = 128;
  int height = 128;
  // Nine-slice border in pixels: left, bottom, right, top.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  float pixelsPerUnit = 1;
  std::string file;      // absolute path of the PNG; empty: placeholder
  std::uint32_t id = 0;  // unique per process; stable key for texture caches
  bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

}  // namespace engine::gfx
