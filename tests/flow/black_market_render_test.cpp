// The black market drawn off-screen in both languages, opened by the coin
// shortcut: the goods tab (scrolled to its end, sold-out cells included)
// and the milestone tab on a locked and on an unlocked level; each reads.
#include <string>
#include <vector>

#include "core/localization/localization_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/black_market_manager.h"
#include "engine/ui/scroll_rect.h"
#include "hub/black_market/ui_black_market.h"
#include "support/png.h"
#include "tests/flow/gallery_checks.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// Opens the market anew for each language case and judges the pictures with the case's name as
// suffix.
class BlackMarketRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    // Stops here if the base SetUp failed fatally, because a fatal assertion there returns only
    // from the base function.
    if (HasFatalFailure()) return;
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    UI()->CloseAllPopUI();
    GameEntry::Data()->GetGameSystemData(GameSystemID::黑市)->SetIsUnlock(true);
    StepFrames(1);
  }

  void ExpectReads(const std::string& name, engine::GameObject* panel) {
    const testsupport::Png png = Picture(name + "_" + GetParam().name);
    ASSERT_TRUE(png.ok());
    // No text is excused here: a single faint one anywhere on the panel fails the picture.
    EXPECT_EQ(gallery::FaintTexts(panel, png, viewport_), std::vector<std::string>{});
    EXPECT_EQ(gallery::CrossingTexts(panel), std::vector<std::string>{});
    EXPECT_EQ(gallery::BrokenWords(panel), std::vector<std::string>{});
  }
};

TEST_P(BlackMarketRenderTest, TheGoodsAndTheMilestoneLevelsRead) {
  // The count is set to zero before the panel opens, so this item's cell is already sold out when
  // it is built.
  GameEntry::BlackMarket()->SetItem(BlackMarketID::商品10, 0);
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UIResourceBar/Topbar/Coin/ResourceIcon"));
  // Existence is not enough, as the panel goes on building after it appears. The limit is twice
  // kFps to leave time for that.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBlackMarket>() && !Panel<UIBlackMarket>()->IsBuilding(); }, 2 * kFps));
  UIBlackMarket* panel = Panel<UIBlackMarket>();
  StepSeconds(1);
  // The scroll rect sits two levels above the content node. A vertical position of 0 is the bottom
  // of the list, 1 the top.
  panel->Content->parent()
      ->parent()
      ->gameObject()
      ->GetComponent<engine::ui::ScrollRect>()
      ->set_verticalNormalizedPosition(0);
  StepSeconds(0.5);
  ExpectReads("black_market_goods", panel->gameObject());

  panel->GMShopTab->onClick().Invoke();
  // Chosen while the ad count and unlock flag have not been touched by the test, so this level is
  // pictured locked.
  panel->TlgGMLv[2]->onClick().Invoke();
  StepSeconds(1);
  ExpectReads("black_market_locked_level", panel->gameObject());

  const GMShopData& row = *GameEntry::Data()->GetGMShopData(GMShopID::GM1);
  // The total is set to exactly the row's Exp, and the unlock flag follows. Both must precede the
  // click on level 0, so that selecting it draws the open state.
  GameEntry::SDK()->SetTotalRewardAdsCount(row.Exp);
  BlackMarketManager::SetHasUnlock(row, true);
  panel->TlgGMLv[0]->onClick().Invoke();
  StepSeconds(1);
  ExpectReads("black_market_open_level", panel->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Languages, BlackMarketRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
