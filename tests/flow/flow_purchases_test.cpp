// Purchases in the whole game: what a product grants through the reward
// popup, the hero sold in the store owned wherever its purchase completes
// (on screen, off screen, restored at start on a new device), and the
// desktop's confirmation overlay asking the player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/sdk/iap_manager.h"
#include "data/data_manager.h"
#include "data/popups/ui_new_traveler.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "engine/sdk/overlay_presenter.h"
#include "engine/sdk/sdk.h"
#include "flow_fixture.h"

namespace flowtest {
namespace {

// Buys products through IAPManager against a scripted SDK and follows the result into the player's
// data, the store's flags and the popups. SetUp closes every panel first, so a popup found after a
// purchase belongs to that purchase. Expected amounts are read from the product rows, so the tests
// hold when the table is retuned. The restore tests change the script before the boot, while the
// overlay test replaces the presenter after it.
class PurchaseFlowTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllUI();
    StepFrames(1);
  }
  DataManager* Data() const { return GameEntry::Data(); }
  IAPManager* IAP() const { return GameEntry::IAP(); }
  // Returns the live record, not a copy: HasGet() can be asked again after a purchase, and the
  // address can be compared with the one a popup holds. The row must exist, since the pointer is
  // dereferenced unchecked.
  static const TravelerData& Sparta() { return *GameEntry::Data()->GetTravelerData(TravelerID::斯巴达); }
  // at() throws when the row has no amount at that place, instead of reading past the end.
  static int Count(const MyIAPData& row, std::size_t i) { return row.Count.at(i); }
  void Buy(MyIAPID id) {
    IAP()->Purchase(id);
    // The result is not expected within the Purchase() call; two frames let it arrive and the
    // popups open.
    StepFrames(2);
  }
  // The amounts the open reward popup shows, by reward ID.
  std::vector<std::pair<std::string, int>> PopupCells() const {
    std::vector<std::pair<std::string, int>> out;
    // With no popup open the list stays empty. Cells keep their order and are not added up by ID.
    if (UIReward* popup = Panel<UIReward>())
      for (UIRewardItem* cell : popup->Cells()) out.emplace_back(cell->rewardData.ID, cell->rewardData.Reward);
    return out;
  }
};

TEST_F(PurchaseFlowTest, FirstDiamondPackShowsAndGrantsTheRowAndItsBonusThenOnlyTheRow) {
  const MyIAPData& pack = *Data()->GetMyIAPData(MyIAPID::钻石1);
  const int n = Count(pack, 0);
  const double before = Data()->Diamond();
  Buy(MyIAPID::钻石1);
  // The first purchase adds the row's amount twice: with n = 60 the balance rises by 120, shown as
  // two cells of 60. The second adds 60 more, which makes 180 over the same starting balance.
  EXPECT_EQ(Data()->Diamond(), before + 2 * n);
  EXPECT_EQ(PopupCells(), (std::vector<std::pair<std::string, int>>{{"钻石", n}, {"钻石", n}}));
  // Closed before buying again, so that the cells read next are those of the second purchase
  // alone.
  CloseRewards();
  Buy(MyIAPID::钻石1);
  EXPECT_EQ(Data()->Diamond(), before + 3 * n);
  EXPECT_EQ(PopupCells(), (std::vector<std::pair<std::string, int>>{{"钻石", n}}));
}

TEST_F(PurchaseFlowTest, FailedPurchaseAnnouncesFalseAndGrantsNothing) {
  engine::sdk::SdkRuntime::Get().script().purchaseOutcome = engine::sdk::PurchaseOutcome::Failure;
  std::vector<std::pair<bool, MyIAPID>> heard;
  auto sub = EventManager::Register(EventID::IAPResultAfter, [&](int, const EventArgs& a) {
    heard.emplace_back(*EventArg<bool>(a, 0), *EventArg<MyIAPID>(a, 1));
  });
  const double before = Data()->Diamond();
  Buy(MyIAPID::钻石2);
  // The handler holds a reference to the local list, so it has to be removed before the test
  // returns.
  EventManager::UnRegister(sub);
  EXPECT_EQ(heard, (std::vector<std::pair<bool, MyIAPID>>{{false, MyIAPID::钻石2}}));
  EXPECT_EQ(Data()->Diamond(), before);
  EXPECT_FALSE(Panel<UIReward>());
}

