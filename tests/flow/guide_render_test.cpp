// The shop's guide drawn off-screen in both languages: the home screen dimmed
// behind the mask, and the finger over the shop tab at the left of the bar.
#include <cstdlib>
#include <ostream>
#include <string>

#include "data/shell/ui_guide_panels.h"
#include "core/localization/localization_manager.h"
#include "engine/render/platform.h"
#include "engine/ui/ui_renderer.h"
#include "support/png.h"
#include "support/temp_folder.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

class GuideRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
};

TEST_P(GuideRenderTest, TheFingerPointsAtTheShopTabOverTheDimmedHome) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  StepSeconds(1);
  GM()->UnlockSystem(GameSystemID::商店);
  ASSERT_TRUE(RunUntil([this] { return Panel<UIFinger>() != nullptr; }, 6 * kFps));
  StepSeconds(0.5);  // the mask's fade
  platform_.Present(engine::ui::UIRenderer::Get().Build());
  const std::string path = (testsupport::PictureFolder(SaveFolderForTests()) /
                            ("guide_shop_" + std::string(GetParam().name) + ".png"))
                               .string();
  ASSERT_TRUE(platform_.SaveScreenshot(path));
  const testsupport::Png shot(path);
  ASSERT_TRUE(shot.ok());
  auto share = [&](float x, float y, float w, float h, auto pred) {
    return shot.Share(testsupport::CanvasRect(viewport_, x, y, w, h), pred);
  };
  // The finger is a warm yellow plate; the home screen's blue is dimmed to a third.
  auto finger = [](Pixel p) { return p.r > 200 && p.g > 160 && p.b < 120; };
  auto dimmedHome = [](Pixel p) { return p.b < 80 && p.b > 20 && p.r < 40; };
  EXPECT_GT(share(0, 1600, 360, 320, finger), 0.05) << "the finger over the shop tab";
  EXPECT_LT(share(700, 1600, 380, 320, finger), 0.01) << "and nowhere near the chests tab";
  EXPECT_GT(share(100, 700, 880, 500, dimmedHome), 0.8) << "the home screen under the mask";
}

INSTANTIATE_TEST_SUITE_P(Languages, GuideRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
