// The collection album in the booted game: from home through the Equipment
// tab and its album button, a tap on an album cell opens its detail, where a
// star is bought by taps; leaving the album brings the equipment screen and
// the bars back. A tapped album reward opens the same detail.
#include <gtest/gtest.h>

#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/reward_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/collection_tables.h"
#include "data/tables/core_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/ui/event_system.h"
#include "flow_fixture.h"
#include "screens/companions/album/ui_collectible.h"
#include "screens/companions/album/ui_collectible_item.h"
#include "screens/companions/album/ui_collectible_item_detail.h"
#include "screens/hero/equipment/ui_equip.h"

namespace flowtest {
namespace {

class AlbumFlowTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    // Far enough for the album button to open.
    GameEntry::Level()->SetPassedLevel(10);
    for (GameSystemData& row : GameEntry::Data()->GetAllGameSystemData()) row.SetIsUnlock(true);
    GameEntry::NavigationBar()->RefreshNavigationBar();
    StepFrames(1);
  }
  void Tap(engine::Component* c) {
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->gameObject()->activeInHierarchy());
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(c->transform()));
    StepFrames(1);
  }
};

TEST_F(AlbumFlowTest, HomeEquipmentTabAlbumCellStarUpAndBack) {
  // The first album of the top quality, unlocked, with the cost of a star.
  CollectionAlbumData* album = GameEntry::Collection()->GetAllCollectionAlbumDataWithSplitByRare()[4].front();
  Store()->SetBool("CollectionIsUnlock" + album->ID, true);
  Store()->SetInt("CollectionPieceCount" + album->ID, album->CurNeedPiece());
  GameEntry::Data()->AddIronStoneBox(album->CurNeedIronStone());

  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && Panel<UIEquip>()->IsShow(); }, kFps));
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/ButtonList/NavCollection"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UICollectible>() != nullptr; }, kFps));
  UICollectible* screen = Panel<UICollectible>();
  EXPECT_EQ(Panel<UIEquip>(), nullptr) << "the album stands in for the equipment screen";
  EXPECT_FALSE(GameEntry::NavigationBar()->NavigationIsShow());
  ASSERT_TRUE(RunUntil([&] { return !screen->OwnedPanel->_items.empty(); }, kFps));
  StepSeconds(1);

  Tap(screen->OwnedPanel->_items.front()->IconButton);
  auto* detail = Panel<UICollectibleItemDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->collectionAlbumData, album);
  StepSeconds(0.5);
  Tap(detail->UpgradeButton);
  EXPECT_EQ(album->StarCount(), 1);
  EXPECT_EQ(screen->OwnedPanel->_items.front()->ShownPrevStars(), 1) << "the album redrew its cell";
  Tap(detail->CloseButton);
  StepFrames(2);
  EXPECT_EQ(Panel<UICollectibleItemDetail>(), nullptr);

  Tap(screen->BackButton);
  StepFrames(2);
  EXPECT_EQ(Panel<UICollectible>(), nullptr);
  EXPECT_TRUE(Panel<UIEquip>() && Panel<UIEquip>()->IsShow()) << "the equipment screen is back";
  EXPECT_TRUE(GameEntry::NavigationBar()->NavigationIsShow());
}

}  // namespace
}  // namespace flowtest
