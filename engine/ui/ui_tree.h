#pragma once
// The UI in draw order: every canvas batch (root canvases and nested canvases
// with override sorting) sorted by sorting order, each walked in hierarchy
// order. The renderer draws this list front to back; the event system hit
// tests it back to front. Inactive, zero-scaled and disabled parts are left
// out, and so is every graphic that lies wholly outside the masks around it
// (rows scrolled out of a scroll view): it could be neither seen nor clicked.
#include <cstdint>
#include <vector>

#include "engine/ui/canvas.h"

namespace engine::ui {

class Graphic;

struct ClipNode {
  const RectTransform* rect = nullptr;
  Rect local;       // clip rectangle in the rect's local space
  int parent = -1;  // enclosing clip
  // World-space box around what this clip and those around it let through
  // (x, y the lower corner); empty when nothing shows.
  Rect visible;
  bool empty = false;
};

struct UIItem {
  enum class Kind : std::uint8_t { Graphic, PushClip, PopClip };
  Kind kind = Kind::Graphic;
  bool draw = true;            // false: a mask's hidden graphic (still takes the pointer)
  bool blocksRaycasts = true;  // from the canvas groups above
  float alpha = 1;             // canvas-group alpha
  Graphic* graphic = nullptr;
  int clip = -1;  // Graphic: the clip it lies in; PushClip: the new clip
};

class UITree {
 public:
  void Build();
  const std::vector<UIItem>& items() const { return items_; }
  const std::vector<ClipNode>& clips() const { return clips_; }
  // True when the screen point lies inside the clip and all clips around it.
  bool InsideClips(int clip, Vec2 screen) const;

 private:
  struct Batch {
    Canvas* canvas;
    int order;
    std::vector<int> path;  // sibling indices from the top; ties keep hierarchy order
  };
  void Walk(GameObject* go, GroupState state, int clip, bool batchRoot);
  int PushClip(const RectTransform* rt, Rect local, int parent);
  bool Culled(const Graphic& g, int clip) const;

  std::vector<UIItem> items_;
  std::vector<ClipNode> clips_;
  std::vector<Batch> batches_;
  std::vector<GameObject*> chain_;
};

}  // namespace engine::ui
