// The shop screen around its chests: the exchange meter and its dot, the
// featured items, the chapter pack carousel, the diamond top-up rows, and
// the refresh loop on real time (the free box against a clock set back).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/sdk/iap_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/level_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/scene/rect_transform.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/ui/graphic.h"
#include "shop/chests/shop_equip_cell.h"
#include "shop/chests/top_up_items.h"
#include "shop/chests/ui_shop.h"
#include "shop/chests/ui_shop_choose.h"
#include "shop/chests/ui_shop_single_draw.h"
#include "support/test_support.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shoptest;
using C = ColorHelper::EColorType;

// Ends in a slash so a child's path can be added straight after it.
constexpr const char* kChoose = "UIRoot/PopUI/UIShopChoose/Background/";

class ShopScreenTest : public ShopFixture {
 protected:
  UIShop* OpenShop() { return Open<UIShop>(UILevel::Common); }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
};

// ---- Exchange meter

struct MeterCase {
  const char* name;
  // Put on the meter before the shop opens, so the screen has to draw it on opening.
  int value;
  C colour;
  // The value over 180, held at 1 once the meter is full: 250 still gives 1, not 1.39.
  float fill;
  // Lit from 180 upwards, the price of one exchange.
  bool dot;
};

class ShopMeterTest : public ShopScreenTest, public ::testing::WithParamInterface<MeterCase> {};

// The cases sit just below the price, on it and well past it. The first fill divides as float; in
// whole numbers 179 / 180 would be 0.
const MeterCase kMeters[] = {
    {"179 is short", 179, C::DangerousText, 179.0f / 180, false},
    {"180 is full", 180, C::ItemFine, 1, true},
    {"250 keeps the bar full", 250, C::ItemFine, 1, true},
};

TEST_P(ShopMeterTest, ColourFillAndDot) {
  const MeterCase& c = GetParam();
  Shop()->SetLimitedChestLinesValue(c.value);
  UIShop* shop = OpenShop();
  // The colour wraps the current value alone; "/180" follows it plain.
  EXPECT_EQ(shop->LimitedValueText->text(), ColorHelper::ToColorText(std::to_string(c.value), c.colour) + "/180");
  EXPECT_FLOAT_EQ(shop->LimitedValueBar->fillAmount(), c.fill);
  EXPECT_EQ(shop->TreasureIconRedPoint->activeSelf(), c.dot);
}

INSTANTIATE_TEST_SUITE_P(Values, ShopMeterTest, ::testing::ValuesIn(kMeters), testsupport::NameField{});

// One exchange costs 180, so 400 leaves 220. That still pays for another, which is why the dot has
// to stay lit afterwards.
TEST_F(ShopScreenTest, AnExchangeAt400GrantsTheChosenItemAndLeaves220WithTheDotLit) {
  Shop()->SetLimitedChestLinesValue(400);
  UIShop* shop = OpenShop();
  ASSERT_TRUE(Click(Under(kChests, "LimitedBar/TreasureIcon")));
  UIShopChoose* choose = Panel<UIShopChoose>();
  ASSERT_NE(choose, nullptr);
  StepSeconds(1);
  ASSERT_TRUE(Click(Under(kChoose, "ChooseList/ChooseItem2/Toggle")));
  // The number in the cell's name is the index itself: ChooseItem2 is entry 2 of the period's
  // equipment list, counted from 0.
  EXPECT_EQ(choose->Chosen(), 2);
  // The cell previews; it does not choose.
  ASSERT_TRUE(Click(Under(kChoose, "ChooseList/ChooseItem1/Cell/Frame")));
  EXPECT_EQ(choose->Chosen(), 2);
  // The preview's pop-up goes first, so a UIReward found after the confirm can only come from the
  // exchange.
  UI()->CloseUI(UI()->GetUI<UIReward>());

  const std::size_t owned = GameEntry::Equipment()->CurPlayerEquipments().size();
  ASSERT_TRUE(Click(Under(kChoose, "ConfirmButton")));
  const auto& items = GameEntry::Equipment()->CurPlayerEquipments();
  // Has to hold before back() is read. The new item is looked for at the end of the list, and its
  // ID must match entry 2 of the period's list.
  ASSERT_EQ(items.size(), owned + 1);
  EXPECT_EQ(items.back()->ID, Shop()->GetCurrentPeriodEquipments()[2]->ID);
  EXPECT_EQ(Shop()->LimitedChestLinesValue(), 220);
  // The shop stayed open beneath the pop-ups, so this also shows that its dot was kept right by
  // the exchange without reopening the screen.
  EXPECT_TRUE(shop->TreasureIconRedPoint->activeSelf());

  UIReward* reward = Panel<UIReward>();
  ASSERT_NE(reward, nullptr) << "the reward pop-up shows the item";
  ASSERT_EQ(reward->Data()->RewardList->size(), 1u);
  const RewardData& shown = reward->Data()->RewardList->front();
  EXPECT_EQ(shown.Reward, 1);
  EXPECT_EQ(shown.QualityLv, items.back()->QualityLv());
  EXPECT_NE(Panel<UIShopChoose>(), nullptr) << "it stays until the reward closes";
  UI()->CloseUI<UIReward>();
  // The chooser goes some frames after the reward closes, not within the same call, so the test
  // polls for it.
  EXPECT_TRUE(RunUntil([this] { return Panel<UIShopChoose>() == nullptr; }, kFps));
}