TEST_F(PurchaseFlowTest, HeroBoughtWithNoScreenOpenIsOwnedWithItsPieces) {
  // If the seeded player already owned the hero, the checks after the purchase would prove
  // nothing.
  ASSERT_FALSE(Sparta().HasGet());
  const MyIAPData& hero = *Data()->GetMyIAPData(MyIAPID::冒险者斯巴达);
  Buy(MyIAPID::冒险者斯巴达);
  EXPECT_TRUE(Sparta().HasGet());
  EXPECT_TRUE(Store()->GetBool("TravelerHasGet斯巴达"));
  EXPECT_EQ(Data()->GetRewardCount(RewardID::斯巴达碎片), Count(hero, 0));
  for (const TravelerData& t : Data()->GetAllTravelerData()) {
    if (t.ID == "斯巴达") continue;
    EXPECT_FALSE(t.HasGet()) << t.ID;
  }
}

TEST_F(PurchaseFlowTest, HeroBoughtIsAnnouncedAboveItsPieces) {
  Buy(MyIAPID::冒险者斯巴达);
  UINewTraveler* popup = Panel<UINewTraveler>();
  ASSERT_NE(popup, nullptr);
  // The same record, compared by address, not just one with an equal ID.
  EXPECT_EQ(popup->Data()->TravelerData, &Sparta());
  EXPECT_TRUE(Panel<UIReward>()) << "the pieces are shown under it";
}

TEST_F(PurchaseFlowTest, HeroBoughtBeforeOwnershipWasKeptWithThePurchaseIsOwned) {
  // Sets the product's purchase flag and nothing else: HasGet() has to accept it without the
  // hero's own flag or a new purchase.
  Store()->SetBool(IAPManager::ProductKey(MyIAPID::冒险者斯巴达), true);
  EXPECT_TRUE(Sparta().HasGet());
}

TEST_F(PurchaseFlowTest, DesktopOverlayAsksThePlayer) {
  // From here on a purchase waits for a click on the overlay instead of being answered by the
  // script.
  engine::sdk::SdkRuntime::Get().SetPresenter(std::make_unique<engine::sdk::UiOverlayPresenter>());
  const double before = Data()->Diamond();
  IAP()->Purchase(MyIAPID::钻石1);
  StepFrames(2);
  EXPECT_EQ(Data()->Diamond(), before) << "nothing until the player answers";
  EXPECT_EQ(TextOf("SdkOverlay/Panel/Title"), "simulated purchase");
  ASSERT_TRUE(Click("SdkOverlay/Panel/Cancel"));
  StepFrames(1);
  EXPECT_EQ(Data()->Diamond(), before);
  // Asks for the same product again, as cancelling must leave it for sale.
  IAP()->Purchase(MyIAPID::钻石1);
  StepFrames(2);
  ASSERT_TRUE(Click("SdkOverlay/Panel/Confirm"));
  StepFrames(2);
  EXPECT_GT(Data()->Diamond(), before);
  EXPECT_TRUE(Panel<UIReward>());
}

class RestoreFlowTest : public PurchaseFlowTest {
 protected:
  void BeforeBoot() override {
    // The save is seeded first, then the SDK's list; both must be ready before the boot, because
    // the restore runs during the start.
    PurchaseFlowTest::BeforeBoot();
    // A new device: the store remembers the hero and the card, the save does not.
    auto& script = engine::sdk::SdkRuntime::Get().script();
    script.restorable = {"com.ostrel.game.sparta", "com.ostrel.game.noads"};
  }
};

TEST_F(RestoreFlowTest, StartReGrantsNonConsumablesTheHeroIncluded) {
  // No purchase is made in this test, so everything checked here was granted by the start itself.
  EXPECT_TRUE(IAP()->IsPurchased(MyIAPID::冒险者斯巴达));
  EXPECT_TRUE(IAP()->IsNoAds());
  EXPECT_TRUE(Sparta().HasGet());
  EXPECT_EQ(Data()->GetRewardCount(RewardID::斯巴达碎片), Count(*Data()->GetMyIAPData(MyIAPID::冒险者斯巴达), 0));
  // Every later start restores them again: refused as owned, granted once.
  const double diamonds = Data()->Diamond();
  Restart();
  // The counts are read after loading has finished, so a second grant during the restart would
  // show in them.
  FinishLoading();
  EXPECT_EQ(Data()->Diamond(), diamonds);
  EXPECT_EQ(Data()->GetRewardCount(RewardID::斯巴达碎片), Count(*Data()->GetMyIAPData(MyIAPID::冒险者斯巴达), 0));
}

}  // namespace
}  // namespace flowtest
