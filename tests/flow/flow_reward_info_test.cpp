// What a tap on a reward icon explains: an album item in its detail view, a
// box by what it can give, a plain item by the owned-amount bubble above the
// tapped rectangle, and nothing for equipment, pets or a plain item tapped
// without a rectangle.
#include <gtest/gtest.h>

#include <vector>

#include <ostream>
#include <string>

#include "core/ui/ui_manager.h"
#include "core/ui/ui_root.h"
#include "data/data_manager.h"
#include "data/managers/reward_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward_box.h"
#include "data/tables/collection_tables.h"
#include "flow_fixture.h"
#include "screens/companions/album/ui_collectible_item_detail.h"
#include "support/test_support.h"

namespace flowtest {
namespace {

// Each test case checks all three panels, so a value other than Nothing also demands that the
// other two stay closed, and Nothing demands that none is open.
enum class Shown { Nothing, Album, Box, Bubble };

struct InfoCase {
  const char* name;
  const char* id;  // a Reward row, or an album item
  bool album;
  bool withRect;
  Shown shown;
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

class RewardInfoTest : public FlowFixture, public ::testing::WithParamInterface<InfoCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    // Panels still open after reaching home are closed, and a frame is stepped, before the test
    // body runs. A leftover detail, box or bubble would otherwise be taken for the answer to the
    // tap.
    UI()->CloseAllUI();
    StepFrames(1);
  }
};

TEST_P(RewardInfoTest, ExplainsTheRewardByItsKind) {
  const InfoCase& c = GetParam();
  RewardData reward;
  // The album case carries a null id, so its reward is built from a fixed album ID and the table
  // is not asked.
  if (c.album) {
    reward = RewardData(CollectionAlbumID::神话小宝雕像);
  } else {
    auto row = GameEntry::Data()->GetRewardData(c.id);
    // A missing row must end the case here, because the next statement dereferences it.
    ASSERT_NE(row, nullptr) << c.id;
    reward = *row;
  }
  // The container only stands in for a tapped icon. The two coin cases differ in nothing but this
  // pointer: with it a bubble is expected, with null nothing.
  engine::RectTransform* rect = c.withRect ? GameEntry::UI()->GetUIRoot()->Container(UILevel::Common) : nullptr;
  GameEntry::Reward()->ShowRewardInfo(reward, rect);
  StepFrames(2);

  UICollectibleItemDetail* album = Panel<UICollectibleItemDetail>();
  // Comparing two booleans checks both directions: the panel must be open in its own case and
  // absent in the others.
  EXPECT_EQ(album != nullptr, c.shown == Shown::Album);
  if (album) {
    ASSERT_NE(album->Data()->CollectionAlbumData, nullptr);
    EXPECT_EQ(album->Data()->CollectionAlbumData->ID, reward.ID);
  }
  UIRewardBox* box = Panel<UIRewardBox>();
  EXPECT_EQ(box != nullptr, c.shown == Shown::Box);
  EXPECT_EQ(Panel<UIOwnedTipBubble>() != nullptr, c.shown == Shown::Bubble);
}

// Boxes appear with and without a rectangle and expect the same panel, so only plain items depend
// on having one. The chest and the random bag count as plain items here, despite having contents
// of their own.
INSTANTIATE_TEST_SUITE_P(Kinds, RewardInfoTest,
                         ::testing::ValuesIn(std::vector<InfoCase>{
                             InfoCase{"album item", nullptr, true, true, Shown::Album},
                             InfoCase{"chosen core box", "自选神器核心", false, false, Shown::Box},
                             InfoCase{"pet treasure box", "神话宠物至宝箱", false, true, Shown::Box},
                             InfoCase{"immortal pet box", "不朽宠物至宝箱", false, false, Shown::Box},
                             InfoCase{"coins tapped", "金币", false, true, Shown::Bubble},
                             InfoCase{"chest tapped", "青铜宝箱", false, true, Shown::Bubble},
                             InfoCase{"random bag tapped", "幸运钻石袋", false, true, Shown::Bubble},
                             InfoCase{"coins without a rect", "金币", false, false, Shown::Nothing},
                             InfoCase{"pet", "小幽灵", false, true, Shown::Nothing}}),
                         testsupport::NameField());

}  // namespace
}  // namespace flowtest
