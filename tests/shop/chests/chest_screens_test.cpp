// The shop's chest screen as a player uses it: the free, bought and refused
// chest draws, the advert chest, and the limited vault's featured item.
#include <gtest/gtest.h>

#include <string>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/equipment_manager.h"
#include "data/popups/ui_reward.h"
#include "shop/chests/ui_shop.h"
#include "shop/chests/ui_shop_choose.h"
#include "shop/chests/ui_shop_single_draw.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shoptest;

// The tests set the wallet and counters first, open the shop, then tap widgets by path and read
// the managers to see what was paid and drawn. A result panel has to be closed through CloseDraw
// before the next press, or Panel would still find the old one.
class ChestScreensTest : public ShopFixture {
 protected:
  UIShop* OpenShop() { return Open<UIShop>(UILevel::Common); }
  // Closes the result with a tap once it has landed.
  void CloseDraw() {
    // Taps before the result has landed are ignored, so the tap waits for CanClose. The panel is
    // tested for null first because it may not be open yet. A failed assertion leaves only this
    // helper, and the calling test goes on.
    ASSERT_TRUE(RunUntil([] { return Panel<UIShopSingleDraw>() && Panel<UIShopSingleDraw>()->CanClose(); }, 3 * kFps));
    ASSERT_TRUE(Click("UIRoot/PopUI/UIShopSingleDraw/CloseMask"));
    EXPECT_TRUE(RunUntil([] { return Panel<UIShopSingleDraw>() == nullptr; }, kFps));
  }
};

TEST_F(ChestScreensTest, TheFreeSilverChestDrawsAFineWeaponAndComesBackAtMidnight) {
  // One minute before midnight, so that the next day is a small step of the fixed clock.
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 5, 23, 59, 0));
  OpenShop();
  const std::string silver = Under(kChests, "Chest3/");
  // The free button and the buy button take turns: one shows while the free draw is unused, the
  // other with the countdown after it.
  ASSERT_TRUE(Shown(fmt::format("{}{}", silver, "FreeButton")));
  EXPECT_FALSE(Shown(fmt::format("{}{}", silver, "BuyButton")));
  const double coins = DM()->Coin();

  ASSERT_TRUE(Click(fmt::format("{}{}", silver, "FreeButton")));
  UIShopSingleDraw* draw = Panel<UIShopSingleDraw>();
  ASSERT_NE(draw, nullptr);
  // Later lines read EquipmentData, so the test stops here if the result is missing or is not
  // equipment.
  ASSERT_TRUE(draw->Result() && draw->Result()->IsEquip);
  EXPECT_EQ(draw->Result()->EquipmentData->PartId, 1);
  EXPECT_EQ(draw->Result()->Quilty, 1);
  EXPECT_EQ(DM()->Coin(), coins + ShopManager::SilverChestCoin);
  EXPECT_FALSE(draw->Count->gameObject()->activeSelf()) << "an equipment result shows no count";
  CloseDraw();
  StepSeconds(1.1);
  EXPECT_FALSE(Shown(fmt::format("{}{}", silver, "FreeButton")));
  EXPECT_TRUE(Shown(fmt::format("{}{}", silver, "BuyButton")));
  EXPECT_TRUE(Shown(fmt::format("{}{}", silver, "FreeTime/NeedTimeValue")));

  // The date jumps by hand, and the screen is then given a little over a second of frames to
  // notice it.
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 6, 0, 0, 0));
  StepSeconds(1.1);
  EXPECT_TRUE(Shown(fmt::format("{}{}", silver, "FreeButton")));
  EXPECT_EQ(Shop()->TodaySilverChestDrawsNumber(), 0) << "the loop ran the daily reset";
}

