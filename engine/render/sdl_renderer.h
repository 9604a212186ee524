#pragma once
// Draws a gfx::DrawList with an SDL_Renderer: triangles through
// SDL_RenderGeometry (a texture per sprite and material, PNG or placeholder),
// text runs through SDL_ttf (cached per font, pixel size and text), clip
// rectangles, and the canvas letter-boxed into the renderer's output pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Surface;
struct SDL_Rect;

namespace engine::render {

class FontChain;

// Where the canvas lands in the output: pixel = offset + canvas * scale.
struct Viewport {
  float offsetX = 0, offsetY = 0, scale = 1;
  int outputW = 0, outputH = 0;
  Vec2 ToCanvas(Vec2 pixel) const { return {(pixel.x - offsetX) / scale, (pixel.y - offsetY) / scale}; }
  Vec2 ToPixel(Vec2 canvas) const { return {offsetX + canvas.x * scale, offsetY + canvas.y * scale}; }
};
Viewport LetterBox(Vec2 canvas, int outputW, int outputH);

class SdlRenderer final : public gfx::Renderer {
 public:
  // Borrows the SDL renderer (it must outlive this object); fonts may be null.
  SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<FontChain> fonts);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears the output (bars black, canvas in the clear colour) and draws the list.
  void Draw(const gfx::DrawList& list) override;

  void SetClearColor(Color c) { clear_ = c; }
  const Viewport& LastViewport() const { return viewport_; }

  struct Stats {
    int geometryCalls = 0;  // SDL_RenderGeometry calls of the last frame
    int rectCopies = 0;     // quads drawn as rectangle copies (software renderer)
    int textDraws = 0;
    int textRenders = 0;  // runs rendered anew (cache misses) in the last frame
    std::size_t cachedRuns = 0;
    std::size_t cachedTextures = 0;
    std::size_t scaledCopies = 0;
  };
  const Stats& LastStats() const { return stats_; }

  // Drops every cached texture (sprites and text); they are made again on use.
  void ClearCaches();

  static constexpr std::size_t kMaxCachedRuns = 1024;
  static constexpr std::uint64_t kRunMaxIdleFrames = 600;
  static constexpr std::size_t kMaxScaledBytes = 64u << 20;
  static constexpr std::uint64_t kScaledMaxIdleFrames = 30;

 private:
  struct RunEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0, ascent = 0;
    std::uint64_t lastFrame = 0;
    int font = 0, px = 0;
    bool bold = false;
    std::string text;
  };

  SDL_Texture* SpriteTexture(const gfx::Sprite& sprite, gfx::Material material);
  void FlushMesh();
  bool DrawAsRect(const gfx::Vertex* v, SDL_Texture* tex, gfx::Material material);
  void AddMesh(const gfx::DrawList& list, const gfx::DrawCmd& cmd);
  void AppendVertices(const gfx::Vertex* in, std::size_t count, gfx::Material material);
  void DrawRun(const gfx::TextRun& run);
  void DrawBoxes(const gfx::TextRun& run);
  void SetClip(int x, int y, int w, int h);
  void EvictRuns();

  SDL_Renderer* sdl_;
  std::shared_ptr<FontChain> fonts_;
  // The software renderer draws triangles pixel by pixel; quads that are
  // plain rectangles go through its much faster blitter instead.
  bool software_ = false;
  Color clear_{0.12f, 0.12f, 0.14f, 1};
  Viewport viewport_;
  Stats stats_;
  std::uint64_t frame_ = 0;

  std::unordered_map<std::uint64_t, SDL_Texture*> textures_;  // sprite key and material
  std::unordered_map<std::uint64_t, RunEntry> runs_;

  // Software renderer: the pixels behind each sprite texture, and copies
  // scaled to the sizes drawn, so that frames blit without scaling.
  struct ScaledEntry {
    SDL_Texture* texture = nullptr;
    SDL_Texture* source = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0;
    std::uint64_t lastFrame = 0;
  };
  SDL_Texture* Scaled(SDL_Texture* tex, const SDL_Rect& src, int w, int h);
  void EvictScaled();
  std::unordered_map<SDL_Texture*, SDL_Surface*> sources_;
  std::unordered_map<std::uint64_t, ScaledEntry> scaled_;
  std::size_t scaledBytes_ = 0;

  // Triangles gathered for one SDL_RenderGeometry call.
  std::vector<SDL_Vertex> batch_;
  SDL_Texture* batchTexture_ = nullptr;

  struct Clip {
    int x, y, w, h;
  };
  std::vector<Clip> clips_;
  bool clipEmpty_ = false;
};

}  // namespace engine::render
