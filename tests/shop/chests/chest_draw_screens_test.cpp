// The chest openings as a player reaches them from the shop's buttons: the
// single chest that only closes once its result has landed, and the ten
// draws laid out in rows, revealed at once or one pop after another, with a
// draw-again button that pays before it draws.
#include <gtest/gtest.h>

#include "core/sdk/iap_manager.h"

#include <ostream>
#include <string>
#include <vector>

#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/rect_transform.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shop/chests/chest_cards.h"
#include "shop/chests/ui_shop.h"
#include "shop/chests/ui_shop_draw.h"
#include "shop/chests/ui_shop_single_draw.h"
#include "support/stand_in_panel.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shoptest;

// Ends with a slash so that a child's path can be appended directly.
constexpr const char* kShopDraw = "UIRoot/PopUI/UIShopDraw/";

// The count sent with every chest-draw data point so far.
std::vector<int> DrawPoints() {
  std::vector<int> counts;
  // The event name comes from the data table, and the loop keeps records of that name whose values
  // form a non-empty array. The count is the last value in that array. Tests compare the size
  // before and after a press to tell a new data point from an old one.
  const std::string& name = GameEntry::Data()->GetDataPointData(DataPointID::装备抽取)->Name;
  for (const auto& r : engine::sdk::SDKBundle::Recent())
    if (r.name == name && r.values.is_array() && !r.values.empty()) counts.push_back(r.values.back().get<int>());
  return counts;
}

class ChestDrawScreensTest : public ShopFixture {
 protected:
  UIShop* OpenShop() { return Open<UIShop>(UILevel::Common); }
  static int DrawTask() { return GameEntry::Task()->GetCompleteCount(TaskID::抽取装备); }
  // A card counts as shown once it is active in the hierarchy and its background has scaled up to
  // nearly full size. A card that exists but has not popped yet is therefore left out, which lets
  // the tests tell laid out from revealed.
  static int Shown(const std::vector<UIShopDrawRewardItem*>& items) {
    int shown = 0;
    for (const UIShopDrawRewardItem* item : items)
      if (item->Bg->gameObject()->activeInHierarchy() && item->Bg->transform()->localScale().x > 0.99f) ++shown;
    return shown;
  }
  // Sorts the cards by their parent and returns three numbers, with 0 for an empty row. A card
  // parented anywhere else is missed, so the sum falls short of the draw count. Ten cards give 4,
  // 4 and 2.
  static std::vector<int> RowSizes(const UIShopDraw* draw) {
    std::vector<int> sizes;
    for (int r = 0; r < 3; ++r) {
      int n = 0;
      for (const UIShopDrawRewardItem* item : draw->Items())
        if (item->transform()->parent() == draw->RowAt(r)) ++n;
      sizes.push_back(n);
    }
    return sizes;
  }
  // Ten draws from the limited vault, paid with ten advanced keys.
  UIShopDraw* DrawTenFromTheVault() {
    // The shop must be open before the tap, as the button is found by its path inside it. The
    // result is null if the tap finds no button or no draw screen opens, so callers assert on it
    // before use.
    OpenShop();
    if (!Click(Under(kChests, "Chest0/BuyTenButton"))) return nullptr;
    return Panel<UIShopDraw>();
  }
  // Counts how often a press short of diamonds asks for more, with the real pop-up kept out of the
  // way.
  testsupport::StandIn<PanelID::UIGetDiamondByAds> diamondPopup_;
};

// One way to open a single chest, with the coins the draw adds, the chest skin it shows and the
// counter that should go up.
struct SingleCase {
  const char* name;
  int pool;
  const char* button;
  int coins;
  const char* skin;
  // A pointer to the manager's getter, so that one test body can read a different counter for each
  // chest.
  int (ShopManager::*draws)() const;
};

void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.name; }

class SingleDrawTest : public ChestDrawScreensTest, public ::testing::WithParamInterface<SingleCase> {};

// Both vaults are paid with the advanced key, while the hero box goes by advert and the last chest
// is free. That last one differs in look as well, with skin bx2 and 80 coins.
const SingleCase kSingles[] = {
    {"LimitedVaultKey", ShopManager::Limited, "Chest0/BuyOneButton", 320, "bx3", &ShopManager::LimitedChestDrawsNumber},
    {"LegendaryVaultKey", ShopManager::Rare, "Chest1/BuyOneButton", 320, "bx3", &ShopManager::RareChestDrawsNumber},
    {"HeroBoxAdvert", ShopManager::Gold, "Chest2/AdsButton", 300, "bx3", &ShopManager::GoldChestDrawsNumber},
    {"AdventurerFreeBox", ShopManager::Silver, "Chest3/FreeButton", 80, "bx2", &ShopManager::SilverChestDrawsNumber},
};

