// The loading screen and the comic drawn off-screen: laid out where their
// templates put them, with their texts inked.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/localization/localization_manager.h"
#include "engine/render/platform.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_renderer.h"
#include "support/png.h"
#include "support/temp_folder.h"
#include "tests/flow/offscreen_fixture.h"
#include "tests/flow/flow_test_helpers.h"

namespace flowtest {
namespace {


// A screenshot read back, addressed in canvas units (top-left origin).
class Shot {
 public:
  Shot(const std::string& path, engine::render::Viewport v) : png_(path), v_(v) {}
  bool ok() const { return png_.ok(); }
  // Share of the pixels of a canvas rectangle that pass.
  double Share(float x, float y, float w, float h, const std::function<bool(Pixel)>& pred) const {
    return png_.Share(testsupport::CanvasRect(v_, x, y, w, h), pred);
  }
  // Share of the pixels of a canvas rectangle that differ from the other shot's.
  double ShareChangedFrom(const Shot& other, float x, float y, float w, float h) const {
    const testsupport::PixelRect r = testsupport::CanvasRect(v_, x, y, w, h);
    int changed = 0;
    for (int py = r.y0; py < r.y1; ++py)
      for (int px = r.x0; px < r.x1; ++px) {
        const Pixel a = png_.At(px, py), b = other.png_.At(px, py);
        changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 48;
      }
    return r.area() > 0 ? static_cast<double>(changed) / r.area() : 0;
  }

 private:
  testsupport::Png png_;
  engine::render::Viewport v_;
};

const engine::Color kCream{0.96f, 0.92f, 0.82f, 1};
const engine::Color kInk{0.2f, 0.13f, 0.08f, 1};

class StartRenderTest : public OffscreenFlowFixture {
 protected:
  // Steps frames and draws the last one, as the program would, and saves it.
  std::string StepAndShoot(int frames, const std::string& name) {
    StepFrames(frames);
    platform_.Present(engine::ui::UIRenderer::Get().Build());
    const std::string path = (testsupport::PictureFolder(SaveFolderForTests()) / name).string();
    EXPECT_TRUE(platform_.SaveScreenshot(path));
    return path;
  }
};

auto Is(engine::Color c) {
  return [c](Pixel p) { return Near(p, c, 12); };
}

TEST_F(StartRenderTest, LoadingScreenShowsTitleBarAtAThirdAndItsTip) {
  const Shot shot(StepAndShoot(kFps + 1, "loading.png"), viewport_);
  ASSERT_TRUE(shot.ok());
  EXPECT_GT(shot.Share(100, 400, 880, 160, Is(kGold)), 0.1) << "the gold title";
  // The bar's fill runs from x 116 to 964; at 0.3 it reaches about 370.
  EXPECT_GT(shot.Share(125, 1480, 230, 40, Is(kGold)), 0.9);
  EXPECT_LT(shot.Share(420, 1480, 520, 40, Is(kGold)), 0.02);
  EXPECT_GT(shot.Share(40, 1560, 1000, 80, Is(kCream)), 0.01) << "the loading tip is inked";
}

TEST_F(StartRenderTest, ComicShowsFourCaptionedPagesAndNoNavigationBar) {
  ASSERT_TRUE(RunUntil([this] { return Panel<UIComic>() != nullptr; }, 10 * kFps));
  const Shot shot(StepAndShoot(11 * kFps, "comic.png"), viewport_);
  ASSERT_TRUE(shot.ok());
  const float pageX[] = {25, 555};
  const float pageY[] = {210, 990};
  for (float y : pageY)
    for (float x : pageX) {
      // Frame of the page around its picture, and its caption under it.
      EXPECT_GT(shot.Share(x, y, 500, 12, Is(kCream)), 0.9) << "page at " << x << "," << y;
      EXPECT_GT(shot.Share(x + 20, y + 560, 460, 130, Is(kInk)), 0.01) << "caption at " << x << "," << y;
    }
  EXPECT_GT(shot.Share(300, 60, 480, 100, Is(kGold)), 0.05) << "the title";
  EXPECT_LT(shot.Share(0, 1730, 1080, 190, Is({0.92f, 0.88f, 0.78f, 1})), 0.001) << "the tabs are covered";
}

// The comic's texts come from keys: a language change while it is open
// re-texts every one of them at once, and the picture shows it.
TEST_F(StartRenderTest, ComicFollowsALanguageChangeWhileOpen) {
  ASSERT_TRUE(RunUntil([this] { return Panel<UIComic>() != nullptr; }, 10 * kFps));
  auto* comic = Panel<UIComic>();
  const char* const paths[] = {"Title", "Page1/Caption", "Page2/Caption", "Page3/Caption", "Page4/Caption"};
  const char* const keys[] = {"序章", "很久以前，王国一片祥和。", "一天，魔物从裂隙中涌出。",
                              "城镇接连陷落，英雄们下落不明。", "最后的希望，落在了你的身上……"};
  auto textAt = [comic](const char* path) {
    engine::GameObject* go = comic->gameObject()->Find(path);
    auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->text() : std::string("<no text at ") + path + ">";
  };
  auto* localization = GameEntry::Localization();
  localization->ChangeLanguage(SystemLanguage::Chinese);
  const Shot before(StepAndShoot(11 * kFps, "comic_language_before.png"), viewport_);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(textAt(paths[i]), localization->FindRow(keys[i])->Chinese) << paths[i];

  localization->ChangeLanguage(SystemLanguage::English);
  const Shot after(StepAndShoot(1, "comic_language_after.png"), viewport_);
  ASSERT_NE(Panel<UIComic>(), nullptr) << "the comic is still open";
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(textAt(paths[i]), localization->FindRow(keys[i])->English) << paths[i];
    EXPECT_NE(textAt(paths[i]), localization->FindRow(keys[i])->Chinese) << paths[i];
  }
  ASSERT_TRUE(before.ok() && after.ok());
  // The captions are still inked in the picture after the change, in other words.
  EXPECT_GT(after.Share(45, 770, 460, 130, Is(kInk)), 0.01);
  EXPECT_GT(after.ShareChangedFrom(before, 45, 770, 460, 130), 0.01) << "the drawn caption changed";
  EXPECT_GT(after.ShareChangedFrom(before, 300, 60, 480, 100), 0.01) << "the drawn title changed";
}

}  // namespace
}  // namespace flowtest
