// The treasure chests: the items one chest gives and grants, the point cycle
// and its queue of bonus chests, claiming them, the advert chests, the
// preview against what the rolls really give, and a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/treasure_chests_manager.h"
#include "data/tables/collection_tables.h"
#include "data_test_helpers.h"
#include "engine/device/device.h"
#include "engine/sdk/sdk_runtime.h"
#include "restart_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using TC = TreasureChestsManager;

// Fetches the manager on each call, so no test here holds a reference across Restart(). The
// pointer is dereferenced unchecked, so the game must be booted first.
TC& Chests() { return *GameEntry::TreasureChests(); }
using testsupport::DM;

using testsupport::Album;

// Tests share the restart fixture, so a case can change the save, call Restart() and read the
// state back through Chests().
class TreasureChestsTest : public testsupport::RestartFixture {
 protected:
  // Reachability is forced before boot, so the result does not depend on the network of the
  // machine that runs the tests.
  void BeforeBoot() override {
    engine::device::SetNetworkReachabilityOverride(engine::device::Reachability::ViaLocalAreaNetwork);
  }
  void TearDown() override {
    // The override outlives a single test unless cleared, so it goes before the base fixture tears
    // down.
    engine::device::SetNetworkReachabilityOverride(std::nullopt);
    testsupport::RestartFixture::TearDown();
  }
  // Each pair is a chest kind and the points that chest cost, oldest first.
  static std::vector<Pair> Queue() { return Chests().GetTreasuryStack(); }
};

// ---- Point cycle

TEST_F(TreasureChestsTest, TenGoldChestsEarnThreeBonusChests) {
  // A gold chest adds 10 points, so ten make 100. The first three steps cost 20, 30 and 40, which
  // takes 90 and leaves 10 towards the fourth.
  for (int i = 0; i < 10; ++i) Chests().DrawItem(TC::Gold);
  EXPECT_EQ(Chests().CurIndex(), 3);
  EXPECT_EQ(Chests().LosePointValue(), 10);
  // The sum counts the points held in queued chests too: 90 queued plus 10 loose.
  EXPECT_EQ(Chests().CurPointSum(), 100);
  // The fourth step costs 80, and the 10 loose points already count towards it.
  EXPECT_EQ(Chests().NeedPointValue(), 70);
  EXPECT_EQ(Chests().NeedAllPointValue(), 80);
  EXPECT_EQ(Queue(), (std::vector<Pair>{{TC::Silver, 20}, {TC::Silver, 30}, {TC::Gold, 40}}));
}

// One draw can pass several steps: the 50 points of a pet chest pay for 20 and then 30, with
// nothing left over.
TEST_F(TreasureChestsTest, OnePetChestEarnsTwoBonusChestsAtOnce) {
  Chests().DrawItem(TC::Pet);
  EXPECT_EQ(Queue(), (std::vector<Pair>{{TC::Silver, 20}, {TC::Silver, 30}}));
  EXPECT_EQ(Chests().LosePointValue(), 0);
  EXPECT_EQ(Chests().CurIndex(), 2);
  EXPECT_EQ(Chests().CurPointSum(), 50);
  EXPECT_TRUE(Chests().CanUsePoint());
}

TEST_F(TreasureChestsTest, CycleStartsAgainAfterItsLastStep) {
  // Starts on the last of the nine steps, 5 points short of its cost of 180.
  Chests().SetCurIndex(8);
  Chests().SetLosePointValue(175);
  // Five silver chests add 10 points: 175 + 10 = 185, which pays the 180 and carries 5 into the
  // new cycle at step 0.
  for (int i = 0; i < 5; ++i) Chests().DrawItem(TC::Silver);
  EXPECT_EQ(Chests().CurIndex(), 0);
  EXPECT_EQ(Chests().LosePointValue(), 5);
  EXPECT_EQ(Queue(), (std::vector<Pair>{{TC::Diamond, 180}}));
  // An index past the end wraps rather than being refused: 13 modulo 9 is 4.
  Chests().SetCurIndex(9 + 4);
  EXPECT_EQ(Chests().CurIndex(), 4) << "kept modulo the nine steps";
}

