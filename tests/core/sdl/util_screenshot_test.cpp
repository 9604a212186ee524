// Renders a pop-up part way through its opening motion off-screen and keeps
// the frame as a PNG to look at ($OSTREL_SCREENSHOT_DIR, else the test temp
// folder).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/util/util.h"
#include "engine/app/app.h"
#include "engine/render/platform.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

using namespace Ostrel;
using namespace engine;
using namespace engine::ui;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int y) {
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
  const Uint32 p = row[x];
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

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
  const char* dirEnv = std::getenv("OSTREL_SCREENSHOT_DIR");
  const std::filesystem::path dir = dirEnv ? dirEnv : ::testing::TempDir();
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "panel_pop_in.png").string();
  ASSERT_TRUE(platform.SaveScreenshot(path));
  std::printf("screenshot: %s (body scale %.3f, mask alpha %.3f)\n", path.c_str(), scale, mask->alpha());
  platform.Close();
  Time::set_timeScale(1);

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(s, nullptr);
  // The body is drawn in the middle, warm and bright; the corner shows the
  // light screen dimmed by the half-faded mask.
  const Rgb centre = PixelAt(s, s->w / 2, s->h / 2 + 40);
  const Rgb corner = PixelAt(s, 5, 5);
  EXPECT_GT(centre.r, 150);
  EXPECT_GT(centre.r, centre.b + 60);
  EXPECT_LT(corner.r, 200) << "dimmed by the mask";
  EXPECT_GT(corner.b, 40) << "but not black yet";
  // Just above the scaled body's top edge (half height 300 canvas units, half
  // a pixel each) is background again.
  const Rgb aboveBody = PixelAt(s, s->w / 2, s->h / 2 - static_cast<int>(300 * 0.5f * scale) - 6);
  EXPECT_LT(std::abs(aboveBody.r - corner.r), 12);
  SDL_FreeSurface(s);
  App::Get().Reset();
}

}  // namespace
