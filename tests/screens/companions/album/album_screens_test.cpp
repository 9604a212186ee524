// The album: the item detail without an item shows nothing; the album panel
// opens without data and counts the unlocked items per rarity as they change.
#include <gtest/gtest.h>

#include <string>

#include "core/widgets/my_text.h"
#include "data/managers/collection_manager.h"
#include "data/tables/collection_tables.h"
#include "screens/companions/album/ui_collectible.h"
#include "screens/companions/album/ui_collectible_item_detail.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

class AlbumScreensTest : public testsupport::PanelFixture {};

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
