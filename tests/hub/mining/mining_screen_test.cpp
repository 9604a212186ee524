// The mine screen and its rules of play as a player meets them: the grid
// built a cell a frame, the swing and its delayed hit, bombs and their
// chains, collecting, the chest and the stairs, the pickaxe recovery and the
// advert; what broke stays broken across a restart.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "core/format/util_extension.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/mining_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/collection_tables.h"
#include "engine/core/clock.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/sdk/sdk.h"
#include "hub/mining/mining_play.h"
#include "hub/mining/ui_mining.h"
#include "hub/mining/ui_mining_end_reward.h"
#include "hub/mining/ui_mining_rule.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

// Packs a cell into one number: the count from the ten-thousands up, the stairs flag in the
// thousands, the wall in the hundreds and the reward in the last two digits. Count 3 with wall 5
// and stairs gives 30000 + 1000 + 500 = 31500, plus the reward. A wall above 9 or a reward above
// 99 would spill into the next field.
constexpr int Code(int count, int wall, MiningRewardID reward, bool stairs = false) {
  return count * 10000 + (stairs ? 1000 : 0) + wall * 100 + static_cast<int>(reward);
}

// Returns the live entry, so a test that changes its target changes the game's data. Without a
// match the failure is recorded and the first entry stands in, because a reference has to refer to
// something.
CollectionAchievementData& FirstOfKind(CollectionAchievement kind) {
  for (CollectionAchievementData& a : GameEntry::Data()->GetAllCollectionAchievementData())
    if (a.AchievementID() == kind) return a;
  ADD_FAILURE() << "no achievement of kind " << static_cast<int>(kind);
  return GameEntry::Data()->GetAllCollectionAchievementData().front();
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
    // Written after the loop, which would otherwise put plain stone over the stairs. The wall of 1
    // keeps the chest covered until this cell is hit.
    Mine()->SetCode(1, 1, Code(0, 1, MiningRewardID::None, true));
    // Tests that set more cells after this save again before they open the screen.
    Mine()->SaveMap();
  }
  // Opens the screen and waits for its grid.
  UIMining* Open() {
    // Qualified because this class's own Open hides the fixture's template of the same name.
    UIMining* panel = PanelFixture::Open<UIMining>(UILevel::PopUI);
    // An EXPECT, since ASSERT can only be used in functions that return void.
    EXPECT_TRUE(RunUntil([panel] { return panel->IsIdle(); }, 60)) << "the grid was never built";
    return panel;
  }
  UIMining* Screen() const { return Panel<UIMining>(); }
  UIMining::UIMiningItem* Wall(int y, int x) const { return Screen()->WallAt(y, x); }
  void Tap(int y, int x) {
    ASSERT_NE(Wall(y, x), nullptr);
    // Calls the button's handler directly, so the mask that holds back a player's taps does not
    // stop it.
    Wall(y, x)->_selfMyButton->onClick().Invoke();
  }
  // A tap and the swing played out.
  void Hit(int y, int x) {
    // The hit lands half a second after the tap and the cell ignores taps during its own swing; a
    // full second covers both, so the next Hit on the same cell counts.
    Tap(y, x);
    StepSeconds(1);
  }
  void WaitForBlasts() {
    ASSERT_TRUE(RunUntil([this] { return Screen()->IsIdle(); }, 120)) << "a blast never ended";
  }
  void CloseRewards() {
    while (Panel<UIReward>()) {
      UI()->CloseUI<UIReward>();
      StepFrames(1);
    }
  }
};

// Holds the wall before the test and after each of two hits. Walls 1 to 3 go in one hit, while 4
// and 5 first drop to 2 and 3 and need a second.
struct StrikeCase {
  const char* name;
  int wall, afterOne, afterTwo;
};

const StrikeCase kStrikes[] = {
    {"stone", 1, 0, 0},           {"half_gold", 2, 0, 0},  {"gold", 3, 0, 0},
    {"half_gold_stone", 4, 2, 0}, {"gold_stone", 5, 3, 0},
};

