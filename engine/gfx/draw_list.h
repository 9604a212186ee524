#pragma once
// What the UI hands the renderer each frame: triangles with a sprite and a
// material, text runs, and clip rectangles. Coordinates are canvas units with
// the origin at the canvas's top-left corner and y pointing down; the renderer
// scales them to the window (letter-boxed) or the off-screen target.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/sprite.h"

namespace engine::gfx {

enum class Material : std::uint8_t { Normal, Grey, GreyOnly, AllWhite };

struct Vertex {
  Vec2 pos;
  Vec2 uv;  // 0..1 over the sprite
  Color color;
};

// One run of text in one font at one size, drawn from its baseline origin.
struct TextRun {
  int font = 0;     // index in the renderer's fallback chain (0 Latin, 1 CJK)
  float size = 30;  // canvas units
  bool bold = false;
  Color color;
  std::string text;  // UTF-8
  Vec2 origin;       // left end of the baseline, canvas units
  float width = 0;   // measured advance, canvas units
};

struct DrawCmd {
  enum class Kind : std::uint8_t { Mesh, Text, PushClip, PopClip };
  Kind kind = Kind::Mesh;
  // Mesh: vertices [first, first + count) of the list, taken three at a time.
  const Sprite* sprite = nullptr;  // null: plain colour
  Material material = Material::Normal;
  std::uint32_t first = 0, count = 0;
  // Text: index into runs.
  std::uint32_t run = 0;
  // PushClip: the new clip rectangle (intersected with the current one).
  float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct DrawList {
  Vec2 canvasSize{1080, 1920};
  std::vector<Vertex> vertices;
  std::vector<TextRun> runs;
  std::vector<DrawCmd> cmds;
  void Clear() {
    vertices.clear();
    runs.clear();
    cmds.clear();
  }
};

// Draws a frame's list; implemented by the SDL renderer, and by nothing in
// headless runs.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Draw(const DrawList& list) = 0;
};

}  // namespace engine::gfx
