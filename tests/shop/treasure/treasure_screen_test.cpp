// The treasure-chest screen as a player uses it: a batch opened with its
// points and bonus chest, the advert that opens a whole batch, the batch
// sizes, the kinds and their arrows, the treasury and its claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/format/util_extension.h"
#include "core/sdk/ads_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/popups/ui_reward.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/ui/graphic.h"
#include "shop/treasure/ui_chests_bonus_preview.h"
#include "shop/treasure/ui_chests_draw.h"
#include "shop/treasure/ui_treasure_chests.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shoptest;

// Ends in a slash, so the paths joined to it start at a child of the screen.
constexpr const char* kTreasure = "UIRoot/Common/UITreasureChests/";

class TreasureScreenTest : public ShopFixture {
 protected:
  UITreasureChests* OpenTreasure() {
    UITreasureChests* screen = Open<UITreasureChests>(UILevel::Common);
    StepSeconds(0.3);
    return screen;
  }
  // The button nodes are numbered by kind from 0: BoxButton1 is silver and BoxButton2 is gold.
  bool ClickBox(int kind) { return Click(Under(kTreasure, "BoxButtonList/BoxButton" + std::to_string(kind) + "/Bg")); }
  // Lets the results play out and closes them with a tap on the page (where
  // its hint is).
  void FinishDraw() {
    // The panel is tested for null first because it may not be open yet on the early frames. The
    // tap has to wait for Revealed, and ten seconds of frames bound that wait. A failed ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_TRUE(RunUntil([] { return Panel<UIChestsDraw>() && Panel<UIChestsDraw>()->Revealed(); }, 10 * kFps));
    ASSERT_TRUE(Click("UIRoot/PopUI/UIChestsDraw/ClickToCloseText"));
    StepFrames(1);
    ASSERT_EQ(Panel<UIChestsDraw>(), nullptr);
  }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
  // Writes the remaining adverts straight into the saved value of the kind's advert row. The
  // screen is not told, so a test has to select the kind again before it looks at the buttons.
  static void SetAdvertsLeft(int kind, int left) {
    const AdsData* row = GameEntry::Ads()->GetAdsData(TreasureChestsManager::AdsIds[static_cast<std::size_t>(kind)]);
    GameEntry::GameData()->SetInt(AdsManager::LimitKey(row->ID), left);
  }
};

TEST_F(TreasureScreenTest, OpeningABatchGrantsItsPointsAndTheBonusChestIsClaimed) {
  // Set before the screen opens, so its first drawing already knows the three chests.
  DM()->SetGoldBox(3);
  UITreasureChests* screen = OpenTreasure();
  ASSERT_TRUE(ClickBox(TreasureChestsManager::Gold));
  EXPECT_EQ(screen->selectIndex, TreasureChestsManager::Gold);
  EXPECT_EQ(screen->GetOpenCount(), 3);
  EXPECT_FALSE(screen->RewardButton->interactable());
  // Read before the batch is opened, so the checks below measure only what this batch adds.
  const int daily = DailyChestTask(), gacha = GachaChestTask();

  ASSERT_TRUE(Click(Under(kTreasure, "OpenButton")));
  UIChestsDraw* draw = Panel<UIChestsDraw>();
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(DM()->GoldBox(), 0);
  // The daily task stops at 3: from 0 the batch brings it to 3, and from 1 it is still 3 and not
  // 4.
  EXPECT_EQ(DailyChestTask(), std::min(daily + 3, 3));
  EXPECT_EQ(GachaChestTask(), gacha + 3) << "the batch counts once, by its size";
  EXPECT_EQ(draw->Results().size(), 9u) << "three rolls a gold chest";
  // Three gold chests at ten points each.
  EXPECT_EQ(Chests()->CurPointSum(), 30);
  FinishDraw();
  // Closing the results must not count the batch a second time.
  EXPECT_EQ(GachaChestTask(), gacha + 3);

  // The results' close redrew the screen: the bonus chest is there to claim.
  EXPECT_TRUE(screen->RewardButton->interactable());
  EXPECT_EQ(TextOf(Under(kTreasure, "BoxButtonList/BoxButton2/Bg/CountText")), "x0");
  ASSERT_TRUE(Click(Under(kTreasure, "TopContainer/Treasury/RewardContainer/RewardButton")));
  EXPECT_EQ(DM()->SilverBox(), 1);
  // The bonus chest costs the first step of twenty points: 30 - 20 leaves 10, too few for another
  // one, so the reward button is disabled again below.
  EXPECT_EQ(Chests()->CurPointSum(), 10);
  UIReward* reward = Panel<UIReward>();
  ASSERT_NE(reward, nullptr) << "the claimed chest is shown";
  ASSERT_EQ(reward->Data()->RewardList->size(), 1u);
  EXPECT_EQ(reward->Data()->RewardList->front().ID, "白银宝箱");
  EXPECT_EQ(reward->Data()->RewardList->front().Reward, 1);
  EXPECT_FALSE(screen->RewardButton->interactable());
  EXPECT_EQ(TextOf(Under(kTreasure, "BoxButtonList/BoxButton1/Bg/CountText")), "x1");
}

