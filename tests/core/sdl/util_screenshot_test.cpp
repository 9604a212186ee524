// Renders a pop-up part way through its opening motion off-screen and keeps
// the frame as a PNG to look at ($OSTREL_SCREENSHOT_DIR, else the test's own
// folder, removed after it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/util/util.h"
#include "engine/app/app.h"
#include "engine/render/platform.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "support/png.h"
#include "support/test_support.h"

using namespace Ostrel;
using namespace engine;
using namespace engine::ui;

namespace {

using Rgb = testsupport::Pixel;

TEST(UtilScreenshot, PanelBodyPoppingInOverItsMask) {
  App::Get().Reset();
  Install();
  render::Platform platform;
  render::PlatformOptions opt;
  opt.offscreen = true;
  opt.width = 540;
  opt.height = 960;
  ASSERT_TRUE(platform.Open(opt));
  Canvas::SetScreenSize({1080, 1920});

  // A light screen behind the pop-up, the dimming mask, the body.
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  GameObject* screen = GameObject::Create("Screen", root);
  screen->transform()->Stretch();
  screen->AddComponent<Image>()->set_color({0.85f, 0.9f, 0.95f, 1});
  GameObject* maskGo = GameObject::Create("Mask", root);
  maskGo->transform()->Stretch();
  auto* mask = maskGo->AddComponent<Image>();
  mask->set_color({0, 0, 0, 1});
  GameObject* bodyGo = GameObject::Create("Body", root);
  bodyGo->transform()->Place({0.5f, 0.5f}, {0, 0}, {800, 600});
  bodyGo->AddComponent<Image>()->set_color({0.98f, 0.78f, 0.3f, 1});
  GameObject* titleGo = GameObject::Create("Title", bodyGo);
  titleGo->transform()->Place({0.5f, 1}, {0, -90}, {700, 120});
  auto* title = titleGo->AddComponent<Text>();
  title->set_text("奖励 Reward");
  title->set_fontSize(72);
  title->set_color({0.2f, 0.1f, 0.05f, 1});
  title->set_alignment(TextAnchor::MiddleCenter);

  Time::set_timeScale(0);  // the motion runs on real time
  Util::DoScaleWithMask(mask, bodyGo->transform(), 0.8f);
  App::Get().StepSeconds(0.15);
  const float scale = bodyGo->transform()->localScale().x;
  EXPECT_GT(scale, 0.3f);
  EXPECT_LT(scale, 1.1f);

  platform.Present(UIRenderer::Get().Build());
  const testsupport::TempFolder tmp;
  const std::string path = (testsupport::PictureFolder(tmp.path()) / "panel_pop_in.png").string();
  ASSERT_TRUE(platform.SaveScreenshot(path));
  std::printf("screenshot: %s (body scale %.3f, mask alpha %.3f)\n", path.c_str(), scale, mask->alpha());
  platform.Close();
  Time::set_timeScale(1);

  const testsupport::Png s(path);
  ASSERT_TRUE(s.ok());
  // The body is drawn in the middle, warm and bright; the corner shows the
  // light screen dimmed by the half-faded mask.
  const Rgb centre = s.At(s.w() / 2, s.h() / 2 + 40);
  const Rgb corner = s.At(5, 5);
  EXPECT_GT(centre.r, 150);
  EXPECT_GT(centre.r, centre.b + 60);
  EXPECT_LT(corner.r, 200) << "dimmed by the mask";
  EXPECT_GT(corner.b, 40) << "but not black yet";
  // Just above the scaled body's top edge (half height 300 canvas units, half
  // a pixel each) is background again.
  const Rgb aboveBody = s.At(s.w() / 2, s.h() / 2 - static_cast<int>(300 * 0.5f * scale) - 6);
  EXPECT_LT(std::abs(aboveBody.r - corner.r), 12);
  App::Get().Reset();
}

}  // namespace
