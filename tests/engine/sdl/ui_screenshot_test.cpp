// A real widget scene (text, every image fill, a clipped scroll list, a
// half-transparent group) stepped through the frame loop, drawn off-screen by
// the SDL renderer and checked pixel by pixel in the saved PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/sprite_library.h"
#include "engine/render/fonts.h"
#include "engine/render/placeholder.h"
#include "engine/render/platform.h"
#include "engine/render/sdl_renderer.h"
#include "support/png.h"
#include "support/test_support.h"
#include "tests/engine/ui_fixture.h"

namespace uitest {
namespace {

using testsupport::Pixel;
using testsupport::PixelRect;
// The saved frame, read back as 8-bit RGB.
using Shot = testsupport::Png;

bool Near(Pixel p, int r, int g, int b, int tol) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

enum class Clipper { RectMask2D, Mask, MaskHidingItsGraphic };

const char* Name(Clipper c) {
  switch (c) {
    case Clipper::RectMask2D: return "RectMask2D";
    case Clipper::Mask: return "Mask";
    case Clipper::MaskHidingItsGraphic: return "MaskHidingItsGraphic";
  }
  return "?";
}
void PrintTo(Clipper c, std::ostream* os) { *os << Name(c); }

constexpr Color kBackdrop = Color::White();
constexpr Color kViewportColor{0.80f, 0.88f, 1.0f, 1};
constexpr Color kGroupImageColor{1, 0, 0, 1};
constexpr int kRows = 20;

// Fill kinds shown side by side, with the share of the sprite each one draws.
struct FillCase {
  const char* name;
  Image::Type type;
  Image::FillMethod method;
  float share;
};
const FillCase kFills[] = {
    {"simple", Image::Type::Simple, Image::FillMethod::Horizontal, 1.0f},
    {"sliced", Image::Type::Sliced, Image::FillMethod::Horizontal, 1.0f},
    {"horizontal", Image::Type::Filled, Image::FillMethod::Horizontal, 0.6f},
    {"vertical", Image::Type::Filled, Image::FillMethod::Vertical, 0.6f},
    {"radial", Image::Type::Filled, Image::FillMethod::Radial360, 0.6f},
};
constexpr size_t kFillCount = std::size(kFills);

class UiScreenshot : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    UIRenderer::Get().SetRenderer(nullptr);  // the test presents the list itself
    render::PlatformOptions opt;
    opt.offscreen = true;
    opt.width = 540;
    opt.height = 960;
    // Opened before any widget exists so that text measures with the real fonts.
    ASSERT_TRUE(platform.Open(opt));
  }
  void TearDown() override {
    UiFixture::TearDown();
    platform.Close();
  }

