// The shop's guide drawn off-screen in both languages: the home screen dimmed
// behind the mask, and the finger over the shop tab at the left of the bar.
#include <cstdlib>
#include <ostream>
#include <string>

#include "data/shell/guide_manager.h"
#include "data/shell/ui_guide_panels.h"
#include "core/localization/localization_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/ui/palette.h"
#include "shop/chests/ui_shop.h"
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

// The guide scrolls the chest page to its last rows and leaves the shop as
// the player will see it from then on: the chest cards on the screen, there
// again when the tab is chosen anew.
TEST_P(GuideRenderTest, TheShopShowsItsChestsAfterItsGuideAndAfterComingBack) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  GM()->UnlockSystem(GameSystemID::商店);
  ASSERT_TRUE(RunUntil([this] { return Panel<UIFinger>() != nullptr; }, 6 * kFps));
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UIFinger/btnFinger"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIShop>() && !GameEntry::Guide()->IsInGuide; }, 3 * kFps));
  StepSeconds(0.5);
  UIShop* shop = Panel<UIShop>();
  ASSERT_NE(shop->Content, nullptr);
  auto card = [](Pixel p) { return Near(p, Palette::kCard, 4); };
  auto chestsShown = [&](const std::string& when) {
    const testsupport::Png shot = Picture("shop_after_guide_" + when + "_" + GetParam().name);
    EXPECT_TRUE(shot.ok());
    // The page between the tabs and the navigation bar is mostly chest cards.
    EXPECT_GT(Share(shot, 50, 600, 980, 1000, card), 0.4) << when;
  };
  chestsShown("guided");
  GameEntry::NavigationBar()->ChangeLayout(ENavigationBar::Home);
  StepSeconds(0.5);
  GameEntry::NavigationBar()->ChangeLayout(ENavigationBar::Shop);
  StepSeconds(0.5);
  chestsShown("again");
  EXPECT_FLOAT_EQ(shop->Content->anchoredPosition().y, 0) << "a new visit starts at the top";
}

INSTANTIATE_TEST_SUITE_P(Languages, GuideRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
