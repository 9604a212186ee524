// The prize preview of a chest kind: its rule text and its pool in the
// manager's order, one cell a frame, bare counts, the cells' taps, and a
// close mid-fill that gives every cell back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/pool/pool_manager.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/open_records.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward_item.h"
#include "engine/scene/rect_transform.h"
#include "shop/treasure/ui_chests_bonus_preview.h"
#include "support/stand_in_panel.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shoptest;

class ChestsPreviewTest : public ShopFixture {
 protected:
  // The chest kind travels in the data record given to the panel, so the preview is opened the
  // same way for each kind.
  UIChestsBonusPreview* OpenPreview(int kind) {
    auto record = std::make_shared<UIChestsBonusPreviewData>();
    record->SelectIndex = kind;
    return Open<UIChestsBonusPreview>(UILevel::PopUI, record);
  }
};

struct KindCase {
  const char* name;
  int kind;
};

// Runs the test below once for each KindCase; the case's name only labels the test, its kind
// drives it.
class ChestsPreviewKindTest : public ChestsPreviewTest, public testing::WithParamInterface<KindCase> {};

TEST_P(ChestsPreviewKindTest, ListsTheKindsPoolInTheManagersOrderUnderItsRule) {
  const int kind = GetParam().kind;
  // The expected order is read from the manager before the panel exists, and each cell is later
  // compared with it by index.
  const std::vector<TreasureChestsData> pool = Chests()->GetPrizePool(kind);
  ASSERT_FALSE(pool.empty());
  UIChestsBonusPreview* preview = OpenPreview(kind);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->RewardRulesDes->text(),
            UtilExtension::AsLocalization(UIChestsBonusPreview::_ruleDesList[static_cast<std::size_t>(kind)]));
  // Checked before the wait for the fill, so the height has to come from the pool's size and not
  // from the cells made so far.
  EXPECT_FLOAT_EQ(preview->Content->sizeDelta().y, preview->ContentHeight(static_cast<int>(pool.size())))
      << "the content is sized for the whole pool from the start";
  // One cell a frame means a pool of n entries needs about n frames; the ten extra leave room for
  // the panel's start.
  ASSERT_TRUE(RunUntil([preview] { return !preview->IsFilling(); }, static_cast<int>(pool.size()) + 10));
  const std::vector<UIChestsBonusPreviewRewardItem*> cells = preview->Cells();
  // Stops on a wrong count, since the loop below indexes the cells by the pool's size.
  ASSERT_EQ(cells.size(), pool.size());
  for (std::size_t i = 0; i < pool.size(); ++i) EXPECT_EQ(cells[i]->treasureChestsData, pool[i]) << "cell " << i;
}