// Opening the top chest must not feed the cycle, or the diamond chest at the end of a cycle would
// help to pay for the next one.
TEST_F(TreasureChestsTest, DiamondChestsAddNoPoints) {
  for (int i = 0; i < 3; ++i) Chests().DrawItem(TC::Diamond);
  EXPECT_EQ(Chests().CurPointSum(), 0);
  EXPECT_EQ(Chests().LosePointValue(), 0);
  EXPECT_FALSE(Chests().CanUsePoint());
}

TEST_F(TreasureChestsTest, UsePointClaimsTheOldestBonusChest) {
  // With an empty queue the call must neither take points nor grant a chest.
  Chests().UsePoint();  // nothing to claim: nothing changes
  EXPECT_EQ(Chests().CurPointSum(), 0);
  EXPECT_EQ(DM().SilverBox(), 0);

  for (int i = 0; i < 4; ++i) Chests().DrawItem(TC::Gold);  // 40 points: one silver chest of 20
  Chests().DrawItem(TC::Pet);                               // 90: a silver chest of 30 and a gold one of 40
  // The 20 points left from the gold chests and the 50 from the pet chest make 70, exactly the 30
  // and 40 of the next two steps.
  ASSERT_EQ(Queue().size(), 3u);
  Chests().UsePoint();
  // Claiming takes the chest's own cost off the sum: 90 - 20 = 70.
  EXPECT_EQ(Chests().CurPointSum(), 70);
  EXPECT_EQ(DM().SilverBox(), 1);
  EXPECT_EQ(Queue(), (std::vector<Pair>{{TC::Silver, 30}, {TC::Gold, 40}}));
  Chests().UsePoint();
  Chests().UsePoint();
  EXPECT_EQ(DM().SilverBox(), 2);
  EXPECT_EQ(DM().GoldBox(), 1);
  EXPECT_EQ(Chests().CurPointSum(), 0);
  EXPECT_FALSE(Chests().CanUsePoint());
  // The array is indexed by chest kind, from bronze at 0 to diamond at 4, so this reads two silver
  // and one gold.
  EXPECT_EQ(Chests().GetBoxCount(), (std::array<int, 5>{0, 2, 1, 0, 0}));
}

// The pet chest queues 20 and 30, the gold one adds 10 loose points, and the claim removes the 20.
// What must come back is one chest of 30 plus 10 loose, a sum of 40.
TEST_F(TreasureChestsTest, PointsAndQueueSurviveARestart) {
  Chests().DrawItem(TC::Pet);
  Chests().DrawItem(TC::Gold);
  Chests().UsePoint();
  Chests().SetSkipAnimation(true);

  Restart();

  EXPECT_EQ(Queue(), (std::vector<Pair>{{TC::Silver, 30}}));
  EXPECT_EQ(Chests().CurPointSum(), 40);
  EXPECT_EQ(Chests().LosePointValue(), 10);
  EXPECT_EQ(Chests().CurIndex(), 2);
  EXPECT_TRUE(Chests().SkipAnimation());
}

// A bad entry is dropped alone. The valid one behind it stays in the queue and can still be
// claimed.
TEST_F(TreasureChestsTest, ASavedBonusChestOfNoKnownKindIsDropped) {
  GameEntry::GameData()->SetString("TreasureChestsManager_TreasuryStack",
                                   R"({"Data":[{"key":9,"value":20},{"key":2,"value":40}]})");
  Restart();
  EXPECT_EQ(Queue(), (std::vector<Pair>{{TC::Gold, 40}}));
  Chests().UsePoint();
  EXPECT_EQ(DM().GoldBox(), 1);
}

// ---- Items of one chest

struct ShapeCase {
  const char* name;
  int kind;
  int extras;  // items before the rolls (-1: one or two)
};

// One row per chest kind, bronze to diamond. Only the pet and diamond chests put items in front of
// their rolls.
const ShapeCase kShapes[] = {
    {"bronze", TC::Bronze, 0}, {"silver", TC::Silver, 0},   {"gold", TC::Gold, 0},
    {"pet", TC::Pet, -1},      {"diamond", TC::Diamond, 1},
};