TEST_F(TreasureScreenTest, WithNoChestLeftAnAdvertOpensItsWholeBatch) {
  OpenTreasure();
  // The advert button takes the place of the open button only while the selected kind has no
  // chests, and the screen starts on bronze.
  ASSERT_EQ(DM()->BronzeBox(), 0);
  EXPECT_FALSE(Shown(Under(kTreasure, "OpenButton")));
  const int gacha = GachaChestTask();
  ASSERT_TRUE(Click(Under(kTreasure, "AdButton")));
  // The results open when the advert ends, which may be some frames after the tap, so the test
  // waits up to one second.
  ASSERT_TRUE(RunUntil([] { return Panel<UIChestsDraw>() != nullptr; }, kFps));
  // A bronze batch is thirty chests of one roll and one point each, which gives thirty results
  // here and thirty points below.
  EXPECT_EQ(Panel<UIChestsDraw>()->Results().size(), 30u);
  EXPECT_EQ(GachaChestTask(), gacha + 30);
  // The daily task stays at its cap of 3 although thirty chests were opened, while the gacha task
  // counts them all.
  EXPECT_EQ(DailyChestTask(), 3);
  // The chests the advert gave are spent by the same opening, so none is left over.
  EXPECT_EQ(DM()->BronzeBox(), 0);
  EXPECT_EQ(Chests()->CurPointSum(), 30);
}

TEST_F(TreasureScreenTest, AnAdvertEndingAfterTheTabWasLeftOpensTheChestsItGave) {
  UITreasureChests* screen = OpenTreasure();
  // Bronze is what the screen falls back to when it is hidden. With forty in stock, an opening
  // that read the current selection instead of the advert's kind would spend them and show up in
  // the last check.
  DM()->SetBronzeBox(40);
  // Without gold chests the screen offers the advert for them.
  DM()->SetGoldBox(0);
  ASSERT_TRUE(ClickBox(TreasureChestsManager::Gold));
  ASSERT_TRUE(Shown(Under(kTreasure, "AdButton")));
  // The advert plays for a few frames, and another tab is chosen meanwhile:
  // the screen is back on bronze.
  engine::sdk::SdkRuntime::Get().script().advertFrames = 5;
  // The test steps no frame between starting the advert and hiding the tab, so the advert ends on
  // a hidden screen.
  screen->AdButton->Button()->onClick().Invoke();
  UI()->HideUI<UITreasureChests>();
  ASSERT_EQ(Panel<UIChestsDraw>(), nullptr);
  ASSERT_TRUE(RunUntil([] { return Panel<UIChestsDraw>() != nullptr; }, kFps));
  // The kind is the one the advert was started for, not the one selected when it ended.
  EXPECT_EQ(Panel<UIChestsDraw>()->Data()->SelectIndex, TreasureChestsManager::Gold);
  // Ten chests of three rolls each.
  EXPECT_EQ(Panel<UIChestsDraw>()->Results().size(), 30u) << "ten gold chests";
  EXPECT_EQ(DM()->GoldBox(), 0);
  EXPECT_EQ(DM()->BronzeBox(), 40) << "no bronze spent for gold";
}

struct SizeCase {
  const char* name;
  int owned;
  int batch;
};

class TreasureBatchSizeTest : public TreasureScreenTest, public testing::WithParamInterface<SizeCase> {};