  void BuildScene(Clipper clipper) {
    GameObject* backdrop = GameObject::Create("backdrop", root);
    backdrop->transform()->Stretch();
    AddImage(backdrop)->set_color(kBackdrop);

    // Title: Latin and Chinese in one text.
    GameObject* titleGo = Box("title", root, {540, 1760}, {960, 120});
    title = titleGo->AddComponent<Text>();
    title->set_text("Ostrel 旅行者 的冒险");
    title->set_fontSize(80);
    title->set_alignment(TextAnchor::MiddleCenter);

    // One placeholder sprite for every fill kind; the sliced one gets borders.
    sprite = SpriteLibrary::Get("icon_traveller_badge");
    slicedSprite = *sprite;
    slicedSprite.borderLeft = slicedSprite.borderRight = slicedSprite.borderTop = slicedSprite.borderBottom = 32;
    for (size_t i = 0; i < kFillCount; ++i) {
      const FillCase& f = kFills[i];
      GameObject* go = Box(f.name, root, {150.0f + 195.0f * static_cast<float>(i), 1450}, {170, 170});
      Image* img = AddImage(go);
      img->set_sprite(f.type == Image::Type::Sliced ? &slicedSprite : sprite);
      img->set_type(f.type);
      img->set_fillMethod(f.method);
      img->set_fillAmount(f.share);
      images[i] = img;
    }

    // Scroll view: the viewport clips a vertical list taller than itself.
    GameObject* view = Box("scroll", root, {540, 800}, {960, 600});
    auto* viewImage = AddImage(view);
    viewImage->set_color(kViewportColor);
    if (clipper == Clipper::RectMask2D) {
      view->AddComponent<RectMask2D>();
    } else {
      view->AddComponent<Mask>()->set_showMaskGraphic(clipper == Clipper::Mask);
    }
    viewport = view->transform();
    scroll = view->AddComponent<ScrollRect>();
    scroll->set_horizontal(false);
    scroll->set_movementType(ScrollRect::MovementType::Clamped);
    scroll->set_inertia(false);
    GameObject* content = GameObject::Create("content", view);
    content->transform()->Place({0.5f, 1}, {0, 0}, {960, 100}, {0.5f, 1});
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->set_spacing(10);
    list->set_padding({20, 20, 0, 0});
    list->set_childForceExpandHeight(false);
    content->AddComponent<ContentSizeFitter>()->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll->set_content(content->transform());
    for (int i = 0; i < kRows; ++i) {
      GameObject* row = GameObject::Create("row" + std::to_string(i), content);
      auto* t = row->AddComponent<Text>();
      t->set_text("第 " + std::to_string(i + 1) + " 行 Row " + std::to_string(i + 1));
      t->set_fontSize(56);
      row->AddComponent<LayoutElement>()->set_preferredHeight(90);
      rows.push_back(t);
    }

    // A group at half alpha over an opaque red image.
    GameObject* group = Box("group", root, {260, 200}, {400, 200});
    group->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    GameObject* groupImgGo = Child("groupImage", group, {0, 0}, {400, 200});
    groupImage = AddImage(groupImgGo);
    groupImage->set_color(kGroupImageColor);
  }

  // Steps the frame loop, scrolls the list to its middle (rows cut off on both
  // sides), builds the draw list, presents it and saves the PNG.
  std::string Shoot(const std::string& name) {
    App::Get().Tick(1.0f / 60);
    scroll->set_verticalNormalizedPosition(0.5f);
    App::Get().Tick(1.0f / 60);
    const gfx::DrawList& list = UIRenderer::Get().Build();
    runs = list.runs;
    platform.Present(list);
    viewportMap = render::LetterBox(list.canvasSize, platform.OutputWidth(), platform.OutputHeight());
    canvasHeight = list.canvasSize.y;
    const std::string path = (testsupport::PictureFolder(tmp_.path()) / (name + ".png")).string();
    EXPECT_TRUE(platform.SaveScreenshot(path));
    RecordProperty("screenshot", path);
    std::cout << "screenshot: " << path << "\n";
    return path;
  }

  // UI world point (y up) to output pixels through the letter-box.
  Vec2 ToPixel(Vec3 world) const { return viewportMap.ToPixel({world.x, canvasHeight - world.y}); }
  PixelRect PixelsOf(const RectTransform* t, float inset = 0) const {
    const auto c = t->GetWorldCorners();
    return PixelsOfWorld(c[0].x, c[0].y, c[2].x, c[2].y, inset);
  }
  PixelRect PixelsOfWorld(float x0, float y0, float x1, float y1, float inset = 0) const {
    const Vec2 a = ToPixel({std::min(x0, x1), std::max(y0, y1), 0});
    const Vec2 b = ToPixel({std::max(x0, x1), std::min(y0, y1), 0});
    return {static_cast<int>(a.x + inset), static_cast<int>(a.y + inset), static_cast<int>(b.x - inset),
            static_cast<int>(b.y - inset)};
  }
  // A run of the draw list (canvas units, baseline origin) to pixels: ascent to baseline.
  PixelRect PixelsOfRun(const gfx::TextRun& run) const {
    const Vec2 a = viewportMap.ToPixel({run.origin.x, run.origin.y - run.size * 0.8f});
    const Vec2 b = viewportMap.ToPixel({run.origin.x + run.width, run.origin.y});
    return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)};
  }
  bool HasCjkFont() const { return platform.fonts() && platform.fonts()->Has(1); }

  testsupport::TempFolder tmp_;
  render::Platform platform;
  render::Viewport viewportMap;
  float canvasHeight = 1920;
  std::vector<gfx::TextRun> runs;
  Text* title = nullptr;
  const gfx::Sprite* sprite = nullptr;
  gfx::Sprite slicedSprite;
  Image* images[kFillCount] = {};
  RectTransform* viewport = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Text*> rows;
  Image* groupImage = nullptr;
};