class TreasureShapeTest : public TreasureChestsTest, public ::testing::WithParamInterface<ShapeCase> {};

// Everything a chest gives comes from its preview, after its extra items,
// and lands in the wallet or the album.
TEST_P(TreasureShapeTest, RolledItemsAreShownInThePreviewAndGranted) {
  const ShapeCase& c = GetParam();
  // The preview is taken once, before any draw, so albums unlocked along the way do not change
  // what the rolls are compared with.
  const std::vector<TreasureChestsData> preview = Chests().GetPrizePool(c.kind);
  const int rolls = TC::RollsPerChest(c.kind);
  for (int chest = 0; chest < 300; ++chest) {
    // Balances are read again for each chest, so the checks below measure this draw alone.
    const double coins = DM().Coin(), iron = DM().IronStone(), diamonds = DM().Diamond();
    const std::vector<TreasureChestsData> items = Chests().DrawItem(c.kind);
    // Whatever exceeds the roll count is an extra item, and the extras come first in the list.
    const int extras = static_cast<int>(items.size()) - rolls;
    if (c.extras >= 0) ASSERT_EQ(extras, c.extras);
    else ASSERT_TRUE(extras == 1 || extras == 2) << extras;
    double gotCoins = 0, gotIron = 0, gotDiamonds = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      const TreasureChestsData& item = items[static_cast<std::size_t>(i)];
      // An item is either an album or a reward, never both and never neither.
      ASSERT_NE(item.IsCollection(), item.IsReward());
      // Totals are taken before the extras are skipped below, because extras are granted to the
      // wallet as well.
      if (item.rewardID == RewardID::金币) gotCoins += item.count;
      if (item.rewardID == RewardID::天外陨铁) gotIron += item.count;
      if (item.rewardID == RewardID::钻石) gotDiamonds += item.count;
      // Extras are not part of the preview, so they are checked by type only: pet materials for
      // the pet chest, diamonds for the diamond chest.
      if (i < extras) {
        const bool petMaterial = item.rewardID == RewardID::宠物饼干 || item.rewardID == RewardID::宠物蛋;
        EXPECT_TRUE(c.kind == TC::Pet ? petMaterial : item.rewardID == RewardID::钻石);
        continue;
      }
      // An album rolled whole after it was owned comes as 60 pieces.
      TreasureChestsData shown = item;
      // The preview lists a whole album with count 0, so the 60-piece form is turned back into
      // that before the search.
      if (item.IsCollection() && item.count == TC::UnlockedAlbumPieces) shown.count = 0;
      EXPECT_NE(std::find(preview.begin(), preview.end(), shown), preview.end())
          << "reward " << IdText(item.rewardID) << " album " << IdText(item.collectionAlbumID) << " x" << item.count;
    }
    EXPECT_EQ(DM().Coin(), coins + gotCoins);
    EXPECT_EQ(DM().IronStone(), iron + gotIron);
    EXPECT_EQ(DM().Diamond(), diamonds + gotDiamonds);
    // Stops at the first chest that fails, so one fault does not repeat its message up to 300
    // times.
    if (::testing::Test::HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TreasureShapeTest, ::testing::ValuesIn(kShapes), testsupport::NameField{});

TEST_F(TreasureChestsTest, DiamondItemIsTheSumOfFourPicks) {
  for (int i = 0; i < 200; ++i) {
    const std::vector<TreasureChestsData> items = Chests().DrawItem(TC::Diamond);
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[0].rewardID, RewardID::钻石);
    // The bounds are four times 50 and four times 500, and a sum of multiples of 50 stays a
    // multiple of 50.
    EXPECT_GE(items[0].count, 200);
    EXPECT_LE(items[0].count, 2000);
    EXPECT_EQ(items[0].count % 50, 0);
    // The second item is the chest's one roll, which gives an album of rarity 3 or 4.
    ASSERT_TRUE(items[1].IsCollection());
    const int rare = Album(items[1].collectionAlbumID).Rare;
    EXPECT_TRUE(rare == 3 || rare == 4) << rare;
  }
}

