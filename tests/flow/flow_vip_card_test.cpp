// The privilege cards in the booted game: opened from home with the tab bar
// hidden, the free diamonds for everybody, the two cards bought here and
// their daily bonuses, claim-all in one pop-up, and the resource bar showing
// the new diamonds at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/localization/localization_text.h"
#include "core/sdk/iap_manager.h"
#include "core/ui/open_panel.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/mining_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/resource_item.h"
#include "data/shell/ui_navigation_bar.h"
#include "data/shell/ui_resource_bar.h"
#include "engine/core/clock.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "flow_fixture.h"
#include "hub/home/ui_home.h"
#include "hub/vip_card/ui_vip_card.h"

namespace flowtest {
namespace {

// Drives the privilege card panel by taps and by direct handler calls, and checks each claim in
// several places: the reward pop-up, the player's balances, the buttons' look and the red points.
// Cards are owned either through Own, called before Open so that the panel starts with them, or
// through a scripted purchase made on the open panel. Claims depend on the game's clock, so moving
// it a day ahead offers them again. CloseRewards has to come before a later check that no pop-up
// opened, or the old one would still be found.
class VipCardTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    // Set on the row itself, because GM()->UnlockSystem could also queue an announcement over the
    // screens under test.
    GameEntry::Data()->GetGameSystemData(GameSystemID::特权卡)->SetIsUnlock(true);
    UI()->CloseAllPopUI();
    // Home shown again, with the cards' button now that their system is open.
    UI()->HideUI<UIHome>();
    StepFrames(1);
    UI()->OpenUI<UIHome>(UILevel::Common);
    StepFrames(1);
  }
  static IAPManager* IAP() { return GameEntry::IAP(); }
  static DataManager* Data() { return GameEntry::Data(); }
  UIVipCard* Vip() const { return Panel<UIVipCard>(); }
  // This overload hides the fixture's Tap, so the call to that one has to be qualified.
  bool Tap(const engine::Component* c) { return FlowFixture::Tap(c, 2); }
  // Closes an earlier panel first, so pointers taken from it must not be used after this call;
  // take the returned one. The result is null if the panel did not open.
  UIVipCard* Open() {
    UI()->CloseAllPopUI();
    StepFrames(1);
    OpenPanel(PanelID::UIVipCard, UILevel::PopUI);
    StepSeconds(0.5);
    return Vip();
  }
  // Writes the purchase flag without a purchase, so no product reward changes the balances that
  // the tests compare.
  static void Own(MyIAPID id) { GameEntry::GameData()->SetBool(IAPManager::ProductKey(id), true); }
  // A material other than Normal counts as grey. The button's own object must carry a Graphic,
  // since the result is used unchecked.
  static bool Grey(const MyButton* b) {
    return b->gameObject()->GetComponent<engine::ui::Graphic>()->material() != engine::gfx::Material::Normal;
  }
  // Entries are not merged: 20 free diamonds and 50 from a card give two strings, not one of 70.
  // The sort goes by bytes, so expected lists pass through Sorted to get the same order.
  static std::vector<std::string> Listed(UIReward* popup) {
    std::vector<std::string> shown;
    for (const RewardData& r : *popup->Data()->RewardList) shown.push_back(r.ID + " x" + std::to_string(r.Reward));
    std::sort(shown.begin(), shown.end());
    return shown;
  }
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  static std::string BarDiamonds() {
    return GameEntry::NavigationBar()->ResourceBar()->ItemAt(UIResourceBar::Diamond)->ResourceValue->text();
  }
  static bool TabBarShown() {
    UINavigationBar* bar = GameEntry::NavigationBar()->NavigationBar();
    return bar && bar->IsShow() && bar->gameObject()->activeInHierarchy();
  }
};