// The lambda turns the case's name into the last part of the test's name; gtest wants it unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, ChestsPreviewKindTest,
                         testing::Values(KindCase{"Bronze", TreasureChestsManager::Bronze},
                                         KindCase{"Silver", TreasureChestsManager::Silver},
                                         KindCase{"Gold", TreasureChestsManager::Gold},
                                         KindCase{"Pet", TreasureChestsManager::Pet},
                                         KindCase{"Diamond", TreasureChestsManager::Diamond}),
                         [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(ChestsPreviewTest, TheGridFillsOneCellAFrameAndAClosingMidFillReturnsEveryCell) {
  UIChestsBonusPreview* preview = OpenPreview(TreasureChestsManager::Silver);
  const int total = static_cast<int>(Chests()->GetPrizePool(TreasureChestsManager::Silver).size());
  // The pool has to outlast the opening's frames and the three stepped below, or there would be no
  // fill left to interrupt.
  ASSERT_GT(total, 6);
  // The opening may already have placed some cells, so the growth is measured from here and not
  // from zero.
  const int before = static_cast<int>(preview->Cells().size());
  StepFrames(3);
  EXPECT_EQ(static_cast<int>(preview->Cells().size()), before + 3);
  ASSERT_TRUE(preview->IsFilling());
  // Everything the pool has made up to the close. Afterwards the idle count must equal it (every
  // cell came back) and the created count must not have moved (no cell was made after the close).
  const std::size_t made = GameEntry::Pool()->CreatedCount(UIChestsBonusPreviewRewardItem::Name);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIChestsBonusPreview/Background/CloseButton"));
  StepFrames(2);
  EXPECT_EQ(Panel<UIChestsBonusPreview>(), nullptr);
  EXPECT_EQ(GameEntry::Pool()->IdleCount(UIChestsBonusPreviewRewardItem::Name), made);
  EXPECT_EQ(GameEntry::Pool()->CreatedCount(UIChestsBonusPreviewRewardItem::Name), made) << "the filling stopped";
}

TEST_F(ChestsPreviewTest, CellsWriteBareCountsWithThePieceMarkForPieces) {
  const std::vector<TreasureChestsData> pool = Chests()->GetPrizePool(TreasureChestsManager::Bronze);
  // Borrows the album id of the pool's first entry, so the two album cases need no id of their
  // own.
  const CollectionAlbumID album = pool.front().collectionAlbumID;
  struct Case {
    const char* name;
    TreasureChestsData data;
    std::string count;
    bool piece;
  };
  // An album entry with count 0 is the whole item and shows no number, while 5 means pieces and
  // shows "5" with the mark. A reward never shows the mark, and its count is left out when it is
  // 1.
  const std::vector<Case> cases = {
      {"whole album item", TreasureChestsData(album, 0), "", false},
      {"five pieces", TreasureChestsData(album, 5), "5", true},
      {"one blueprint", TreasureChestsData(RewardID::装备图纸, 1), "", false},
      {"diamonds", TreasureChestsData(RewardID::钻石, 500), "500", false},
  };
  // One cell serves all the cases, so SetData also has to clear what the case before left: after
  // "5" with the mark, the single blueprint must blank both.
  auto* cell = GameEntry::Pool()->CreateObj<UIChestsBonusPreviewRewardItem>();
  ASSERT_NE(cell, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cell->SetData(c.data);
    EXPECT_EQ(cell->CountText->text(), c.count);
    EXPECT_EQ(cell->PieceIcon->activeSelf(), c.piece);
  }
  // No panel owns this cell, so the test gives it back to the pool itself.
  cell->RecycleSelf();
}

TEST_F(ChestsPreviewTest, AnAlbumCellOpensItsDetailAndARewardCellItsTipBubble) {
  // Takes the place of the detail panel while the test runs and lets the test read the record the
  // panel was opened with.
  testsupport::StandIn<PanelID::UICollectibleItemDetail> detail;
  UIChestsBonusPreview* preview = OpenPreview(TreasureChestsManager::Diamond);
  // Only after the fill is the last cell the pool's last entry, which the checks on cells.back()
  // rely on.
  ASSERT_TRUE(RunUntil([preview] { return !preview->IsFilling(); }, 5 * kFps));
  const std::vector<UIChestsBonusPreviewRewardItem*> cells = preview->Cells();
  ASSERT_FALSE(cells.empty());
  ASSERT_TRUE(cells.front()->treasureChestsData.IsCollection());
  ASSERT_FALSE(cells.back()->treasureChestsData.IsCollection()) << "the diamond amounts come last";

  cells.front()->ClickEvent();
  StepFrames(1);
  ASSERT_NE(detail.Open(), nullptr);
  auto* record = detail.Open()->RecordAs<UICollectibleItemDetailData>();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->CollectionAlbumData, cells.front()->albumData);
  // Closes the detail first, so the second tap starts from the preview alone.
  ClosePanel(PanelID::UICollectibleItemDetail);
  StepFrames(1);

  cells.back()->ClickEvent();
  StepFrames(1);
  UIOwnedTipBubble* bubble = Panel<UIOwnedTipBubble>();
  ASSERT_NE(bubble, nullptr);
  ASSERT_NE(bubble->RewardItem, nullptr);
  EXPECT_EQ(bubble->RewardItem->rewardData.ID, "钻石");
}

TEST_F(ChestsPreviewTest, TheMaskClosesThePreview) {
  UIChestsBonusPreview* preview = OpenPreview(TreasureChestsManager::Gold);
  StepSeconds(0.5);
  ASSERT_NE(preview->Panel(), nullptr);
  // A tap beside the card.
  preview->Panel()->Click();
  StepFrames(2);
  EXPECT_EQ(Panel<UIChestsBonusPreview>(), nullptr);
}

}  // namespace
