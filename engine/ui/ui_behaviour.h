#pragma once
// Base of every UI component. The tree walks of the renderer, the event
// system and the layout system find UI parts through their role mask
// (Component::Roles) instead of a cast per kind.
#include "engine/scene/game_object.h"

namespace engine::ui {

enum UIRole : unsigned {
  kRoleGraphic = 1u << 0,
  kRoleText = 1u << 1,
  kRoleMask = 1u << 2,
  kRoleRectMask = 1u << 3,
  kRoleCanvasGroup = 1u << 4,
  kRoleCanvas = 1u << 5,
  kRoleLayoutController = 1u << 6,
  kRoleSelectable = 1u << 7,
};

// Every component that has roles is a UIBehaviour.
class UIBehaviour : public Component {
 public:
  RectTransform* rectTransform() const { return transform(); }
};

// Alignment of content inside a rectangle (text, layout children).
enum class TextAnchor : int {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

}  // namespace engine::ui