TEST_F(ChestScreensTest, TheBuyButtonPaysWithKeysBeforeDiamonds) {
  // The first press takes the key and leaves the 350 diamonds alone. The second finds no key and
  // pays 300, leaving 50. The third has too little of either and is refused.
  DM()->SetSR_BoxKey(1);
  DM()->SetDiamond(350);
  OpenShop();
  const std::string buy = Under(kChests, "Chest0/BuyOneButton");

  ASSERT_TRUE(Click(buy));
  ASSERT_NE(Panel<UIShopSingleDraw>(), nullptr);
  EXPECT_EQ(DM()->SR_BoxKey(), 0);
  EXPECT_EQ(DM()->Diamond(), 350);
  CloseDraw();

  ASSERT_TRUE(Click(buy));
  ASSERT_NE(Panel<UIShopSingleDraw>(), nullptr);
  EXPECT_EQ(DM()->Diamond(), 50);
  CloseDraw();
  // Both draws count, whichever way they were paid, and each adds one to the limited vault's meter
  // as well.
  EXPECT_EQ(Shop()->LimitedChestDrawsNumber(), 2);
  EXPECT_EQ(Shop()->LimitedChestLinesValue(), 2);

  // Short of both: nothing is drawn.
  ASSERT_TRUE(Click(buy));
  EXPECT_EQ(Panel<UIShopSingleDraw>(), nullptr);
  EXPECT_EQ(DM()->Diamond(), 50);
  EXPECT_EQ(Shop()->LimitedChestDrawsNumber(), 2);
}

TEST_F(ChestScreensTest, AnAdvertDrawsAHeroBoxForNothing) {
  DM()->SetDiamond(0);
  GameEntry::GameData()->SetBool(IAPManager::ProductKey(MyIAPID::免广告卡), true);
  OpenShop();
  const std::string ads = Under(kChests, "Chest2/AdsButton");
  ASSERT_TRUE(Shown(ads));
  // Read before the tap, since a watched advert takes one from what is left.
  const int left = GameEntry::Ads()->GetAdsLimit(AdsID::黄金装备宝箱);
  ASSERT_TRUE(Click(ads));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIShopSingleDraw>() != nullptr; }, kFps));
  EXPECT_EQ(Panel<UIShopSingleDraw>()->Data()->DrawType, ShopManager::Gold);
  EXPECT_EQ(GameEntry::Ads()->GetAdsLimit(AdsID::黄金装备宝箱), left - 1);
  EXPECT_EQ(Shop()->GoldChestDrawsNumber(), 1);
  EXPECT_EQ(DM()->Diamond(), 0);
}

TEST_F(ChestScreensTest, AChestWithNothingToGiveTakesNoPayment) {
  // Empties the first equipment group and then makes the very next draw need it, so there is no
  // prize to hand out. The key must still be there afterwards, which means the prize is looked for
  // before payment is taken.
  DM()->GetAllEquipmentExtractData()[0].Equipments.clear();
  Shop()->SetLimitedChestRequiredNeedDrawForSupperEpic(1);
  DM()->SetSR_BoxKey(1);
  OpenShop();
  ASSERT_TRUE(Click(Under(kChests, "Chest0/BuyOneButton")));
  EXPECT_EQ(Panel<UIShopSingleDraw>(), nullptr);
  EXPECT_EQ(DM()->SR_BoxKey(), 1);
  EXPECT_EQ(GameEntry::Tips()->_txtMsg->text(), UtilExtension::AsLocalization("没有可抽取的奖品"));
}

