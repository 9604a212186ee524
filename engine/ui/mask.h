#pragma once
// Rectangular clipping of a subtree: drawing is clipped to the rectangle and
// the pointer only reaches children where it is inside it.
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

// Clips the children to this object's rectangle. Needs a Graphic on the same
// object; showMaskGraphic decides whether that graphic is drawn itself.
class Mask : public UIBehaviour {
 public:
  unsigned Roles() const override { return kRoleMask; }
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void set_showMaskGraphic(bool v) { showMaskGraphic_ = v; }
  bool MaskEnabled() const;

 private:
  bool showMaskGraphic_ = true;
};

// Clips the children to this object's rectangle shrunk by the padding; needs no graphic.
class RectMask2D final : public UIBehaviour {
 public:
  unsigned Roles() const override { return kRoleRectMask; }
  struct Padding {
    float left = 0, bottom = 0, right = 0, top = 0;
  };
  Padding padding() const { return padding_; }
  void set_padding(Padding p) { padding_ = p; }
  // The clip rectangle in local space.
  Rect ClipRect() const;

 private:
  Padding padding_;
};

}  // namespace engine::ui
