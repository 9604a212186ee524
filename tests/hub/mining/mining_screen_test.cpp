// The mine screen and its rules of play: hits and their cost, bombs,
// collecting rewards, the chest and the stairs, and the pickaxe recovery
// while the screen is open, across a restart; the hits and levels count
// toward the album's miner achievements.
#include <gtest/gtest.h>

#include <string>

#include "core/format/util_extension.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/mining_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/collection_tables.h"
#include "hub/mining/mining_play.h"
#include "hub/mining/ui_mining.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

constexpr int Code(int count, int wall, MiningRewardID reward, bool stairs = false) {
  return count * 10000 + (stairs ? 1000 : 0) + wall * 100 + static_cast<int>(reward);
}

class MiningScreenTest : public testsupport::PanelFixture {
 protected:
  MiningManager* Mine() const { return GameEntry::Mining(); }

  // A level of plain stone hiding nothing, with a small chest at (1, 1) over
  // the stairs.
  void PlainLevel() const {
    Mine()->Map();
    for (int y = 0; y < MiningManager::M; ++y)
      for (int x = 0; x < MiningManager::N; ++x) Mine()->SetCode(y, x, Code(1, 1, MiningRewardID::空));
    Mine()->SetEndRewardType(0);
    Mine()->SetEndRewardPoint({1, 1});
    Mine()->SetIsEndRewardReceive(false);
    Mine()->SetCode(1, 1, Code(0, 1, MiningRewardID::None, true));
    Mine()->SaveMap();
  }
  UIMining* Open() { return PanelFixture::Open<UIMining>(UILevel::PopUI); }
  void Tap(int y, int x) {
    UIMining* panel = Panel<UIMining>();
    ASSERT_NE(panel, nullptr);
    panel->cells[static_cast<std::size_t>(y * MiningManager::N + x)]->Button->onClick().Invoke();
    StepFrames(1);
  }
  void CloseRewards() {
    while (Panel<UIReward>()) {
      UI()->CloseUI<UIReward>();
      StepFrames(1);
    }
  }
};

struct StrikeCase {
  const char* name;
  int wall, after;
};

const StrikeCase kStrikes[] = {
    {"stone_breaks", 1, 0},       {"half_gold_breaks", 2, 0},
    {"gold_breaks", 3, 0},        {"gold_stone_half_to_half_gold", 4, 2},
    {"gold_stone_to_gold", 5, 3},
};

class MiningStrikeTest : public MiningScreenTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(MiningStrikeTest, OneHitCostsOnePickaxeAndLowersTheWall) {
  PlainLevel();
  Mine()->SetCode(4, 0, Code(2, GetParam().wall, MiningRewardID::少量钻石));
  Open();
  Tap(4, 0);
  EXPECT_EQ(Mine()->GetWallID(4, 0), GetParam().after);
  EXPECT_EQ(Mine()->GetRewardId(4, 0), static_cast<int>(MiningRewardID::少量钻石)) << "the reward stays until taken";
  EXPECT_EQ(Mine()->NowCount(), 59);
  EXPECT_EQ(Panel<UIMining>()->ValueCountText->text(), "59/60");
}

INSTANTIATE_TEST_SUITE_P(Walls, MiningStrikeTest, ::testing::ValuesIn(kStrikes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiningScreenTest, FreshScreenShowsLevelOneAndAFullCount) {
  UIMining* panel = Open();
  EXPECT_EQ(Mine()->Level(), 1);
  EXPECT_EQ(panel->UndergroundText->text(), UtilExtension::AsLocalization("关卡") + ": 1");
  EXPECT_EQ(panel->ValueCountText->text(), "60/60");
  EXPECT_FALSE(panel->Stairs->gameObject()->activeSelf());
}

TEST_F(MiningScreenTest, WithoutPickaxesAHitOnlyToasts) {
  PlainLevel();
  Mine()->SetNowCount(0);
  Open();
  Tap(0, 0);
  EXPECT_EQ(Mine()->GetWallID(0, 0), 1);
  EXPECT_EQ(Mine()->NowCount(), 0);
  EXPECT_EQ(GameEntry::Tips()->_txtMsg->text(), UtilExtension::AsLocalization("镐头数量不足"));
  EXPECT_TRUE(Panel<UIMining>()->AdvButton->gameObject()->activeSelf());
}

TEST_F(MiningScreenTest, RevealedRewardsAreTakenTogetherAndTheMapIsKept) {
  PlainLevel();
  Mine()->SetCode(0, 0, Code(5, 1, MiningRewardID::矿镐));
  Mine()->SetCode(0, 1, Code(3, 1, MiningRewardID::少量钻石));
  Mine()->SaveMap();
  Open();
  const double diamonds = GameEntry::Data()->Diamond();
  Tap(0, 0);
  Tap(0, 1);
  EXPECT_EQ(MiningPlay::RevealedRewardCount(), 2);
  Tap(0, 0);
  EXPECT_EQ(MiningPlay::RevealedRewardCount(), 0);
  EXPECT_EQ(Mine()->NowCount(), 60 - 2 + 5) << "pickaxes add above the cap";
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Diamond(), diamonds + 3);
  EXPECT_NE(Panel<UIReward>(), nullptr);
  CloseRewards();

  Restart();
  EXPECT_EQ(GameEntry::Mining()->GetWallID(0, 1), 0);
  EXPECT_EQ(GameEntry::Mining()->GetRewardId(0, 0), 0) << "taken rewards stay taken";
}

