#pragma once
// Drawable UI components: the Graphic base (colour, raycast target,
// material) and Image (sprite; simple, sliced or filled).
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Canvas;

class Graphic : public UIBehaviour {
 public:
  unsigned Roles() const override { return kRoleGraphic; }

  Color color() const { return color_; }
  virtual void set_color(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void set_alpha(float a) { color_.a = a; }

  // Off: the pointer passes through this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void set_raycastTarget(bool v) { raycastTarget_ = v; }

  gfx::Material material() const { return material_; }
  void set_material(gfx::Material m) { material_ = m; }
  void ResetMaterial() { material_ = gfx::Material::Normal; }

  // Colour set by a selectable's transition; multiplies the colour when drawn.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  // Alpha of a toggle's check mark; multiplies when drawn, not for raycasts.
  float crossAlpha() const { return crossAlpha_; }
  void SetCrossAlpha(float a) { crossAlpha_ = Clamp01(a); }

  // The colour the vertices get, before canvas-group alpha.
  Color DrawColor() const {
    Color c = color_ * tint_;
    c.a *= crossAlpha_;
    return c;
  }

  Canvas* canvas() const;
  virtual const gfx::Sprite* mainSprite() const { return nullptr; }

  // Appends this graphic's triangles in its local space (positions relative
  // to the pivot, uv (0,0) at the sprite's top-left corner).
  virtual void PopulateMesh(std::vector<gfx::Vertex>& out, Color c) const;

  // Where this graphic can draw, in its local space: its rectangle, or more
  // for content that may overflow it. Masks skip graphics wholly outside them.
  virtual Rect DrawBounds() const;

  // True when the screen point (UI camera pixels) falls inside this rectangle.
  bool ContainsScreenPoint(Vec2 screen, Vec3* worldHit = nullptr) const;

  virtual void SetNativeSize() {}

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  float crossAlpha_ = 1;
  bool raycastTarget_ = true;
  gfx::Material material_ = gfx::Material::Normal;
};

// Appends the two triangles of the quad (x0,y0)-(x1,y1) with uvs (u0,v0)-(u1,v1),
// v measured from the sprite's bottom edge.
void AddQuad(std::vector<gfx::Vertex>& out, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c);

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin360 { Bottom, Right, Top, Left };

  const gfx::Sprite* sprite() const { return sprite_; }
  // The sprite is owned by the asset library and outlives the image.
  void set_sprite(const gfx::Sprite* s);
  const gfx::Sprite* mainSprite() const override { return sprite_; }

  Type type() const { return type_; }
  void set_type(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void set_fillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float f) { fillAmount_ = Clamp01(f); }
  // Horizontal: OriginHorizontal; vertical: OriginVertical; radial: Origin360.
  int fillOrigin() const { return fillOrigin_; }
  void set_fillOrigin(int o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void set_fillClockwise(bool v) { fillClockwise_ = v; }
  bool fillCenter() const { return fillCenter_; }
  void set_fillCenter(bool v) { fillCenter_ = v; }
  bool preserveAspect() const { return preserveAspect_; }
  void set_preserveAspect(bool v) { preserveAspect_ = v; }
  float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
  void set_pixelsPerUnitMultiplier(float m) { ppuMultiplier_ = m > 0.01f ? m : 0.01f; }

  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize() override;

  void PopulateMesh(std::vector<gfx::Vertex>& out, Color c) const override;

  // ILayoutElement
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }

 private:
  Rect DrawRect() const;  // the rectangle, narrowed for preserveAspect
  void Sliced(std::vector<gfx::Vertex>& out, Rect r, Color c) const;
  void Filled(std::vector<gfx::Vertex>& out, Rect r, Color c) const;

  const gfx::Sprite* sprite_ = nullptr;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
  float ppuMultiplier_ = 1;
};

}  // namespace engine::ui