TEST_F(TreasureChestsTest, AlbumRolledWholeTwiceUnlocksThenGivesSixtyPieces) {
  const CollectionAlbumData& row = DM().GetAllCollectionAlbumData().front();
  const auto id = ParseIdOr<CollectionAlbumID>(row.ID);
  // Points at the live album record, so the effect of each push below shows through it.
  CollectionAlbumData* album = &Album(id);
  ASSERT_FALSE(album->IsUnlock());
  // A count of 0 means the whole album, while a positive count means that many pieces.
  const TreasureChestsData whole(id, 0);
  whole.PushItemToPlayer();
  EXPECT_TRUE(album->IsUnlock());
  EXPECT_EQ(album->PieceCount(), 0);
  // The album is owned by now, so the same item turns into 60 pieces instead of a second unlock.
  whole.PushItemToPlayer();
  EXPECT_EQ(album->PieceCount(), 60);
  // Pieces add to those already held: 60 + 5 = 65.
  TreasureChestsData(id, 5).PushItemToPlayer();
  EXPECT_EQ(album->PieceCount(), 65);
  EXPECT_TRUE(TreasureChestsData(id, 5).IsPieces());
  EXPECT_FALSE(whole.IsPieces());
}

TEST_F(TreasureChestsTest, UnknownKindGivesNothingAndAddsNoPoints) {
  // The values just outside the valid kinds 0 to 4, one on each side.
  for (int kind : {-1, 5}) {
    testsupport::ExpectErrors errors;
    EXPECT_TRUE(Chests().DrawItem(kind).empty());
  }
  EXPECT_TRUE(Chests().GetPrizePool(7).empty());
  EXPECT_EQ(Chests().CurPointSum(), 0);
}

TEST_F(TreasureChestsTest, AnEmptyAlbumGroupGivesCoinsInstead) {
  // Moving each album of rarity 3 and 4 to rarity 9 leaves the diamond chest's roll with no album
  // to pick.
  for (CollectionAlbumData& album : DM().GetAllCollectionAlbumData())
    if (album.Rare == 3 || album.Rare == 4) album.Rare = 9;
  const double coins = DM().Coin();
  std::vector<TreasureChestsData> items;
  {
    testsupport::ExpectErrors errors;
    items = Chests().DrawItem(TC::Diamond);
  }
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].rewardID, RewardID::金币);
  EXPECT_GT(items[1].count, 0);
  // The substitute coins are paid out, not just listed.
  EXPECT_EQ(DM().Coin(), coins + items[1].count);
}

// ---- Preview

TEST_F(TreasureChestsTest, PreviewFollowsTheRollTableAndTheActualCoinValues) {
  // Counts the albums of one rarity shown with exactly this many pieces; 0 asks for whole albums.
  auto albumsOf = [](const std::vector<TreasureChestsData>& list, int rare, int pieces) {
    int n = 0;
    for (const TreasureChestsData& item : list)
      if (item.IsCollection() && item.count == pieces && Album(item.collectionAlbumID).Rare == rare) ++n;
    return n;
  };
  // The size of a rarity group in the table, which is how many entries a complete preview must
  // show for it.
  auto groupSize = [](int rare) {
    return static_cast<int>(std::count_if(DM().GetAllCollectionAlbumData().begin(),
                                          DM().GetAllCollectionAlbumData().end(),
                                          [rare](const CollectionAlbumData& a) { return a.Rare == rare; }));
  };

  const std::vector<TreasureChestsData> bronze = Chests().GetPrizePool(TC::Bronze);
  EXPECT_EQ(albumsOf(bronze, 1, 5), groupSize(1)) << "the bronze chest gives rarity-1 albums as 5 pieces";
  EXPECT_EQ(albumsOf(bronze, 1, 2), 0);
  EXPECT_EQ(albumsOf(bronze, 2, 5), groupSize(2));
  std::vector<int> coins;
  for (const TreasureChestsData& item : bronze)
    if (item.rewardID == RewardID::金币) coins.push_back(item.count);
  // Comparing whole vectors also fixes the order and any repeated amounts, not just the set of
  // values.
  std::vector<int> actual;
  for (int amount : TC::CoinReward()) actual.push_back(amount);
  EXPECT_EQ(coins, actual);

  // The pet chest rolls rarity 2 and 3 only: no other album is shown.
  for (const TreasureChestsData& item : Chests().GetPrizePool(TC::Pet))
    if (item.IsCollection()) {
      const int rare = Album(item.collectionAlbumID).Rare;
      EXPECT_TRUE(rare == 2 || rare == 3) << IdText(item.collectionAlbumID);
    }
  const std::vector<TreasureChestsData> pet = Chests().GetPrizePool(TC::Pet);
  // Rarity-3 albums appear twice in the pet preview, once whole and once as 5 pieces.
  EXPECT_EQ(albumsOf(pet, 3, 0), groupSize(3));
  EXPECT_EQ(albumsOf(pet, 3, 5), groupSize(3));
}