TEST_P(SingleDrawTest, OpensTheChestThenLetsTheResultLandBeforeATapCloses) {
  const SingleCase& c = GetParam();
  // One key covers a single vault draw, and with the diamonds at zero a draw cannot be paid with
  // them by mistake.
  DM()->SetSR_BoxKey(1);
  DM()->SetDiamond(0);
  // With the no-ads card the advert draws at once (without it a prompt comes first).
  GameEntry::GameData()->SetBool(IAPManager::ProductKey(MyIAPID::免广告卡), true);
  OpenShop();
  // The coins, the task count and the data points are read before the press, so the checks below
  // measure the change and do not depend on the starting state.
  const double coins = DM()->Coin();
  const int task = DrawTask();
  const std::size_t points = DrawPoints().size();

  ASSERT_TRUE(Click(Under(kChests, c.button)));
  // The panel is waited for because an advert draw need not open it in the same frame as the tap.
  ASSERT_TRUE(RunUntil([] { return Panel<UIShopSingleDraw>() != nullptr; }, kFps));
  UIShopSingleDraw* draw = Panel<UIShopSingleDraw>();
  // The draw is booked in full by the time the panel opens: coins, counter, task and data point
  // are checked here while the chest is still opening.
  EXPECT_EQ(DM()->Coin(), coins + c.coins);
  EXPECT_EQ((Shop()->*c.draws)(), 1) << "one draw of the chest";
  EXPECT_EQ(DrawTask(), task + 1);
  // This has to be an assertion that stops the test, since back() on an empty list is undefined.
  ASSERT_EQ(DrawPoints().size(), points + 1);
  EXPECT_EQ(DrawPoints().back(), 1);
  EXPECT_EQ(draw->Chest->skin(), c.skin);
  EXPECT_FALSE(draw->ItemBlock->gameObject()->activeSelf()) << "the result waits for the chest";

  // Taps while the chest opens change nothing.
  ASSERT_TRUE(Click("UIRoot/PopUI/UIShopSingleDraw/CloseMask"));
  // Half a second between the taps tries the guard both at the start and in the middle of the
  // opening.
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIShopSingleDraw/CloseMask"));
  // Comparing the pointer shows that the same panel is still there, not one that closed and opened
  // again.
  EXPECT_EQ(Panel<UIShopSingleDraw>(), draw);
  EXPECT_FALSE(draw->CanClose());

  ASSERT_TRUE(RunUntil([draw] { return draw->CanClose(); }, 3 * kFps));
  EXPECT_TRUE(draw->ItemBlock->gameObject()->activeSelf());
  EXPECT_EQ(draw->Chest->CurAnimName(), "idle3");
  // The block rises by animation, so its end height is compared with half a unit of tolerance.
  EXPECT_NEAR(draw->ItemBlock->anchoredPosition().y, UIShopSingleDraw::kRiseTo, 0.5f);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIShopSingleDraw/CloseMask"));
  EXPECT_TRUE(RunUntil([] { return Panel<UIShopSingleDraw>() == nullptr; }, kFps));
  EXPECT_EQ((Shop()->*c.draws)(), 1) << "nothing more was drawn";
}

INSTANTIATE_TEST_SUITE_P(Chests, SingleDrawTest, ::testing::ValuesIn(kSingles),
                         [](const ::testing::TestParamInfo<SingleCase>& info) { return std::string(info.param.name); });