bool OffBackdrop(Pixel p) { return !Near(p, 255, 255, 255, 8); }

TEST_F(UiScreenshot, FrameIsNotBlankAndFillsTheOutput) {
  BuildScene(Clipper::RectMask2D);
  Shot shot(Shoot("scene"));
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.w(), 540);
  EXPECT_EQ(shot.h(), 960);
  // The canvas has the output's aspect: no bars, the backdrop reaches every edge.
  EXPECT_EQ(viewportMap.offsetX, 0);
  EXPECT_EQ(viewportMap.offsetY, 0);
  EXPECT_EQ(viewportMap.scale, 0.5f);
  for (Pixel corner : {shot.At(1, 1), shot.At(538, 1), shot.At(1, 958), shot.At(538, 958)})
    EXPECT_TRUE(Near(corner, 255, 255, 255, 2)) << corner.r << "," << corner.g << "," << corner.b;
  std::set<int> colours;
  for (int y = 0; y < shot.h(); y += 3)
    for (int x = 0; x < shot.w(); x += 3) {
      const Pixel p = shot.At(x, y);
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 40u);
  EXPECT_GT(shot.Count({0, 0, shot.w(), shot.h()}, OffBackdrop), shot.w() * shot.h() / 10);
}

TEST_F(UiScreenshot, TextRectanglesHoldGlyphsChineseIncluded) {
  BuildScene(Clipper::RectMask2D);
  Shot shot(Shoot("text"));
  ASSERT_TRUE(shot.ok());
  auto ink = [](Pixel p) { return p.r < 160 && p.g < 160 && p.b < 160; };
  // The whole title, then each of its runs.
  EXPECT_GT(shot.Count(PixelsOf(title->transform()), ink), 400);
  bool sawLatin = false, sawChinese = false;
  for (const gfx::TextRun& run : runs) {
    const bool chinese = run.text.find("旅行者") != std::string::npos || run.text.find("的冒险") != std::string::npos;
    const bool latin = run.text.find("Ostrel") != std::string::npos;
    if (!chinese && !latin) continue;
    sawChinese |= chinese;
    sawLatin |= latin;
    if (chinese && HasCjkFont()) {
      EXPECT_EQ(run.font, 1) << run.text;
    }
    const PixelRect r = PixelsOfRun(run);
    // Run boxes lie inside the title's rectangle.
    const PixelRect t = PixelsOf(title->transform());
    EXPECT_GE(r.x0, t.x0 - 1) << run.text;
    EXPECT_LE(r.x1, t.x1 + 1) << run.text;
    EXPECT_GT(shot.Count(r, ink), r.area() / 12) << "no glyphs drawn for '" << run.text << "'";
  }
  EXPECT_TRUE(sawLatin);
  EXPECT_TRUE(sawChinese) << "the Chinese part of the title was not laid out as its own run";

  // Rows fully inside the viewport show their text.
  const PixelRect view = PixelsOf(viewport);
  int visible = 0;
  for (Text* row : rows) {
    const PixelRect r = PixelsOf(row->transform());
    if (r.y0 < view.y0 || r.y1 > view.y1) continue;
    ++visible;
    EXPECT_GT(shot.Count(r, ink), 150) << row->text();
  }
  EXPECT_GE(visible, 4);
}

