#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/fonts.h"
#include "engine/render/platform.h"
#include "engine/ui/ui_renderer.h"
#include "support/game_fixture.h"
#include "support/managers.h"
#include "ui_test_panels.h"

using namespace Ostrel;
using namespace uitest;

namespace {

struct Rgb {
  int r, g, b;
};

// A PNG read back.
class Png {
 public:
  explicit Png(const std::string& path) {
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
    }
  }
  ~Png() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  bool ok() const { return surface_ != nullptr; }
  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, surface_->w - 1);
    y = std::clamp(y, 0, surface_->h - 1);
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    const Uint32 p = row[x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  }
  // Pixels of a canvas rectangle (top-left origin) that match.
  int Count(const engine::render::Viewport& v, float x, float y, float w, float h,
            const std::function<bool(Rgb)>& pred) const {
    int n = 0;
    for (int py = static_cast<int>(v.offsetY + y * v.scale); py < static_cast<int>(v.offsetY + (y + h) * v.scale); ++py)
      for (int px = static_cast<int>(v.offsetX + x * v.scale); px < static_cast<int>(v.offsetX + (x + w) * v.scale);
           ++px)
        if (pred(At(px, py))) ++n;
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

bool Near(Rgb p, int r, int g, int b, int tol = 12) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

class PanelScreenshotTest : public testsupport::GameFixture {
 protected:
  // The framework alone, without the launch flow opening its own panels.
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    GameFixture::SetUp();
    RegisterTestPanels();
    engine::ui::Canvas::SetScreenSize({1080, 1920});
  }
  void TearDown() override {
    UnregisterTestPanels();
    GameFixture::TearDown();
  }
};

// The test panel over a white backdrop: a dimmer, a light body, a blue
// button with a white label, and a dark title.
TEST_F(PanelScreenshotTest, PanelWithButtonAndTextIsDrawn) {
  engine::render::Platform platform;
  engine::render::PlatformOptions opt;
  opt.offscreen = true;
  ASSERT_TRUE(platform.Open(opt));
  UIManager* ui = testsupport::Manager<UIManager>();
  Build(ui->GetUIRoot()->Container(UILevel::Bg), "Backdrop").Stretch().Image();
  auto* panel = ui->OpenUI<UITestPop>(UILevel::PopUI);
  ASSERT_NE(panel, nullptr);
  StepFrames(1);
  platform.Present(engine::ui::UIRenderer::Get().Build());
  const auto dir = std::filesystem::path(::testing::TempDir()) / "ostrel_ui";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "panel_with_button_and_text.png").string();
  ASSERT_TRUE(platform.SaveScreenshot(path));
  std::printf("panel screenshot: %s\n", path.c_str());
  const auto v = platform.renderer()->LastViewport();
  const bool hasFont = platform.fonts() && platform.fonts()->Has(1);
  platform.Close();

  Png png(path);
  ASSERT_TRUE(png.ok());
  // Canvas rectangles (top-left origin): body 800 x 600 centred at (540, 960);
  // button 360 x 140 centred 150 below; title 700 x 120 centred 200 above.
  const int dimmed = png.Count(v, 20, 20, 200, 200, [](Rgb p) { return Near(p, 102, 102, 102); });
  EXPECT_GT(dimmed, 9000) << "the dimmer over the white backdrop";
  const int body = png.Count(v, 150, 1190, 100, 60, [](Rgb p) { return Near(p, 242, 230, 204); });
  EXPECT_GT(body, 1000) << "the body image";
  const int button = png.Count(v, 370, 1050, 340, 120, [](Rgb p) { return Near(p, 51, 140, 230); });
  EXPECT_GT(button, 3000) << "the button";
  if (hasFont) {
    const int label = png.Count(v, 460, 1060, 160, 100, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    EXPECT_GT(label, 40) << "the white button label";
    const int title = png.Count(v, 190, 700, 700, 120, [](Rgb p) { return p.r < 120 && p.g < 90; });
    EXPECT_GT(title, 60) << "the dark title";
  }
}

}  // namespace
