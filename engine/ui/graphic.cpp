/*
 * Builds the triangles of UI graphics and images, tests whether a screen point hits them and
 * reports the size an image prefers. An image first fits its rectangle to the sprite's proportions
 * if asked, then draws it as one quad, as a grid of up to nine, or as a partial fill. Mesh code
 * appends to the caller's vector and works in local space with y and v upwards; v is flipped only
 * when a vertex is made. A new sprite or a native resize also asks for a layout rebuild.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace engine::ui {

namespace {
// uv with v measured upwards; the draw list wants v from the top.
inline gfx::Vertex Vert(Vec2 p, float u, float v, Color c) { return {p, {u, 1 - v}, c}; }
}  // namespace

// p0 is the bottom-left and p1 the top-right corner. The two triangles share that diagonal and
// repeat its vertices, giving six per quad.
void AddQuad(std::vector<gfx::Vertex>& out, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c) {
  gfx::Vertex bl = Vert(p0, uv0.x, uv0.y, c), tl = Vert({p0.x, p1.y}, uv0.x, uv1.y, c);
  gfx::Vertex tr = Vert(p1, uv1.x, uv1.y, c), br = Vert({p1.x, p0.y}, uv1.x, uv0.y, c);
  out.push_back(bl);
  out.push_back(tl);
  out.push_back(tr);
  out.push_back(bl);
  out.push_back(tr);
  out.push_back(br);
}

// Searched on each call rather than cached, so a move to another parent needs no update here.
Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

void Graphic::PopulateMesh(std::vector<gfx::Vertex>& out, Color c) const {
  Rect r = transform()->rect();
  AddQuad(out, r.min(), r.max(), {0, 0}, {1, 1}, c);
}

Rect Graphic::DrawBounds() const { return transform() ? transform()->rect() : Rect{}; }

// Tests the whole rectangle, not the drawn pixels: the strips that preserveAspect leaves empty
// still catch the pointer. worldHit is written only on a hit.
bool Graphic::ContainsScreenPoint(Vec2 screen, Vec3* worldHit) const {
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(transform(), screen, nullptr, local)) return false;
  if (!transform()->rect().Contains(local)) return false;
  if (worldHit) *worldHit = transform()->TransformPoint({local.x, local.y, 0});
  return true;
}

// ------------------------------------------------------------------ Image

void Image::set_sprite(const gfx::Sprite* s) {
  if (s == sprite_) return;
  sprite_ = s;
  if (transform()) LayoutRebuilder::MarkLayoutForRebuild(transform());
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  // A density of zero or less counts as 1. At 100 pixels per unit a sprite 200 pixels wide becomes
  // 2 units wide.
  float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 1;
  RectTransform* t = transform();
  t->SetSizeWithCurrentAnchors(0, sprite_->width / ppu);
  t->SetSizeWithCurrentAnchors(1, sprite_->height / ppu);
  LayoutRebuilder::MarkLayoutForRebuild(t);
}

float Image::preferredWidth() const {
  if (!sprite_) return 0;
  float ppu = (sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 1) * ppuMultiplier_;
  // A sliced image can shrink until only its borders remain. Borders of 12 and 12 pixels at 1
  // pixel per unit and a multiplier of 2 give 12 units.
  if (type_ == Type::Sliced && sprite_->HasBorder()) return (sprite_->borderLeft + sprite_->borderRight) / ppu;
  return sprite_->width / ppu;
}

float Image::preferredHeight() const {
  if (!sprite_) return 0;
  float ppu = (sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 1) * ppuMultiplier_;
  if (type_ == Type::Sliced && sprite_->HasBorder()) return (sprite_->borderBottom + sprite_->borderTop) / ppu;
  return sprite_->height / ppu;
}

Rect Image::DrawRect() const {
  RectTransform* t = transform();
  Rect r = t->rect();
  // Empty sizes would make the ratios below divide by zero.
  if (!preserveAspect_ || !sprite_ || sprite_->width <= 0 || sprite_->height <= 0 || r.width <= 0 || r.height <= 0)
    return r;
  float spriteRatio = static_cast<float>(sprite_->width) / static_cast<float>(sprite_->height);
  float rectRatio = r.width / r.height;
  Vec2 pivot = t->pivot();
  if (spriteRatio > rectRatio) {
    float h = r.width / spriteRatio;
    // The spare height is shared out by the pivot. A 200x100 sprite in a 100x100 rectangle becomes
    // 50 high; a pivot of 0.5 lifts it by 25, a pivot of 0 leaves it at the bottom.
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::PopulateMesh(std::vector<gfx::Vertex>& out, Color c) const {
  Rect r = DrawRect();
  switch (type_) {
    case Type::Simple: AddQuad(out, r.min(), r.max(), {0, 0}, {1, 1}, c); break;
    case Type::Sliced: Sliced(out, r, c); break;
    case Type::Filled: Filled(out, r, c); break;
  }
}

void Image::Sliced(std::vector<gfx::Vertex>& out, Rect r, Color c) const {
  if (!sprite_ || !sprite_->HasBorder() || sprite_->width <= 0 || sprite_->height <= 0) {
    AddQuad(out, r.min(), r.max(), {0, 0}, {1, 1}, c);
    return;
  }
  const gfx::Sprite& s = *sprite_;
  float ppu = (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1) * ppuMultiplier_;
  float bl = s.borderLeft / ppu, br = s.borderRight / ppu, bb = s.borderBottom / ppu, bt = s.borderTop / ppu;
  // A rectangle smaller than its borders shrinks them in proportion.
  if (bl + br > r.width && bl + br > 0) {
    // Borders of 20 and 40 in a width of 30 give k = 0.5, so they become 10 and 20 and the middle
    // column has no width.
    float k = r.width / (bl + br);
    bl *= k;
    br *= k;
  }
  if (bb + bt > r.height && bb + bt > 0) {
    float k = r.height / (bb + bt);
    bb *= k;
    bt *= k;
  }
  float sw = static_cast<float>(s.width), sh = static_cast<float>(s.height);
  const float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
  const float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
  // The uvs come from the unshrunk pixel borders, so a shrunken border still shows all of its
  // artwork. A left border of 16 in a 64 pixel sprite ends at u = 0.25.
  const float us[4] = {0, s.borderLeft / sw, 1 - s.borderRight / sw, 1};
  const float vs[4] = {0, s.borderBottom / sh, 1 - s.borderTop / sh, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      // Skips cells without area, such as a missing border or a middle squeezed to nothing.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      AddQuad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
    }
}

void Image::Filled(std::vector<gfx::Vertex>& out, Rect r, Color c) const {
  const float f = fillAmount_;
  if (f <= 0) return;
  if (fillMethod_ == FillMethod::Horizontal) {
    // Position and uv are cut by the same fraction, so the sprite is uncovered rather than
    // squeezed. A fill of 0.25 from the right draws the last quarter with u from 0.75 to 1.
    if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right))
      AddQuad(out, {r.x + r.width * (1 - f), r.y}, r.max(), {1 - f, 0}, {1, 1}, c);
    else AddQuad(out, r.min(), {r.x + r.width * f, r.y + r.height}, {0, 0}, {f, 1}, c);
    return;
  }
  if (fillMethod_ == FillMethod::Vertical) {
    if (fillOrigin_ == static_cast<int>(OriginVertical::Top))
      AddQuad(out, {r.x, r.y + r.height * (1 - f)}, r.max(), {0, 1 - f}, {1, 1}, c);
    else AddQuad(out, r.min(), {r.x + r.width, r.y + r.height * f}, {0, 0}, {1, f}, c);
    return;
  }
  if (f >= 1) {
    AddQuad(out, r.min(), r.max(), {0, 0}, {1, 1}, c);
    return;
  }
  // Radial: a fan from the centre through the rectangle's edge. Angles are
  // taken in the unit square so that each quarter of the fill is one corner.
  static constexpr float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
  // The origin setter accepts any int, so it is clamped before it indexes the table.
  const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
  const float dir = fillClockwise_ ? -1.0f : 1.0f;
  // A quarter filled clockwise from the bottom runs from 270 down to 180 degrees.
  const float end = start + dir * 360.0f * f;
  auto edge = [&](float deg) {
    float a = deg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    // Stretches the direction until its larger component is 0.5, which lands on the square's edge;
    // 45 degrees gives the corner (1, 1).
    float t = 0.5f / std::max(std::fabs(cs), std::fabs(sn));
    return Vec2{0.5f + cs * t, 0.5f + sn * t};
  };
  auto emit = [&](Vec2 n) { return Vert({r.x + n.x * r.width, r.y + n.y * r.height}, n.x, n.y, c); };
  const gfx::Vertex centre = emit({0.5f, 0.5f});
  Vec2 prev = edge(start);
  auto addTo = [&](float angle) {
    Vec2 p = edge(angle);
    out.push_back(centre);
    if (dir > 0) {
      out.push_back(emit(prev));
      out.push_back(emit(p));
    } else {  // keep the winding counter-clockwise either way
      out.push_back(emit(p));
      out.push_back(emit(prev));
    }
    prev = p;
  };
  // Corners of the square sit at 45 + 90k degrees.
  if (dir > 0) {
    // Begins at the first corner strictly past the start: from 270 that is k = 3, or 315 degrees.
    for (float k = std::floor((start - 45) / 90) + 1;; ++k) {
      float corner = 45 + 90 * k;
      if (corner >= end) break;
      addTo(corner);
    }
  } else {
    // The mirror case: from 270, k = 2 gives the corner at 225. With the end at 180 the fan is two
    // triangles, to 225 and then to 180.
    for (float k = std::ceil((start - 45) / 90) - 1;; --k) {
      float corner = 45 + 90 * k;
      // A corner equal to the end is left to the closing addTo, which avoids a triangle without
      // area.
      if (corner <= end) break;
      addTo(corner);
    }
  }
  addTo(end);
}

}  // namespace engine::ui