class MiningStrikeTest : public MiningScreenTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(MiningStrikeTest, TheSwingLandsHalfASecondLaterAndLowersTheWall) {
  PlainLevel();
  Mine()->SetCode(4, 0, Code(2, GetParam().wall, MiningRewardID::少量钻石));
  Mine()->SaveMap();
  Open();
  Tap(4, 0);
  // Checked on both sides of the half second: at 0.4 the wall still stands, at 0.6 the hit has
  // landed.
  StepSeconds(0.4);
  EXPECT_EQ(Mine()->GetWallID(4, 0), GetParam().wall) << "the pickaxe is still swinging";
  StepSeconds(0.2);
  EXPECT_EQ(Mine()->GetWallID(4, 0), GetParam().afterOne);
  EXPECT_EQ(Wall(4, 0)->index, GetParam().afterOne);
  EXPECT_EQ(Screen()->ValueCountText->text(), "59/60");
  // Brings the time since the tap to 1.1 seconds, so the first swing is over and the second tap is
  // not ignored.
  StepSeconds(0.5);
  Hit(4, 0);
  EXPECT_EQ(Mine()->GetWallID(4, 0), GetParam().afterTwo);
  // A wall still standing after the first hit costs a second pickaxe, 60 to 58. One that was
  // already dug leaves the count at 59.
  EXPECT_EQ(Mine()->NowCount(), GetParam().afterOne ? 58 : 59) << "a dug cell takes no more taps";
  EXPECT_EQ(Wall(4, 0)->rewardItem->gameObject()->activeSelf(), true) << "the reward shows once dug";
  EXPECT_EQ(Mine()->GetRewardId(4, 0), static_cast<int>(MiningRewardID::少量钻石)) << "it stays until taken";
}

INSTANTIATE_TEST_SUITE_P(Walls, MiningStrikeTest, ::testing::ValuesIn(kStrikes),
                         [](const auto& info) { return std::string(info.param.name); });

// Opens through the fixture and not through this class's Open, which would wait until the grid is
// complete and so miss the half-built state.
TEST_F(MiningScreenTest, AFreshMineIsGeneratedAndBuiltACellAFrame) {
  UIMining* panel = PanelFixture::Open<UIMining>(UILevel::PopUI);
  EXPECT_TRUE(panel->NoClickMask->activeSelf()) << "taps wait for the grid";
  // The last row is still empty right after the opening, which shows that the cells are not all
  // made at once.
  EXPECT_LT(panel->_wallItems[MiningManager::M - 1].size(), 1u);
  ASSERT_TRUE(RunUntil([panel] { return panel->IsIdle(); }, 60));
  EXPECT_FALSE(panel->NoClickMask->activeSelf());
  EXPECT_EQ(Mine()->Level(), 1);
  EXPECT_EQ(panel->UndergroundText->text(), UtilExtension::AsLocalization("关卡") + ": 1");
  EXPECT_EQ(panel->ValueCountText->text(), "60/60");
  for (int y = 0; y < MiningManager::M; ++y)
    for (int x = 0; x < MiningManager::N; ++x) EXPECT_EQ(panel->WallAt(y, x)->index, Mine()->GetWallID(y, x));
  EXPECT_FALSE(panel->Stairs->gameObject()->activeSelf());
  // The chest's type is also its index in the panel's list of chests.
  EXPECT_TRUE(panel->EndRewards[static_cast<std::size_t>(Mine()->EndRewardType())]->gameObject()->activeSelf());
}

