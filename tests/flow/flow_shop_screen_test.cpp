// The shop as a player reaches it from home: the Shop tab, one and ten draws
// of each vault, a draw of each supply box and the free box, then the top-up
// page, drawn in both languages.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "core/localization/localization_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/shop_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/game_system_data.h"
#include "shop/chests/ui_shop.h"
#include "shop/chests/ui_shop_draw.h"
#include "shop/chests/ui_shop_single_draw.h"
#include "tests/flow/offscreen_fixture.h"
#include "tests/flow/flow_test_helpers.h"

namespace flowtest {
namespace {

constexpr const char* kChests = "UIRoot/Common/UIShop/Content/Page0/Chests/Viewport/Content/";

class ShopScreenFlowTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  // Taps a chest control, then closes the draw it opens.
  void Draw(const std::string& control) {
    ASSERT_TRUE(Click(fmt::format("{}{}", kChests, control))) << control;
    ASSERT_TRUE(RunUntil([this] { return Panel<UIShopSingleDraw>() != nullptr; }, kFps)) << control;
    StepSeconds(2);
    ASSERT_TRUE(Click("UIRoot/PopUI/UIShopSingleDraw/CloseMask")) << control;
    ASSERT_TRUE(RunUntil([this] { return Panel<UIShopSingleDraw>() == nullptr; }, 2 * kFps)) << control;
    StepSeconds(1.1);
  }
  // Taps a vault's ten-draw button, lets the results land, then closes them.
  void DrawTen(const std::string& vault) {
    ASSERT_TRUE(Click(fmt::format("{}{}/BuyTenButton", kChests, vault))) << vault;
    ASSERT_TRUE(RunUntil([this] { return Panel<UIShopDraw>() != nullptr; }, kFps)) << vault;
    StepSeconds(5);
    ASSERT_TRUE(Click("UIRoot/PopUI/UIShopDraw/CloseMask")) << vault;
    ASSERT_TRUE(RunUntil([this] { return Panel<UIShopDraw>() == nullptr; }, 2 * kFps)) << vault;
    StepSeconds(1.1);
  }
};

TEST_P(ShopScreenFlowTest, FromHomeAPlayerDrawsEachChestAndOpensTheTopUpPage) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  StepSeconds(1.5);
  // The first day of the first chapter survived opens the Shop tab.
  GameEntry::Level()->SetLevelMaxDay(1, 1);
  // Open already: the first item drawn would otherwise announce the equipment tab and guide there.
  GameEntry::Data()->GetGameSystemData(GameSystemID::装备)->SetIsUnlock(true);
  GameEntry::NavigationBar()->RefreshNavigationBar();
  GameEntry::Data()->SetDiamond(20000);
  ASSERT_TRUE(Click(fmt::format("{}NavShop", kNavigationBar)));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIShop>() != nullptr; }, kFps));
  StepSeconds(1);
  Picture(fmt::format("shop_chests_{}", GetParam().name));

  Draw("Chest3/FreeButton");
  for (const char* vault : {"Chest0", "Chest1"}) {
    Draw(fmt::format("{}/BuyOneButton", vault));
    DrawTen(vault);
  }
  for (const char* box : {"Chest2", "Chest3"}) Draw(fmt::format("{}/BuyButton", box));
  ShopManager* shop = GameEntry::Shop();
  EXPECT_EQ(shop->LimitedChestDrawsNumber(), 11);
  EXPECT_EQ(shop->RareChestDrawsNumber(), 11);
  EXPECT_EQ(shop->GoldChestDrawsNumber(), 1);
  EXPECT_EQ(shop->SilverChestDrawsNumber(), 2) << "the free box and a bought one";
  EXPECT_FALSE(shop->SilverChestIsFree());

  ASSERT_TRUE(Click("UIRoot/Common/UIShop/TopNavigationBar/TopButton1"));
  EXPECT_EQ(Panel<UIShop>()->SelectedPage(), 1);
  StepSeconds(0.5);
  Picture(fmt::format("shop_top_up_{}", GetParam().name));
  EXPECT_TRUE(FindWidget("UIRoot/Common/UIShop/Content/Page1/TopUpItemContainer/TopUpItem5")->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopScreenFlowTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
