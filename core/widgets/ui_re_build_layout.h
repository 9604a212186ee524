#pragma once
// Forces the layout of a subtree to be rebuilt at once, for content whose
// size changed this frame (a bubble that just got its texts, say).
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

class UIReBuildLayout : public engine::Component {
 public:
  bool runAtStart = true;
  // The root of the rebuild; unset means this component's own rectangle.
  engine::Weak<engine::RectTransform> father;
  // Rebuild every rectangle of the subtree, deepest first; otherwise only the
  // direct children, then the root.
  bool byDfs = false;

  void ReBuildLayout();

 protected:
  void Start() override;
};

}  // namespace Ostrel