// Two separate reasons to refuse. At 179 the meter is one short and the choice is left as the
// panel opened with it. At 400 the meter would pay, so clearing the choice is what blocks the
// exchange.
TEST_F(ShopScreenTest, AShortMeterOrNoChoiceExchangesNothing) {
  for (int value : {179, 400}) {
    Shop()->SetLimitedChestLinesValue(value);
    UIShopChoose* choose = Open<UIShopChoose>(UILevel::PopUI);
    StepSeconds(1);
    if (value == 400) choose->Choose(-1);
    const std::size_t owned = GameEntry::Equipment()->CurPlayerEquipments().size();
    // The exchange is tried by a direct call and then through the button; both routes must leave
    // items and meter alone.
    EXPECT_FALSE(choose->GetItem()) << value;
    ASSERT_TRUE(Click(Under(kChoose, "ConfirmButton")));
    EXPECT_EQ(GameEntry::Equipment()->CurPlayerEquipments().size(), owned) << value;
    EXPECT_EQ(Shop()->LimitedChestLinesValue(), value);
    EXPECT_EQ(Panel<UIReward>(), nullptr);
    // Closed with two frames to spare so the next value starts with a newly opened panel.
    UI()->CloseUI<UIShopChoose>();
    StepFrames(2);
  }
}

TEST_F(ShopScreenTest, TheFeaturedBarHoldsOneCellPerFeaturedItem) {
  UIShop* shop = OpenShop();
  const EquipmentRows featured = Shop()->GetCurrentPeriodEquipments();
  // Rows are gathered from active children only, so hidden cells do not count. The comparison is
  // by row address, in order, so a missing, repeated or swapped item fails.
  std::vector<const EquipmentData*> shown;
  for (engine::GameObject* child : shop->CurrentUpEquipmentItemList->gameObject()->children())
    if (child->activeSelf()) shown.push_back(child->GetComponent<ShopEquipCell>()->Row());
  EXPECT_EQ(shown, std::vector<const EquipmentData*>(featured.begin(), featured.end()));
}

// ---- Chapter packs

struct PackCase {
  const char* name;
  int passed;
  // One more than the levels passed while packs last: 0 gives 1 and, in the paging test, 2 gives
  // 3. With 17 passed the count is 10.
  std::size_t cards;
  bool left, right;
};

class ShopPackTest : public ShopScreenTest, public ::testing::WithParamInterface<PackCase> {};

const PackCase kPacks[] = {
    {"level 0 shows one card and no arrows", 0, 1, false, false},
    {"ten packs start on the last with only the left arrow", 17, 10, true, false},
};

