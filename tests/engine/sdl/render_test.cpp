/*
 * Checks the SDL renderer by looking at pixels: a test builds a draw list by hand, a Platform
 * presents it and saves a PNG, and the test reads that PNG back and counts or samples colours.
 * Positions are given in units of the 1080 x 1920 canvas and turned into pixels with the viewport
 * of the last frame, so that has to be read after presenting. The fixture opens an offscreen
 * Platform for each test, while the tests outside it open their own or draw straight into a
 * surface. Other cases check the caches' bounds, letterboxing, input mapping, font lookup and the
 * placeholder colours and labels. Several of them skip when the machine has no suitable font or
 * window.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/sprite_library.h"
#include "engine/core/log.h"
#include "engine/gfx/draw_list.h"
#include "engine/render/fonts.h"
#include "engine/render/placeholder.h"
#include "engine/render/platform.h"
#include "engine/render/sdl_renderer.h"
#include "engine/text/text_layout.h"
#include "support/png.h"
#include "support/test_support.h"

using namespace engine;
using engine::render::Platform;
using engine::render::PlatformOptions;

namespace {

// A file in the running test's own folder (a picture to look at goes to
// $OSTREL_SCREENSHOT_DIR when set).
std::string TempPath(const std::string& name) {
  // There is a current test just while one runs, so this can't be used from static initialisers.
  // The test's name goes in front, as in NestedClipsIntersectAndPopRestores_clips.png, which keeps
  // pictures apart when they share one folder.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto dir = testsupport::PictureFolder(testsupport::TestFolder().path());
  return (dir / (std::string(info->name()) + "_" + name)).string();
}

// Builds a frame by hand the way the UI does: quads, laid-out text, clips.
struct Frame {
  // Commands point into the vertices and runs by index, and they are drawn in list order, so later
  // calls paint over earlier ones.
  gfx::DrawList list;

  // Adds two triangles, tl-tr-br and tl-br-bl, with the texture running from 0 to 1 across the
  // quad. Its vertices are the last six in the list afterwards, and some tests edit them there.
  void Quad(float x, float y, float w, float h, Color c, const gfx::Sprite* sprite = nullptr,
            gfx::Material m = gfx::Material::Normal) {
    // Taken before the vertices are added: it must be the index of the quad's own first vertex.
    const auto first = static_cast<std::uint32_t>(list.vertices.size());
    const gfx::Vertex tl{{x, y}, {0, 0}, c}, tr{{x + w, y}, {1, 0}, c}, br{{x + w, y + h}, {1, 1}, c},
        bl{{x, y + h}, {0, 1}, c};
    for (const auto& v : {tl, tr, br, tl, br, bl}) list.vertices.push_back(v);
    gfx::DrawCmd cmd;
    cmd.kind = gfx::DrawCmd::Kind::Mesh;
    cmd.sprite = sprite;
    cmd.material = m;
    cmd.first = first;
    cmd.count = 6;
    list.cmds.push_back(cmd);
  }
  // Returns the runs' indexes.
  std::vector<std::uint32_t> Text(std::string_view s, float x, float y, float w, float h, float size = 60,
                                  Color c = Color::Black()) {
    text::TextStyle style;
    style.fontSize = size;
    style.color = c;
    auto layout = text::Layout(s, style, {w, h});
    std::vector<std::uint32_t> ids;
    for (auto& run : layout.runs) {
      // Layout places the runs relative to a box at the origin; this moves them to where the text
      // should stand on the canvas.
      run.origin += Vec2(x, y);
      gfx::DrawCmd cmd;
      cmd.kind = gfx::DrawCmd::Kind::Text;
      // The size before the push is the index the run is about to get. Mixed text can give several
      // runs, each with a command of its own.
      cmd.run = static_cast<std::uint32_t>(list.runs.size());
      ids.push_back(cmd.run);
      list.runs.push_back(run);
      list.cmds.push_back(cmd);
    }
    return ids;
  }
  // The rectangle is in canvas units and isn't relative to a clip already in force. Each Push
  // needs its Pop, or the clip holds for the rest of the frame.
  void Push(float x, float y, float w, float h) {
    gfx::DrawCmd cmd;
    cmd.kind = gfx::DrawCmd::Kind::PushClip;
    cmd.clipX = x, cmd.clipY = y, cmd.clipW = w, cmd.clipH = h;
    list.cmds.push_back(cmd);
  }
  void Pop() {
    gfx::DrawCmd cmd;
    cmd.kind = gfx::DrawCmd::Kind::PopClip;
    list.cmds.push_back(cmd);
  }
};

using testsupport::Pixel;

// A PNG read back, addressed in canvas units of the frame it came from.
class ReadBackPng : public testsupport::Png {
 public:
  using Png::Png;
  // Canvas rectangle to pixels with the viewport the frame used.
  int CountWhere(const render::Viewport& v, float x, float y, float cw, float ch,
                 const std::function<bool(Pixel)>& pred) const {
    return Count(testsupport::CanvasRect(v, x, y, cw, ch), pred);
  }
  // The pixels of a region as a string, to compare two drawings.
  std::string Signature(const render::Viewport& v, float x, float y, float cw, float ch) const {
    // Uses the counting walk just to visit the pixels, so the predicate returns false and the
    // count is thrown away. The string has no row breaks, which means that two signatures can be
    // compared only when their regions have the same size.
    std::string sig;
    CountWhere(v, x, y, cw, ch, [&](Pixel p) {
      sig.push_back(p.r < 128 ? '#' : '.');
      return false;
    });
    return sig;
  }
};

// Compares each channel by itself, with the tolerance included: at 6, a red of 249 still matches
// 255 and 248 does not.
bool Near(Pixel p, int r, int g, int b, int tol = 6) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

class RenderTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so the tests can use the
  // renderer without checking that it opened.
  void SetUp() override {
    PlatformOptions opt;
    opt.offscreen = true;
    ASSERT_TRUE(platform.Open(opt));
  }
  void TearDown() override { platform.Close(); }

  // White canvas background so ink is easy to find.
  void Background(Frame& f) { f.Quad(0, 0, 1080, 1920, Color::White()); }

  // Presents before saving, since the screenshot shows the last frame. A failed save is recorded
  // but doesn't stop the test; the ok() check on the picture read back does that.
  std::string Shoot(Frame& f, const std::string& name) {
    platform.Present(f.list);
    const auto path = TempPath(name);
    EXPECT_TRUE(platform.SaveScreenshot(path));
    return path;
  }

  // Font 1 is the CJK one in the chain and font 0 the Latin one.
  bool HasCjkFont() const { return platform.fonts() && platform.fonts()->Has(1); }

  Platform platform;
};

// Text ink on a white background (any colour clearly off white).
bool Ink(Pixel p) { return p.r < 170 || p.g < 170 || p.b < 170; }

// Leaves the file unset, so the renderer draws a placeholder unless the test names a picture.
// Sprites used in one test get different ids.
gfx::Sprite MakeSprite(const char* name, int w, int h, std::uint32_t id) {
  gfx::Sprite s;
  s.name = name;
  s.width = w;
  s.height = h;
  s.id = id;
  return s;
}

// The screen the tests look at: Latin and Chinese text, placeholder images,
// a clipped list and half-transparent colours.
TEST_F(RenderTest, MixedSceneDrawsTextImagesAndClips) {
  Frame f;
  Background(f);
  const auto hero = MakeSprite("icon_hero_sword", 256, 256, 9001);
  const auto bag = MakeSprite("ui/bag_button.png", 400, 160, 9002);
  const auto latin = f.Text("Ostrel Hero Lv.25", 60, 80, 960, 100, 64);
  const auto mixed = f.Text("攻击力 Attack 提升了！", 60, 220, 960, 100, 64, Color(0.1f, 0.2f, 0.6f, 1));
  f.Quad(60, 400, 300, 300, Color::White(), &hero);
  f.Quad(420, 450, 400, 160, Color::White(), &bag);
  // Clipped list: items run past the viewport at y 800..1100.
  f.Push(60, 800, 960, 300);
  // Item tops are at 800, 920, 1040, 1160 and 1280, and the clip ends at 1100. The third item is
  // cut through and the last two lie wholly outside, so both cases are in the picture.
  for (int i = 0; i < 5; ++i) {
    f.Quad(60, 800.0f + i * 120, 960, 100, Color(0.2f, 0.6f, 0.3f, 1));
    f.Text("条目 Item " + std::to_string(i), 80, 810.0f + i * 120, 900, 80, 48, Color::White());
  }
  f.Pop();
  // Half-transparent red over the white background.
  f.Quad(60, 1200, 400, 200, Color(1, 0, 0, 0.5f));
  const auto path = Shoot(f, "mixed.png");
  const auto& v = platform.renderer()->LastViewport();

  ReadBackPng img(path);
  ASSERT_TRUE(img.ok());
  // The default output is half the canvas in each direction, so the scale is 0.5 and a 300 unit
  // square covers 150 x 150 pixels.
  EXPECT_EQ(img.w(), 540);
  EXPECT_EQ(img.h(), 960);

  // Every text run holds drawn glyphs, the Chinese ones included.
  bool sawCjk = false;
  for (const auto* ids : {&latin, &mixed}) {
    for (auto id : *ids) {
      const auto& run = f.list.runs[id];
      // A lone space is a run of its own in places and has no ink to find.
      if (run.text == " ") continue;
      sawCjk |= run.font == 1;
      // The run's origin lies on the baseline, so the search area reaches up from it. For size 64
      // that is about 51 units, or some 25 pixels here.
      const float asc = run.size * 0.8f;
      EXPECT_GT(img.CountWhere(v, run.origin.x, run.origin.y - asc, run.width, asc, Ink), 20)
          << "no ink for run '" << run.text << "'";
    }
  }
  EXPECT_TRUE(sawCjk) << "the Chinese text was not given to the CJK font";

  // The list's items below the viewport (y > 1100) left the background clean.
  EXPECT_EQ(img.CountWhere(v, 60, 1110, 960, 80, [](Pixel p) { return !Near(p, 255, 255, 255); }), 0);
  // ...and the visible ones were drawn.
  EXPECT_GT(img.CountWhere(v, 60, 800, 960, 100, [](Pixel p) { return Near(p, 51, 153, 76, 8); }), 1000);

  // Half-transparent red on white blends to pink.
  EXPECT_TRUE(Near(img.At(static_cast<int>(v.offsetX + 260 * v.scale), static_cast<int>(v.offsetY + 1300 * v.scale)),
                   255, 128, 128, 4));

  // The placeholders carry the colour of their names.
  for (const auto* s : {&hero, &bag}) {
    const auto c = render::PlaceholderColor(s->name);
    const float x = s == &hero ? 60.0f : 420.0f, y = s == &hero ? 400.0f : 450.0f;
    // The number of pixels the placeholder covers. For the hero, 256 x 256 x 0.25 gives 16384, and
    // stretching it to 300 units makes that 22500; at least 40 percent, 9000 pixels, must show the
    // plain colour. The rest is left for the label and other drawing on top.
    const float area = static_cast<float>(s->width) * static_cast<float>(s->height) * v.scale * v.scale *
                       (s == &hero ? (300.0f / 256) * (300.0f / 256) : 1.0f);
    EXPECT_GT(
        img.CountWhere(v, x, y, static_cast<float>(s == &hero ? 300 : 400), static_cast<float>(s == &hero ? 300 : 160),
                       [&](Pixel p) { return Near(p, c.r, c.g, c.b, 6); }),
        static_cast<int>(area * 0.4f))
        << s->name;
  }

  // Not blank: many colours.
  std::set<std::uint32_t> colours;
  // Every third pixel in each direction is enough to tell a real scene from a blank or nearly
  // blank one.
  for (int y = 0; y < img.h(); y += 3)
    for (int x = 0; x < img.w(); x += 3) {
      const auto p = img.At(x, y);
      colours.insert(static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b));
    }
  EXPECT_GT(colours.size(), 50u);
}

// Distinct Chinese characters must draw distinct shapes; missing-glyph boxes
// would all look alike.
TEST_F(RenderTest, ChineseGlyphsAreNotMissingGlyphBoxes) {
  if (!HasCjkFont()) GTEST_SKIP() << "no CJK font installed";
  const char* chars[] = {"中", "文", "攻", "龙", "。"};
  Frame f;
  Background(f);
  std::vector<gfx::TextRun> runs;
  for (int i = 0; i < 5; ++i) {
    const auto ids = f.Text(chars[i], 100.0f + i * 180, 300, 160, 160, 120);
    ASSERT_EQ(ids.size(), 1u);
    // Keeps a copy, because adding the next text can move the list's runs in memory and leave a
    // reference dangling.
    runs.push_back(f.list.runs[ids[0]]);
    EXPECT_EQ(runs.back().font, 1) << chars[i];
  }
  const auto path = Shoot(f, "cjk.png");
  const auto& v = platform.renderer()->LastViewport();
  ReadBackPng img(path);
  ASSERT_TRUE(img.ok());
  std::set<std::string> shapes;
  for (int i = 0; i < 5; ++i) {
    const auto& run = runs[static_cast<std::size_t>(i)];
    // Each window sits at the same offset from its own run's origin, so equal glyphs would give
    // equal strings wherever they stand on the canvas.
    const auto sig = img.Signature(v, run.origin.x, run.origin.y - 100, 120, 120);
    // An empty region would count as one more distinct shape in the set, so each character must
    // have left some ink first.
    EXPECT_NE(sig.find('#'), std::string::npos) << chars[i];
    shapes.insert(sig);
  }
  EXPECT_EQ(shapes.size(), 5u);
}

TEST_F(RenderTest, NestedClipsIntersectAndPopRestores) {
  Frame f;
  Background(f);
  f.Push(100, 100, 600, 600);
  f.Push(400, 400, 600, 600);  // intersection: 400..700
  // Tries to cover far more than the clips allow; blue may appear just in the overlap from 400 to
  // 700.
  f.Quad(0, 0, 1080, 1080, Color(0, 0, 1, 1));
  f.Pop();
  f.Quad(0, 0, 1080, 1080, Color(1, 0, 0, 0.5f));  // only within the outer clip
  f.Pop();
  f.Pop();                                        // unbalanced: ignored
  f.Quad(0, 1500, 1080, 100, Color(0, 1, 0, 1));  // no clip any more
  const auto path = Shoot(f, "clips.png");
  const auto& v = platform.renderer()->LastViewport();
  ReadBackPng img(path);
  ASSERT_TRUE(img.ok());
  // Converts a canvas point to a pixel by cutting off the fraction. The sample points lie well
  // inside their areas, so a pixel of rounding doesn't matter.
  auto px = [&](float x, float y) {
    const auto p = v.ToPixel({x, y});
    return img.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  struct Case {
    float x, y;
    int r, g, b;
  };
  // The first row shows the drawing order: half red over pure blue leaves 128, 0, 127. On white
  // the same red gives 255, 128, 128, and where neither clip reaches the background stays white.
  const Case cases[] = {
      {550, 550, 128, 0, 127},    // blue, then half red over it
      {200, 200, 255, 128, 128},  // outer only: half red on white
      {800, 800, 255, 255, 255},  // outside both
      {50, 50, 255, 255, 255},   {540, 1550, 0, 255, 0},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(Near(px(c.x, c.y), c.r, c.g, c.b, 4))
        << c.x << "," << c.y << " got " << px(c.x, c.y).r << "," << px(c.x, c.y).g << "," << px(c.x, c.y).b;
}

TEST_F(RenderTest, MaterialsGreyAndAllWhite) {
  const auto s = MakeSprite("gem_red", 128, 128, 9100);
  Frame f;
  // Black this time, so that the white silhouette and the cut corners of the sprites stand out.
  f.Quad(0, 0, 1080, 1920, Color(0, 0, 0, 1));
  f.Quad(100, 100, 300, 300, Color::White(), &s, gfx::Material::Normal);
  f.Quad(500, 100, 300, 300, Color::White(), &s, gfx::Material::Grey);
  f.Quad(100, 500, 300, 300, Color::White(), &s, gfx::Material::AllWhite);
  // Pure red with no sprite: any red tint left in the result shows that the material didn't turn
  // the vertex colour grey too.
  f.Quad(500, 500, 300, 300, Color(1, 0, 0, 1), nullptr, gfx::Material::GreyOnly);
  const auto path = Shoot(f, "materials.png");
  const auto& v = platform.renderer()->LastViewport();
  ReadBackPng img(path);
  ASSERT_TRUE(img.ok());
  const auto c = render::PlaceholderColor(s.name);
  // A precondition for the checks below: if the name's colour were grey already, the Grey material
  // could do nothing and still pass.
  ASSERT_FALSE(c.r == c.g && c.g == c.b);
  EXPECT_GT(img.CountWhere(v, 100, 100, 300, 300, [&](Pixel p) { return Near(p, c.r, c.g, c.b); }), 5000);
  // Not one pixel of the square may have channels more than 2 apart, the label and the edges
  // included.
  EXPECT_EQ(
      img.CountWhere(v, 500, 100, 300, 300, [](Pixel p) { return std::abs(p.r - p.g) > 2 || std::abs(p.g - p.b) > 2; }),
      0);
  // Black would also pass as grey, so a good part of the 22500 pixels must be clearly lighter than
  // the background.
  EXPECT_GT(img.CountWhere(v, 500, 100, 300, 300, [](Pixel p) { return p.r > 40; }), 5000);
  // A silhouette: white wherever the sprite is opaque, its corners still cut.
  EXPECT_GT(img.CountWhere(v, 100, 500, 300, 300, [](Pixel p) { return Near(p, 255, 255, 255, 3); }), 18000);
  // Samples the square's top left corner, pixel (50, 250), where the black background must show
  // through.
  EXPECT_TRUE(Near(img.At(static_cast<int>(v.offsetX + 100 * v.scale), static_cast<int>(v.offsetY + 500 * v.scale)), 0,
                   0, 0, 10));
  // Keeps 10 units away from the edges, where blending with the background could darken the
  // pixels, and requires an even grey that is not near black.
  EXPECT_EQ(img.CountWhere(v, 510, 510, 280, 280, [](Pixel p) { return !(p.r == p.g && p.g == p.b && p.r > 50); }), 0);
}

// A name the game describes: a rim in its colour, a see-through centre when
// hollow, and the glyph inked in the middle.
TEST_F(RenderTest, DescribedPlaceholdersShowTheirRimAndGlyph) {
  // The look is a global hook on SpriteLibrary, so it must be in place before the frame is drawn.
  // Names it doesn't know get nullopt.
  SpriteLibrary::SetPlaceholderLook([](std::string_view name) -> std::optional<PlaceholderLook> {
    if (name == "looked_icon") return PlaceholderLook{Color(1, 0.2f, 0.3f, 1), "\u2694"};
    // The third field makes the placeholder hollow, and the empty glyph leaves nothing in its
    // centre.
    if (name == "looked_frame") return PlaceholderLook{Color(0.2f, 0.4f, 1, 1), "", true};
    return std::nullopt;
  });
  const auto icon = MakeSprite("looked_icon", 128, 128, 9300);
  const auto frame = MakeSprite("looked_frame", 128, 128, 9301);
  Frame f;
  f.Quad(0, 0, 1080, 1920, Color(0, 0, 0, 1));
  f.Quad(100, 100, 400, 400, Color::White(), &icon);
  f.Quad(600, 100, 400, 400, Color::White(), &frame);
  const auto path = Shoot(f, "looks.png");
  // Taken out again as soon as the picture is made and before the first assertion that could end
  // the test, so later tests don't inherit it.
  SpriteLibrary::SetPlaceholderLook(nullptr);
  const auto& v = platform.renderer()->LastViewport();
  ReadBackPng img(path);
  ASSERT_TRUE(img.ok());
  // The rim: a band along the top edge, in the colour (lit from above, so a little brighter).
  EXPECT_GT(
      img.CountWhere(v, 160, 104, 280, 14, [](Pixel p) { return p.r > 230 && p.g > 40 && p.g < 90 && p.b < 110; }),
      200);
  // Inside: dark, tinted by the colour, and the glyph's pale ink in the middle.
  EXPECT_GT(img.CountWhere(v, 140, 380, 320, 60, [](Pixel p) { return p.r > p.b && p.r < 140; }), 1000);
  // The glyph's ink is nearly white, with high red and green, which neither the dark inside nor
  // the reddish rim reaches.
  EXPECT_GT(img.CountWhere(v, 200, 200, 200, 200, [](Pixel p) { return p.r > 220 && p.g > 200; }), 300);
  // The hollow frame shows the black behind its centre.
  EXPECT_GT(img.CountWhere(v, 660, 160, 280, 280, [](Pixel p) { return p.r < 8 && p.g < 8 && p.b < 8; }), 10000);
  EXPECT_GT(img.CountWhere(v, 660, 104, 280, 14, [](Pixel p) { return p.b > 230 && p.r < 90; }), 200);
}

TEST_F(RenderTest, PngSpritesLoadAndMissingFilesFallBack) {
  const auto file = TempPath("solid.png");
  {
    // A picture of one flat colour, so scaling it from 8 x 8 up to 400 units can't change the
    // value sampled in its middle.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
  }
  auto png = MakeSprite("solid", 8, 8, 9200);
  png.file = file;
  auto missing = MakeSprite("broken_icon", 64, 64, 9201);
  missing.file = TempPath("does_not_exist.png");
  // In place before the frame is presented, because the warning for the missing file comes while
  // the sprite is being drawn.
  log::Capture capture;
  Frame f;
  Background(f);
  f.Quad(100, 100, 400, 400, Color::White(), &png);
  f.Quad(600, 100, 400, 400, Color::White(), &missing);
  const auto path = Shoot(f, "png.png");
  const auto& v = platform.renderer()->LastViewport();
  ReadBackPng img(path);
  ASSERT_TRUE(img.ok());
  // Canvas point (300, 300) is the middle of the quad, pixel (150, 150). It must show the file's
  // colour and not the placeholder colour of the name.
  EXPECT_TRUE(Near(img.At(static_cast<int>(v.offsetX + 300 * v.scale), static_cast<int>(v.offsetY + 300 * v.scale)), 10,
                   200, 30, 3));
  const auto c = render::PlaceholderColor(missing.name);
  EXPECT_GT(img.CountWhere(v, 600, 100, 400, 400, [&](Pixel p) { return Near(p, c.r, c.g, c.b); }), 5000);
  // The missing file is reported once, and its quad is still filled with the placeholder.
  EXPECT_EQ(capture.Count(log::Level::Warning, "broken_icon"), 1);
}

// Quads come as rectangle copies or as triangles; both must land where the
// vertices say, with flipped mappings, sub-rectangles and any shape.
TEST_F(RenderTest, MeshesDrawAsTheirVerticesSay) {
  const auto file = TempPath("halves.png");
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    // Two different halves make the mapping visible: a mirrored or cropped quad shows red and blue
    // in other places, which a flat picture could not.
    SDL_Rect left{0, 0, 8, 16}, right{8, 0, 8, 16};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
  }
  auto halves = MakeSprite("halves", 16, 16, 9300);
  halves.file = file;
  Frame f;
  Background(f);
  f.Quad(100, 100, 400, 200, Color::White(), &halves);  // red | blue
  f.Quad(600, 100, 400, 200, Color::White(), &halves);
  // Changes the six vertices of the quad just added, turning u from 0 and 1 into 1 and 0. This has
  // to happen before anything else is appended.
  for (std::size_t i = f.list.vertices.size() - 6; i < f.list.vertices.size(); ++i)
    f.list.vertices[i].uv.x = 1 - f.list.vertices[i].uv.x;  // mirrored: blue | red
  f.Quad(100, 400, 400, 200, Color::White(), &halves);
  // Brings u down to the range from 0 to 0.5, so the red half is stretched over the whole quad and
  // no blue is left.
  for (std::size_t i = f.list.vertices.size() - 6; i < f.list.vertices.size(); ++i)
    f.list.vertices[i].uv.x *= 0.5f;  // the left half only: all red
  // A diamond: not a rectangle, drawn as triangles.
  const auto first = static_cast<std::uint32_t>(f.list.vertices.size());
  const Color green(0, 1, 0, 1);
  const gfx::Vertex top{{800, 400}, {0, 0}, green}, rightV{{1000, 600}, {0, 0}, green},
      bottom{{800, 800}, {0, 0}, green}, leftV{{600, 600}, {0, 0}, green};
  // The two triangles share the line from top to bottom. Drawn as a rectangle copy, the shape
  // would also fill the corners of its bounding box.
  for (const auto& v : {top, rightV, bottom, top, bottom, leftV}) f.list.vertices.push_back(v);
  gfx::DrawCmd cmd;
  cmd.first = first;
  cmd.count = 6;
  f.list.cmds.push_back(cmd);
  const auto path = Shoot(f, "meshes.png");
  const auto& v = platform.renderer()->LastViewport();
  ReadBackPng img(path);
  ASSERT_TRUE(img.ok());
  auto px = [&](float x, float y) {
    const auto p = v.ToPixel({x, y});
    return img.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  struct Case {
    float x, y;
    int r, g, b;
  };
  // The last point lies inside the diamond's bounding box but outside its edge: it is 180 units
  // from the centre on both axes, 360 together, and the diamond reaches 200. It must stay white.
  const Case cases[] = {
      {150, 200, 255, 0, 0}, {450, 200, 0, 0, 255},      // plain
      {650, 200, 0, 0, 255}, {950, 200, 255, 0, 0},      // mirrored
      {150, 500, 255, 0, 0}, {450, 500, 255, 0, 0},      // sub-rectangle
      {800, 600, 0, 255, 0}, {620, 420, 255, 255, 255},  // diamond and outside its edge
  };
  for (const auto& c : cases) {
    const auto p = px(c.x, c.y);
    EXPECT_TRUE(Near(p, c.r, c.g, c.b, 8)) << c.x << "," << c.y << " got " << p.r << "," << p.g << "," << p.b;
  }
}

// A sprite whose drawn size changes every frame (a tween) must not pile up
// scaled copies.
TEST_F(RenderTest, AnimatedSizesKeepTheScaledCacheBounded) {
  const auto s = MakeSprite("pulse", 128, 128, 9400);
  std::size_t most = 0;
  for (int frame = 0; frame < 200; ++frame) {
    Frame f;
    // Grows by one unit a frame, from 200 to 399, so no size comes twice and a copy kept from an
    // earlier frame is of no further use.
    const float size = 200.0f + static_cast<float>(frame);
    f.Quad(100, 100, size, size, Color::White(), &s);
    platform.Present(f.list);
    // Records the peak over all frames, since a pile that is cleared again before the end would
    // not show in the last frame's count.
    most = std::max(most, platform.renderer()->LastStats().scaledCopies);
  }
  // Copies may stay for the allowed number of idle frames, with two more as slack. Without
  // eviction the count would head for 200.
  EXPECT_LE(most, render::SdlRenderer::kScaledMaxIdleFrames + 2);
}

TEST_F(RenderTest, TextCacheReusesRunsAcrossColoursAndEvictsOldOnes) {
  Frame a;
  a.Text("Reused text 你好", 0, 0, 1000, 100, 40, Color::Black());
  platform.Present(a.list);
  // The first frame has to render the runs, which makes the zero below meaningful: the second
  // frame finds them in the cache.
  EXPECT_GT(platform.renderer()->LastStats().textRenders, 0);
  Frame b;
  // Same text and size, but another colour and alpha. Colour must therefore be applied when
  // drawing and not be part of what the cache looks up.
  b.Text("Reused text 你好", 0, 0, 1000, 100, 40, Color(1, 0, 0, 0.5f));
  platform.Present(b.list);
  EXPECT_EQ(platform.renderer()->LastStats().textRenders, 0);
  // Shows that the text was drawn from the cache and not simply left out.
  EXPECT_GT(platform.renderer()->LastStats().textDraws, 0);

  // A stream of ever-new texts stays within the cache's bound.
  for (int frame = 0; frame < 30; ++frame) {
    Frame g;
    // A hundred new numbers a frame, from 0 to 2999 over the run, so nothing repeats and the cache
    // is pressed to evict in frame after frame.
    for (int i = 0; i < 100; ++i) g.Text(std::to_string(frame * 100 + i), 0, static_cast<float>(i * 10), 500, 50, 20);
    platform.Present(g.list);
    EXPECT_LE(platform.renderer()->LastStats().cachedRuns, render::SdlRenderer::kMaxCachedRuns);
  }
}

TEST(RenderLetterBox, CanvasKeepsItsAspectInAnyOutput) {
  struct Case {
    int w, h;
    float scale, offX, offY;
  };
  // The scale is the smaller of width / 1080 and height / 1920, and what is left over is split
  // evenly. For 1000 x 960 that is min(0.93, 0.5) = 0.5; the canvas is 540 wide and (1000 - 540) /
  // 2 = 230 remains on each side.
  const Case cases[] = {
      {540, 960, 0.5f, 0, 0},    {1080, 1920, 1.0f, 0, 0}, {1000, 960, 0.5f, 230, 0},  // wide: bars left and right
      {540, 1200, 0.5f, 0, 120},                                                       // tall: bars top and bottom
      {2160, 3840, 2.0f, 0, 0},                                                        // HiDPI output
  };
  for (const auto& c : cases) {
    const auto v = render::LetterBox({1080, 1920}, c.w, c.h);
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offsetX, c.offX) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offsetY, c.offY) << c.w << "x" << c.h;
    // Pointer input goes from pixels to canvas and drawing goes the other way, so the two
    // conversions must undo each other, offsets included.
    const Vec2 back = v.ToCanvas(v.ToPixel({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
  }
}

TEST(RenderPlatform, WideOutputHasBlackBarsAndMapsThePointer) {
  Platform p;
  PlatformOptions opt;
  opt.offscreen = true;
  // The canvas needs 540 of the 800 pixels at scale 0.5, which leaves a bar of 130 on each side.
  // The columns 5 and 794 sampled below lie inside those bars.
  opt.width = 800;
  opt.height = 960;
  ASSERT_TRUE(p.Open(opt));
  Frame f;
  f.Quad(0, 0, 1080, 1920, Color::White());
  p.Present(f.list);
  const auto path = TempPath("bars.png");
  ASSERT_TRUE(p.SaveScreenshot(path));
  ReadBackPng img(path);
  ASSERT_TRUE(img.ok());
  EXPECT_TRUE(Near(img.At(5, 480), 0, 0, 0, 0));
  EXPECT_TRUE(Near(img.At(794, 480), 0, 0, 0, 0));
  EXPECT_TRUE(Near(img.At(400, 480), 255, 255, 255, 0));

  std::vector<Vec2> downs, ups;
  int backs = 0, quits = 0;
  render::InputCallbacks cb;
  cb.pointerDown = [&](const render::PointerEvent& e) { downs.push_back(e.pos); };
  cb.pointerUp = [&](const render::PointerEvent& e) { ups.push_back(e.pos); };
  cb.back = [&] { ++backs; };
  cb.quit = [&] { ++quits; };
  // Events are filled in by hand and passed straight to HandleEvent, so no window or real pointer
  // is needed. The same struct serves for the release, which therefore keeps the left button.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 400;  // the middle of the output is the middle of the canvas
  e.button.y = 480;
  EXPECT_TRUE(p.HandleEvent(e, cb));
  e.type = SDL_MOUSEBUTTONUP;
  e.button.x = 130;  // the canvas's left edge: (800 - 540) / 2
  e.button.y = 0;
  p.HandleEvent(e, cb);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_NEAR(downs[0].x, 540, 0.5);
  EXPECT_NEAR(downs[0].y, 960, 0.5);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_NEAR(ups[0].x, 0, 0.5);
  EXPECT_NEAR(ups[0].y, 0, 0.5);

  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  p.HandleEvent(k, cb);
  k.key.repeat = 1;  // held down: one back only
  p.HandleEvent(k, cb);
  EXPECT_EQ(backs, 1);
  SDL_Event q{};
  q.type = SDL_QUIT;
  // The return value tells whether to go on: true for the mouse press above, false for quit, which
  // also calls its callback.
  EXPECT_FALSE(p.HandleEvent(q, cb));
  EXPECT_EQ(quits, 1);
}

TEST(RenderPlatform, ScreenshotBeforeAnyFrameFailsClearly) {
  Platform p;
  PlatformOptions opt;
  opt.offscreen = true;
  ASSERT_TRUE(p.Open(opt));
  testsupport::ExpectErrors expect;
  log::Capture capture;
  EXPECT_FALSE(p.SaveScreenshot(TempPath("none.png")));
  EXPECT_EQ(capture.Count(log::Level::Error, "nothing has been rendered"), 1);
}

TEST(RenderPlatform, OpenInstallsRealMetricsAndCloseRestoresTheApproximation) {
  // Read before a Platform is opened, while the approximation is still in use. The metrics are
  // global, so this is the value to return to.
  const float approx = text::Metrics().Advance(0, U'W', 100, false);
  {
    // The inner block ends the Platform's life before the last check, and destroying it must put
    // the approximation back.
    Platform p;
    PlatformOptions opt;
    opt.offscreen = true;
    ASSERT_TRUE(p.Open(opt));
    // Without a Latin font there is no real width for the letter, so just the restoring is
    // checked.
    if (p.fonts()->Has(0)) {
      EXPECT_NE(text::Metrics().Advance(0, U'W', 100, false), approx);
    }
  }
  EXPECT_FLOAT_EQ(text::Metrics().Advance(0, U'W', 100, false), approx);
}

// The windowed path (here on SDL's off-screen video driver): events pump, a
// frame presents, and the screenshot reads the window's frame back.
TEST(RenderPlatform, WindowedModeOpensPresentsAndShoots) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
  Platform p;
  PlatformOptions opt;
  // Presenting should not wait for a display refresh in a test.
  opt.vsync = false;
  {
    testsupport::ExpectErrors maybe;  // a machine without any renderer for the window
    if (!p.Open(opt)) GTEST_SKIP() << "no window on this machine";
  }
  EXPECT_FALSE(p.IsOffscreen());
  // Only a lower bound, since the window's output can have more pixels than asked for. The samples
  // below are fractions of the picture's size for the same reason.
  EXPECT_GE(p.OutputWidth(), 540);
  render::InputCallbacks cb;
  EXPECT_TRUE(p.PumpEvents(cb));
  Frame f;
  f.Quad(0, 0, 1080, 1920, Color(0, 0, 1, 1));
  // Covers the top left quarter in yellow over the blue. A frame read back upside down or mirrored
  // would put blue at the first sample point.
  f.Quad(0, 0, 540, 960, Color(1, 1, 0, 1));
  p.Present(f.list);
  const auto path = TempPath("window.png");
  ASSERT_TRUE(p.SaveScreenshot(path));
  ReadBackPng img(path);
  ASSERT_TRUE(img.ok());
  EXPECT_TRUE(Near(img.At(img.w() / 4, img.h() / 4), 255, 255, 0, 2));
  EXPECT_TRUE(Near(img.At(img.w() * 3 / 4, img.h() * 3 / 4), 0, 0, 255, 2));
}

TEST(RenderFonts, EnvironmentOverridesTheSearch) {
  // Removes the variable when the test ends by any path, the early skip included, so later tests
  // search for fonts as usual.
  struct Restore {
    ~Restore() { unsetenv("OSTREL_FONT_LATIN"); }
  } restore;
  const auto cjk = render::FindCjkFont();
  if (cjk.path.empty()) GTEST_SKIP() << "no CJK font installed";
  // The CJK font serves as a file known to exist and to load. The final 1 replaces a value that is
  // already set.
  setenv("OSTREL_FONT_LATIN", cjk.path.c_str(), 1);
  EXPECT_EQ(render::FindLatinFont().path, cjk.path);
  log::Capture capture;
  setenv("OSTREL_FONT_LATIN", TempPath("no_such_font.ttf").c_str(), 1);
  // A path that can't be used is reported once and then passed over, so the search goes on instead
  // of returning it.
  const auto found = render::FindLatinFont();
  EXPECT_EQ(capture.Count(log::Level::Warning, "OSTREL_FONT_LATIN"), 1);
  EXPECT_NE(found.path, TempPath("no_such_font.ttf"));
}

// With no font at all the renderer still draws the text's place (boxes).
TEST(RenderNoFonts, TextDrawsAsBoxes) {
  log::Capture capture;
  auto fonts = render::FontChain::Create({}, {});
  EXPECT_FALSE(fonts->Any());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  // The software renderer draws into the surface's own memory, so the picture can be saved without
  // a Platform.
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr);
  {
    // The inner block destroys this object before the SDL renderer it draws with, because
    // destroying an SDL renderer also frees its textures.
    render::SdlRenderer r(sdl, fonts);
    Frame f;
    f.Quad(0, 0, 1080, 1920, Color::White());
    const auto ids = f.Text("No font 字体", 100, 100, 900, 200, 80);
    r.Draw(f.list);
    // SDL queues drawing commands. The surface is read directly here, so they have to be carried
    // out first.
    SDL_RenderFlush(sdl);
    const auto path = TempPath("boxes.png");
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    ReadBackPng img(path);
    const auto& run = f.list.runs[ids[0]];
    // Looks for dark pixels in the 60 units above the baseline; with no font, they come from the
    // boxes drawn in place of glyphs.
    EXPECT_GT(img.CountWhere(r.LastViewport(), run.origin.x, run.origin.y - 60, run.width, 60, Ink), 20);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  EXPECT_GT(capture.Count(log::Level::Warning, "font"), 0);
}

TEST(RenderPlaceholder, ColoursAndLabelsAreStableAndShort) {
  EXPECT_EQ(render::PlaceholderColor("icon_gold").r, render::PlaceholderColor("icon_gold").r);
  std::set<std::uint32_t> colours;
  const char* names[] = {"icon_gold", "icon_gem", "btn_close", "bg_home", "hero_01", "hero_02"};
  for (const char* n : names) {
    const auto c = render::PlaceholderColor(n);
    colours.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
  }
  // All six names must give different colours, hero_01 and hero_02 among them, although those
  // differ by one character.
  EXPECT_EQ(colours.size(), std::size(names));

  struct Case {
    const char* name;
    const char* label;
  };
  // Folders and the extension go and underscores become spaces. A long name keeps its end, so
  // icon_hero_sword_long_03 is shown as "long 03", while the three Chinese words fit whole. Each
  // invalid byte turns into one U+FFFD, the bytes EF BF BD, so the label is valid UTF-8.
  const Case cases[] = {
      {"icon_gold", "icon gold"},
      {"ui/common/btn_close.png", "btn close"},
      {"icon_hero_sword_long_03", "long 03"},
      {"英雄头像_关羽_传说", "英雄头像 关羽 传说"},
      {"", ""},
      {"a\xff\xfe", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(render::PlaceholderLabel(c.name), c.label) << c.name;
}

}  // namespace