TEST_F(VipCardTest, WithoutCardsFromHomeOnlyTheFreeDiamondsAreClaimable) {
  ASSERT_TRUE(TabBarShown());
  ASSERT_TRUE(Tap(Panel<UIHome>()->btnCard));
  ASSERT_TRUE(RunUntil([this] { return Vip() != nullptr; }, kFps));
  StepSeconds(0.5);
  UIVipCard* vip = Vip();
  EXPECT_FALSE(TabBarShown()) << "hidden while the cards are open";

  EXPECT_TRUE(Shown(vip->btnBuyADFree));
  EXPECT_TRUE(Shown(vip->btnBuyMining));
  // Compared with the store's own answer instead of a fixed text, so the test does not depend on
  // currency or price.
  EXPECT_EQ(vip->txtADFreePrice->text(), IAP()->GetPrice(MyIAPID::免广告卡));
  EXPECT_EQ(vip->txtMiningPrice->text(), IAP()->GetPrice(MyIAPID::挖矿卡));
  EXPECT_FALSE(Shown(vip->btnClaimByAdsFree));
  EXPECT_FALSE(Shown(vip->btnClaimByMining));
  EXPECT_TRUE(Shown(vip->objNotBuyNoAds));
  EXPECT_FALSE(Shown(vip->objHasBuyNoAds));
  EXPECT_TRUE(Shown(vip->FreeRedPoint));
  EXPECT_FALSE(Grey(vip->btnClaimDiamond));
  EXPECT_FALSE(Grey(vip->btnClaimAll));

  const double diamonds = Data()->Diamond();
  const std::string before = BarDiamonds();
  ASSERT_TRUE(Tap(vip->btnClaimAll));
  ASSERT_TRUE(Panel<UIReward>());
  EXPECT_EQ(Listed(Panel<UIReward>()), Sorted({"钻石 x20"}));
  EXPECT_EQ(Data()->Diamond(), diamonds + 20);
  EXPECT_TRUE(Grey(vip->btnClaimAll));
  EXPECT_TRUE(Grey(vip->btnClaimDiamond));
  EXPECT_EQ(vip->txtDiamondKey->Key, "已领取");
  EXPECT_FALSE(Shown(vip->FreeRedPoint));
  // Without cards the free diamonds were the only thing to claim, so taking them must clear the
  // red point as well.
  EXPECT_FALSE(GameEntry::RedPoint()->IsShowVipCardRedPoint());
  EXPECT_NE(BarDiamonds(), before);
  CloseRewards();

  ASSERT_TRUE(Tap(vip->btnBack));
  StepFrames(2);
  EXPECT_FALSE(Vip());
  EXPECT_TRUE(TabBarShown()) << "back when they close";
}

TEST_F(VipCardTest, TheResourceBarShowsTheNewDiamondsInTheSameFrame) {
  UIVipCard* vip = Open();
  const std::string before = BarDiamonds();
  // Called directly because Tap steps frames, which would give the bar time to catch up and hide a
  // late update.
  vip->OnClaimDiamond();
  const std::string after = BarDiamonds();
  EXPECT_NE(after, before);
  GameEntry::NavigationBar()->ResourceBar()->RefreshBar();
  EXPECT_EQ(after, BarDiamonds()) << "what a later refresh would write";
}

TEST_F(VipCardTest, WithBothCardsClaimAllTakesEverythingInOnePopupAndPickaxesPassTheCap) {
  Own(MyIAPID::免广告卡);
  Own(MyIAPID::挖矿卡);
  MiningManager* mine = GameEntry::Mining();
  // Starts at the cap so that the bonus has to go beyond it: a clamped count would stay at
  // MaxCount instead of reaching MaxCount + 50.
  mine->SetNowCount(mine->MaxCount());
  const double diamonds = Data()->Diamond();
  const int energy = Data()->CurEnergy();
  UIVipCard* vip = Open();
  EXPECT_FALSE(Shown(vip->btnBuyADFree));
  EXPECT_FALSE(Shown(vip->btnBuyMining));
  EXPECT_TRUE(Shown(vip->objHasBuyNoAds));
  EXPECT_TRUE(Shown(vip->objHasBuyMining));
  for (engine::GameObject* dot : {vip->FreeRedPoint, vip->AdsRedPoint, vip->MiningRedPoint}) EXPECT_TRUE(Shown(dot));

  ASSERT_TRUE(Tap(vip->btnClaimAll));
  ASSERT_TRUE(Panel<UIReward>());
  EXPECT_EQ(Listed(Panel<UIReward>()), Sorted({"钻石 x20", "广告体力 x50", "钻石 x50", "稿子 x50"}));
  // 20 free diamonds plus 50 from the no-ads card make 70; the mining card adds pickaxes only.
  EXPECT_EQ(Data()->Diamond(), diamonds + 70);
  EXPECT_EQ(Data()->CurEnergy(), energy + 50);
  EXPECT_EQ(mine->NowCount(), mine->MaxCount() + 50);
  for (MyButton* b : {vip->btnClaimDiamond, vip->btnClaimByAdsFree, vip->btnClaimByMining, vip->btnClaimAll})
    EXPECT_TRUE(Grey(b)) << b->gameObject()->name();
  EXPECT_FALSE(GameEntry::RedPoint()->IsShowVipCardRedPoint());
  CloseRewards();

  // Goes straight to the handler, so the handler itself must refuse a second claim, whatever a
  // grey button does with a tap.
  vip->OnClaimAll();
  StepFrames(1);
  EXPECT_FALSE(Panel<UIReward>()) << "nothing left today";
  EXPECT_EQ(Data()->Diamond(), diamonds + 70);

  // The next local day offers the three again.
  engine::Clock::SetFixed(engine::Clock::Now().AddDays(1));
  // Open has closed the old panel, so vip must be replaced before it is read again.
  vip = Open();
  EXPECT_FALSE(Grey(vip->btnClaimAll));
  EXPECT_EQ(vip->txtAdsKey->Key, "领取");
  EXPECT_TRUE(GameEntry::RedPoint()->IsShowVipCardRedPoint());
}