TEST_F(MiningScreenTest, BombBlastsItsRowAndColumnAndSetsOffUncoveredBombs) {
  PlainLevel();
  Mine()->SetCode(3, 2, Code(1, 0, MiningRewardID::雷管));  // uncovered
  Mine()->SetCode(3, 4, Code(1, 0, MiningRewardID::雷管));  // uncovered, in the blast
  Mine()->SetCode(0, 2, Code(1, 5, MiningRewardID::雷管));  // still under gold stone
  Mine()->SaveMap();
  Open();
  Tap(3, 2);
  EXPECT_EQ(Mine()->NowCount(), 60) << "a bomb costs no pickaxe";
  for (int x = 0; x < MiningManager::N; ++x) EXPECT_EQ(Mine()->GetWallID(3, x), 0) << "row cell " << x;
  EXPECT_EQ(Mine()->GetWallID(1, 2), 0);
  EXPECT_EQ(Mine()->GetWallID(0, 2), 3) << "a blast weakens gold stone";
  EXPECT_EQ(Mine()->GetRewardId(0, 2), static_cast<int>(MiningRewardID::雷管)) << "a covered bomb does not go off";
  EXPECT_EQ(Mine()->GetRewardId(3, 4), 0) << "the uncovered bomb went off";
  for (int y = 0; y < MiningManager::M; ++y) EXPECT_EQ(Mine()->GetWallID(y, 4), 0) << "its column, row " << y;
  EXPECT_EQ(Mine()->GetWallID(0, 0), 1) << "outside both blasts";
}

TEST_F(MiningScreenTest, ChestOpensOnceItsStonesAreBrokenAndTheStairsLeadDown) {
  PlainLevel();
  Open();
  EXPECT_FALSE(MiningPlay::CanOpenChest());
  Tap(1, 1);  // breaks the stone
  ASSERT_TRUE(MiningPlay::CanOpenChest());
  Tap(1, 1);  // opens the chest
  EXPECT_TRUE(Mine()->IsEndRewardReceive());
  ASSERT_NE(Panel<UIReward>(), nullptr);
  const std::size_t shown = Panel<UIReward>()->Data()->RewardList->size();
  EXPECT_TRUE(shown > 0 && shown % 3 == 0) << shown;
  CloseRewards();
  EXPECT_TRUE(Panel<UIMining>()->Stairs->gameObject()->activeSelf());
  EXPECT_TRUE(MiningPlay::OpenChest().empty()) << "a chest opens once";

  Panel<UIMining>()->StairsButtonClickEvent();
  StepFrames(1);
  EXPECT_EQ(Mine()->Level(), 2);
  EXPECT_FALSE(Mine()->IsEndRewardReceive());
  EXPECT_FALSE(Panel<UIMining>()->Stairs->gameObject()->activeSelf());
}

TEST_F(MiningScreenTest, StairsTakeLeftRewardsBeforeDescending) {
  PlainLevel();
  Mine()->SetCode(5, 4, Code(2, 0, MiningRewardID::矿镐));
  Mine()->SetIsEndRewardReceive(true);
  Mine()->SaveMap();
  Open();
  Panel<UIMining>()->StairsButtonClickEvent();
  StepFrames(1);
  EXPECT_EQ(Mine()->Level(), 1) << "the first tap collects";
  EXPECT_EQ(Mine()->NowCount(), 62);
  CloseRewards();
  Panel<UIMining>()->StairsButtonClickEvent();
  EXPECT_EQ(Mine()->Level(), 2);
}

TEST_F(MiningScreenTest, PickaxesComeBackWhileTheScreenIsOpen) {
  PlainLevel();
  Mine()->SetNowCount(50);
  UIMining* panel = Open();
  EXPECT_TRUE(panel->TimeContainer->activeSelf());
  EXPECT_EQ(panel->TimeCountText->text(), "10:00");
  engine::Clock::Advance(10 * 60 + 1);
  StepSeconds(1.1);
  EXPECT_EQ(Mine()->NowCount(), 51);
  EXPECT_EQ(panel->ValueCountText->text(), "51/60");
}

CollectionAchievementData& FirstOfKind(CollectionAchievement kind) {
  for (CollectionAchievementData& a : GameEntry::Data()->GetAllCollectionAchievementData())
    if (a.AchievementID() == kind) return a;
  ADD_FAILURE() << "no achievement of kind " << static_cast<int>(kind);
  return GameEntry::Data()->GetAllCollectionAchievementData().front();
}

TEST_F(MiningScreenTest, PickaxeHitsAndLevelsGoneDownCountTowardTheAlbum) {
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
