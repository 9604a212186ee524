/*
 * Draws a test pop-up off-screen with the real renderer, saves the frame as a PNG, then counts
 * pixels of the expected colours inside known canvas rectangles. The platform is opened before the
 * interface is built and closed before the PNG is read, so the viewport and the font check are
 * copied out in between. Test panels are unregistered both before and after the test, so no
 * template registration carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/fonts.h"
#include "engine/render/platform.h"
#include "engine/ui/ui_renderer.h"
#include "support/managers.h"
#include "support/png.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include "tests/core/ui_test_panels.h"

using namespace Ostrel;
using namespace uitest;

namespace {

using Rgb = testsupport::Pixel;

// The tolerance applies to each channel on its own: 102 with the default 12 accepts 90 to 114.
bool Near(Rgb p, int r, int g, int b, int tol = 12) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

class PanelScreenshotTest : public testsupport::RegistryFixture {
 protected:
  // The framework alone, without the launch flow opening its own panels.
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    RegistryFixture::SetUp();
    UnregisterTestPanels();
    engine::ui::Canvas::SetScreenSize({1080, 1920});
  }
  void TearDown() override {
    UnregisterTestPanels();
    RegistryFixture::TearDown();
  }
  testsupport::TempFolder tmp_;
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
  const std::string path = (testsupport::PictureFolder(tmp_.path()) / "panel_with_button_and_text.png").string();
  ASSERT_TRUE(platform.SaveScreenshot(path));
  std::printf("panel screenshot: %s\n", path.c_str());
  // Taken before Close; CanvasRect needs it later to turn canvas units into PNG pixels.
  const auto v = platform.renderer()->LastViewport();
  const bool hasFont = platform.fonts() && platform.fonts()->Has(1);
  platform.Close();

  const testsupport::Png png(path);
  ASSERT_TRUE(png.ok());
  const auto count = [&](float x, float y, float w, float h, const std::function<bool(Rgb)>& pred) {
    return png.Count(testsupport::CanvasRect(v, x, y, w, h), pred);
  };
  // Canvas rectangles (top-left origin): body 800 x 600 centred at (540, 960);
  // button 360 x 140 centred 150 below; title 700 x 120 centred 200 above.
  const int dimmed = count(20, 20, 200, 200, [](Rgb p) { return Near(p, 102, 102, 102); });
  // White keeps 255 x 0.4 = 102 in each channel under black at 0.6 alpha.
  EXPECT_GT(dimmed, 9000) << "the dimmer over the white backdrop";
  // Sampled in the body's lower left corner, clear of both the button and the title.
  const int body = count(150, 1190, 100, 60, [](Rgb p) { return Near(p, 242, 230, 204); });
  EXPECT_GT(body, 1000) << "the body image";
  const int button = count(370, 1050, 340, 120, [](Rgb p) { return Near(p, 51, 140, 230); });
  EXPECT_GT(button, 3000) << "the button";
  // Without a font there are no glyph pixels to count, so just the shapes are checked.
  if (hasFont) {
    const int label = count(460, 1060, 160, 100, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    EXPECT_GT(label, 40) << "the white button label";
    const int title = count(190, 700, 700, 120, [](Rgb p) { return p.r < 120 && p.g < 90; });
    EXPECT_GT(title, 60) << "the dark title";
  }
}

}  // namespace
