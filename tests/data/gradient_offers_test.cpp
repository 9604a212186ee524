// The tiered offers with the shipped chains: which chains are current and at
// which positions, the daily restart, the price labels, and claiming cards
// for free, with adverts and with a purchase (the stand-in answers at once).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/iap_manager.h"
#include "data/data_manager.h"
#include "data/managers/gradient_manager.h"
#include "engine/core/clock.h"
#include "engine/device/device.h"
#include "engine/sdk/sdk.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;

class GradientOffersTest : public testsupport::RegistryFixture {
 protected:
  // The network state has to be in place before the managers start, so it is set here and not in a
  // test body.
  void BeforeBoot() override {
    engine::device::SetNetworkReachabilityOverride(engine::device::Reachability::ViaLocalAreaNetwork);
  }
  void TearDown() override {
    // The override is global to the process and would carry over into later tests if it were not
    // cleared.
    engine::device::SetNetworkReachabilityOverride(std::nullopt);
    testsupport::RegistryFixture::TearDown();
  }

  GradientManager* Gradient() const { return GameEntry::Gradient(); }
  DataManager* Data() const { return GameEntry::Data(); }
  static void Unlock(GameSystemID id) { GameEntry::Data()->GetGameSystemData(id)->SetIsUnlock(true); }
  std::vector<std::string> CurrentIds() const {
    std::vector<std::string> ids;
    // The order is kept, because a chain's place in this list is the position that the other calls
    // take.
    for (const GradientPanelData* p : Gradient()->CurrentPeriodicalPanelList()) ids.push_back(p->ID);
    return ids;
  }
  GradientCardData* Card(GradientCardID id) const { return Data()->GetGradientCardData(id); }
  // The index belongs to a position, not to a chain: position 1 holds the pets, or the adventurers
  // while pets are locked.
  int Index(int position) const { return Gradient()->GradientPanelIndex[position]; }
  void NextDay() { engine::Clock::SetFixed(engine::Clock::Now().AddDays(1)); }

  // GradientNextLevel sent while it lives.
  struct NextLevels {
    NextLevels() {
      // The handler holds this object's address, so the object must stay where it was built. The
      // destructor unregisters it before that address goes stale.
      sub = EventManager::Register(EventID::GradientNextLevel, [this](int, const EventArgs&) { ++count; });
    }
    ~NextLevels() { EventManager::UnRegister(sub); }
    int count = 0;
    EventSubscription sub;
  };
};

struct ChainCase {
  const char* name;
  bool pets, adventurers;
  std::vector<std::string> chains;
};

// The key offers stay at position 0 in every case. The adventurers come last, at position 2 with
// pets unlocked and at 1 without.
const ChainCase kChains[] = {
    {"only the key offers while both systems are locked", false, false, {"钥匙特惠"}},
    {"pets unlocked", true, false, {"钥匙特惠", "宠物好礼"}},
    {"adventurers at position 1 while pets are locked", false, true, {"钥匙特惠", "冒险者"}},
    {"all three", true, true, {"钥匙特惠", "宠物好礼", "冒险者"}},
};

class GradientChainsTest : public GradientOffersTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(GradientChainsTest, CurrentChainsFollowTheirGameSystems) {
  if (GetParam().pets) Unlock(GameSystemID::宠物);
  if (GetParam().adventurers) Unlock(GameSystemID::冒险者);
  EXPECT_EQ(CurrentIds(), GetParam().chains);
}

INSTANTIATE_TEST_SUITE_P(Gradient, GradientChainsTest, ::testing::ValuesIn(kChains), testsupport::NameField{});

TEST_F(GradientOffersTest, RestartResetsOnlyThePositionsOnOffer) {
  // All three positions are moved on, although just the first has a chain while both systems are
  // locked. Each assignment is also saved, as the last check reads position 2 from the save.
  for (int i = 0; i < 3; ++i) Gradient()->GradientPanelIndex[i] = 4;
  Gradient()->UpdateToNextData();
  EXPECT_EQ(Index(0), 0);
  EXPECT_EQ(Index(1), 4);
  EXPECT_EQ(Index(2), 4);
  EXPECT_EQ(GameEntry::GameData()->GetInt("GradientManager_GradientPanelIndex_2"), 4);
}

