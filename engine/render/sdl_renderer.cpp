/*
 * Draws a DrawList through SDL into a letter-boxed canvas. Draw walks the commands in order:
 * triangles collect in batch_ while the texture stays the same, and text, clip changes and the end
 * of the list flush them first, so that later commands land on top. On a software renderer,
 * rectangles are taken out of the meshes and drawn as plain copies, with ready-scaled textures
 * where possible. Sprite textures, text runs and scaled copies are cached between frames; runs and
 * copies are evicted by age, sprite textures stay until ClearCaches. All of them belong to the SDL
 * renderer handed in, which has to outlive this object.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/fonts.h"
#include "engine/render/placeholder.h"
#include "engine/text/text_layout.h"

namespace engine::render {

namespace {

// Rounds to the nearest step, so 0.5 gives 128. The clamp comes before the cast because converting
// a float outside the range of Uint8 is undefined; 1.0 reaches 255.5 and is cut to 255.
inline Uint8 U8(float f) { return static_cast<Uint8>(std::clamp(f * 255.0f + 0.5f, 0.0f, 255.0f)); }

// Gives the tint the same treatment that the sprite's pixels get, or a coloured tint would bring
// colour back into a grey sprite. The weights add up to 1, so white stays white; pure red becomes
// grey level 76. Alpha is kept in each case.
inline SDL_Color ToSdl(Color c, gfx::Material m) {
  switch (m) {
    case gfx::Material::Grey:
    case gfx::Material::GreyOnly: {
      const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
      return {U8(l), U8(l), U8(l), U8(c.a)};
    }
    case gfx::Material::AllWhite: return {255, 255, 255, U8(c.a)};
    case gfx::Material::Normal: break;
  }
  return {U8(c.r), U8(c.g), U8(c.b), U8(c.a)};
}

std::uint64_t SpriteKey(const gfx::Sprite& s, gfx::Material m) {
  std::uint64_t id = s.id;
  if (id == 0) id = std::hash<std::string>()(s.name) | (1ull << 63);  // sprites made without the library
  // The material is part of the key because the grey and white versions are textures of their own.
  return (id << 2) ^ static_cast<std::uint64_t>(m);
}

// Colour is left out, since runs are rendered white and tinted later. Two runs may share a key, so
// DrawRun compares the stored fields before it uses an entry.
std::uint64_t RunKey(int font, int px, bool bold, std::string_view text) {
  std::uint64_t h = std::hash<std::string_view>()(text);
  h ^= (static_cast<std::uint64_t>(font) * 0x9E3779B97F4A7C15ull) + (static_cast<std::uint64_t>(px) << 20) +
       (bold ? 0x5bd1e995ull : 0);
  return h;
}

// Takes over the surface: it is either returned as it is or freed after the conversion, so callers
// go on with the result only. Null comes back for null input and for a failed conversion.
// Desaturate and Whiten depend on this pixel format.
SDL_Surface* ToArgb(SDL_Surface* s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}

}  // namespace

// Takes the smaller of the two ratios, so the whole canvas fits, and centres it. A 1080 by 1920
// canvas on a 1920 by 1080 output gets scale 0.5625 and is 607.5 pixels wide; the left offset of
// 656.25 is floored to 656, so that the canvas starts on a whole pixel.
Viewport LetterBox(Vec2 canvas, int outputW, int outputH) {
  Viewport v;
  v.outputW = outputW;
  v.outputH = outputH;
  // Without a real area there is nothing to divide by; scale and offsets keep their defaults.
  if (canvas.x <= 0 || canvas.y <= 0 || outputW <= 0 || outputH <= 0) return v;
  v.scale = std::min(static_cast<float>(outputW) / canvas.x, static_cast<float>(outputH) / canvas.y);
  v.offsetX = std::floor((static_cast<float>(outputW) - canvas.x * v.scale) * 0.5f);
  v.offsetY = std::floor((static_cast<float>(outputH) - canvas.y * v.scale) * 0.5f);
  return v;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<FontChain> fonts)
    : sdl_(renderer), fonts_(std::move(fonts)) {
  batch_.reserve(4096);
  clips_.reserve(16);
  SDL_RendererInfo info;
  // Decides which path AddMesh takes and whether SpriteTexture keeps the source pixels.
  if (SDL_GetRendererInfo(sdl_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() { ClearCaches(); }

// The caches go together because sources_ and scaled_ are tied to texture addresses. After a
// partial clear, a new texture could be given the address of a destroyed one and match its old
// entries.
void SdlRenderer::ClearCaches() {
  for (auto& [k, e] : scaled_) SDL_DestroyTexture(e.texture);
  scaled_.clear();
  scaledBytes_ = 0;
  for (auto& [t, s] : sources_) SDL_FreeSurface(s);
  sources_.clear();
  for (auto& [k, t] : textures_)
    if (t) SDL_DestroyTexture(t);
  textures_.clear();
  for (auto& [k, e] : runs_) SDL_DestroyTexture(e.texture);
  runs_.clear();
}

// Loads a sprite on first use and keeps the result for each material, failures included, so a
// broken file is tried and logged once per material and not in every frame.
SDL_Texture* SdlRenderer::SpriteTexture(const gfx::Sprite& sprite, gfx::Material material) {
  // Grey and grey-only look the same here; share the texture.
  if (material == gfx::Material::GreyOnly) material = gfx::Material::Grey;
  const std::uint64_t key = SpriteKey(sprite, material);
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second;

  SDL_Surface* surface = nullptr;
  if (!sprite.file.empty()) {
    surface = ToArgb(IMG_Load(sprite.file.c_str()));
    if (!surface)
      log::Warningf("sprite {}: cannot load {} ({}); drawing its placeholder", sprite.name, sprite.file,
                    IMG_GetError());
  }
  if (!surface) surface = MakePlaceholder(sprite, fonts_.get());
  SDL_Texture* tex = nullptr;
  if (surface) {
    if (material == gfx::Material::Grey) Desaturate(surface);
    if (material == gfx::Material::AllWhite) Whiten(surface);
    tex = SDL_CreateTextureFromSurface(sdl_, surface);
    if (tex) {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    // Scaled reads these pixels later, so on a software renderer the map takes the surface over
    // and ClearCaches frees it.
    if (tex && software_) sources_.emplace(tex, surface);
    else SDL_FreeSurface(surface);
  }
  // A sprite that failed stays null in the cache and draws as plain colour.
  textures_.emplace(key, tex);
  return tex;
}

void SdlRenderer::FlushMesh() {
  if (batch_.empty()) return;
  // SetClip does not pass an empty clip on to SDL, where the previous one is still active, so the
  // triangles have to be dropped here.
  if (!clipEmpty_) {
    SDL_RenderGeometry(sdl_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
    ++stats_.geometryCalls;
  }
  batch_.clear();
}

// Returns a copy of the source part stretched to exactly w by h, made once and reused while the
// size stays the same. Null means that the caller should let SDL stretch the original: no source
// pixels were kept, the copy would take more than a quarter of the budget at 4 bytes a pixel,
// making it failed, or the key is taken.
SDL_Texture* SdlRenderer::Scaled(SDL_Texture* tex, const SDL_Rect& src, int w, int h) {
  auto srcIt = sources_.find(tex);
  if (srcIt == sources_.end() || w <= 0 || h <= 0 ||
      static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 > kMaxScaledBytes / 4)
    return nullptr;
  std::uint64_t key = std::hash<const void*>()(tex);
  for (int v : {src.x, src.y, src.w, src.h, w, h}) key = key * 0x100000001B3ull ^ static_cast<std::uint64_t>(v);
  auto it = scaled_.find(key);
  if (it != scaled_.end()) {
    ScaledEntry& e = it->second;
    if (e.source == tex && e.sx == src.x && e.sy == src.y && e.sw == src.w && e.sh == src.h && e.w == w && e.h == h) {
      // Marks the copy as used, which is what keeps EvictScaled from dropping it.
      e.lastFrame = frame_;
      return e.texture;
    }
    return nullptr;  // a hash collision: draw scaled this time
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_Rect from = src;
  SDL_Texture* made = nullptr;
  if (SDL_SoftStretchLinear(srcIt->second, &from, out, nullptr) == 0) made = SDL_CreateTextureFromSurface(sdl_, out);
  SDL_FreeSurface(out);
  if (!made) return nullptr;
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  ScaledEntry e;
  e.texture = made;
  e.source = tex;
  e.sx = src.x, e.sy = src.y, e.sw = src.w, e.sh = src.h, e.w = w, e.h = h;
  e.lastFrame = frame_;
  scaled_.emplace(key, e);
  scaledBytes_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  return made;
}

// Does its work every 30th frame, or at once when the copies exceed their budget.
void SdlRenderer::EvictScaled() {
  if (scaledBytes_ <= kMaxScaledBytes && frame_ % 30 != 0) return;
  // Idle copies go (sizes that were animating); over budget, the oldest too.
  std::uint64_t cutoff = frame_ > kScaledMaxIdleFrames ? frame_ - kScaledMaxIdleFrames : 0;
  // The first pass drops idle copies. Only if that is not enough does the second drop everything
  // not drawn in this frame; copies in use stay even when they alone exceed the budget.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
      if (it->second.lastFrame < cutoff) {
        scaledBytes_ -= static_cast<std::size_t>(it->second.w) * static_cast<std::size_t>(it->second.h) * 4;
        SDL_DestroyTexture(it->second.texture);
        it = scaled_.erase(it);
      } else {
        ++it;
      }
    }
    if (scaledBytes_ <= kMaxScaledBytes) break;
    cutoff = frame_;  // still over: keep only this frame's
  }
}

// Six vertices (two triangles) that tile an axis-aligned rectangle with one
// colour and an axis-aligned texture mapping are drawn as one copy.
bool SdlRenderer::DrawAsRect(const gfx::Vertex* v, SDL_Texture* tex, gfx::Material material) {
  // A false result means nothing was drawn and the caller must use triangles. True means the six
  // vertices are dealt with, even if the rectangle rounds away to nothing.
  float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
  for (int i = 1; i < 6; ++i) {
    x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
    y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
  }
  if (!(x1 > x0 && y1 > y0)) return false;
  // Index 0 is the left or top side, 1 the right or bottom. -1 stands for not seen yet; a real
  // negative coordinate cannot pass as one, because the range test further down refuses it.
  float uAt[2] = {-1, -1}, vAt[2] = {-1, -1};
  int corners[2] = {0, 0};  // bit mask of the corners each triangle uses
  for (int i = 0; i < 6; ++i) {
    const bool right = v[i].pos.x == x1, bottom = v[i].pos.y == y1;
    // The comparison is exact: each vertex has to sit on a corner of the bounds, so a rotated or
    // skewed quad is refused.
    if ((!right && v[i].pos.x != x0) || (!bottom && v[i].pos.y != y0)) return false;
    // A colour gradient needs interpolation, which a plain copy cannot do.
    if (!(v[i].color == v[0].color)) return false;
    float& u = uAt[right ? 1 : 0];
    float& w = vAt[bottom ? 1 : 0];
    if (u < 0) u = v[i].uv.x;
    else if (u != v[i].uv.x) return false;
    if (w < 0) w = v[i].uv.y;
    else if (w != v[i].uv.y) return false;
    // Bit 0 is top left, 1 top right, 2 bottom left, 3 bottom right. Triangles over corners 0, 1,
    // 3 and 0, 3, 2 give 0xB and 0xD: together 0xF, in common 0x9, the diagonal from 0 to 3.
    corners[i / 3] |= 1 << ((bottom ? 2 : 0) + (right ? 1 : 0));
  }
  // Each triangle takes three corners and together they take all four,
  // sharing a diagonal (corners 0 and 3, or 1 and 2).
  const int shared = corners[0] & corners[1];
  if (std::popcount(static_cast<unsigned>(corners[0])) != 3 || std::popcount(static_cast<unsigned>(corners[1])) != 3 ||
      (corners[0] | corners[1]) != 0xF || (shared != 0x9 && shared != 0x6))
    return false;
  for (float t : {uAt[0], uAt[1], vAt[0], vAt[1]})
    if (t < 0 || t > 1) return false;

  const Viewport& vp = viewport_;
  const SDL_FRect dst{vp.offsetX + x0 * vp.scale, vp.offsetY + y0 * vp.scale, (x1 - x0) * vp.scale,
                      (y1 - y0) * vp.scale};
  const SDL_Color c = ToSdl(v[0].color, material);
  if (!tex) {
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(sdl_, &dst);
    return true;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const float su0 = std::min(uAt[0], uAt[1]), su1 = std::max(uAt[0], uAt[1]);
  const float sv0 = std::min(vAt[0], vAt[1]), sv1 = std::max(vAt[0], vAt[1]);
  // Both edges are rounded and the size is their difference, so neighbouring slices of one texture
  // meet without gap or overlap. Cut at 0.33, a texture 10 wide gives columns 0 to 3 and 3 to 10.
  const int sx = static_cast<int>(std::lround(su0 * static_cast<float>(tw)));
  const int sy = static_cast<int>(std::lround(sv0 * static_cast<float>(th)));
  SDL_Rect src{sx, sy, static_cast<int>(std::lround(su1 * static_cast<float>(tw))) - sx,
               static_cast<int>(std::lround(sv1 * static_cast<float>(th))) - sy};
  if (src.w <= 0 || src.h <= 0) return true;  // a zero-width slice: nothing to draw
  int flip = SDL_FLIP_NONE;
  // The copy always reads from the smaller to the larger coordinate, so a mirrored mapping has to
  // be restored by a flip.
  if (uAt[0] > uAt[1]) flip |= SDL_FLIP_HORIZONTAL;
  if (vAt[0] > vAt[1]) flip |= SDL_FLIP_VERTICAL;
  // On whole pixels, with a copy at the drawn size when it is scaled.
  const int dx0 = static_cast<int>(std::lround(dst.x)), dy0 = static_cast<int>(std::lround(dst.y));
  // Edges are rounded here as well: from 10.4 with width 5.2 the pixels run from 10 to 16, and a
  // neighbour that starts at 15.6 also starts at 16. Rounding the width by itself would give 5 and
  // leave a gap.
  const SDL_Rect idst{dx0, dy0, static_cast<int>(std::lround(dst.x + dst.w)) - dx0,
                      static_cast<int>(std::lround(dst.y + dst.h)) - dy0};
  if (idst.w <= 0 || idst.h <= 0) return true;
  SDL_Texture* draw = tex;
  const SDL_Rect* from = &src;
  SDL_Rect whole{0, 0, idst.w, idst.h};
  if (idst.w != src.w || idst.h != src.h) {
    if (SDL_Texture* scaled = Scaled(tex, src, idst.w, idst.h)) {
      draw = scaled;
      // The copy holds only the wanted part, so all of it is read.
      from = &whole;
    }
  }
  // The tint stays on a texture after drawing and the texture is shared through the cache, so it
  // is set before every copy.
  SDL_SetTextureColorMod(draw, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(draw, c.a);
  if (flip == SDL_FLIP_NONE) SDL_RenderCopy(sdl_, draw, from, &idst);
  else SDL_RenderCopyEx(sdl_, draw, from, &idst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  return true;
}

void SdlRenderer::AddMesh(const gfx::DrawList& list, const gfx::DrawCmd& cmd) {
  const std::size_t first = cmd.first;
  std::size_t count = cmd.count - cmd.count % 3;
  if (first >= list.vertices.size()) return;
  // Only whole triangles that really exist are drawn: with 20 vertices, first at 10 and a count of
  // 12, 9 remain.
  count = std::min(count, (list.vertices.size() - first) / 3 * 3);
  if (count == 0) return;
  SDL_Texture* tex = cmd.sprite ? SpriteTexture(*cmd.sprite, cmd.material) : nullptr;
  if (software_) {
    // Rectangles one by one, the rest as triangles, keeping the order.
    const gfx::Vertex* in = list.vertices.data() + first;
    std::size_t done = 0;
    for (std::size_t q = 0; q + 6 <= count; q += 6) {
      if (clipEmpty_) break;
      // Triangles still waiting from earlier commands have to be drawn before the rectangle that
      // covers them.
      FlushMesh();
      // From the first six vertices that are no rectangle, the rest of the command goes as
      // triangles, later rectangles included.
      if (!DrawAsRect(in + q, tex, cmd.material)) break;
      ++stats_.rectCopies;
      done = q + 6;
    }
    if (clipEmpty_ || done == count) return;
    if (tex != batchTexture_) FlushMesh();
    batchTexture_ = tex;
    AppendVertices(in + done, count - done, cmd.material);
    return;
  }
  if (tex != batchTexture_) {
    FlushMesh();
    batchTexture_ = tex;
  }
  AppendVertices(list.vertices.data() + first, count, cmd.material);
}

// Callers set batchTexture_ first and flush if it changed, since one batch is drawn with a single
// texture.
void SdlRenderer::AppendVertices(const gfx::Vertex* in, std::size_t count, gfx::Material material) {
  const Viewport& v = viewport_;
  const std::size_t base = batch_.size();
  batch_.resize(base + count);
  SDL_Vertex* out = batch_.data() + base;
  for (std::size_t i = 0; i < count; ++i) {
    out[i].position = {v.offsetX + in[i].pos.x * v.scale, v.offsetY + in[i].pos.y * v.scale};
    out[i].color = ToSdl(in[i].color, material);
    out[i].tex_coord = {in[i].uv.x, in[i].uv.y};
  }
}

void SdlRenderer::DrawBoxes(const gfx::TextRun& run) {
  // No font to draw with: one outlined box per character keeps the layout visible.
  const auto& m = text::Metrics();
  const Viewport& v = viewport_;
  SDL_SetRenderDrawColor(sdl_, U8(run.color.r), U8(run.color.g), U8(run.color.b), U8(run.color.a));
  float x = run.origin.x;
  std::size_t pos = 0;
  const std::string_view s = run.text;
  while (pos < s.size()) {
    // DecodeUtf8 moves pos forward; the loop has no other step.
    const char32_t cp = text::DecodeUtf8(s, pos);
    const float adv = m.Advance(run.font, cp, run.size, run.bold);
    if (cp != U' ') {
      // The box rises from the baseline to three quarters of the ascent and takes the middle 80
      // percent of the advance, which leaves a gap between letters.
      const float h = m.Ascent(run.font, run.size) * 0.75f;
      SDL_FRect r{v.offsetX + (x + adv * 0.1f) * v.scale, v.offsetY + (run.origin.y - h) * v.scale,
                  adv * 0.8f * v.scale, h * v.scale};
      SDL_RenderDrawRectF(sdl_, &r);
    }
    x += adv;
  }
}

void SdlRenderer::DrawRun(const gfx::TextRun& run) {
  if (run.text.empty() || run.color.a <= 0) return;
  const Viewport& v = viewport_;
  // Fonts are opened at the size they have on screen: size 32 at scale 0.5625 is rendered at 18
  // pixels. After a resize the same text therefore becomes a new entry and the old one ages out.
  const int px = static_cast<int>(std::lround(run.size * v.scale));
  if (px < 1) return;
  TTF_Font* font = fonts_ ? fonts_->Get(run.font, px, run.bold) : nullptr;
  if (!font) {
    DrawBoxes(run);
    return;
  }
  const std::uint64_t key = RunKey(run.font, px, run.bold, run.text);
  auto it = runs_.find(key);
  if (it != runs_.end() && (it->second.font != run.font || it->second.px != px || it->second.bold != run.bold ||
                            it->second.text != run.text)) {
    SDL_DestroyTexture(it->second.texture);  // a hash collision: make it again
    runs_.erase(it);
    it = runs_.end();
  }
  if (it == runs_.end()) {
    // Rendered in white and tinted at draw time, so colour changes reuse it.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return;  // only spaces or nothing drawable
    RunEntry e;
    e.texture = SDL_CreateTextureFromSurface(sdl_, s);
    e.w = s->w;
    e.h = s->h;
    SDL_FreeSurface(s);
    if (!e.texture) return;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.ascent = TTF_FontAscent(font);
    e.font = run.font;
    e.px = px;
    e.bold = run.bold;
    e.text = run.text;
    it = runs_.emplace(key, std::move(e)).first;
    ++stats_.textRenders;
  }
  RunEntry& e = it->second;
  e.lastFrame = frame_;
  // The run was laid out at the measuring size; hinting at the drawn size
  // moves its end by a pixel or two, which is left alone (an unscaled copy is
  // sharper and much cheaper). A larger gap is closed by fitting the width.
  int w = e.w;
  const float measured = run.width * v.scale;
  const float gap = measured - static_cast<float>(w);
  // For a measured width of 200, a texture 190 wide is stretched to 200, because the gap of 10 is
  // over 8 and under 30. A gap of 5 is left alone, and so is one of 40, where stretching would
  // distort the letters.
  if (measured > 0 && std::fabs(gap) > std::max(2.0f, measured * 0.04f) && std::fabs(gap) < measured * 0.15f)
    w = static_cast<int>(std::lround(measured));
  // The origin lies on the baseline, so the font's ascent is taken off to get the top of the
  // texture.
  const SDL_Rect dst{static_cast<int>(std::lround(v.offsetX + run.origin.x * v.scale)),
                     static_cast<int>(std::lround(v.offsetY + run.origin.y * v.scale)) - e.ascent, w, e.h};
  SDL_SetTextureColorMod(e.texture, U8(run.color.r), U8(run.color.g), U8(run.color.b));
  SDL_SetTextureAlphaMod(e.texture, U8(run.color.a));
  SDL_RenderCopy(sdl_, e.texture, nullptr, &dst);
  ++stats_.textDraws;
}

// An empty clip only sets the flag and SDL keeps its old rectangle, so whatever draws has to check
// clipEmpty_ first.
void SdlRenderer::SetClip(int x, int y, int w, int h) {
  clipEmpty_ = w <= 0 || h <= 0;
  if (clipEmpty_) return;
  SDL_Rect r{x, y, w, h};
  SDL_RenderSetClipRect(sdl_, &r);
}

void SdlRenderer::EvictRuns() {
  const bool full = runs_.size() > kMaxCachedRuns;
  if (!full && frame_ % 120 != 0) return;
  // Drop what has not been drawn for a while; when still over the cap, the
  // oldest go first.
  std::uint64_t cutoff = frame_ > kRunMaxIdleFrames ? frame_ - kRunMaxIdleFrames : 0;
  if (full) {
    std::vector<std::uint64_t> ages;
    ages.reserve(runs_.size());
    for (auto& [k, e] : runs_) ages.push_back(e.lastFrame);
    // Goes down to three quarters of the cap, so that a full cache is not trimmed again in the
    // next frame.
    const std::size_t drop = runs_.size() - kMaxCachedRuns * 3 / 4;
    std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(drop - 1), ages.end());
    // nth_element has put the frame of the last run to drop at this index; adding 1 makes the
    // strict comparison below include it. Runs of the same frame go together, so more than drop
    // may be removed.
    cutoff = std::max(cutoff, ages[drop - 1] + 1);
  }
  for (auto it = runs_.begin(); it != runs_.end();) {
    if (it->second.lastFrame < cutoff) {
      SDL_DestroyTexture(it->second.texture);
      it = runs_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::Draw(const gfx::DrawList& list) {
  // Counted up first, so that everything drawn below is stamped with this frame and eviction can
  // tell it from older entries.
  ++frame_;
  stats_ = Stats{};
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(sdl_, &ow, &oh) != 0) return;
  viewport_ = LetterBox(list.canvasSize, ow, oh);
  const Viewport& v = viewport_;

  // A clip or blending left on would keep the fill below from replacing the whole canvas area.
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  const SDL_Rect canvas{static_cast<int>(v.offsetX), static_cast<int>(v.offsetY),
                        static_cast<int>(std::lround(list.canvasSize.x * v.scale)),
                        static_cast<int>(std::lround(list.canvasSize.y * v.scale))};
  if (canvas.x > 0 || canvas.y > 0 || canvas.w < ow || canvas.h < oh) {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);  // the bars
    SDL_RenderClear(sdl_);
  }
  SDL_SetRenderDrawColor(sdl_, U8(clear_.r), U8(clear_.g), U8(clear_.b), 255);
  SDL_RenderFillRect(sdl_, &canvas);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);

  clips_.clear();
  // The canvas is the bottom of the stack and is never popped, so drawing cannot reach the bars
  // and back() is always valid.
  clips_.push_back({canvas.x, canvas.y, canvas.w, canvas.h});
  SetClip(canvas.x, canvas.y, canvas.w, canvas.h);
  batch_.clear();
  batchTexture_ = nullptr;

  for (const auto& cmd : list.cmds) {
    switch (cmd.kind) {
      case gfx::DrawCmd::Kind::Mesh: AddMesh(list, cmd); break;
      case gfx::DrawCmd::Kind::Text:
        FlushMesh();
        if (!clipEmpty_ && cmd.run < list.runs.size()) DrawRun(list.runs[cmd.run]);
        break;
      case gfx::DrawCmd::Kind::PushClip: {
        FlushMesh();
        const Clip& top = clips_.back();
        const int x0 = static_cast<int>(std::lround(v.offsetX + cmd.clipX * v.scale));
        const int y0 = static_cast<int>(std::lround(v.offsetY + cmd.clipY * v.scale));
        const int x1 = static_cast<int>(std::lround(v.offsetX + (cmd.clipX + cmd.clipW) * v.scale));
        const int y1 = static_cast<int>(std::lround(v.offsetY + (cmd.clipY + cmd.clipH) * v.scale));
        const int ix0 = std::max(x0, top.x), iy0 = std::max(y0, top.y);
        const int ix1 = std::min(x1, top.x + top.w), iy1 = std::min(y1, top.y + top.h);
        // A clip can only narrow the one around it. Within 0 to 100, a clip from 80 to 140 leaves
        // 20 pixels, and one from 120 to 140 would come out negative and is raised to 0, which
        // counts as empty.
        const Clip c{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
        clips_.push_back(c);
        SetClip(c.x, c.y, c.w, c.h);
        break;
      }
      case gfx::DrawCmd::Kind::PopClip:
        FlushMesh();
        if (clips_.size() > 1) clips_.pop_back();  // an unbalanced pop keeps the canvas clip
        SetClip(clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h);
        break;
    }
  }
  FlushMesh();
  SDL_RenderSetClipRect(sdl_, nullptr);
  // Eviction waits until everything is drawn, when the entries used in this frame already carry
  // its number.
  EvictRuns();
  EvictScaled();
  stats_.scaledCopies = scaled_.size();
  stats_.cachedRuns = runs_.size();
  stats_.cachedTextures = textures_.size();
}

}  // namespace engine::render