TEST_F(UiScreenshot, EveryImageFillDrawsItsShareOfTheSprite) {
  BuildScene(Clipper::RectMask2D);
  Shot shot(Shoot("fills"));
  ASSERT_TRUE(shot.ok());
  const render::Rgb c = render::PlaceholderColor(sprite->name);
  auto spriteColour = [&](Pixel p) { return Near(p, c.r, c.g, c.b, 10); };
  int counts[kFillCount];
  for (size_t i = 0; i < kFillCount; ++i) counts[i] = shot.Count(PixelsOf(images[i]->transform()), spriteColour);
  ASSERT_GT(counts[0], PixelsOf(images[0]->transform()).area() / 2) << "the simple image shows no placeholder";
  for (size_t i = 1; i < kFillCount; ++i) {
    const float share = static_cast<float>(counts[i]) / static_cast<float>(counts[0]);
    EXPECT_NEAR(share, kFills[i].share, 0.1f) << kFills[i].name;
  }
  // The parts a fill leaves out show the backdrop: the right of the
  // horizontal fill, the top of the vertical one.
  const auto h = images[2]->transform()->GetWorldCorners();
  const float hw = h[2].x - h[0].x, vh = h[2].y - h[0].y;
  EXPECT_EQ(shot.Count(PixelsOfWorld(h[0].x + hw * 0.62f, h[0].y, h[2].x, h[2].y, 1), OffBackdrop), 0);
  const auto v = images[3]->transform()->GetWorldCorners();
  EXPECT_EQ(shot.Count(PixelsOfWorld(v[0].x, v[0].y + vh * 0.62f, v[2].x, v[2].y, 1), OffBackdrop), 0);
  EXPECT_GT(shot.Count(PixelsOfWorld(v[0].x, v[0].y, v[2].x, v[0].y + vh * 0.58f, 1), spriteColour), 0);
}

TEST_F(UiScreenshot, HalfTransparentGroupBlendsWithTheBackdrop) {
  BuildScene(Clipper::RectMask2D);
  Shot shot(Shoot("group"));
  ASSERT_TRUE(shot.ok());
  const PixelRect r = PixelsOf(groupImage->transform(), 2);
  // Red at half alpha over white: (255, 128, 128), halfway between the two.
  auto blend = [](Pixel p) { return Near(p, 255, 128, 128, 6); };
  EXPECT_EQ(shot.Count(r, blend), r.area());
  const Pixel p = shot.At((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
  EXPECT_GT(p.g, 20) << "drawn opaque";
  EXPECT_LT(p.g, 235) << "not drawn";
}

class UiScreenshotClip : public UiScreenshot, public ::testing::WithParamInterface<Clipper> {};

TEST_P(UiScreenshotClip, RowsOutsideTheViewportLeaveTheBackdropClean) {
  BuildScene(GetParam());
  Shot shot(Shoot(std::string("scroll_") + Name(GetParam())));
  ASSERT_TRUE(shot.ok());
  const PixelRect view = PixelsOf(viewport);
  // The list was scrolled to its middle, so rows lie beyond both edges.
  int above = 0, below = 0;
  for (Text* row : rows) {
    const PixelRect r = PixelsOf(row->transform());
    above += r.y1 <= view.y0;
    below += r.y0 >= view.y1;
  }
  ASSERT_GT(above, 2);
  ASSERT_GT(below, 2);
  // Strips just outside the viewport, where those rows would otherwise draw
  // (clear of the images above and the group below).
  const PixelRect strips[] = {{view.x0, view.y0 - 60, view.x1, view.y0 - 1},
                              {view.x0, view.y1 + 1, view.x1, view.y1 + 60}};
  for (const PixelRect& s : strips)
    EXPECT_EQ(shot.Count(s, OffBackdrop), 0) << "rows drawn past the viewport at y " << s.y0;
  // Inside, the rows draw (dark glyphs), and the viewport's own graphic shows
  // unless the mask hides it.
  EXPECT_GT(shot.Count(view, [](Pixel p) { return p.r < 100 && p.g < 100 && p.b < 100; }), 1000);
  const int tinted = shot.Count(view, [](Pixel p) { return Near(p, 204, 224, 255, 4); });
  if (GetParam() == Clipper::MaskHidingItsGraphic) {
    EXPECT_EQ(tinted, 0);
  } else {
    EXPECT_GT(tinted, view.area() / 2);
  }
}

// Named so that a UiScreenshot* filter picks these up too.
INSTANTIATE_TEST_SUITE_P(UiScreenshotClippers, UiScreenshotClip,
                         ::testing::Values(Clipper::RectMask2D, Clipper::Mask, Clipper::MaskHidingItsGraphic),
                         [](const ::testing::TestParamInfo<Clipper>& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace uitest
