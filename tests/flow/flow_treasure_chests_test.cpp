// The treasure chests in the booted game, reached by clicks from home: the
// Chests tab, a batch opened with its animation and one skipped, a bonus
// chest claimed, and the prize preview.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "core/widgets/my_button.h"
#include "data/game_system_data.h"
#include "engine/anim/skeleton_figure.h"
#include "data/managers/treasure_chests_manager.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "flow_fixture.h"
#include "shop/treasure/ui_chests_bonus_preview.h"
#include "shop/treasure/ui_chests_draw.h"
#include "shop/treasure/ui_treasure_chests.h"

namespace flowtest {
namespace {

constexpr const char* kChestsTab = "UIRoot/CanvasPanel/UINavigationBar/Bar/NavChests";
constexpr const char* kChestsScreen = "UIRoot/Common/UITreasureChests/";

class TreasureChestsFlowTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    StepSeconds(1.5);
  }
  static std::string At(std::string_view rest) { return fmt::format("{}{}", kChestsScreen, rest); }
  bool RevealDone() {
    return RunUntil([this] { return Panel<UIChestsDraw>() && Panel<UIChestsDraw>()->Revealed(); }, 10 * kFps);
  }
};

TEST_F(TreasureChestsFlowTest, FromHomeAPlayerOpensBatchesClaimsABonusChestAndLooksAtThePrizes) {
  // Unlocked as by chapter three (its announcement aside).
  GameEntry::Data()->GetGameSystemData(GameSystemID::藏品宝箱)->SetIsUnlock(true);
  GameEntry::NavigationBar()->RefreshNavigationBar();
  GameEntry::Data()->SetBronzeBox(12);
  GameEntry::TreasureChests()->SetSkipAnimation(false);
  ASSERT_TRUE(Click(kChestsTab));
  StepSeconds(0.5);
  UITreasureChests* screen = Panel<UITreasureChests>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->IsShow());

  // Ten bronze chests with the chest's animation: the bars go while it plays.
  ASSERT_TRUE(Click(At("OpenButton")));
  UIChestsDraw* draw = Panel<UIChestsDraw>();
  ASSERT_NE(draw, nullptr);
  EXPECT_TRUE(draw->BoxFigure->gameObject()->activeSelf());
  EXPECT_FALSE(GameEntry::NavigationBar()->NavigationBar()->IsShow());
  ASSERT_TRUE(RevealDone());
  EXPECT_EQ(draw->Cells().size(), 10u);
  // The switch on for the next one, then a tap closes.
  ASSERT_TRUE(Click("UIRoot/PopUI/UIChestsDraw/SkipAniamtion/Toggle"));
  ASSERT_TRUE(Click("UIRoot/PopUI/UIChestsDraw/ClickToCloseText"));
  StepFrames(2);
  ASSERT_EQ(Panel<UIChestsDraw>(), nullptr);
  EXPECT_TRUE(GameEntry::NavigationBar()->NavigationBar()->IsShow());
  EXPECT_EQ(TextOf(At("BoxButtonList/BoxButton0/Bg/CountText")), "x2");

  // The last two, skipped: the results at once. Twelve points pass no step yet.
  ASSERT_TRUE(Click(At("OpenButton")));
  draw = Panel<UIChestsDraw>();
  ASSERT_NE(draw, nullptr);
  EXPECT_FALSE(draw->BoxFigure->gameObject()->activeSelf());
  ASSERT_TRUE(RevealDone());
  ASSERT_TRUE(Click("UIRoot/PopUI/UIChestsDraw/ClickToCloseText"));
  StepFrames(2);
  EXPECT_EQ(GameEntry::Data()->BronzeBox(), 0);
  EXPECT_FALSE(screen->RewardButton->interactable());

  // Enough points for the first step's bonus chest, then its claim.
  TreasureChestsManager* chests = GameEntry::TreasureChests();
  GameEntry::Data()->SetBronzeBox(chests->NeedPointValue());
  screen->RefreshUI();
  ASSERT_TRUE(Click(At("OpenButton")));
  ASSERT_TRUE(RevealDone());
  ASSERT_TRUE(Click("UIRoot/PopUI/UIChestsDraw/ClickToCloseText"));
  StepFrames(2);
  ASSERT_TRUE(screen->RewardButton->interactable());
  const int kind = chests->GetTreasuryStack().front().key;
  const int before = chests->GetBoxCount()[static_cast<std::size_t>(kind)];
  ASSERT_TRUE(Click(At("TopContainer/Treasury/RewardContainer/RewardButton")));
  EXPECT_EQ(chests->GetBoxCount()[static_cast<std::size_t>(kind)], before + 1);
  ASSERT_NE(Panel<UIReward>(), nullptr);
  UI()->CloseUI<UIReward>();
  StepFrames(2);

  ASSERT_TRUE(Click(At("TopContainer/RuleButton")));
  UIChestsBonusPreview* preview = Panel<UIChestsBonusPreview>();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(RunUntil([preview] { return !preview->IsFilling(); }, 2 * kFps));
  EXPECT_EQ(preview->Cells().size(), chests->GetPrizePool(TreasureChestsManager::Bronze).size());
}

}  // namespace
}  // namespace flowtest
