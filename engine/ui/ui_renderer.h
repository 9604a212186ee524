#pragma once
// Turns the UI into the frame's draw list: canvases by sorting order, each in
// hierarchy order; image meshes in canvas coordinates (top-left origin, y
// down), text runs at their text's rectangle, clip push/pop for masks,
// colours multiplied by canvas-group alpha. The list is reused frame to frame.
#include "engine/gfx/draw_list.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

class Text;

class UIRenderer {
 public:
  static UIRenderer& Get();

  // Rebuilds dirty layouts and fills the list for the current state.
  const gfx::DrawList& Build();
  const gfx::DrawList& list() const { return list_; }

  // The backend that draws each frame's list in the Render phase (none: headless).
  void SetRenderer(gfx::Renderer* r) { renderer_ = r; }
  gfx::Renderer* renderer() const { return renderer_; }
  // Build and draw, when a backend is set. The Render phase calls it.
  void RenderFrame();

 private:
  UIRenderer() = default;
  void EmitMesh(const Graphic& g, Color c);
  void EmitText(const Text& t, Color tint, float alpha);
  void EmitClip(const ClipNode& n);
  gfx::TextRun& NextRun();

  gfx::DrawList list_;
  UITree tree_;
  size_t runCount_ = 0;
  float canvasHeight_ = 1920;
  gfx::Renderer* renderer_ = nullptr;
};

}  // namespace engine::ui