TEST_F(ChestScreensTest, AFullMeterBuysTheChosenFeaturedItem) {
  constexpr const char* kChoose = "UIRoot/PopUI/UIShopChoose/Background/";
  // The featured item costs 180 points of the meter. At 179 the choice opens but confirming gives
  // nothing, and at 185 the purchase goes through and leaves 5.
  Shop()->SetLimitedChestLinesValue(179);
  UIShop* shop = OpenShop();
  EXPECT_FALSE(shop->TreasureIconRedPoint->activeSelf());
  ASSERT_TRUE(Click(Under(kChests, "LimitedBar/TreasureIcon")));
  ASSERT_NE(Panel<UIShopChoose>(), nullptr) << "it opens with a short meter too";
  StepSeconds(1);
  const std::size_t owned = GameEntry::Equipment()->CurPlayerEquipments().size();
  ASSERT_TRUE(Click(Under(kChoose, "ConfirmButton")));
  // A refused confirm leaves the choice open, so it has to be closed by its own button before the
  // second attempt.
  EXPECT_NE(Panel<UIShopChoose>(), nullptr);
  EXPECT_EQ(GameEntry::Equipment()->CurPlayerEquipments().size(), owned);
  ASSERT_TRUE(Click(Under(kChoose, "CloseButton")));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIShopChoose>() == nullptr; }, kFps));

  Shop()->SetLimitedChestLinesValue(185);
  // The red dot follows the setter at once, with no frame stepped in between.
  EXPECT_TRUE(shop->TreasureIconRedPoint->activeSelf());
  ASSERT_TRUE(Click(Under(kChests, "LimitedBar/TreasureIcon")));
  StepSeconds(1);
  // Picks the second entry, counted from zero. Handing out the first one regardless of the toggle
  // would fail the ID check below.
  ASSERT_TRUE(Click(Under(kChoose, "ChooseList/ChooseItem1/Toggle")));
  ASSERT_TRUE(Click(Under(kChoose, "ConfirmButton")));
  ASSERT_NE(Panel<UIReward>(), nullptr);
  UI()->CloseUI<UIReward>();
  ASSERT_TRUE(RunUntil([this] { return Panel<UIShopChoose>() == nullptr; }, kFps));
  const auto& items = GameEntry::Equipment()->CurPlayerEquipments();
  ASSERT_EQ(items.size(), owned + 1);
  EXPECT_EQ(items.back()->ID, Shop()->GetCurrentPeriodEquipments()[1]->ID);
  EXPECT_EQ(items.back()->QualityLv(), 3);
  EXPECT_EQ(Shop()->LimitedChestLinesValue(), 5);
  EXPECT_FALSE(shop->TreasureIconRedPoint->activeSelf());
}

TEST_F(ChestScreensTest, AnInvokedTabOpensItsPageEvenWhenItCannotBeTapped) {
  UIShop* shop = OpenShop();
  ASSERT_EQ(shop->topButtonList.size(), 2u);
  TopButton* topUp = shop->topButtonList[1];
  // Switches off only the tapping. Click still reports success, so the selected page is what shows
  // that nothing happened, while Invoke goes past the switch and changes the page.
  topUp->_selfBt->set_interactable(false);
  ASSERT_TRUE(Click("UIRoot/Common/UIShop/TopNavigationBar/TopButton1"));
  EXPECT_EQ(shop->SelectedPage(), 0) << "a tap does nothing";
  topUp->Invoke();
  EXPECT_EQ(shop->SelectedPage(), 1);
  EXPECT_TRUE(topUp->Enable());
  // The highlight has to move as a whole: the new tab gains its background and white text, and the
  // old one loses both.
  EXPECT_TRUE(topUp->TopBG->activeSelf());
  EXPECT_FALSE(shop->topButtonList[0]->TopBG->activeSelf());
  EXPECT_EQ(topUp->ButtonText->color(), ColorHelper::FromColor(ColorHelper::EColorType::White));
  EXPECT_EQ(shop->topButtonList[0]->ButtonText->color(),
            ColorHelper::FromColor(ColorHelper::EColorType::ShopNoSelectText));
}

TEST_F(ChestScreensTest, TheBuyButtonsKeepTheirPriceRightWhileTheShopIsHidden) {
  DM()->SetSR_BoxKey(0);
  UIShop* shop = OpenShop();
  UI::UIShop::BuyButton* ten = shop->LimitedVaultBar->BuyTenButton;
  // With no keys the button shows the diamond price for ten.
  EXPECT_EQ(ten->NeedCountText->text(), "2700");
  // Hiding keeps the panel and its buttons alive, so the pointer stays usable. The refresh event
  // has to reach the button while it is hidden, or it would come back showing the old price.
  UI()->HideUI<UIShop>();
  StepFrames(1);
  DM()->SetSR_BoxKey(12);
  EventManager::Send(EventID::RefreshDataUI);
  EXPECT_EQ(ten->NeedCountText->text(), ColorHelper::ToColorText("12", ColorHelper::EColorType::GainsText) + "/10");
  EXPECT_TRUE(ten->CanBuy());
}

}  // namespace