TEST_P(ShopPackTest, CardsAndArrows) {
  const PackCase& c = GetParam();
  GameEntry::Level()->SetPassedLevel(c.passed);
  UIShop* shop = OpenShop();
  ASSERT_EQ(shop->ChapterPacks.size(), c.cards);
  // The current index counts from 1 and starts on the last card, so it equals the card count. With
  // ten cards there is nothing further right, hence the left arrow alone.
  EXPECT_EQ(shop->_curPackIndex, static_cast<int>(c.cards));
  EXPECT_EQ(shop->LeftArrowButton->gameObject()->activeSelf(), c.left);
  EXPECT_EQ(shop->RightArrowButton->gameObject()->activeSelf(), c.right);
  // The localized title carries XX where the chapter number goes. The text must contain it, since
  // replace throws when find returns npos.
  std::string title = Loc("第几章礼包");
  title.replace(title.find("XX"), 2, "1");
  EXPECT_EQ(shop->ChapterPacks.front()->txtTitle->text(), title);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShopPackTest, ::testing::ValuesIn(kPacks), testsupport::NameField{});

TEST_F(ShopScreenTest, TheArrowsPageThroughThePacksAndShowOnlyTheirRewards) {
  // Two levels passed give three packs, so the carousel opens on index 3 and one step left lands
  // on 2, the middle card with neighbours on both sides.
  GameEntry::Level()->SetPassedLevel(2);
  UIShop* shop = OpenShop();
  ASSERT_EQ(shop->ChapterPacks.size(), 3u);
  // Read before the move, as the slide is checked as a difference: going back one pack shifts the
  // list right by one card width plus one gap.
  const float start = shop->ChapterPackList->anchoredPosition().x;
  shop->MovePacks(-1);
  EXPECT_FALSE(shop->LeftArrowButton->interactable()) << "blocked while it slides";
  // Must outlast the slide, because the index, the position and the unlocked arrow are all checked
  // in their final state.
  StepSeconds(0.3);
  EXPECT_EQ(shop->_curPackIndex, 2);
  EXPECT_FLOAT_EQ(shop->ChapterPackList->anchoredPosition().x - start, shop->_itemWidth + shop->_itemSpacing);
  EXPECT_TRUE(shop->LeftArrowButton->interactable());
  EXPECT_TRUE(shop->LeftArrowButton->gameObject()->activeSelf());
  EXPECT_TRUE(shop->RightArrowButton->gameObject()->activeSelf());

  // The packs have three rewards: three slots show, the fourth stays hidden.
  UIShopChapterPackItem* card = shop->ChapterPacks[1];
  int slots = 0;
  for (UIShopRewardItem* slot : card->Items) slots += slot->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(slots, 3);
  // ChapterPacks counts from 0 while the current index counts from 1, so entry 1 here is the pack
  // at index 2, and its product is 章节礼包2.
  EXPECT_EQ(card->Items[1]->txtCount->text(), "x" + UtilExtension::int2String(14000));
  EXPECT_EQ(card->IAPID, MyIAPID::章节礼包2);
}

// ---- Top-up

class ShopTopUpTest : public ShopScreenTest {
 protected:
  // Rows are taken by child order from 0, one behind the product names: row 1 sells 钻石2 and row 5
  // sells 钻石6.
  static UI::UiShop::TopUpItem* Row(UIShop* shop, int i) {
    return shop->TopUpItemContainer->gameObject()
        ->children()[static_cast<std::size_t>(i)]
        ->GetComponent<UI::UiShop::TopUpItem>();
  }
};