// One claim with its button and label. They are pointers to members because the table is built
// before a panel exists; the test applies them to its own panel with ->*.
struct SingleClaim {
  const char* name;
  MyButton* UIVipCard::*button;
  LocalizationText* UIVipCard::*label;
  std::vector<std::string> shown;
};

const SingleClaim kSingles[] = {
    {"free_diamonds", &UIVipCard::btnClaimDiamond, &UIVipCard::txtDiamondKey, {"钻石 x20"}},
    {"no_ads_bonus", &UIVipCard::btnClaimByAdsFree, &UIVipCard::txtAdsKey, {"广告体力 x50", "钻石 x50"}},
    {"mining_bonus", &UIVipCard::btnClaimByMining, &UIVipCard::txtMiningKey, {"稿子 x50"}},
};

class VipSingleClaimTest : public VipCardTest, public ::testing::WithParamInterface<SingleClaim> {};

TEST_P(VipSingleClaimTest, TakesOnlyItsOwnAndOnlyOnceADay) {
  Own(MyIAPID::免广告卡);
  Own(MyIAPID::挖矿卡);
  UIVipCard* vip = Open();
  ASSERT_TRUE(Tap(vip->*GetParam().button));
  ASSERT_TRUE(Panel<UIReward>());
  EXPECT_EQ(Listed(Panel<UIReward>()), Sorted(GetParam().shown));
  EXPECT_EQ((vip->*GetParam().label)->Key, "已领取");
  EXPECT_FALSE(Grey(vip->btnClaimAll)) << "the other two are still there";
  int greyed = 0;
  // Each true adds 1, so a sum of 1 means that just the claimed button turned grey.
  for (MyButton* b : {vip->btnClaimDiamond, vip->btnClaimByAdsFree, vip->btnClaimByMining}) greyed += Grey(b);
  EXPECT_EQ(greyed, 1);
  CloseRewards();
  // The tap must still land on the grey button, yet bring no second pop-up.
  ASSERT_TRUE(Tap(vip->*GetParam().button));
  EXPECT_FALSE(Panel<UIReward>());
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Vip, VipSingleClaimTest, ::testing::ValuesIn(kSingles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VipCardTest, ACardBoughtHereTurnsItsRowToTheClaimAndAFailedPurchaseChangesNothing) {
  UIVipCard* vip = Open();
  // The outcome is kept in a shared runtime object and stays until it is replaced, so it is set
  // again before the second purchase.
  engine::sdk::SdkRuntime::Get().script().purchaseOutcome = engine::sdk::PurchaseOutcome::Failure;
  ASSERT_TRUE(Tap(vip->btnBuyMining));
  StepFrames(3);
  EXPECT_TRUE(Shown(vip->btnBuyMining));
  EXPECT_FALSE(Shown(vip->btnClaimByMining));

  engine::sdk::SdkRuntime::Get().script().purchaseOutcome = engine::sdk::PurchaseOutcome::Success;
  ASSERT_TRUE(Tap(vip->btnBuyADFree));
  StepFrames(3);
  // Checked before the panel, so that a failure tells a purchase that did not go through from a
  // panel that did not update.
  ASSERT_TRUE(IAP()->IsPurchased(MyIAPID::免广告卡));
  CloseRewards();  // what the product row itself brings
  EXPECT_FALSE(Shown(vip->btnBuyADFree));
  EXPECT_TRUE(Shown(vip->btnClaimByAdsFree));
  EXPECT_TRUE(Shown(vip->AdsRedPoint));
  EXPECT_TRUE(Shown(vip->objHasBuyNoAds));
  EXPECT_TRUE(Shown(vip->btnBuyMining)) << "the other card is still to buy";
}

}  // namespace
}  // namespace flowtest
