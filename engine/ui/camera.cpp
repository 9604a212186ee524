/*
 * Orthographic view maths linking screen pixels to canvas units. A following camera ignores its
 * stored fields: centre and size are worked out from the primary canvas on each call, so a new
 * screen size takes effect at once. Setting a position or a size ends the following. The rectangle
 * helpers send a ray along +z from a screen point, find where it meets the rectangle's plane and
 * turn that into local coordinates; a null camera means the UI one.
 */
#include "engine/ui/camera.h"

#include <cmath>

#include "engine/ui/canvas.h"

namespace engine::ui {

namespace {
Vec2 PrimaryCanvasSize() {
  if (Canvas* c = Canvas::Primary()) return c->canvasSize();
  // With no live root canvas the size is what a default one would have: a 2160 x 3840 screen gives
  // a factor of 2 and a size of 1080 x 1920.
  float sf = Canvas::ComputeScaleFactor(Canvas::ScreenSize(), Canvas::kReferenceResolution, 0.5f);
  return Canvas::ScreenSize() / sf;
}
}  // namespace

Camera& Camera::ui() {
  static Camera cam;
  cam.follow_ = true;  // the UI camera never leaves the canvas
  return cam;
}

Camera& Camera::main() {
  static Camera cam;
  return cam;
}

void Camera::ResetAll() {
  ui().FollowCanvas();
  main().FollowCanvas();
}

Vec3 Camera::position() const {
  if (!follow_) return position_;
  Vec2 s = PrimaryCanvasSize();
  return {s.x * 0.5f, s.y * 0.5f, -100};
}

void Camera::set_position(Vec3 p) {
  // Freezes the followed size before follow_ drops; otherwise moving the camera would also switch
  // its zoom to an old size_.
  if (follow_) size_ = orthographicSize();
  position_ = p;
  follow_ = false;
}

float Camera::orthographicSize() const { return follow_ ? PrimaryCanvasSize().y * 0.5f : size_; }

void Camera::set_orthographicSize(float s) {
  if (follow_) position_ = position();
  // The floor keeps PixelsPerUnit from dividing by zero or turning negative.
  size_ = s > 0.0001f ? s : 0.0001f;
  follow_ = false;
}

void Camera::FollowCanvas() { follow_ = true; }

float Camera::pixelWidth() const { return Canvas::ScreenSize().x; }
float Camera::pixelHeight() const { return Canvas::ScreenSize().y; }

float Camera::PixelsPerUnit() const { return pixelHeight() / (2 * orthographicSize()); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 c = position();
  float k = PixelsPerUnit();
  return {(world.x - c.x) * k + pixelWidth() * 0.5f, (world.y - c.y) * k + pixelHeight() * 0.5f, world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec3 c = position();
  float k = PixelsPerUnit();
  return {(screen.x - pixelWidth() * 0.5f) / k + c.x, (screen.y - pixelHeight() * 0.5f) / k + c.y, c.z + screen.z};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* cam,
                                                              Vec3& world) {
  world = {};
  if (!rect) return false;
  const Camera& c = cam ? *cam : Camera::ui();
  Vec3 origin = c.ScreenToWorldPoint({screen.x, screen.y, 0});
  const Vec3 dir{0, 0, 1};
  // The plane's normal from the rectangle's axes; a zero scale leaves none.
  Vec3 ax = rect->TransformVector({1, 0, 0}), ay = rect->TransformVector({0, 1, 0});
  // Cross product of the two axes. As dir is +z, denom comes down to n.z, which nears zero when
  // the rectangle is edge-on to the view.
  Vec3 n{ax.y * ay.z - ax.z * ay.y, ax.z * ay.x - ax.x * ay.z, ax.x * ay.y - ax.y * ay.x};
  float denom = n.x * dir.x + n.y * dir.y + n.z * dir.z;
  if (std::fabs(denom) < 1e-6f) return false;
  Vec3 p0 = rect->position();
  float t = ((p0.x - origin.x) * n.x + (p0.y - origin.y) * n.y + (p0.z - origin.z) * n.z) / denom;
  world = origin + dir * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* cam,
                                                              Vec2& local) {
  local = {};
  Vec3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, w)) return false;
  Vec3 l = rect->InverseTransformPoint(w);
  local = {l.x, l.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* cam) {
  Vec2 local;
  // The success test must come first: a failed conversion leaves local at zero, which could lie
  // inside the rectangle.
  return ScreenPointToLocalPointInRectangle(rect, screen, cam, local) && rect->rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vec3 world) {
  const Camera& c = cam ? *cam : Camera::ui();
  Vec3 s = c.WorldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace engine::ui
