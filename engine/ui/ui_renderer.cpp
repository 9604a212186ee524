/*
 * Turns the flat item list of the UI tree into draw commands, vertices and text runs. Build brings
 * canvases and layouts up to date, rebuilds the tree, then visits its items in order and hands
 * each to an Emit method, which appends to the shared list. Command order is paint order, so
 * nothing is regrouped; only neighbouring meshes are merged. Positions leave here with y flipped
 * by canvasHeight_, which must be set before the first Emit call.
 */
#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

namespace engine::ui {

UIRenderer& UIRenderer::Get() {
  static UIRenderer r;
  return r;
}

void UIRenderer::RenderFrame() {
  if (!renderer_) return;
  renderer_->Draw(Build());
}

// Run slots are reused across frames, so list_.runs is not cleared with the other vectors and
// runCount_ marks how many are in use. The reference holds only until the next call, which may
// grow the vector.
gfx::TextRun& UIRenderer::NextRun() {
  if (runCount_ == list_.runs.size()) list_.runs.emplace_back();
  return list_.runs[runCount_++];
}

const gfx::DrawList& UIRenderer::Build() {
  Canvas::RefreshAll();
  // Must come before tree_.Build, which culls by the rectangles that layout sets.
  LayoutSystem::Get().Update();
  list_.vertices.clear();
  list_.cmds.clear();
  runCount_ = 0;
  Canvas* primary = Canvas::Primary();
  list_.canvasSize = primary ? primary->canvasSize() : Canvas::kReferenceResolution;
  canvasHeight_ = list_.canvasSize.y;

  tree_.Build();
  for (const UIItem& it : tree_.items()) {
    switch (it.kind) {
      case UIItem::Kind::PushClip: EmitClip(tree_.clips()[static_cast<size_t>(it.clip)]); break;
      case UIItem::Kind::PopClip: {
        gfx::DrawCmd cmd;
        cmd.kind = gfx::DrawCmd::Kind::PopClip;
        list_.cmds.push_back(cmd);
        break;
      }
      case UIItem::Kind::Graphic: {
        if (!it.draw) break;
        const Graphic& g = *it.graphic;
        Color c = g.DrawColor();
        float a = c.a * it.alpha;
        if (a <= 0.001f) break;  // fully transparent: nothing to draw
        if (g.Roles() & kRoleText) {
          // Runs carry their own colours, so text gets the tint instead of DrawColor, which here
          // only decides whether to skip it. The layout's base colour has alpha 1, so the text's
          // own alpha enters now: colour alpha 0.5, tint 0.8 and group alpha 0.5 give 0.2.
          Color tint = g.tint();
          tint.a *= g.crossAlpha();
          EmitText(static_cast<const Text&>(g), tint, g.color().a * tint.a * it.alpha);
        } else {
          EmitMesh(g, {c.r, c.g, c.b, a});
        }
        break;
      }
    }
  }
  // Drops slots left from a frame with more runs, so readers of the list see only this frame's
  // text.
  list_.runs.resize(runCount_);
  return list_;
}

void UIRenderer::EmitMesh(const Graphic& g, Color c) {
  const size_t first = list_.vertices.size();
  g.PopulateMesh(list_.vertices, c);
  // PopulateMesh appends to the shared vector, so the growth is this graphic's share. Only those
  // vertices are still in local space and need the transform below.
  const size_t count = list_.vertices.size() - first;
  if (count == 0) return;
  const Mat4& m = g.transform()->localToWorldMatrix();
  for (size_t i = first; i < first + count; ++i) {
    gfx::Vertex& v = list_.vertices[i];
    Vec3 w = m.MultiplyPoint({v.pos.x, v.pos.y, 0});
    // World y points up and the list's y down: on a canvas 1920 high, y 1900 becomes 20.
    v.pos = {w.x, canvasHeight_ - w.y};
  }
  const gfx::Sprite* sprite = g.mainSprite();
  const gfx::Material mat = g.material();
  if (!list_.cmds.empty()) {
    gfx::DrawCmd& last = list_.cmds.back();
    // Extends the previous command when sprite and material match and the vertices follow on
    // directly. A text or clip command in between ends the merge, which keeps the paint order and
    // the clip of each mesh right.
    if (last.kind == gfx::DrawCmd::Kind::Mesh && last.sprite == sprite && last.material == mat &&
        last.first + last.count == first) {
      last.count += static_cast<std::uint32_t>(count);
      return;
    }
  }
  gfx::DrawCmd cmd;
  cmd.kind = gfx::DrawCmd::Kind::Mesh;
  cmd.sprite = sprite;
  cmd.material = mat;
  cmd.first = static_cast<std::uint32_t>(first);
  cmd.count = static_cast<std::uint32_t>(count);
  list_.cmds.push_back(cmd);
}

void UIRenderer::EmitText(const Text& t, Color tint, float alpha) {
  const text::TextLayout& layout = t.GetLayout();
  if (layout.runs.empty()) return;
  const RectTransform* tr = t.transform();
  const Rect r = tr->rect();
  const Mat4& m = tr->localToWorldMatrix();
  // The lengths of the matrix's first two columns are the world scale along x and y, whatever the
  // rotation. Widths take sx and font sizes sy; a mirrored axis still gives a positive scale.
  const float sx = std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2]);
  const float sy = std::sqrt(m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6]);
  for (const gfx::TextRun& run : layout.runs) {
    if (run.text.empty()) continue;
    // Run origins count down from the rectangle's top edge, so y is turned back into local y-up
    // space before the matrix is applied.
    Vec3 w = m.MultiplyPoint({r.x + run.origin.x, r.y + r.height - run.origin.y, 0});
    // Read before NextRun, which advances the counter; the command refers to its run by index
    // because the vector may move.
    const std::uint32_t index = static_cast<std::uint32_t>(runCount_);
    gfx::TextRun& out = NextRun();
    out.font = run.font;
    out.bold = run.bold;
    out.text = run.text;  // assignment keeps the slot's capacity from earlier frames
    out.origin = {w.x, canvasHeight_ - w.y};
    out.size = run.size * sy;
    out.width = run.width * sx;
    out.color = {run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * alpha};
    gfx::DrawCmd cmd;
    cmd.kind = gfx::DrawCmd::Kind::Text;
    cmd.run = index;
    cmd.material = t.material();
    list_.cmds.push_back(cmd);
  }
}

void UIRenderer::EmitClip(const ClipNode& n) {
  const Mat4& m = n.rect->localToWorldMatrix();
  const Rect& r = n.local;
  const Vec3 corners[4] = {
      {r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
  // Starts inside out so that the first corner sets all four bounds. The clip sent on is an
  // axis-aligned box: a 100 by 100 mask turned by 45 degrees clips to about 141 by 141.
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const Vec3& c : corners) {
    Vec3 w = m.MultiplyPoint(c);
    float y = canvasHeight_ - w.y;
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  gfx::DrawCmd cmd;
  cmd.kind = gfx::DrawCmd::Kind::PushClip;
  cmd.clipX = minX;
  cmd.clipY = minY;
  cmd.clipW = maxX - minX;
  cmd.clipH = maxY - minY;
  list_.cmds.push_back(cmd);
}

}  // namespace engine::ui