TEST_F(MiningScreenTest, QuickTapsLandWhileTheSwingPlaysAndEachCountsOnce) {
  CollectionAchievementData& pickaxes = FirstOfKind(CollectionAchievement::消耗镐头);
  // Set far above the three hits made here, so the count stays well short of its target.
  pickaxes.TargetCount = 1000;
  PlainLevel();
  Open();
  // All four taps fall in the same frame. The first waits for its swing; the second and third land
  // at once, taking 60 to 58 while cell (0, 0) still stands. When the first lands the count is 57;
  // had the repeated tap counted, it would be 56.
  Tap(0, 0);
  Tap(0, 1);
  Tap(0, 2);
  Tap(0, 0);  // its own swing plays: ignored
  EXPECT_EQ(Mine()->NowCount(), 58) << "the later taps land at once";
  EXPECT_EQ(Mine()->GetWallID(0, 0), 1);
  StepSeconds(0.6);
  EXPECT_EQ(Mine()->NowCount(), 57);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(Mine()->GetWallID(0, x), 0) << "cell " << x;
  EXPECT_EQ(pickaxes.CurCompleteCount(), 3);
  EXPECT_EQ(Screen()->ValueCountText->text(), "57/60");
}

TEST_F(MiningScreenTest, WithoutPickaxesAHitOnlyToastsWhileBombsAndRewardsStillWork) {
  PlainLevel();
  // Wall 0 means already dug, so the bomb and the reward can be used without a pickaxe.
  Mine()->SetCode(5, 4, Code(1, 0, MiningRewardID::雷管));
  Mine()->SetCode(0, 4, Code(3, 0, MiningRewardID::少量钻石));
  Mine()->SetNowCount(0);
  Mine()->SaveMap();
  UIMining* panel = Open();
  // Read after the opening and before the reward is taken, so the difference is the cell's count
  // of 3.
  const double diamonds = GameEntry::Data()->Diamond();
  Hit(0, 0);
  EXPECT_EQ(Mine()->GetWallID(0, 0), 1);
  EXPECT_EQ(GameEntry::Tips()->_txtMsg->text(), UtilExtension::AsLocalization("镐头数量不足"));
  EXPECT_TRUE(panel->AdvButton->gameObject()->activeSelf());
  EXPECT_FALSE(panel->ProgressBar->activeSelf()) << "the advert takes the bar's place";

  panel->WallAt(0, 4)->rewardItem->_selfMyButton->onClick().Invoke();
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Diamond(), diamonds + 3);
  CloseRewards();
  panel->WallAt(5, 4)->tntItem->_selfMyButton->onClick().Invoke();
  WaitForBlasts();
  // This cell is four to the left of the bomb at (5, 4), at the far end of its row.
  EXPECT_EQ(Mine()->GetWallID(5, 0), 0) << "the bomb blasted its row";
  EXPECT_EQ(Mine()->NowCount(), 0);
}

// The tapped bomb clears row 0 and column 0. On the row it meets the uncovered bomb at (0, 3),
// which goes on to clear column 3. The covered one at (4, 0) only loses its stone and stays armed,
// so the rest of row 4 is left standing.
TEST_F(MiningScreenTest, ACornerBombBlastsItsRowAndColumnSettingOffOnlyUncoveredBombs) {
  PlainLevel();
  Mine()->SetCode(0, 0, Code(1, 0, MiningRewardID::雷管));  // tapped
  Mine()->SetCode(0, 3, Code(1, 0, MiningRewardID::雷管));  // uncovered, on the row
  Mine()->SetCode(4, 0, Code(1, 1, MiningRewardID::雷管));  // covered, on the column
  Mine()->SetCode(2, 0, Code(1, 5, MiningRewardID::空));    // gold stone on the column
  Mine()->SaveMap();
  UIMining* panel = Open();
  panel->WallAt(0, 0)->tntItem->_selfMyButton->onClick().Invoke();
  StepFrames(1);
  EXPECT_TRUE(panel->NoClickMask->activeSelf());
  WaitForBlasts();
  EXPECT_FALSE(panel->NoClickMask->activeSelf());
  EXPECT_EQ(Mine()->NowCount(), 60) << "a bomb costs no pickaxe";
  for (int x = 0; x < MiningManager::N; ++x) EXPECT_EQ(Mine()->GetWallID(0, x), 0) << "row cell " << x;
  // Hit just once, from 5 to 3: the chained blast runs along row 0 and column 3 and does not reach
  // (2, 0).
  EXPECT_EQ(Mine()->GetWallID(2, 0), 3) << "a blast weakens gold stone";
  EXPECT_EQ(Mine()->GetWallID(5, 0), 0);
  for (int y = 0; y < MiningManager::M; ++y) EXPECT_EQ(Mine()->GetWallID(y, 3), 0) << "the chained column, row " << y;
  EXPECT_FALSE(panel->WallAt(0, 3)->tntItem->IsArmed());
  EXPECT_TRUE(panel->WallAt(4, 0)->tntItem->IsArmed()) << "uncovered, not set off";
  EXPECT_TRUE(panel->WallAt(4, 0)->tntItem->gameObject()->activeSelf());
  EXPECT_EQ(Mine()->GetRewardId(4, 0), static_cast<int>(MiningRewardID::雷管));
  EXPECT_EQ(Mine()->GetWallID(4, 2), 1) << "the covered bomb's row is untouched";
}

