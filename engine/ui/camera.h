#pragma once
// Orthographic cameras over UI space, and point conversions between the
// screen (pixels, origin bottom-left, y up) and rectangles.
#include "engine/core/math.h"
#include "engine/scene/rect_transform.h"

namespace engine::ui {

class Camera {
 public:
  // The camera that draws the UI: always over the primary canvas.
  static Camera& ui();
  // The game's main camera. Over the primary canvas too unless the game
  // moves it or sets its size.
  static Camera& main();

  // Centre of the view in world space; the camera looks along +z from z.
  Vec3 position() const;
  void set_position(Vec3 p);
  // Half the view height in world units.
  float orthographicSize() const;
  void set_orthographicSize(float s);
  // Goes back to following the primary canvas.
  void FollowCanvas();

  float pixelWidth() const;
  float pixelHeight() const;
  Rect pixelRect() const { return {0, 0, pixelWidth(), pixelHeight()}; }

  // z of the result: distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // z of the input: distance in front of the camera of the plane to land on.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  // Resets both cameras (tests).
  static void ResetAll();

 private:
  float PixelsPerUnit() const;
  bool follow_ = true;
  Vec3 position_{540, 960, -100};
  float size_ = 960;
};

struct RectTransformUtility {
  // The screen point's landing on the rectangle's plane, in world space.
  // False (and zero) when the view ray runs along the plane.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* cam,
                                                 Vec3& world);
  // The same in the rectangle's local space (pivot at the origin).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* cam,
                                                 Vec2& local);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* cam = nullptr);
  static Vec2 WorldToScreenPoint(const Camera* cam, Vec3 world);
};

}  // namespace engine::ui
