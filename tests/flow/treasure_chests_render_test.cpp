// The treasure chests drawn off-screen in both languages: the tab with its
// treasury chest grey while nothing waits and in its own colours once a bonus
// chest does, and a batch's chest bursting open before its cells.
#include <string>

#include "core/localization/localization_manager.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/treasure_chests_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "engine/anim/skeleton_figure.h"
#include "shop/treasure/ui_chests_draw.h"
#include "shop/treasure/ui_treasure_chests.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// The chest figure's own colour (the placeholder of a treasure figure).
const engine::Color kChestColour{0.95f, 0.78f, 0.2f, 1};

class TreasureChestsRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  // Measures the part of the figure's box that has the chest's own colour. Its red and blue are
  // far apart, about 242 and 51 of 255, so a grey drawing cannot come within 30 of both.
  double ChestShare(const testsupport::Png& png, engine::anim::SkeletonFigure* figure) const {
    return Share(png, figure->visual(), [](Pixel p) { return Near(p, kChestColour, 30); });
  }
};

// The same treasury figure is measured twice, before and after a batch is opened, so the change of
// colour can only come from what the batch added.
TEST_P(TreasureChestsRenderTest, TheTreasuryChestGreyThenInColourAndABatchBurstingOpen) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  UI()->CloseAllPopUI();
  GameEntry::Data()->GetGameSystemData(GameSystemID::藏品宝箱)->SetIsUnlock(true);
  // The unlock is written to the data alone; the bar is refreshed so that its chests button can be
  // clicked below.
  GameEntry::NavigationBar()->RefreshNavigationBar();
  // With the animation skipped there would be no bursting chest to photograph half a second after
  // the tap.
  GameEntry::TreasureChests()->SetSkipAnimation(false);
  GameEntry::Data()->SetGoldBox(3);
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavChests"));
  StepSeconds(1);
  UITreasureChests* screen = Panel<UITreasureChests>();
  ASSERT_NE(screen, nullptr);
  const std::string lang(GetParam().name);
  const testsupport::Png idle = Picture("treasure_idle_" + lang);
  ASSERT_TRUE(idle.ok());
  EXPECT_GT(ChestShare(idle, screen->ChestsFigure), 0.3) << "the selected chest in its colour";
  // Nearly none of the colour is allowed here and at least 0.3 is asked for at the end, so the two
  // states cannot be mistaken for each other.
  EXPECT_LT(ChestShare(idle, screen->RewardFigure()), 0.02) << "nothing to claim: grey";

  ASSERT_TRUE(Click("UIRoot/Common/UITreasureChests/BoxButtonList/BoxButton2/Bg"));
  ASSERT_TRUE(Click("UIRoot/Common/UITreasureChests/OpenButton"));
  UIChestsDraw* draw = Panel<UIChestsDraw>();
  ASSERT_NE(draw, nullptr);
  // Long enough for the chest to be playing, short enough that the cells have not taken its place.
  StepSeconds(0.5);
  const testsupport::Png opening = Picture("treasure_opening_" + lang);
  ASSERT_TRUE(opening.ok());
  EXPECT_GT(ChestShare(opening, draw->BoxFigure), 0.3) << "the chest plays before the cells";

  // The lambda keeps the panel's pointer, which stays valid because the panel is closed only by
  // the click further down.
  ASSERT_TRUE(RunUntil([draw] { return draw->Revealed(); }, 10 * kFps));
  EXPECT_TRUE(Picture("treasure_revealed_" + lang).ok());
  ASSERT_TRUE(Click("UIRoot/PopUI/UIChestsDraw/ClickToCloseText"));
  StepSeconds(0.5);
  // Checked before the picture, so that a failure below points to the drawing and not to a batch
  // that gave too few points.
  ASSERT_TRUE(GameEntry::TreasureChests()->CanUsePoint());
  const testsupport::Png ready = Picture("treasure_ready_" + lang);
  ASSERT_TRUE(ready.ok());
  EXPECT_GT(ChestShare(ready, screen->RewardFigure()), 0.3) << "a bonus chest waits: in its colour";
}

INSTANTIATE_TEST_SUITE_P(Languages, TreasureChestsRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