TEST_F(MiningScreenTest, ClosingMidBlastKeepsWhatBroke) {
  PlainLevel();
  Mine()->SetCode(0, 0, Code(1, 0, MiningRewardID::雷管));
  Mine()->SaveMap();
  UIMining* panel = Open();
  panel->WallAt(0, 0)->tntItem->_selfMyButton->onClick().Invoke();
  StepSeconds(0.25);  // two steps out
  UI()->CloseUI<UIMining>();
  // Time enough for a blast that had survived the close to reach the far cells, which the checks
  // below would then find broken.
  StepSeconds(1);
  Restart();
  // Fetched again after the restart, not kept from before it. The cells it reports have to come
  // from what was saved while the blast was spreading.
  MiningManager& mine = *GameEntry::Mining();
  EXPECT_EQ(mine.GetWallID(0, 1), 0);
  EXPECT_EQ(mine.GetWallID(1, 0), 0);
  EXPECT_EQ(mine.GetWallID(0, 4), 1) << "the blast stopped at the close";
  EXPECT_EQ(mine.GetRewardId(0, 0), 0) << "the bomb is spent";
}

// Follows one level to its end: break the cover, open the chest, collect through the stairs, then
// go down. The hit on (1, 1) frees the chest; the one on (3, 3) only uncovers pickaxes for the
// stairs to collect.
TEST_F(MiningScreenTest, TheChestOpensOnceItsStonesAreBrokenThenTheStairsLeadDown) {
  CollectionAchievementData& floors = FirstOfKind(CollectionAchievement::挖矿层数);
  floors.TargetCount = 1000;
  PlainLevel();
  Mine()->SetCode(3, 3, Code(2, 1, MiningRewardID::矿镐));
  Mine()->SaveMap();
  UIMining* panel = Open();
  panel->EndRewardItemEvent();
  EXPECT_EQ(Panel<UIMiningEndReward>(), nullptr) << "a stone still covers it";
  Hit(1, 1);
  Hit(3, 3);
  panel->EndRewardItems[0]->onClick().Invoke();
  StepFrames(1);
  ASSERT_NE(Panel<UIMiningEndReward>(), nullptr);
  // The chest's type, 0 on this level, is passed on as the stage its rolls start from.
  EXPECT_EQ(Panel<UIMiningEndReward>()->Data()->Stage, 0);
  EXPECT_TRUE(Mine()->IsEndRewardReceive()) << "the chest is the player's from the opening";
  EXPECT_TRUE(panel->Stairs->gameObject()->activeSelf());
  EXPECT_FALSE(panel->EndRewards[0]->gameObject()->activeSelf());
  UI()->CloseUI<UIMiningEndReward>();
  StepFrames(1);

  // The stairs do one thing a tap: with a reward still lying uncovered, the first tap collects it
  // and stays on the level.
  panel->StairsButton->onClick().Invoke();
  StepFrames(1);
  EXPECT_EQ(Mine()->Level(), 1) << "the first tap takes the revealed pickaxes";
  // Two hits took 60 down to 58, and the cell's count of 2 is added back.
  EXPECT_EQ(Mine()->NowCount(), 58 + 2);
  EXPECT_NE(Panel<UIReward>(), nullptr);
  CloseRewards();
  panel->StairsButton->onClick().Invoke();
  EXPECT_EQ(Mine()->Level(), 2);
  EXPECT_EQ(floors.CurCompleteCount(), 1);
  std::string point;
  // Goes through all the recent records and keeps the last one with the data point's name.
  for (const auto& r : engine::sdk::SDKBundle::Recent())
    if (r.name == GameEntry::Data()->GetDataPointData(DataPointID::挖矿层数)->Name) point = r.values.dump();
  EXPECT_NE(point.find('2'), std::string::npos) << "data point 8 with the new level: " << point;
  EXPECT_FALSE(panel->Stairs->gameObject()->activeSelf());
  // The new level builds its grid again, so its title is read only once the screen is idle.
  ASSERT_TRUE(RunUntil([panel] { return panel->IsIdle(); }, 60));
  EXPECT_EQ(panel->UndergroundText->text(), UtilExtension::AsLocalization("关卡") + ": 2");
  EXPECT_FALSE(Mine()->IsEndRewardReceive());
}