TEST_F(ChestDrawScreensTest, TenDrawsLieInRowsOfFourAndTheSkippedRevealShowsThemAtOnce) {
  Shop()->SetSkipAnimation(true);
  // Twelve keys and not ten, so that paying exactly ten leaves 2 and differs from emptying the
  // counter.
  DM()->SetSR_BoxKey(12);
  DM()->SetDiamond(0);
  const double coins = DM()->Coin();
  UIShopDraw* draw = DrawTenFromTheVault();
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(DM()->SR_BoxKey(), 2) << "ten keys paid";
  EXPECT_EQ(Shop()->LimitedChestDrawsNumber(), 10);
  // Coins are paid per draw: ten draws at 320 add 3200.
  EXPECT_EQ(DM()->Coin(), coins + 10 * 320);
  EXPECT_EQ(DrawPoints().back(), 10);
  EXPECT_EQ(RowSizes(draw), (std::vector<int>{4, 4, 2}));
  EXPECT_EQ(draw->DrawAgainButton->DrawCount(), 10) << "it copies the vault's ten-draw button";
  EXPECT_EQ(draw->DrawAgainButton->price, 2700);

  // The cards are laid out as soon as the screen opens but have not scaled up yet. A quarter of a
  // second later the ten of them are there together, and at neither point does the mask block a
  // tap.
  EXPECT_EQ(Shown(draw->Items()), 0);
  EXPECT_FALSE(draw->NoClickMask->activeSelf());
  EXPECT_TRUE(draw->DrawAgainButton->gameObject()->activeInHierarchy());
  StepSeconds(0.25);
  EXPECT_EQ(Shown(draw->Items()), 10);
  EXPECT_FALSE(draw->NoClickMask->activeSelf());
  // SmallReward sits inside the effect's root object, so its parent is what tells whether the
  // effect was switched on.
  for (const UIShopDrawRewardItem* item : draw->Items())
    EXPECT_FALSE(item->SmallReward->transform()->parent()->gameObject()->activeSelf()) << "no effect per card";

  ASSERT_TRUE(Click(std::string(kShopDraw) + "CloseMask"));
  EXPECT_TRUE(RunUntil([] { return Panel<UIShopDraw>() == nullptr; }, kFps));
}

TEST_F(ChestDrawScreensTest, TheAnimatedRevealHoldsTapsUntilEveryCardHasPopped) {
  Shop()->SetSkipAnimation(false);
  DM()->SetSR_BoxKey(10);
  UIShopDraw* draw = DrawTenFromTheVault();
  ASSERT_NE(draw, nullptr);
  // While the cards pop one after another the mask covers the screen and the draw-again button is
  // hidden, so a second draw cannot start during the reveal.
  EXPECT_TRUE(draw->NoClickMask->activeSelf());
  EXPECT_FALSE(draw->DrawAgainButton->gameObject()->activeSelf());

  StepSeconds(1.5);
  // Click succeeds even though the mask takes the tap, so only the panel still being open shows
  // that nothing reacted.
  ASSERT_TRUE(Click(std::string(kShopDraw) + "CloseMask"));
  EXPECT_EQ(Panel<UIShopDraw>(), draw) << "the mask took the tap";
  EXPECT_EQ(Shown(draw->Items()), 0);
  for (const UIShopDrawRewardItem* item : draw->Items()) {
    // Quality 3 gets the big effect and the others the small one, so exactly one of the two is
    // active on a card.
    const bool big = item->_quilty == 3;
    EXPECT_EQ(item->BigReward->transform()->parent()->gameObject()->activeSelf(), big);
    EXPECT_EQ(item->SmallReward->transform()->parent()->gameObject()->activeSelf(), !big);
  }

  // At 2.3 seconds the mask is gone and the button is back. The further second below lets the last
  // cards finish scaling before they are counted.
  StepSeconds(0.8);
  EXPECT_FALSE(draw->NoClickMask->activeSelf());
  EXPECT_TRUE(draw->DrawAgainButton->gameObject()->activeSelf());
  StepSeconds(1);
  EXPECT_EQ(Shown(draw->Items()), 10);
  ASSERT_TRUE(Click(std::string(kShopDraw) + "CloseMask"));
  EXPECT_TRUE(RunUntil([] { return Panel<UIShopDraw>() == nullptr; }, kFps));
}

TEST_F(ChestDrawScreensTest, TheSkipSwitchIsSavedAtOnceAndOutlivesARestart) {
  Shop()->SetSkipAnimation(false);
  DM()->SetSR_BoxKey(10);
  UIShopDraw* draw = DrawTenFromTheVault();
  ASSERT_NE(draw, nullptr);
  // Waits until the reveal is over, as the mask would otherwise take the tap meant for the toggle.
  StepSeconds(2.5);
  ASSERT_TRUE(Click(std::string(kShopDraw) + "SkipAnimationBar/Toggle"));
  EXPECT_TRUE(draw->Toggle->isOn());
  EXPECT_TRUE(Shop()->SkipAnimation());

  // The panel from before the restart must not be used any more, so draw is fetched again below.
  // The keys are set again too, because the first ten draws spent them.
  Restart();
  EXPECT_TRUE(Shop()->SkipAnimation());
  DM()->SetSR_BoxKey(10);
  draw = DrawTenFromTheVault();
  ASSERT_NE(draw, nullptr);
  EXPECT_TRUE(draw->Toggle->isOn());
  EXPECT_FALSE(draw->NoClickMask->activeSelf()) << "the reveal is skipped";
}