TEST_F(GradientOffersTest, FirstOpeningOfANewDayRestartsTheChainsAndAFreshInstallDoesNot) {
  EXPECT_EQ(Gradient()->PrevOpenDate(), engine::Clock::Today());
  EXPECT_FALSE(GameEntry::GameData()->HasKey("GradientManager_PrevOpenDate")) << "read without being stored";
  Gradient()->GradientPanelIndex[0] = 3;
  // Without a stored date the last opening reads as today, so a fresh install is not taken for a
  // new day and the index stays at 3.
  EXPECT_FALSE(Gradient()->CheckNewDay());
  EXPECT_EQ(Index(0), 3);
  EXPECT_FALSE(Gradient()->CheckNewDay()) << "the same day again";
  // This depends on the calls above having stored today's date. With nothing stored, the new day
  // would again read as the day of the last opening.
  NextDay();
  EXPECT_TRUE(Gradient()->CheckNewDay());
  EXPECT_EQ(Index(0), 0);
  EXPECT_EQ(Gradient()->PrevOpenDate(), engine::Clock::Today());
}

TEST_F(GradientOffersTest, PriceLabels) {
  EXPECT_EQ(Card(GradientCardID::卡片1)->TextKey(), UtilExtension::AsLocalization("免费"));
  EXPECT_EQ(Card(GradientCardID::卡片3)->TextKey(), GameEntry::IAP()->GetPrice(MyIAPID::钻石1));
  EXPECT_EQ(Card(GradientCardID::卡片3)->TextKey(), "US$0.99");
  // An advert card counts the day's views down on the same row.
  GradientCardData* advert = Card(GradientCardID::卡片2);
  const int limit = advert->AdsData()->Limit;
  ASSERT_EQ(limit, 3);
  // The stored number is the views left, not the views used: 2 shows as 2/3, and one more advert
  // brings it to 1/3.
  GameEntry::GameData()->SetInt(AdsManager::LimitKey(advert->AdsId), 2);
  EXPECT_EQ(advert->TextKey(), "2/3");
  GameEntry::Ads()->ShowAds(ParseIdOr<AdsID>(advert->AdsId), {});
  EXPECT_EQ(advert->TextKey(), "1/3");
}

TEST_F(GradientOffersTest, OnlyPurchaseCardsHaveAProductAndRewardsFollowTheirLists) {
  EXPECT_EQ(Card(GradientCardID::卡片1)->IAPData(), nullptr);
  EXPECT_EQ(Card(GradientCardID::卡片2)->IAPData(), nullptr);
  ASSERT_NE(Card(GradientCardID::卡片3)->IAPData(), nullptr);
  EXPECT_EQ(Card(GradientCardID::卡片3)->IAPData()->ID, "钻石1");
  const auto& rewards = Card(GradientCardID::卡片1)->RewardList();
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[0].ID, "普通宝箱钥匙");
  EXPECT_EQ(rewards[0].Reward, 1);
  EXPECT_EQ(rewards[1].Reward, 10);
  // The second call must return the same list, so references to it stay good and the label code
  // can call it often.
  EXPECT_EQ(&Card(GradientCardID::卡片1)->RewardList(), &rewards) << "built once";
}

TEST_F(GradientOffersTest, EveryShippedPurchaseCardShowsWhatItsProductGrants) {
  for (const GradientCardData& card : Data()->GetAllGradientCardData()) {
    // Free and advert cards have no product, so there is nothing to compare them with.
    if (!card.IsIap()) continue;
    ASSERT_NE(card.IAPData(), nullptr) << card.ID;
    // The card shows its own lists, but a purchase grants those of the product. The two tables
    // have to agree, or a player would be given something other than what was shown.
    EXPECT_EQ(card.RewardIdList, card.IAPData()->RewardID) << card.ID;
    EXPECT_EQ(card.CountList, card.IAPData()->Count) << card.ID;
  }
}