// ---- Advert chests

struct AdsCase {
  const char* name;
  // The advert's index equals the kind of the chest it gives, which is why it also indexes
  // GetBoxCount() below.
  int ad;
  RewardID chest;
  int count;
};

const AdsCase kAds[] = {
    {"bronze", 0, RewardID::青铜宝箱, 30},
    {"silver", 1, RewardID::白银宝箱, 20},
    {"gold", 2, RewardID::黄金宝箱, 10},
    {"pet", 3, RewardID::宠物宝箱, 2},
};

class TreasureAdsTest : public TreasureChestsTest, public ::testing::WithParamInterface<AdsCase> {};

TEST_P(TreasureAdsTest, WatchedAdvertPutsItsChestsInTheWalletThenRunsTheEndAction) {
  const AdsCase& c = GetParam();
  EXPECT_EQ(TC::GetAdsDrawCount(c.ad), c.count);
  const RewardData reward = TC::GetAdsBoxReward(c.ad);
  EXPECT_EQ(reward.GetRewardID(), c.chest);
  EXPECT_EQ(reward.Reward, c.count);
  const int left = Chests().GetAdsCount(c.ad);
  ASSERT_GT(left, 0);
  // Nothing has been watched yet, so the count left is the full limit.
  EXPECT_EQ(left, Chests().GetAdsMaxLimit(c.ad));

  int ended = 0;
  // The counter is captured by reference and the case by copy, since the action runs later, while
  // frames are stepped.
  Chests().ShowAds(c.ad, [&ended, c] {
    // The chests are already in the wallet when the draw opens.
    EXPECT_EQ(DM().GetRewardCount(c.chest), c.count);
    ++ended;
  });
  StepFrames(3);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Chests().GetBoxCount()[static_cast<std::size_t>(c.ad)], c.count);
  // A finished advert uses up one view, however many chests it gives.
  EXPECT_EQ(Chests().GetAdsCount(c.ad), left - 1);

  // The scripted outcome applies to the next advert, which must neither run the end action nor add
  // chests.
  engine::sdk::SdkRuntime::Get().script().advertOutcome = engine::sdk::AdOutcome::Failed;
  Chests().ShowAds(c.ad, [&ended] { ++ended; });
  StepFrames(3);
  EXPECT_EQ(ended, 1) << "a failed advert gives nothing";
  EXPECT_EQ(Chests().GetBoxCount()[static_cast<std::size_t>(c.ad)], c.count);
}

INSTANTIATE_TEST_SUITE_P(Cases, TreasureAdsTest, ::testing::ValuesIn(kAds), testsupport::NameField{});

TEST_F(TreasureChestsTest, DiamondChestHasNoAdvert) {
  // The count reads -1 rather than 0, so a kind with no advert differs from one whose views are
  // used up.
  EXPECT_EQ(Chests().GetAdsCount(4), -1);
  EXPECT_EQ(TC::GetAdsDrawCount(4), 0);
}

}  // namespace
