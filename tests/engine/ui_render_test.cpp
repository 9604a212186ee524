/*
 * Checks the geometry the UI produces at two levels: meshes taken straight from one image, and the
 * draw list that UIRenderer builds from the whole scene. Mesh tests mostly judge a shape by its
 * total triangle area and vertex bounds, so they seldom depend on how it is cut into triangles.
 * Draw list tests look at order, clips, colours and text runs in canvas space, where y runs down
 * from the top, and at whether repeated builds reuse layouts and buffers. Other tests cover canvas
 * scaling and conversion between screen, world and local points; they change the shared screen
 * size and set it back at the end.
 */
#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "engine/text/text_layout.h"
#include "support/test_support.h"
#include "tests/engine/ui_fixture.h"

namespace uitest {
namespace {

// Sums half the cross product of two edges for each group of three vertices. Absolute values make
// the winding irrelevant, but also mean that overlapping triangles count twice, so a mesh that
// folds over itself shows up as too large.
float Area(const std::vector<gfx::Vertex>& v) {
  float a = 0;
  // Written as i + 2 < size because size() - 2 would wrap around on an empty list. An empty mesh
  // has area 0.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec2 p = v[i].pos, q = v[i + 1].pos, r = v[i + 2].pos;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

// Supplies the origin part of the test names, which GoogleTest requires to be unique and free of
// punctuation.
const char* OriginName(Image::Origin360 o) {
  switch (o) {
    case Image::Origin360::Bottom: return "Bottom";
    case Image::Origin360::Right: return "Right";
    case Image::Origin360::Top: return "Top";
    case Image::Origin360::Left: return "Left";
  }
  return "Unknown";
}

struct RadialCase {
  Image::Origin360 origin;
  bool clockwise;
  Vec2 quadrantMin;  // normalized corner of the quadrant a quarter fill covers
};

class UiRadialFill : public UiFixture, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(UiRadialFill, QuarterFillCoversOneQuadrant) {
  const RadialCase& c = GetParam();
  GameObject* go = Box("img", root, {540, 960}, {200, 100});
  go->transform()->set_pivot({0, 0});  // local rect (0,0)-(200,100)
  auto* img = AddImage(go);
  img->set_type(Image::Type::Filled);
  img->set_fillMethod(Image::FillMethod::Radial360);
  img->set_fillOrigin(static_cast<int>(c.origin));
  img->set_fillClockwise(c.clockwise);
  img->set_fillAmount(0.25f);
  std::vector<gfx::Vertex> v;
  img->PopulateMesh(v, Color::White());
  // An empty mesh would pass the vertex loop below without a single check, and a count not
  // divisible by three would leave vertices out of the area.
  ASSERT_FALSE(v.empty());
  ASSERT_EQ(v.size() % 3, 0u);
  EXPECT_NEAR(Area(v), 200 * 100 / 4.0f, 0.5f);
  // The area shows how much is filled, the bounds show where. A quadrant is 100 by 50; for the top
  // origin clockwise, x must lie in 100 to 200 and y in 50 to 100.
  for (const auto& p : v) {
    EXPECT_GE(p.pos.x, c.quadrantMin.x * 200 - 0.01f);
    EXPECT_LE(p.pos.x, c.quadrantMin.x * 200 + 100 + 0.01f);
    EXPECT_GE(p.pos.y, c.quadrantMin.y * 100 - 0.01f);
    EXPECT_LE(p.pos.y, c.quadrantMin.y * 100 + 50 + 0.01f);
    // uv follows the position (v from the top).
    EXPECT_NEAR(p.uv.x, p.pos.x / 200, 1e-4f);
    // Local y grows upwards and v downwards, so the top edge at y 100 has v 0.
    EXPECT_NEAR(p.uv.y, 1 - p.pos.y / 100, 1e-4f);
  }
}

// The two directions from one origin cover neighbouring quadrants: from the top, clockwise fills
// the upper right and counter-clockwise the upper left.
INSTANTIATE_TEST_SUITE_P(
    Origins, UiRadialFill,
    ::testing::ValuesIn(std::vector<RadialCase>{
        RadialCase{Image::Origin360::Top, true, {0.5f, 0.5f}}, RadialCase{Image::Origin360::Top, false, {0, 0.5f}},
        RadialCase{Image::Origin360::Right, true, {0.5f, 0}}, RadialCase{Image::Origin360::Right, false, {0.5f, 0.5f}},
        RadialCase{Image::Origin360::Bottom, true, {0, 0}}, RadialCase{Image::Origin360::Bottom, false, {0.5f, 0}},
        RadialCase{Image::Origin360::Left, true, {0, 0.5f}}, RadialCase{Image::Origin360::Left, false, {0, 0}}}),
    [](const auto& info) {
      return std::string(OriginName(info.param.origin)) + (info.param.clockwise ? "Clockwise" : "CounterClockwise");
    });

class UiRender : public UiFixture {};

TEST_F(UiRender, FillAmountsGiveTheirShareOfTheRectangle) {
  GameObject* go = Box("img", root, {540, 960}, {200, 100});
  auto* img = AddImage(go);
  img->set_type(Image::Type::Filled);
  struct Case {
    Image::FillMethod method;
    // A plain int because the meaning of an origin depends on the fill method.
    int origin;
    float amount;
  };
  const Case cases[] = {
      // Radial fills sweep an angle; whole eighths end on a corner or an edge's middle.
      {Image::FillMethod::Radial360, 0, 0.125f}, {Image::FillMethod::Radial360, 2, 0.625f},
      {Image::FillMethod::Radial360, 1, 0.999f}, {Image::FillMethod::Radial360, 3, 1.0f},
      {Image::FillMethod::Radial360, 0, 0.0f},   {Image::FillMethod::Horizontal, 0, 0.3f},
      {Image::FillMethod::Horizontal, 1, 0.3f},  {Image::FillMethod::Vertical, 1, 0.75f},
  };
  for (const Case& c : cases) {
    img->set_fillMethod(c.method);
    img->set_fillOrigin(c.origin);
    img->set_fillAmount(c.amount);
    std::vector<gfx::Vertex> v;
    img->PopulateMesh(v, Color::White());
    // In this 200 by 100 rectangle any eighth is a triangle with legs of 100 and 50, so 0.125
    // gives 2500. The tolerance is 40 square units, which also covers the 20 that a fill of 0.999
    // leaves open.
    EXPECT_NEAR(Area(v), 20000 * c.amount, 20000 * 0.002f) << static_cast<int>(c.method) << " " << c.amount;
  }
  // Filled from the right: the right 30 % with the matching part of the sprite.
  img->set_fillMethod(Image::FillMethod::Horizontal);
  img->set_fillOrigin(static_cast<int>(Image::OriginHorizontal::Right));
  img->set_fillAmount(0.3f);
  std::vector<gfx::Vertex> v;
  img->PopulateMesh(v, Color::White());
  for (const auto& p : v) {
    // Local x runs from -100 to 100 here, so the right 60 units start at 40. The u check makes
    // sure the sprite is cropped to its last 30 % and not squeezed into the strip.
    EXPECT_GE(p.pos.x, 100 - 60 - 0.01f);
    EXPECT_GE(p.uv.x, 0.7f - 1e-4f);
  }
}

TEST_F(UiRender, SlicedImageKeepsBordersAndShrinksThemWhenTooSmall) {
  gfx::Sprite s;
  s.width = 60;
  s.height = 60;
  // Borders of 20 cut the 60 by 60 sprite into equal thirds, which keeps the expected uv values
  // simple.
  s.borderLeft = s.borderRight = s.borderTop = s.borderBottom = 20;
  GameObject* go = Box("img", root, {540, 960}, {300, 100});
  go->transform()->set_pivot({0, 0});
  auto* img = AddImage(go);
  img->set_sprite(&s);
  img->set_type(Image::Type::Sliced);
  std::vector<gfx::Vertex> v;
  img->PopulateMesh(v, Color::White());
  // Three by three quads of two triangles each. The ASSERT also guards the direct access to v[2]
  // below.
  ASSERT_EQ(v.size(), 9u * 6);
  // The bottom-left quad is exactly the border, with the sprite's corner.
  EXPECT_EQ(v[2].pos, (Vec2{20, 20}));
  // The border ends 20 of 60 in from the left, so u is 1/3. v counts from the top, so 20 up from
  // the bottom is 40/60.
  EXPECT_NEAR(v[2].uv.x, 1 / 3.0f, 1e-4f);
  EXPECT_NEAR(v[2].uv.y, 2 / 3.0f, 1e-4f);
  EXPECT_NEAR(Area(v), 300 * 100, 0.5f);
  // Drops the middle quad and keeps the eight around it.
  img->set_fillCenter(false);
  v.clear();
  img->PopulateMesh(v, Color::White());
  EXPECT_EQ(v.size(), 8u * 6);
  // A rectangle narrower than its borders: they share the width.
  go->transform()->set_sizeDelta({30, 100});
  // The middle has to be back for the area to equal the full rectangle.
  img->set_fillCenter(true);
  v.clear();
  img->PopulateMesh(v, Color::White());
  float maxX = 0;
  for (const auto& p : v) maxX = std::max(maxX, p.pos.x);
  EXPECT_NEAR(maxX, 30, 1e-4f);
  // Two borders of 20 do not fit into 30. Left at full size they would overlap, and the summed
  // area would come out above 3000.
  EXPECT_NEAR(Area(v), 30 * 100, 0.5f);
}

TEST_F(UiRender, PreserveAspectAndNativeSize) {
  gfx::Sprite s;
  s.width = 200;
  s.height = 100;
  GameObject* go = Box("img", root, {540, 960}, {100, 100});
  auto* img = AddImage(go);
  img->set_sprite(&s);
  img->set_preserveAspect(true);
  std::vector<gfx::Vertex> v;
  img->PopulateMesh(v, Color::White());
  // A 2:1 sprite fitted into a 100 by 100 square keeps the width and halves the height.
  EXPECT_NEAR(Area(v), 100 * 50, 0.5f);
  img->SetNativeSize();
  EXPECT_EQ(go->transform()->rect().size(), (Vec2{200, 100}));
}

// Builds a scene in which two of the four images must leave no trace, then walks the command list
// in order. No frame is stepped first, so Build has to work from the scene as it stands.
TEST_F(UiRender, DrawListPlacesMeshesInCanvasSpaceWithClipsAndGroupAlpha) {
  auto& r = UIRenderer::Get();
  GameObject* topLeft = GameObject::Create("tl", root);
  topLeft->transform()->Place({0, 1}, {0, 0}, {100, 50}, {0, 1});  // the canvas's top-left corner
  AddImage(topLeft)->set_color({1, 0, 0, 1});
  GameObject* panel = Box("panel", root, {540, 960}, {400, 400});
  panel->AddComponent<RectMask2D>();
  panel->AddComponent<CanvasGroup>()->set_alpha(0.5f);
  GameObject* inner = Child("inner", panel, {0, 0}, {100, 100});
  auto* innerImg = AddImage(inner);
  innerImg->set_color({1, 1, 1, 0.5f});
  innerImg->set_material(gfx::Material::Grey);
  // Sits inside the masked panel, so a transparent image that was still emitted would add a mesh
  // between the push and the pop.
  GameObject* hidden = Child("hidden", panel, {0, 0}, {100, 100});
  AddImage(hidden)->set_color(Color::Clear());
  GameObject* zero = Child("zero", root, {0, 0}, {100, 100});
  // A zero scale leaves nothing to draw, although the image itself is opaque.
  zero->transform()->set_localScale({0, 0, 1});
  AddImage(zero);
  const gfx::DrawList& list = r.Build();
  EXPECT_EQ(list.canvasSize, (Vec2{1080, 1920}));
  ASSERT_EQ(list.cmds.size(), 4u);  // top-left mesh, push, inner mesh, pop
  const auto& first = list.cmds[0];
  ASSERT_EQ(first.kind, gfx::DrawCmd::Kind::Mesh);
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  // A command's first and count select its range in the shared vertex list.
  for (uint32_t i = first.first; i < first.first + first.count; ++i) {
    minX = std::min(minX, list.vertices[i].pos.x);
    minY = std::min(minY, list.vertices[i].pos.y);
    maxX = std::max(maxX, list.vertices[i].pos.x);
    maxY = std::max(maxY, list.vertices[i].pos.y);
  }
  EXPECT_NEAR(minX, 0, 1e-3f);
  EXPECT_NEAR(minY, 0, 1e-3f);
  EXPECT_NEAR(maxX, 100, 1e-3f);
  EXPECT_NEAR(maxY, 50, 1e-3f);
  ASSERT_EQ(list.cmds[1].kind, gfx::DrawCmd::Kind::PushClip);
  // The panel's centre at 540, 960 less half its size of 400 gives 340 and 760. The centre is
  // halfway up the 1920 high canvas, so flipping y leaves it at 960.
  EXPECT_NEAR(list.cmds[1].clipX, 340, 1e-3f);
  EXPECT_NEAR(list.cmds[1].clipY, 760, 1e-3f);
  EXPECT_NEAR(list.cmds[1].clipW, 400, 1e-3f);
  EXPECT_NEAR(list.cmds[1].clipH, 400, 1e-3f);
  const auto& in = list.cmds[2];
  EXPECT_EQ(in.material, gfx::Material::Grey);
  EXPECT_NEAR(list.vertices[in.first].color.a, 0.25f, 1e-5f) << "own alpha times group alpha";
  EXPECT_EQ(list.cmds[3].kind, gfx::DrawCmd::Kind::PopClip);
}

// The red image is created first but must be drawn last, because its own canvas has sorting order
// 10. Creation order alone would put it underneath.
TEST_F(UiRender, CanvasesDrawBySortingOrderAndRotationGoesThroughTheTransform) {
  GameObject* a = Box("a", root, {540, 960}, {100, 100});
  auto* ca = a->AddComponent<Canvas>();
  ca->set_overrideSorting(true);
  ca->set_sortingOrder(10);
  AddImage(a)->set_color({1, 0, 0, 1});
  GameObject* b = Box("b", root, {540, 960}, {200, 100});
  AddImage(b)->set_color({0, 1, 0, 1});
  b->transform()->set_localEulerAngles({0, 0, 90});
  const gfx::DrawList& list = UIRenderer::Get().Build();
  // Two plain images at six vertices each. The loops below rely on this split at index 6.
  ASSERT_EQ(list.vertices.size(), 12u);
  // b (root canvas, order 0) first, then a (order 10) on top.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list.vertices[i].color.g, 1);
  for (int i = 6; i < 12; ++i) EXPECT_EQ(list.vertices[i].color.r, 1);
  float w = 0, h = 0;
  for (int i = 0; i < 6; ++i) {
    // Measures the largest distance from the shared centre, so w and h are half extents: 200 by
    // 100 turned by 90 degrees gives 50 and 100.
    w = std::max(w, std::fabs(list.vertices[i].pos.x - 540));
    h = std::max(h, std::fabs(list.vertices[i].pos.y - 960));
  }
  EXPECT_NEAR(w, 50, 1e-3f) << "a quarter turn swaps the extents";
  EXPECT_NEAR(h, 100, 1e-3f);
}

TEST_F(UiRender, TextRunsSitAtTheTextRectangleAndFadeWithItsAlpha) {
  GameObject* go = GameObject::Create("label", root);
  go->transform()->Place({0, 1}, {100, -200}, {600, 100}, {0, 1});  // top-left at canvas (100, 200)
  auto* t = go->AddComponent<Text>();
  t->set_text("Hello 世界");
  t->set_fontSize(40);
  t->set_color({0, 0, 1, 0.5f});
  const gfx::DrawList& list = UIRenderer::Get().Build();
  ASSERT_FALSE(list.runs.empty());
  const text::TextLayout& layout = t->GetLayout();
  // The layout's run origins are relative to the text rectangle, so the draw list should hold the
  // same runs moved by the rectangle's corner at 100, 200. Equal counts make the shared index
  // valid.
  ASSERT_EQ(list.runs.size(), layout.runs.size());
  for (size_t i = 0; i < list.runs.size(); ++i) {
    EXPECT_NEAR(list.runs[i].origin.x, 100 + layout.runs[i].origin.x, 1e-3f);
    EXPECT_NEAR(list.runs[i].origin.y, 200 + layout.runs[i].origin.y, 1e-3f);
    EXPECT_NEAR(list.runs[i].color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(list.runs[i].color.b, 1, 1e-5f);
  }
  t->set_alpha(0);
  EXPECT_TRUE(UIRenderer::Get().Build().runs.empty()) << "fully transparent text is skipped";
}

// Counts every advance the layout asks for, to see when text is laid out again.
class CountingMetrics : public text::FontMetrics {
 public:
  // Mutable because Advance is const in the interface and still has to count its calls.
  mutable int advances = 0;
  int FontFor(char32_t cp) const override { return cp > 0x2E80 ? 1 : 0; }
  // Widths depend on font and size alone, so line breaks are predictable: half the size for font
  // 0, the full size for font 1.
  float Advance(int font, char32_t, float size, bool) const override {
    ++advances;
    return font == 1 ? size : size * 0.5f;
  }
  float Ascent(int, float size) const override { return size * 0.8f; }
  float Descent(int, float size) const override { return size * 0.2f; }
  float LineHeight(float size) const override { return size * 1.2f; }
};

// Takes the advance count after a first layout, then expects it to stand still through builds and
// harmless setters, and to rise once the width or the font size changes.
TEST_F(UiRender, TextKeepsItsLayoutUntilSomethingChanges) {
  auto metrics = std::make_shared<CountingMetrics>();
  text::SetMetrics(metrics);
  GameObject* go = Box("label", root, {540, 960}, {400, 200});
  auto* t = go->AddComponent<Text>();
  t->set_text("a fairly long line that has to wrap somewhere");
  int lines = t->lineCount();
  EXPECT_GT(lines, 1);
  int after = metrics->advances;
  UIRenderer::Get().Build();
  UIRenderer::Get().Build();
  // Neither alpha nor an identical string can move a line break, so both must leave the kept
  // layout valid.
  t->set_alpha(0.5f);
  t->set_text("a fairly long line that has to wrap somewhere");
  EXPECT_EQ(t->lineCount(), lines);
  EXPECT_EQ(metrics->advances, after) << "nothing changed: no new layout";
  go->transform()->set_sizeDelta({2000, 200});
  // Asking for the line count before reading the counter gives the text its chance to lay itself
  // out again; the next two checks need that order.
  EXPECT_EQ(t->lineCount(), 1);
  EXPECT_GT(metrics->advances, after);
  after = metrics->advances;
  // At size 80 these metrics give each of the 45 characters 40, or 1800 in all, which still fits
  // the 2000 wide rectangle. The test therefore looks for new advances and not for more lines.
  t->set_fontSize(80);
  EXPECT_GT(t->lineCount(), 0);
  EXPECT_GT(metrics->advances, after);
  // The metrics were set for the whole text module, so they are taken out again before other tests
  // run. The checks above are all EXPECTs, so a failing one does not skip this.
  text::SetMetrics(nullptr);
}

TEST_F(UiRender, SteadyFramesReuseTheDrawList) {
  for (int i = 0; i < 50; ++i) {
    GameObject* go = Box("w", root, {100.0f + i * 10, 500}, {50, 50});
    AddImage(go);
    auto* t = Child("t", go, {0, 0}, {200, 50})->AddComponent<Text>();
    t->set_text("Label with a long enough string " + std::to_string(i));
  }
  const gfx::DrawList& first = UIRenderer::Get().Build();
  // Raw addresses are noted before the second build, because that build may refill the very list
  // that first refers to. If the buffers were allocated anew, the addresses would normally differ.
  const auto* verts = first.vertices.data();
  const auto* runs = first.runs.data();
  const std::string* s0 = &first.runs[0].text;
  // Characters stored inside the string object would keep their address whenever the runs vector
  // does. Longer text lives in a buffer of its own, which makes this a separate check.
  const char* chars = s0->data();
  const gfx::DrawList& second = UIRenderer::Get().Build();
  EXPECT_EQ(second.vertices.data(), verts);
  EXPECT_EQ(second.runs.data(), runs);
  EXPECT_EQ(second.runs[0].text.data(), chars) << "run strings keep their buffers";
}

struct ScaleCase {
  Vec2 screen;
  float match;
  float scale;
  Vec2 canvas;
};

class UiCanvasScaling : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(UiCanvasScaling, RootCanvasTakesTheScaledScreen) {
  const ScaleCase& c = GetParam();
  canvas->set_matchWidthOrHeight(c.match);
  // Set after the match value, so the scale is expected to follow from both without a frame in
  // between.
  Canvas::SetScreenSize(c.screen);
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
  Vec2 size = canvas->transform()->rect().size();
  EXPECT_NEAR(size.x, c.canvas.x, 0.01f);
  EXPECT_NEAR(size.y, c.canvas.y, 0.01f);
  // A full-screen child follows; the UI camera maps canvas corners to screen corners.
  GameObject* full = GameObject::Create("full", root);
  full->transform()->Stretch();
  EXPECT_NEAR(full->transform()->rect().width, c.canvas.x, 0.01f);
  // Corner 2 is the top right, which must land on the screen's full width and height; screen y
  // therefore counts from the bottom here.
  Vec2 corner = RectTransformUtility::WorldToScreenPoint(&Camera::ui(), full->transform()->GetWorldCorners()[2]);
  EXPECT_NEAR(corner.x, c.screen.x, 0.01f);
  EXPECT_NEAR(corner.y, c.screen.y, 0.01f);
  EXPECT_EQ(Camera::ui().pixelWidth(), c.screen.x);
  // The screen size is static state that outlives the test, so it goes back to the reference size.
  Canvas::SetScreenSize({1080, 1920});
}

INSTANTIATE_TEST_SUITE_P(Screens, UiCanvasScaling,
                         ::testing::Values(ScaleCase{{1080, 1920}, 0.5f, 1, {1080, 1920}},
                                           ScaleCase{{540, 960}, 0.5f, 0.5f, {1080, 1920}},
                                           ScaleCase{{1080, 1080}, 0, 1, {1080, 1080}},
                                           ScaleCase{{1080, 1080}, 1, 0.5625f, {1920, 1920}},
                                           ScaleCase{{1080, 1080}, 0.5f, 0.75f, {1440, 1440}}),
                         [](const auto& info) {
                           // The match value is part of the name because three cases share the
                           // same screen and names must be unique.
                           return testsupport::CaseName(fmt::format("{:g}x{:g} match {:g}", info.param.screen.x,
                                                                    info.param.screen.y, info.param.match));
                         });

TEST_F(UiRender, ScreenPointsLandOnRectanglesOrMissTheirPlane) {
  Canvas::SetScreenSize({540, 960});  // half scale: screen = canvas / 2
  GameObject* go = Box("card", root, {300, 400}, {200, 100});
  go->transform()->set_localEulerAngles({0, 0, 90});
  Vec2 local;
  // 50 above the centre lies 50 along the card's x axis, turned to point up.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(go->transform(), {150, 225}, nullptr, local));
  // Screen 150, 225 is canvas 300, 450, which is 50 above the card's centre at 300, 400. Undoing
  // the quarter turn moves that offset from y to x.
  EXPECT_NEAR(local.x, 50, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  Vec3 world;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(go->transform(), {150, 200}, nullptr, world));
  // World units equal canvas units, so the half-scale screen point 150, 200 doubles to 300, 400.
  EXPECT_NEAR(world.x, 300, 1e-3f);
  EXPECT_NEAR(world.y, 400, 1e-3f);
  Vec3 back = Camera::main().WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, 150, 1e-3f);
  EXPECT_NEAR(back.y, 200, 1e-3f);
  // The third value is the distance from the camera; 100 is what reaches the canvas plane at z 0
  // here.
  Vec3 again = Camera::main().ScreenToWorldPoint({back.x, back.y, 100});
  EXPECT_NEAR(again.x, 300, 1e-3f);
  EXPECT_NEAR(again.z, 0, 1e-3f);
  // Turned edge-on to the camera: no landing point, and zero.
  go->transform()->set_localEulerAngles({0, 90, 0});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(go->transform(), {150, 200}, nullptr, local));
  // local still held about 50, 0 from the hit above, so this shows that a miss overwrites the
  // output and does not leave the old point behind.
  EXPECT_EQ(local, (Vec2{0, 0}));
  EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(go->transform(), {150, 200}, nullptr, world));
  EXPECT_EQ(world, (Vec3{0, 0, 0}));
  Canvas::SetScreenSize({1080, 1920});
}

}  // namespace
}  // namespace uitest