// The stairs are taken before the tap's half second is over. A swing that still landed would take
// a pickaxe and hit the new level's cell at the same place.
TEST_F(MiningScreenTest, ASwingStillInTheAirWhenTheStairsLeadDownHitsNothingBelow) {
  PlainLevel();
  // Marks the chest as already received, which lets the stairs lead down without opening it first.
  Mine()->SetIsEndRewardReceive(true);
  Mine()->SaveMap();
  UIMining* panel = Open();
  Tap(0, 0);
  panel->StairsButton->onClick().Invoke();
  ASSERT_EQ(Mine()->Level(), 2);
  // Read after the descent and before the swing would land, so the comparison covers only what
  // happens on the new level.
  const int left = Mine()->NowCount();
  const int wall = Mine()->GetWallID(0, 0);
  StepSeconds(1);
  EXPECT_EQ(Mine()->NowCount(), left);
  EXPECT_EQ(Mine()->GetWallID(0, 0), wall) << "the new level's cell is untouched";
}

// Leaves three kinds of cell behind: (0, 0) dug with its reward taken, (0, 1) dug with nothing in
// it, and (0, 2) untouched. Each must come back as it was after the restart.
TEST_F(MiningScreenTest, ReopeningShowsTheBrokenCellsAndTakenRewards) {
  PlainLevel();
  Mine()->SetCode(0, 0, Code(3, 1, MiningRewardID::少量钻石));
  Mine()->SaveMap();
  Open();
  Hit(0, 0);
  Hit(0, 1);
  Wall(0, 0)->rewardItem->_selfMyButton->onClick().Invoke();
  CloseRewards();
  UI()->CloseUI<UIMining>();
  StepFrames(2);
  Restart();
  UIMining* panel = Open();
  EXPECT_TRUE(panel->WallAt(0, 1)->IsDug());
  EXPECT_EQ(panel->WallAt(0, 0)->rewardItem, nullptr) << "a taken reward is gone";
  EXPECT_FALSE(panel->WallAt(0, 2)->IsDug());
  // The two hits are still paid for: 60 less 2.
  EXPECT_EQ(GameEntry::Mining()->NowCount(), 58);
}

// The overdue minutes say how long ago the next pickaxe was due; a negative value puts that moment
// in the future.
struct RecoveryCase {
  const char* name;
  int held;
  double minutesOverdue;
  int after;
  bool countdown;
};

// Being 25 minutes overdue is worth three pickaxes, 10 to 13. At the cap of 60 or above nothing is
// credited and the countdown is hidden, and a count of 80 is not cut back to the cap.
const RecoveryCase kRecoveries[] = {
    {"overdue_25_minutes_gives_3", 10, 25, 13, true},
    {"above_the_cap_stays", 80, 25, 80, false},
    {"at_the_cap_no_countdown", 60, 25, 60, false},
    {"not_due_yet", 10, -5, 10, true},
};