TEST_F(ShopTopUpTest, TheBadgeShowsTheBonusAndHidesOnlyOnASuccessfulPurchase) {
  UIShop* shop = OpenShop();
  shop->ShowPage(1);
  StepFrames(1);
  UI::UiShop::TopUpItem* row = Row(shop, 1);
  ASSERT_EQ(row->Product(), MyIAPID::钻石2);
  const int pack = row->myIAPData->Count[0];
  EXPECT_EQ(row->RewardCountText->text(), std::to_string(pack));
  // The first-purchase bonus equals the pack itself, so the badge repeats the same number.
  EXPECT_EQ(row->FirstText->text(), Loc("首次附赠") + " +" + std::to_string(pack));
  ASSERT_TRUE(row->FirstContainer->activeSelf());

  // The scripted outcome is set before the click that uses it. Both unsuccessful outcomes run
  // first, so the badge is known to be still there when the successful purchase takes it away.
  for (auto outcome : {engine::sdk::PurchaseOutcome::Failure, engine::sdk::PurchaseOutcome::Cancel}) {
    engine::sdk::SdkRuntime::Get().script().purchaseOutcome = outcome;
    ASSERT_TRUE(Click(row->gameObject()->Path()));
    StepFrames(2);
    EXPECT_TRUE(row->FirstContainer->activeSelf());
  }
  engine::sdk::SdkRuntime::Get().script().purchaseOutcome = engine::sdk::PurchaseOutcome::Success;
  // Taken just before the successful purchase, so the difference is exactly the pack plus its
  // equal bonus.
  const double diamonds = DM()->Diamond();
  ASSERT_TRUE(Click(row->gameObject()->Path()));
  StepFrames(2);
  EXPECT_FALSE(row->FirstContainer->activeSelf());
  EXPECT_EQ(DM()->Diamond(), diamonds + 2 * pack) << "the pack and its first-purchase bonus";
  EXPECT_TRUE(Row(shop, 0)->FirstContainer->activeSelf()) << "the other packs keep theirs";
}

TEST_F(ShopTopUpTest, TheBadgeFollowsAPurchaseMadeWhileThePageIsHidden) {
  UIShop* shop = OpenShop();
  ASSERT_EQ(shop->SelectedPage(), 0);
  // Bought through the manager while page 0 is showing, so no click on the row can have hidden the
  // badge; the row has to pick up the purchase by the time its page is shown.
  GameEntry::IAP()->Purchase(MyIAPID::钻石6);
  StepFrames(2);
  shop->ShowPage(1);
  StepFrames(1);
  EXPECT_FALSE(Row(shop, 5)->FirstContainer->activeSelf());
}

// ---- Refresh loop

TEST_F(ShopScreenTest, AClockSetBackAfterAFreeDrawLeavesTheBoxDueByTheNextRealMidnight) {
  const std::string silver = Under(kChests, "Chest3/");
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 5, 10, 0, 0));
  OpenShop();
  // Hidden rather than closed, so the second opening brings back a shop that was already open on
  // the 5th.
  UI()->HideUI<UIShop>();
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 10, 10, 0, 0));
  OpenShop();
  ASSERT_TRUE(Click(silver + "FreeButton"));
  UI()->CloseUI<UIShopSingleDraw>();
  StepFrames(2);

  // The free draw was taken on the 10th. Back at 10:00 on the 5th the wait must be the 14 hours to
  // the 6th, not the days up to the 11th.
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 5, 10, 0, 0));
  // Long enough for the refresh loop to tick. The fixed clock does not advance with the frames, so
  // the countdown still reads exactly 14:00:00.
  StepSeconds(1.1);
  EXPECT_FALSE(Shown(silver + "FreeButton"));
  EXPECT_EQ(TextOf(silver + "FreeTime/NeedTimeValue"), Loc("免费") + ": 14:00:00") << "counts to the real midnight";
  // Exactly midnight, to show that the box is due on the boundary and not a second later.
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 6, 0, 0, 0));
  StepSeconds(1.1);
  EXPECT_TRUE(Shown(silver + "FreeButton"));
}

TEST_F(ShopScreenTest, ClosingTheShopStopsItsLoopAtOnce) {
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 5, 23, 59, 59));
  UIShop* shop = OpenShop();
  ASSERT_TRUE(shop->RefreshLoopRunning());
  // Set after opening, with the day marked as the 5th. A tick on the 6th would then see a new day
  // and clear the 4, which makes a loop that outlived the shop visible.
  Shop()->SetTodayGoldChestDrawsNumber(4);
  Shop()->SetLastDayTimeToNow();
  UI()->CloseUI<UIShop>();
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 6, 0, 0, 1));
  StepSeconds(2.5);
  EXPECT_EQ(Shop()->TodayGoldChestDrawsNumber(), 4) << "no tick ran the daily reset";
}

}  // namespace