// Owning 1, 7 or 9 opens them all, 10 and 50 open ten, 51 and 200 open fifty. The button's text,
// the draw's record and the chests taken from the save must agree on that number.
TEST_P(TreasureBatchSizeTest, TheOpenButtonOffersTheBatchOfTheOwnedCount) {
  DM()->SetSilverBox(GetParam().owned);
  UITreasureChests* screen = OpenTreasure();
  ASSERT_TRUE(ClickBox(TreasureChestsManager::Silver));
  EXPECT_EQ(screen->GetOpenCount(), GetParam().batch);
  EXPECT_EQ(screen->OpenButtonText->text(), Loc("藏品打开") + "x" + std::to_string(GetParam().batch));
  ASSERT_TRUE(Click(Under(kTreasure, "OpenButton")));
  ASSERT_NE(Panel<UIChestsDraw>(), nullptr);
  EXPECT_EQ(Panel<UIChestsDraw>()->Data()->DrawCount, GetParam().batch);
  // Only the batch is spent: of 51 chests one stays, of 200 there are 150 left.
  EXPECT_EQ(DM()->SilverBox(), GetParam().owned - GetParam().batch);
}

// The values sit on both sides of each change of size: 9 and 10, then 50 and 51.
INSTANTIATE_TEST_SUITE_P(Owned, TreasureBatchSizeTest,
                         testing::Values(SizeCase{"One", 1, 1}, SizeCase{"Seven", 7, 7}, SizeCase{"Nine", 9, 9},
                                         SizeCase{"Ten", 10, 10}, SizeCase{"Fifty", 50, 10},
                                         SizeCase{"FiftyOne", 51, 50}, SizeCase{"TwoHundred", 200, 50}),
                         [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(TreasureScreenTest, EachKindWithoutChestsOffersItsAdvertUntilNoneIsLeft) {
  UITreasureChests* screen = OpenTreasure();
  // Only the kinds below AdsChestCount have an advert; diamond lies beyond them and is checked
  // after the loop.
  for (int kind = 0; kind < TreasureChestsManager::AdsChestCount; ++kind) {
    SCOPED_TRACE(UITreasureChests::BoxNames[static_cast<std::size_t>(kind)]);
    // Set before the kind is selected, because selecting it is what makes the screen read the
    // count again.
    SetAdvertsLeft(kind, 2);
    ASSERT_TRUE(ClickBox(kind));
    ASSERT_TRUE(Shown(Under(kTreasure, "AdButton")));
    EXPECT_FALSE(Shown(Under(kTreasure, "OpenButton")));
    // The advert's button names the size of the batch it gives, which differs by kind.
    EXPECT_EQ(screen->AdButton->CountText->text(),
              "x" + std::to_string(TreasureChestsManager::SelectCount[static_cast<std::size_t>(kind)]));
    EXPECT_EQ(screen->AdButton->LimitCountText->text(), "(2/" + std::to_string(Chests()->GetAdsMaxLimit(kind)) + ")");

    SetAdvertsLeft(kind, 0);
    // Selecting the same kind again must redraw it, or the advert button would stay up with no
    // advert left.
    ASSERT_TRUE(ClickBox(kind));
    EXPECT_FALSE(Shown(Under(kTreasure, "AdButton")));
    EXPECT_TRUE(Shown(Under(kTreasure, "OpenButton")));
    EXPECT_EQ(screen->OpenButtonText->text(), Loc("暂无宝箱"));
    // The button is visible and takes the tap, but with no chest to open the tap must not lead to
    // a draw.
    ASSERT_TRUE(Click(Under(kTreasure, "OpenButton")));
    EXPECT_EQ(Panel<UIChestsDraw>(), nullptr) << "the disabled button opens nothing";
  }
  ASSERT_TRUE(ClickBox(TreasureChestsManager::Diamond));
  EXPECT_FALSE(Shown(Under(kTreasure, "AdButton"))) << "the diamond chest has no advert";
  EXPECT_EQ(screen->OpenButtonText->text(), Loc("暂无宝箱"));
  // The flag that holds the open button back while there is nothing to open.
  EXPECT_FALSE(screen->canClick);
}

TEST_F(TreasureScreenTest, TheArrowsStepThroughTheKindsAndStopAtEitherEnd) {
  UITreasureChests* screen = OpenTreasure();
  EXPECT_EQ(screen->selectIndex, 0);
  EXPECT_FALSE(Shown(Under(kTreasure, "TopContainer/LeftArrow")));
  EXPECT_TRUE(Shown(Under(kTreasure, "TopContainer/RightArrow")));
  // A press the hidden arrow could still get (a script, a stale tap) changes nothing.
  screen->LeftArrow->onClick().Invoke();
  EXPECT_EQ(screen->selectIndex, 0);
  // Bronze is already selected, so the presses start at kind 1 and each one moves a single step up
  // to the last kind.
  for (int kind = 1; kind < TreasureChestsManager::KindCount; ++kind) {
    ASSERT_TRUE(Click(Under(kTreasure, "TopContainer/RightArrow")));
    EXPECT_EQ(screen->selectIndex, kind);
    EXPECT_TRUE(screen->boxButtons[static_cast<std::size_t>(kind)]->isSelected);
    EXPECT_EQ(screen->ChestName->text(), Loc(UITreasureChests::BoxNames[static_cast<std::size_t>(kind)]));
    // The skins count from 1 and the kinds from 0: gold, kind 2, wears "cp_bx3".
    EXPECT_EQ(screen->ChestsFigure->skin(), "cp_bx" + std::to_string(kind + 1));
  }
  EXPECT_FALSE(Shown(Under(kTreasure, "TopContainer/RightArrow")));
  // The right arrow is hidden on the last kind, so it is invoked directly: the selection must stay
  // on diamond and not wrap round or run past the end.
  screen->RightArrow->onClick().Invoke();
  EXPECT_EQ(screen->selectIndex, TreasureChestsManager::Diamond);
  EXPECT_EQ(screen->RateText->text(), Loc("钻石宝箱概率"));
  ASSERT_TRUE(Click(Under(kTreasure, "TopContainer/LeftArrow")));
  EXPECT_EQ(screen->selectIndex, TreasureChestsManager::Pet);
  // Stepping back must also release the button that was selected before, so exactly one is left
  // selected.
  EXPECT_EQ(std::count_if(screen->boxButtons.begin(), screen->boxButtons.end(), [](auto* b) { return b->isSelected; }),
            1);
}

TEST_F(TreasureScreenTest, TheTreasuryShowsTheStepUntilABonusChestWaitsAndThenOffersIt) {
  UITreasureChests* screen = OpenTreasure();
  // The step and the chest it leads to are read before any points are earned, so the checks on the
  // locked state rest on the starting values.
  const int step = Chests()->NeedAllPointValue();
  const int next = TreasureChestsManager::BoxReward[static_cast<std::size_t>(Chests()->CurIndex())];
  // Five silver chests: ten points, half the first step.
  DM()->SetSilverBox(5);
  ASSERT_TRUE(ClickBox(TreasureChestsManager::Silver));
  ASSERT_TRUE(Click(Under(kTreasure, "OpenButton")));
  FinishDraw();
  ASSERT_EQ(Chests()->CurPointSum(), 10);
  ASSERT_FALSE(Chests()->CanUsePoint());
  engine::anim::SkeletonFigure* figure = screen->RewardFigure();
  ASSERT_NE(figure, nullptr);
  // Only the number and the chest's name are looked for, so the wording around them is free to
  // change.
  EXPECT_NE(screen->ProgressNeedCount->text().find(std::to_string(Chests()->NeedPointValue())), std::string::npos);
  EXPECT_NE(screen->ProgressNeedCount->text().find(Loc(UITreasureChests::BoxNames[static_cast<std::size_t>(next)])),
            std::string::npos);
  EXPECT_NE(screen->ProgressCountText->text().find("/" + std::to_string(step)), std::string::npos);
  // Ten points of a step of twenty fill half the bar.
  EXPECT_FLOAT_EQ(screen->ProgressValueBar->fillAmount(), 10.0f / static_cast<float>(step));
  // Grey with the "animation" clip marks a bonus chest still to be earned; the normal material
  // with "idle" marks one that can be claimed.
  EXPECT_EQ(figure->material(), engine::gfx::Material::Grey);
  EXPECT_EQ(figure->CurAnimName(), "animation");
  EXPECT_EQ(figure->skin(), "cp_bx" + std::to_string(next + 1));
  EXPECT_FALSE(screen->RewardButton->interactable());
  EXPECT_EQ(screen->IsLockedText->text(), Loc("暂未激活"));

  // Three gold chests pass the step: a bonus chest queued.
  DM()->SetGoldBox(3);
  ASSERT_TRUE(ClickBox(TreasureChestsManager::Gold));
  ASSERT_TRUE(Click(Under(kTreasure, "OpenButton")));
  FinishDraw();
  ASSERT_TRUE(Chests()->CanUsePoint());
  // The front of the queue is the chest on offer: its key is the chest's kind and its value the
  // points of its step.
  const Pair queued = Chests()->GetTreasuryStack().front();
  EXPECT_NE(screen->ProgressNeedCount->text().find('0'), std::string::npos);
  EXPECT_NE(screen->ProgressCountText->text().find("/" + std::to_string(queued.value)), std::string::npos);
  // Ten points from before and thirty from the gold chests make forty, past the step, yet the bar
  // stops at full.
  EXPECT_FLOAT_EQ(screen->ProgressValueBar->fillAmount(), 1.0f);
  EXPECT_EQ(figure->material(), engine::gfx::Material::Normal);
  EXPECT_EQ(figure->CurAnimName(), "idle");
  EXPECT_EQ(figure->skin(), "cp_bx" + std::to_string(queued.key + 1));
  EXPECT_EQ(screen->IsLockedText->text(), Loc("领取奖励"));
}

TEST_F(TreasureScreenTest, CountsPointsAndTheQueueSurviveARestart) {
  DM()->SetGoldBox(5);
  UITreasureChests* screen = OpenTreasure();
  ASSERT_TRUE(ClickBox(TreasureChestsManager::Gold));
  ASSERT_TRUE(Click(Under(kTreasure, "OpenButton")));
  FinishDraw();
  ASSERT_TRUE(screen->RewardButton->interactable());
  // The points and the queue are copied before the restart, to be compared with what the save
  // brings back.
  const int points = Chests()->CurPointSum();
  const std::vector<Pair> queue = Chests()->GetTreasuryStack();

  Restart();
  // The restart replaces the running game, so the screen has to be opened and its pointer taken
  // again.
  screen = OpenTreasure();
  EXPECT_EQ(DM()->GoldBox(), 0);
  EXPECT_EQ(Chests()->CurPointSum(), points);
  EXPECT_EQ(Chests()->GetTreasuryStack(), queue);
  EXPECT_TRUE(screen->RewardButton->interactable());
  ASSERT_TRUE(Click(Under(kTreasure, "TopContainer/Treasury/RewardContainer/RewardButton")));
  // One claim takes one chest off the queue, which shows that a restored queue can still be used.
  EXPECT_EQ(Chests()->GetTreasuryStack().size(), queue.size() - 1);
}

TEST_F(TreasureScreenTest, HidingTheTabAndComingBackSelectsTheBronzeChestAgain) {
  DM()->SetPetBox(1);
  UITreasureChests* screen = OpenTreasure();
  ASSERT_TRUE(ClickBox(TreasureChestsManager::Pet));
  // The resting height, read once the opening has settled, to compare with the end of the second
  // slide-in.
  const float home = screen->TopContainer->anchoredPosition().y;
  UI()->HideUI<UITreasureChests>();
  StepFrames(1);
  // The hidden screen is shown again, not built anew: the checks below go on using the same
  // pointer.
  UI()->OpenUI<UITreasureChests>(UILevel::Common);
  StepFrames(1);
  EXPECT_EQ(screen->selectIndex, 0);
  EXPECT_TRUE(screen->boxButtons[0]->isSelected);
  EXPECT_FALSE(screen->boxButtons[TreasureChestsManager::Pet]->isSelected);
  EXPECT_EQ(screen->ChestsFigure->skin(), "cp_bx1");
  // Gives the slide-in time to finish before the position is compared.
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(screen->TopContainer->anchoredPosition().y, home) << "the slide-in ends in place";
}

TEST_F(TreasureScreenTest, TheRuleButtonOpensThePreviewOfTheSelectedKind) {
  OpenTreasure();
  ASSERT_TRUE(ClickBox(TreasureChestsManager::Gold));
  ASSERT_TRUE(Click(Under(kTreasure, "TopContainer/RuleButton")));
  UIChestsBonusPreview* preview = Panel<UIChestsBonusPreview>();
  ASSERT_NE(preview, nullptr);
  // The preview must receive the kind chosen on the screen, not the bronze default.
  EXPECT_EQ(preview->selectIndex, TreasureChestsManager::Gold);
}

}  // namespace