TEST_F(ChestDrawScreensTest, DrawAgainPaysFirstAndARefusedPressKeepsTheCards) {
  Shop()->SetSkipAnimation(true);
  // Twenty keys pay for exactly two rounds of ten, and 100 diamonds are far below the 2700 a third
  // would cost. That makes the third press the refused one.
  DM()->SetSR_BoxKey(20);
  DM()->SetDiamond(100);
  UIShopDraw* draw = DrawTenFromTheVault();
  ASSERT_NE(draw, nullptr);
  StepSeconds(0.3);
  const std::vector<UIShopDrawRewardItem*> first = draw->Items();

  ASSERT_TRUE(Click(std::string(kShopDraw) + "DrawAgainButton"));
  EXPECT_EQ(DM()->SR_BoxKey(), 0);
  EXPECT_EQ(Shop()->LimitedChestDrawsNumber(), 20);
  EXPECT_EQ(DrawPoints().back(), 10);
  // The second round replaces the first ten cards; had it added to them, the rows would hold more
  // than 4, 4 and 2.
  EXPECT_EQ(RowSizes(draw), (std::vector<int>{4, 4, 2}));
  StepSeconds(0.3);
  EXPECT_EQ(Shown(draw->Items()), 10);
  EXPECT_EQ(draw->DrawAgainButton->NeedCountText->text(), "2700") << "no keys left: the diamond price";

  // The list holds pointers, so the comparison after the press proves that the very same cards are
  // still there, not new ones of equal content.
  const std::vector<UIShopDrawRewardItem*> second = draw->Items();
  const std::size_t points = DrawPoints().size();
  ASSERT_TRUE(Click(std::string(kShopDraw) + "DrawAgainButton"));
  EXPECT_EQ(Shop()->LimitedChestDrawsNumber(), 20) << "nothing drawn";
  EXPECT_EQ(DM()->Diamond(), 100);
  EXPECT_EQ(draw->Items(), second) << "the cards stay";
  EXPECT_EQ(DrawPoints().size(), points);
  // An exact count: the two paid rounds opened no pop-up and the refused press opened one.
  EXPECT_EQ(decltype(diamondPopup_)::Openings(), 1);
  EXPECT_EQ(Panel<UIShopDraw>(), draw);
}

TEST_F(ChestDrawScreensTest, TwelveDrawsPutFourIntoTheLastRowAndAnUnmodelledButtonKeepsItsOwnSettings) {
  Shop()->SetSkipAnimation(true);
  // Handing the data over directly skips the buy button and its payment. Twelve matches no button
  // of the shop, so the draw-again button has none to copy and keeps its own ten and its advanced
  // key.
  auto data = std::make_shared<UIShopDrawData>();
  data->DrawType = ShopManager::Gold;
  data->DrawCount = 12;
  UIShopDraw* draw = Open<UIShopDraw>(UILevel::PopUI, data);
  ASSERT_NE(draw, nullptr);
  // Eight cards fill the first two rows and the remaining four fit the third.
  EXPECT_EQ(RowSizes(draw), (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(draw->Items().size(), 12u);
  EXPECT_EQ(draw->DrawAgainButton->denominator, 10);
  EXPECT_EQ(draw->DrawAgainButton->iconType, UI::UIShop::BuyButton::EIconType::Senior);
}

// Without data the screen opens empty, and the coins, the task count and the counter checked here
// stay where they were.
TEST_F(ChestDrawScreensTest, OpenedWithoutAPaidPressItDrawsNothing) {
  const double coins = DM()->Coin();
  const int task = DrawTask();
  UIShopDraw* draw = Open<UIShopDraw>(UILevel::PopUI);
  ASSERT_NE(draw, nullptr);
  EXPECT_TRUE(draw->Items().empty());
  EXPECT_EQ(Shop()->SilverChestDrawsNumber(), 0);
  EXPECT_EQ(DM()->Coin(), coins);
  EXPECT_EQ(DrawTask(), task);
}

}  // namespace