class MiningRecoveryTest : public MiningScreenTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(MiningRecoveryTest, TheFirstTickCreditsWhatCameBack) {
  const RecoveryCase& c = GetParam();
  PlainLevel();
  Mine()->SetNowCount(c.held);
  // The minutes become whole microseconds, 25 giving 1,500,000,000. For -5 the span is negative,
  // so subtracting it lands five minutes ahead of now.
  Mine()->SetNextRecoverTime(engine::Clock::Now() - engine::TimeSpan::FromMicros(static_cast<std::int64_t>(
                                                        c.minutesOverdue * engine::TimeSpan::kMicrosPerMinute)));
  UIMining* panel = Open();
  EXPECT_EQ(Mine()->NowCount(), c.after);
  EXPECT_EQ(panel->ValueCountText->text(), fmt::format("{}/60", c.after));
  EXPECT_EQ(panel->TimeContainer->activeSelf(), c.countdown);
  // The credit must also move the due time on; if it stayed in the past, each later tick would
  // credit the same minutes again.
  StepSeconds(3);
  EXPECT_EQ(Mine()->NowCount(), c.after) << "later ticks credit nothing more for that time";
}

INSTANTIATE_TEST_SUITE_P(Pickaxes, MiningRecoveryTest, ::testing::ValuesIn(kRecoveries),
                         [](const auto& info) { return std::string(info.param.name); });

// The count starts at 0 because that is what brings up the advert button. The pickaxes are already
// credited when the reward pop-up appears, before it is closed.
TEST_F(MiningScreenTest, TheAdvertGivesTwentyPickaxes) {
  PlainLevel();
  Mine()->SetNowCount(0);
  UIMining* panel = Open();
  ASSERT_TRUE(panel->AdvButton->gameObject()->activeSelf());
  panel->AdvButton->onClick().Invoke();
  ASSERT_TRUE(RunUntil([this] { return Panel<UIReward>() != nullptr; }, 60));
  EXPECT_EQ(Mine()->NowCount(), 20);
  CloseRewards();
  EXPECT_EQ(panel->ValueCountText->text(), "20/60");
  // The count text is right at once, while the change from the advert button back to the bar is
  // given a little over a second.
  StepSeconds(1.1);
  EXPECT_FALSE(panel->AdvButton->gameObject()->activeSelf());
  EXPECT_TRUE(panel->ProgressBar->activeSelf());
}

// One hit before the rules and one after make 58. Pickaxes given by the closing would raise that,
// and a screen that no longer took taps would leave it at 59.
TEST_F(MiningScreenTest, TheTipButtonOpensTheRulesWhoseCloseGivesNothing) {
  PlainLevel();
  UIMining* panel = Open();
  Hit(0, 0);
  panel->TipButton->onClick().Invoke();
  StepFrames(2);
  ASSERT_NE(Panel<UIMiningRule>(), nullptr);
  Panel<UIMiningRule>()->CloseButton->onClick().Invoke();
  StepFrames(2);
  EXPECT_EQ(Panel<UIMiningRule>(), nullptr);
  Hit(0, 1);
  EXPECT_EQ(Mine()->NowCount(), 58);
  EXPECT_EQ(panel->ValueCountText->text(), "58/60");
}

// The cell's pointer is kept across the close and read afterwards, which works because a pooled
// cell is put away and not destroyed.
TEST_F(MiningScreenTest, ClosingGivesTheCellsBackToTheirPools) {
  PlainLevel();
  Open();
  UIMining::UIMiningItem* cell = Wall(0, 0);
  UI()->CloseUI<UIMining>();
  StepFrames(2);
  EXPECT_TRUE(cell->IsInPool());
  // At least one whole grid must lie idle; the pool may hold more than that.
  EXPECT_GE(GameEntry::Pool()->IdleCount(UIMining::UIMiningItem::Name), std::size_t{MiningManager::CellCount});
}

}  // namespace
