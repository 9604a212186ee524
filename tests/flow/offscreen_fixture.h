#pragma once
// A booted game drawn off-screen, as the window would draw it, for the tests
// that look at pictures: the picture of a frame, the share of a widget's or a
// canvas rectangle's pixels that pass a test, and the two languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "core/localization/localization_manager.h"
#include "engine/render/platform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_renderer.h"
#include "support/png.h"
#include "support/temp_folder.h"
#include "tests/flow/flow_fixture.h"

namespace flowtest {

using testsupport::Pixel;

// The pixel is the colour, within tol of 255 per channel.
inline bool Near(Pixel p, engine::Color c, int tol = 14) {
  return std::abs(p.r - static_cast<int>(c.r * 255)) <= tol && std::abs(p.g - static_cast<int>(c.g * 255)) <= tol &&
         std::abs(p.b - static_cast<int>(c.b * 255)) <= tol;
}

struct LanguageCase {
  const char* name;
  SystemLanguage language;
};
inline void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
inline auto BothLanguages() {
  return ::testing::Values(LanguageCase{"zh", SystemLanguage::Chinese}, LanguageCase{"en", SystemLanguage::English});
}
inline std::string LanguageName(const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; }

class OffscreenFlowFixture : public FlowFixture {
 protected:
  bool BootOnSetUp() const override { return false; }
  // The output size; the default is the platform's.
  virtual engine::render::PlatformOptions Options() const {
    engine::render::PlatformOptions opt;
    opt.offscreen = true;
    return opt;
  }
  void SetUp() override {
    FlowFixture::SetUp();
    ASSERT_TRUE(platform_.Open(Options()));
    viewport_ = engine::render::LetterBox({1080, 1920}, platform_.OutputWidth(), platform_.OutputHeight());
    engine::ui::Canvas::SetScreenSize({1080 * viewport_.scale, 1920 * viewport_.scale});
    Boot();
  }
  void TearDown() override {
    platform_.Close();
    FlowFixture::TearDown();
  }

  // Draws the frame and keeps it as <name>.png (in OSTREL_SCREENSHOT_DIR when set).
  testsupport::Png Picture(const std::string& name) {
    platform_.Present(engine::ui::UIRenderer::Get().Build());
    const std::string path = (testsupport::PictureFolder(SaveFolderForTests()) / (name + ".png")).string();
    EXPECT_TRUE(platform_.SaveScreenshot(path));
    return testsupport::Png(path);
  }

  // The share of a canvas rectangle (top-left origin, canvas units) whose pixels pass.
  double Share(const testsupport::Png& png, float x, float y, float w, float h,
               const std::function<bool(Pixel)>& pred) const {
    return png.Share(testsupport::CanvasRect(viewport_, x, y, w, h), pred);
  }
  // The share of a widget's drawn rectangle (of its lowest `band` of it) whose pixels pass.
  double Share(const testsupport::Png& png, engine::GameObject* go, const std::function<bool(Pixel)>& pred,
               float band = 1) const {
    const auto corners = go->transform()->GetWorldCorners();
    const float canvasH = engine::ui::Canvas::Primary()->canvasSize().y;
    // A mirrored figure has its corners the other way round.
    const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
    const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
    const float top = y0 + (y1 - y0) * band;
    return png.Share(testsupport::CanvasRect(viewport_, x0, canvasH - top, x1 - x0, top - y0), pred);
  }

  engine::render::Platform platform_;
  engine::render::Viewport viewport_;
};

}  // namespace flowtest
