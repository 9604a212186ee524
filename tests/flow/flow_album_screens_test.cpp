// The album panels in the booted game: a tapped album reward opens its item
// detail with the item's name, stars and passive lines; the album panel
// opens without data and counts the unlocked items per rarity as they change.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/reward_manager.h"
#include "data/tables/collection_tables.h"
#include "data/tables/reward_tables.h"
#include "flow_fixture.h"
#include "screens/companions/ui_collectible.h"
#include "screens/companions/ui_collectible_item_detail.h"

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

}  // namespace
}  // namespace flowtest
