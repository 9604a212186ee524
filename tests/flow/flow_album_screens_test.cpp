// The album in the booted game: a tapped album reward opens its item detail
// with the item's name, stars and passive lines; the album panel opens
// without data and counts the unlocked items per rarity as they change; the
// mine's pickaxe hits and levels count toward the miner achievements.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/mining_manager.h"
#include "data/managers/reward_manager.h"
#include "data/tables/collection_tables.h"
#include "data/tables/reward_tables.h"
#include "flow_fixture.h"
#include "hub/mining/mining_play.h"
#include "screens/companions/album/ui_collectible.h"
#include "screens/companions/album/ui_collectible_item_detail.h"

namespace flowtest {
namespace {

class AlbumScreensTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllUI();
    StepFrames(1);
  }
};

TEST_F(AlbumScreensTest, TappedAlbumRewardOpensItsDetail) {
  CollectionAlbumData* album = GameEntry::Data()->GetCollectionAlbumData(CollectionAlbumID::古铜罗盘);
  ASSERT_NE(album, nullptr);
  album->AddPiece(7, false);
  GameEntry::Reward()->ShowRewardInfo(RewardData(CollectionAlbumID::古铜罗盘));
  StepFrames(1);
  auto* detail = Panel<UICollectibleItemDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->Data()->CollectionAlbumData, album);
  EXPECT_EQ(detail->txtName->text(), album->NameByKeyColor());
  EXPECT_NE(detail->txtStar->text().find("0/10"), std::string::npos) << detail->txtStar->text();
  EXPECT_NE(detail->txtStar->text().find("7"), std::string::npos) << "the pieces owned";
  EXPECT_EQ(detail->txtPassive->text(), album->PassiveDes().front());
}

TEST_F(AlbumScreensTest, DetailWithoutAnItemShowsNothing) {
  auto* detail = UI()->OpenUI<UICollectibleItemDetail>(UILevel::PopUI);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->txtName->text(), "");
  EXPECT_EQ(detail->txtPassive->text(), "");
}

TEST_F(AlbumScreensTest, AlbumPanelCountsUnlockedItemsPerRarity) {
  auto* panel = UI()->OpenUI<UICollectible>(UILevel::PopUI);
  ASSERT_NE(panel, nullptr);
  const auto lists = GameEntry::Collection()->GetAllCollectionAlbumDataWithSplitByRare();
  const std::string total = std::to_string(lists[0].size());
  EXPECT_NE(panel->txtRares[0]->text().find(" 0/" + total), std::string::npos) << panel->txtRares[0]->text();
  lists[0].front()->DoUnlock();
  EXPECT_NE(panel->txtRares[0]->text().find(" 1/" + total), std::string::npos) << panel->txtRares[0]->text();
  EXPECT_NE(panel->txtRares[0]->text().find(CollectionManager::RareKeyColorTextByRare(1)), std::string::npos);
}

CollectionAchievementData& FirstOfKind(CollectionAchievement kind) {
  for (CollectionAchievementData& a : GameEntry::Data()->GetAllCollectionAchievementData())
    if (a.AchievementID() == kind) return a;
  ADD_FAILURE() << "no achievement of kind " << static_cast<int>(kind);
  return GameEntry::Data()->GetAllCollectionAchievementData().front();
}

TEST_F(AlbumScreensTest, MinePickaxeHitsAndLevelsGoneDownCount) {
  CollectionAchievementData& pickaxes = FirstOfKind(CollectionAchievement::消耗镐头);
  CollectionAchievementData& floors = FirstOfKind(CollectionAchievement::挖矿层数);
  pickaxes.TargetCount = floors.TargetCount = 1000;
  MiningManager& mine = *GameEntry::Mining();
  mine.Map();
  for (int y = 0; y < MiningManager::M; ++y)
    for (int x = 0; x < MiningManager::N; ++x) mine.SetCode(y, x, 100);  // plain stone hiding nothing
  mine.SetNowCount(2);
  mine.SaveMap();
  EXPECT_EQ(MiningPlay::Strike(0, 0), MiningPlay::Hit::Struck);
  EXPECT_EQ(MiningPlay::Strike(0, 0), MiningPlay::Hit::Nothing) << "a dug cell costs nothing";
  EXPECT_EQ(MiningPlay::Strike(0, 1), MiningPlay::Hit::Struck);
  EXPECT_EQ(MiningPlay::Strike(0, 2), MiningPlay::Hit::NoPickaxe);
  EXPECT_EQ(pickaxes.CurCompleteCount(), 2);

  EXPECT_FALSE(MiningPlay::Descend()) << "the chest is still closed";
  EXPECT_EQ(floors.CurCompleteCount(), 0);
  mine.SetIsEndRewardReceive(true);
  ASSERT_TRUE(MiningPlay::Descend());
  EXPECT_EQ(floors.CurCompleteCount(), 1);
}

}  // namespace
}  // namespace flowtest
