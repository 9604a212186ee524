#pragma once
// The root of every panel: a canvas at the 1080 x 1920 reference resolution
// with one stretched container per level, bottom to top: Bg, Common, PopUI,
// CanvasPanel. Later siblings draw above earlier ones.
#include "core/ui/ui_level.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace Ostrel {

class UIRoot : public engine::Component {
 public:
  // Builds the root object with its canvas and containers.
  static UIRoot* Create();

  engine::RectTransform* Container(UILevel level) const;
  engine::ui::Canvas* canvas() const { return canvas_.Get(); }

 private:
  static int IndexOf(UILevel level);
  engine::Weak<engine::ui::Canvas> canvas_;
  engine::Weak<engine::GameObject> containers_[4];
};

}  // namespace Ostrel