TEST_F(GradientOffersTest, FreeCardClaimMovesTheChainOnAndGrantsItsRewards) {
  GradientCardData* first = Card(GradientCardID::卡片1);
  // The amounts before the claim are noted, so the checks below hold whatever a new save starts
  // with.
  const double diamonds = Data()->Diamond(), keys = Data()->N_BoxKey();
  NextLevels sent;
  // The chain stands at its first card, so the second is refused, and this refusal must not send
  // an event or move the index.
  EXPECT_FALSE(Gradient()->Claim(0, Card(GradientCardID::卡片2))) << "not the claimable card";
  EXPECT_TRUE(Gradient()->Claim(0, first));
  EXPECT_FALSE(Gradient()->Claim(0, first)) << "claimed already";
  EXPECT_EQ(Index(0), 1);
  // Three claims were tried and one went through, so exactly one event is expected.
  EXPECT_EQ(sent.count, 1);
  EXPECT_EQ(Data()->Diamond(), diamonds + 10);
  EXPECT_EQ(Data()->N_BoxKey(), keys + 1);
  EXPECT_EQ(Gradient()->CurrentCard(0), Card(GradientCardID::卡片2));
}

TEST_F(GradientOffersTest, AdvertCardIsClaimedWithTheDaysLastView) {
  // Index 1 puts the advert card at the front of the chain, since indices count from 0.
  Gradient()->GradientPanelIndex[0] = 1;
  GradientCardData* advert = Card(GradientCardID::卡片2);
  NextLevels sent;
  std::vector<bool> answers;
  for (int i = 0; i < 3; ++i) {
    Gradient()->WatchAds(0, advert, [&](bool ok) { answers.push_back(ok); });
    // The card allows three views a day. The first two leave the chain at 1, and the third uses up
    // the last view and claims the card, which moves it to 2.
    EXPECT_EQ(Index(0), i < 2 ? 1 : 2) << "after advert " << i + 1;
  }
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(sent.count, 4) << "one per advert, one for the claim";
  // The views are used up and the chain has moved on, so the advert is refused, but the callback
  // still has to answer.
  Gradient()->WatchAds(0, advert, [&](bool ok) { answers.push_back(ok); });
  EXPECT_FALSE(answers.back()) << "no view left today";
}

TEST_F(GradientOffersTest, PurchaseCardMovesOnWhenItsProductIsBoughtAndGrantsTheProduct) {
  Gradient()->GradientPanelIndex[0] = 2;
  GradientCardData* paid = Card(GradientCardID::卡片3);
  const double diamonds = Data()->Diamond();
  auto& script = engine::sdk::SdkRuntime::Get().script();
  // The script is held by reference, so changing the outcome takes effect on the next purchase.
  script.purchaseOutcome = engine::sdk::PurchaseOutcome::Cancel;
  Gradient()->Purchase(0, paid);
  EXPECT_EQ(Index(0), 2) << "a cancelled purchase leaves the chain";
  script.purchaseOutcome = engine::sdk::PurchaseOutcome::Success;
  // Counting starts after the cancelled attempt, so the single event belongs to the successful
  // purchase.
  NextLevels sent;
  Gradient()->Purchase(0, paid);
  EXPECT_EQ(Index(0), 3);
  EXPECT_EQ(sent.count, 1);
  EXPECT_EQ(Data()->Diamond(), diamonds + 120) << "the pack's diamonds and its first-purchase bonus";
  // Buying the same pack elsewhere (the shop) does not move the chain.
  GameEntry::IAP()->Purchase(MyIAPID::钻石1);
  EXPECT_EQ(Index(0), 3);
}

TEST_F(GradientOffersTest, PurchaseAnsweredAfterTheDailyRestartLeavesTheChainAtItsStart) {
  // Stores today as the last opening, without which the next day would not be seen as new.
  Gradient()->CheckNewDay();  // the offers were opened today
  Gradient()->GradientPanelIndex[0] = 2;
  // The answer now comes two frames after the call, which leaves room for the daily restart while
  // the purchase is pending.
  engine::sdk::SdkRuntime::Get().script().purchaseFrames = 2;
  Gradient()->Purchase(0, Card(GradientCardID::卡片3));
  NextDay();
  EXPECT_TRUE(Gradient()->CheckNewDay());
  // Three frames are enough for the delayed answer to arrive after the restart.
  StepFrames(3);
  EXPECT_TRUE(GameEntry::IAP()->IsPurchased(MyIAPID::钻石1));
  // The product is granted, but the card bought is no longer the current one, so the late answer
  // must not push the restarted chain past its first card.
  EXPECT_EQ(Index(0), 0);
}

}  // namespace
