// The chapter screens: the chapter box's milestones, their claims and its end
// after the last chapter; the star challenge's chapter list, its stars, its
// starts, and the star milestones that pay diamonds once.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/pool/pool_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "run/chapters/ui_act_box.h"
#include "run/chapters/ui_star_challenge.h"
#include "run/chapters/ui_star_challenge_reward.h"
#include "run/events/chapter_info.h"
#include "run_fixture.h"
#include "support/event_log.h"

namespace runtest {
namespace {

// Ends in a slash so that a widget's name can be appended, giving Click the full path of the
// button.
constexpr const char* kBox = "UIRoot/PopUI/UIACTBox/Scale/";

// Translates the key, then puts the numbers in place of the first XX and the first YY. The default
// of -1 for yy leaves a YY untouched. For example, 生存XX天 with 10 becomes the translated text with
// 10 in it. A text without the marker is returned as it is.
std::string Filled(std::string_view key, int xx, int yy = -1) {
  std::string text = UtilExtension::AsLocalization(key);
  if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, std::to_string(xx));
  if (auto at = text.find("YY"); yy >= 0 && at != std::string::npos) text.replace(at, 2, std::to_string(yy));
  return text;
}
std::string DayText(int day) { return Filled("XX天", day); }
// Takes the chapter number as the player sees it, counted from 1, while the saved index and the
// level index count from 0.
std::string ChapterText(int number) { return UtilExtension::AsLocalization("章节") + std::to_string(number); }
std::string ClearedText() { return UtilExtension::AsLocalization("通关章节"); }

// Shared tools for the chapter screens. Tests write the saved state first and open the screen
// afterwards, then read the widgets back as plain text or numbers. Rewards are checked through the
// wallet counts.
class ChapterScreensTest : public RunFixture {
 protected:
  static DataManager& Data() { return *GameEntry::Data(); }
  static GameDataManager& Store() { return *GameEntry::GameData(); }
  static int Count(RewardID id) { return Data().GetRewardCount(id); }
  static int LevelCount() { return static_cast<int>(Levels().LevelDatas.size()); }
  // Level `level` gets that many plain days.
  static void SetDays(int level, int days) { MakeLevel(level, std::vector<DaySpec>(static_cast<std::size_t>(days))); }
  // Writes the two saved values the box works from: the chapter's index, from 0, and the milestone
  // within it, where 0, 1 and 2 stand for a third, two thirds and all of the days. Nothing is
  // checked here, so tests can also store damaged values.
  static void SetBox(int index, int progress) {
    Store().SetInt("ChapterIndex", index);
    Store().SetInt("ChapterProgress", progress);
  }

  // Opens the box and gives it half a second to settle before a test reads or clicks it.
  UIACTBox* OpenBox() {
    auto* box = GameEntry::UI()->OpenUI<UIACTBox>(UILevel::PopUI);
    StepFixedSeconds(0.5);
    return box;
  }
  // Taps the widget's centre through the event system, as a player would.
  bool Tap(engine::Component* widget) {
    // A hidden widget is refused, so asserting on the result also proves that the player could see
    // the button. Calling a click handler directly skips this check, which some tests do on
    // purpose.
    if (!Shown(widget)) return false;
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(widget->transform()));
    StepFixedFrames(1);
    return true;
  }
  // Looks at the whole hierarchy: a widget that is active itself still counts as hidden when one
  // of its parents is off. A null pointer counts as hidden too.
  static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static std::string Text(MyText* t) { return t ? t->text() : std::string(); }
  // A tile as "day|chapter", or "-" while hidden.
  static std::string Tile(const UIACTBox& box, int i) {
    ChapterInfo* tile = box.chapterInfos[static_cast<std::size_t>(i)];
    if (!Shown(tile)) return "-";
    return Text(tile->txtDay) + "|" + Text(tile->txtLevel);
  }
  // Collects the visible cells alone, so an empty result means that no reward is on offer,
  // whatever cells the box still holds.
  static std::vector<RewardData> RewardsOnShow(const UIACTBox& box) {
    std::vector<RewardData> out;
    for (UIRewardItem* cell : box.rewardItems)
      if (Shown(cell)) out.push_back(cell->rewardData);
    return out;
  }

  // For screens that build their rows over several frames. It waits up to 3 seconds for IsCreated,
  // since reading the cells earlier would give a partial list, then half a second more for the
  // screen to settle.
  template <class T>
  T* OpenBuilt() {
    auto* panel = GameEntry::UI()->OpenUI<T>(UILevel::PopUI);
    EXPECT_TRUE(RunFor([panel] { return panel->IsCreated(); }, 3)) << "the rows are built";
    StepFixedSeconds(0.5);
    return panel;
  }
};

// ------------------------------------------------------------------ chapter box

struct MilestoneCase {
  const char* name;
  // Progress picks the milestone, 0 to 2. The target is that share of the days rounded down: with
  // 31 days a third is 10 and two thirds are 20, while the last milestone asks for all 31.
  int days, progress;
  int target;  // the day shown and required
};

class ChapterBoxMilestoneTest : public ChapterScreensTest, public ::testing::WithParamInterface<MilestoneCase> {};

// Opens the box twice, with a best day just below the target and then exactly on it, to pin the
// edge. For a target of 20 those are days 19 and 20. The claim button and the hint must swap
// places between the two.
TEST_P(ChapterBoxMilestoneTest, ShowsItsTargetAndIsClaimableFromThatBestDayOn) {
  const MilestoneCase& c = GetParam();
  SetDays(0, c.days);
  SetBox(0, c.progress);
  struct Best {
    int day;
    bool claimable;
  };
  for (Best best : {Best{c.target - 1, false}, Best{c.target, true}}) {
    // Set before the box is opened, because the box is opened anew for each best day.
    Levels().SetLevelMaxDay(0, best.day);
    UIACTBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Text(box->txtTarget), Filled("生存XX天", c.target));
    EXPECT_EQ(box->IsClaimable(), best.claimable) << "best day " << best.day;
    EXPECT_EQ(Shown(box->btnClaim), best.claimable) << "best day " << best.day;
    EXPECT_EQ(Shown(box->txtTips), !best.claimable) << "best day " << best.day;
    // The text is compared in both rounds, even when the hint is hidden. The 1 is the chapter
    // number of level 0.
    EXPECT_EQ(Text(box->txtTips), Filled("在章节XX中生存YY天才可领取", 1, c.target));
    GameEntry::UI()->CloseUI(box);
    StepFixedFrames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Days, ChapterBoxMilestoneTest,
    ::testing::Values(MilestoneCase{"days_30_a_third", 30, 0, 10}, MilestoneCase{"days_30_two_thirds", 30, 1, 20},
                      MilestoneCase{"days_30_all", 30, 2, 30}, MilestoneCase{"days_31_a_third", 31, 0, 10},
                      MilestoneCase{"days_31_two_thirds", 31, 1, 20}, MilestoneCase{"days_31_all", 31, 2, 31}),
    testsupport::NameField{});

// A tile: the day it stands for (0: the cleared-chapter text, -1: hidden) and the chapter number.
struct TileSpec {
  int day, chapter;
};

// The saved state and the three tiles it must produce, from left to right. The middle tile is the
// milestone now being worked on, with its predecessor on the left and its successor on the right.
struct TileCase {
  const char* name;
  int index, progress;
  TileSpec tiles[3];
};

class ChapterBoxTileTest : public ChapterScreensTest, public ::testing::WithParamInterface<TileCase> {
 protected:
  // Builds the same form that Tile returns, so the two can be compared as strings. The chapter of
  // a hidden tile plays no part.
  static std::string Expected(TileSpec t) {
    if (t.day < 0) return "-";
    return (t.day == 0 ? ClearedText() : DayText(t.day)) + "|" + ChapterText(t.chapter);
  }
};

// The neighbours cross chapter borders. At index 1 and progress 0 the left tile is the first
// chapter's full clear; at progress 2 the right tile is already day 10 of the third chapter. Only
// the very first milestone has no predecessor, so its left tile is hidden.
TEST_P(ChapterBoxTileTest, TheThreeTilesShowTheNeighbouringMilestones) {
  const TileCase& c = GetParam();
  SetBox(c.index, c.progress);
  UIACTBox* box = OpenBox();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Tile(*box, i), Expected(c.tiles[i])) << "tile " << i;
}

// Every chapter of the data has 30 days.
INSTANTIATE_TEST_SUITE_P(
    Milestones, ChapterBoxTileTest,
    ::testing::Values(TileCase{"first_chapter_has_no_previous_tile", 0, 0, {{-1, 0}, {10, 1}, {20, 1}}},
                      TileCase{"second_chapter_starts_after_the_first_cleared", 1, 0, {{0, 1}, {10, 2}, {20, 2}}},
                      TileCase{"two_thirds", 1, 1, {{10, 2}, {20, 2}, {0, 2}}},
                      TileCase{"full_clear_leads_to_the_next_chapter", 1, 2, {{20, 2}, {0, 2}, {10, 3}}}),
    testsupport::NameField{});

TEST_F(ChapterScreensTest, APassedChapterPaysItsThreeMilestonesInARow) {
  Levels().SetPassedLevel(1);  // the first chapter is won; no best day recorded
  // The log has to exist before the first claim, since it is compared with the number of claims
  // made so far.
  testsupport::EventLog claims(EventID::GetChapterReward);
  UIACTBox* box = OpenBox();

  struct Claim {
    const char* name;
    std::vector<std::pair<RewardID, int>> rewards;
    int indexAfter, progressAfter;
  };
  // The rewards in claiming order, with the saved state each claim must leave behind. Progress
  // goes from 0 to 1 to 2, and the third claim moves on to chapter index 1 and starts again at
  // progress 0.
  const Claim claims3[] = {
      {"a third", {{RewardID::青铜宝箱, 1}}, 0, 1},
      {"two thirds", {{RewardID::黄金宝箱, 1}, {RewardID::钻石, 100}}, 0, 2},
      {"all days", {{RewardID::钻石, 300}, {RewardID::高级宝箱钥匙, 1}}, 1, 0},
  };
  std::size_t sent = 0;
  // The box stays open through all three claims, so each round also checks that the claim before
  // it refreshed the rewards and the button.
  for (const Claim& claim : claims3) {
    SCOPED_TRACE(claim.name);
    ASSERT_TRUE(Shown(box->btnClaim));
    std::vector<RewardData> shown = RewardsOnShow(*box);
    ASSERT_EQ(shown.size(), claim.rewards.size());
    std::vector<int> before;
    for (std::size_t i = 0; i < claim.rewards.size(); ++i) {
      EXPECT_EQ(shown[i].GetRewardID(), claim.rewards[i].first);
      EXPECT_EQ(shown[i].Reward, claim.rewards[i].second);
      // Counted before the click, so that the gain can be compared with what the box showed,
      // reward by reward.
      before.push_back(Count(claim.rewards[i].first));
    }
    ASSERT_TRUE(Click(std::string(kBox) + "btnClaim"));
    for (std::size_t i = 0; i < claim.rewards.size(); ++i)
      EXPECT_EQ(Count(claim.rewards[i].first), before[i] + claim.rewards[i].second) << "granted what it showed";
    EXPECT_EQ(claims.events.size(), ++sent);
    EXPECT_EQ(UIACTBox::ChapterIndex(), claim.indexAfter);
    EXPECT_EQ(UIACTBox::ChapterProgress(), claim.progressAfter);
    UIReward* popup = GameEntry::UI()->GetUI<UIReward>();
    ASSERT_NE(popup, nullptr) << "the rewards are shown";
    // The pop-up is closed before the next round, so that the one found there belongs to the next
    // claim.
    GameEntry::UI()->CloseUI(popup);
    StepFixedFrames(1);
  }
  // The second chapter is neither passed nor played: its first milestone waits.
  EXPECT_EQ(Tile(*box, 1), DayText(10) + "|" + ChapterText(2));
  EXPECT_FALSE(Shown(box->btnClaim));
  const int diamonds = Count(RewardID::钻石);
  // The hidden button cannot be tapped, so the handler is called directly. It must check the
  // milestone itself and not rely on the button being hidden.
  box->OnClaimClick();
  EXPECT_EQ(Count(RewardID::钻石), diamonds) << "an unreached milestone grants nothing";
  EXPECT_EQ(claims.events.size(), sent);
}

TEST_F(ChapterScreensTest, AfterTheLastChaptersFullClearTheBoxIsFinished) {
  const int last = LevelCount() - 1;
  // This passes the chapters before the last one, not the last one itself. The claim therefore
  // rests on the best day of 30 set next.
  Levels().SetPassedLevel(last);
  Levels().SetLevelMaxDay(last, 30);
  SetBox(last, 2);
  testsupport::EventLog claims(EventID::GetChapterReward);
  UIACTBox* box = OpenBox();
  ASSERT_TRUE(Shown(box->btnClaim));
  ASSERT_TRUE(Click(std::string(kBox) + "btnClaim"));
  // An index equal to the number of chapters, one past the last valid level index, is the saved
  // form of the finished state.
  EXPECT_EQ(UIACTBox::ChapterIndex(), LevelCount());
  EXPECT_EQ(UIACTBox::ChapterProgress(), 0);

  const std::vector<UIBase*> none;
  // Runs the same checks twice: on the box that has just been claimed, and on one opened again
  // from the saved values. Both must show the end state without looking up a chapter that does not
  // exist.
  for (bool reopened : {false, true}) {
    SCOPED_TRACE(reopened ? "reopened" : "just claimed");
    if (reopened) {
      GameEntry::UI()->CloseUI(box);
      StepFixedFrames(1);
      box = OpenBox();
    }
    EXPECT_TRUE(box->IsFinished());
    EXPECT_FALSE(Shown(box->btnClaim));
    EXPECT_FALSE(Shown(box->txtTips));
    EXPECT_TRUE(RewardsOnShow(*box).empty()) << "no reward on offer";
    EXPECT_EQ(Text(box->txtTarget), UtilExtension::AsLocalization("所有章节宝箱已领取"));
    // The middle tile stays on the last chapter as cleared. Its number equals the chapter count
    // because the numbers start at 1.
    EXPECT_EQ(Tile(*box, 1), ClearedText() + "|" + ChapterText(LevelCount()));
    const int diamonds = Count(RewardID::钻石), keys = Count(RewardID::高级宝箱钥匙);
    box->OnClaimClick();
    EXPECT_EQ(Count(RewardID::钻石), diamonds);
    EXPECT_EQ(Count(RewardID::高级宝箱钥匙), keys);
    EXPECT_EQ(UIACTBox::ChapterIndex(), LevelCount()) << "never past the last chapter";
  }
  // One event for the real claim, and none for the two extra calls made in the loop.
  EXPECT_EQ(claims.events.size(), 1u);
}

TEST_F(ChapterScreensTest, AnUnknownMilestoneOffersNothingAndOnlyAPassedChapterMovesOn) {
  // Progress 7 lies outside the three known milestones. The first half shows that such a value
  // offers nothing while the chapter is not passed.
  SetBox(0, 7);
  UIACTBox* box = OpenBox();
  EXPECT_TRUE(RewardsOnShow(*box).empty());
  EXPECT_FALSE(Shown(box->btnClaim)) << "the chapter is not passed";
  GameEntry::UI()->CloseUI(box);
  StepFixedFrames(1);

  Levels().SetPassedLevel(1);
  testsupport::EventLog claims(EventID::GetChapterReward);
  box = OpenBox();
  // Once the chapter is passed the button does appear, though there is nothing to pay. The claim
  // is what brings the player out of the unknown value.
  ASSERT_TRUE(Shown(box->btnClaim));
  const int diamonds = Count(RewardID::钻石);
  ASSERT_TRUE(Click(std::string(kBox) + "btnClaim"));
  EXPECT_EQ(Count(RewardID::钻石), diamonds);
  EXPECT_EQ(GameEntry::UI()->GetUI<UIReward>(), nullptr) << "no empty reward pop-up";
  // The claim still sends its event and moves to the next chapter at progress 0, so a damaged save
  // does not hold the player in this chapter.
  EXPECT_EQ(UIACTBox::ChapterIndex(), 1);
  EXPECT_EQ(UIACTBox::ChapterProgress(), 0);
  EXPECT_EQ(claims.events.size(), 1u);
}

TEST_F(ChapterScreensTest, ADamagedNegativeIndexStandsForTheFirstChapter) {
  // The chapter is passed, so the milestones can be claimed without a best day. What is tested is
  // how the box reads the index of -4.
  SetBox(-4, 0);
  Levels().SetPassedLevel(1);
  UIACTBox* box = OpenBox();
  EXPECT_FALSE(box->IsFinished());
  EXPECT_EQ(Tile(*box, 1), DayText(10) + "|" + ChapterText(1));
  const int boxes = Count(RewardID::青铜宝箱);
  box->OnClaimClick();
  EXPECT_EQ(Count(RewardID::青铜宝箱), boxes + 1);
  EXPECT_EQ(UIACTBox::ChapterProgress(), 1);
  // Two more claims finish the chapter after the one above. The index must then go from 0 to 1;
  // counting on from the stored value would give -3.
  for (int claim = 0; claim < 2; ++claim) box->OnClaimClick();
  EXPECT_EQ(UIACTBox::ChapterIndex(), 1) << "on to the second chapter, not back to the damaged value";
}

TEST_F(ChapterScreensTest, TheBoxLeavesTheRunsLevelStateAlone) {
  // Looking at the chapters must not ready a level for a run.
  Levels().UsedAdventureEventId = {"商人"};
  OpenBox();
  EXPECT_EQ(Levels().UsedAdventureEventId, std::vector<std::string>{"商人"});
}

// ------------------------------------------------------------------ star challenge

struct ListCase {
  const char* name;
  // The index of the highest unlocked level. A locked row is expected above it as long as another
  // chapter follows, so the case with the last level has none.
  int passed;  // -1: the last level
  bool lockedRow;
};

class StarChallengeListTest : public ChapterScreensTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(StarChallengeListTest, ListsTheNextLockedChapterThenEveryUnlockedOneDownToTheFirst) {
  const int passed = GetParam().passed < 0 ? LevelCount() - 1 : GetParam().passed;
  Levels().SetPassedLevel(passed);
  // Opened without the usual wait, because the loop below watches the rows while they are being
  // built.
  auto* screen = GameEntry::UI()->OpenUI<UIStarChallenge>(UILevel::PopUI);
  std::size_t rows = screen->_items->Cells().size();
  while (!screen->IsCreated()) {
    StepFixedFrames(1);
    // The count may stay the same or grow by one between two frames. A larger jump would mean that
    // the building is no longer spread out.
    ASSERT_LE(screen->_items->Cells().size(), rows + 1) << "one row a frame";
    rows = screen->_items->Cells().size();
  }
  std::vector<int> levels, locked;
  for (UIStarChallengeItem* item : screen->_items->Cells()) {
    levels.push_back(item->Level);
    if (item->IsLocked()) locked.push_back(item->Level);
    EXPECT_EQ(Shown(item->objLock), item->IsLocked()) << item->Level;
    EXPECT_EQ(Shown(item->objUnlock), !item->IsLocked()) << item->Level;
  }
  std::vector<int> expected;
  // For a passed level of 2 this gives 3, 2, 1, 0, with 3 as the locked row. With all chapters
  // unlocked the list starts at the last level itself.
  for (int i = GetParam().lockedRow ? passed + 1 : passed; i >= 0; --i) expected.push_back(i);
  EXPECT_EQ(levels, expected);
  EXPECT_EQ(locked, GetParam().lockedRow ? std::vector<int>{passed + 1} : std::vector<int>{});
  // Row names start with the chapter number and a dot, one more than the level index: the row for
  // level 3 starts with "4.".
  EXPECT_EQ(Text(screen->_items->Cells().front()->txtName).rfind(std::to_string(expected.front() + 1) + ".", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Progress, StarChallengeListTest,
                         ::testing::Values(ListCase{"fresh_save", 0, true}, ListCase{"passed_2", 2, true},
                                           ListCase{"all_passed", -1, false}),
                         testsupport::NameField{});

// A stored condition and the stars it must light, in the same order. An empty condition stands for
// a chapter never won.
struct StarCase {
  const char* name;
  LevelCondition condition;
  bool stars[3];
};

class StarChallengeStarsTest : public ChapterScreensTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarChallengeStarsTest, LightsEachStarWhoseConditionHolds) {
  // Unlocks levels 0 and 1 and leaves level 2 as the locked row. The list runs downwards, so level
  // 0 is the last cell and level 2 the first.
  Levels().SetPassedLevel(1);
  Levels().SetCondition(0, GetParam().condition);
  Levels().SetCondition(2, {true, true, true});  // a locked row shows none, whatever is stored
  auto* screen = OpenBuilt<UIStarChallenge>();
  UIStarChallengeItem* first = screen->_items->Cells().back();
  ASSERT_EQ(first->Level, 0);
  // Each star is shown in three ways: the toggle, the object for a met condition and the one for
  // an unmet condition. They have to agree, so all three are checked.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first->Stars[i]->isOn(), GetParam().stars[i]) << "star " << i + 1;
    EXPECT_EQ(Shown(first->objComplete[i]), GetParam().stars[i]) << "star " << i + 1;
    EXPECT_EQ(Shown(first->objUnComplete[i]), !GetParam().stars[i]) << "star " << i + 1;
  }
  UIStarChallengeItem* locked = screen->_items->Cells().front();
  ASSERT_TRUE(locked->IsLocked());
  for (engine::ui::Toggle* star : locked->Stars) EXPECT_FALSE(star->isOn());
}

// 14 rounds miss the round star; 90 % health earns the health star.
INSTANTIATE_TEST_SUITE_P(
    Conditions, StarChallengeStarsTest,
    ::testing::Values(StarCase{"won_in_14_rounds_with_90_percent", {true, false, true}, {true, false, true}},
                      StarCase{"all_three", {true, true, true}, {true, true, true}},
                      StarCase{"never_won", {}, {false, false, false}}),
    testsupport::NameField{});

TEST_F(ChapterScreensTest, ALockedChapterCannotBeStarted) {
  // Well above the 5 energy a start costs, so a refusal can be put down to the lock and not to
  // missing energy.
  Data().SetCurEnergy(30);
  auto* screen = OpenBuilt<UIStarChallenge>();
  UIStarChallengeItem* locked = screen->_items->Cells().front();
  ASSERT_EQ(locked->Level, 1);
  EXPECT_FALSE(Shown(locked->btnStart)) << "the lock hides the start button";
  // Calls the handler although its button is hidden, to show that the lock is also checked there.
  locked->OnStartClick();
  StepFixedFrames(2);
  EXPECT_EQ(Data().CurEnergy(), 30) << "no energy spent";
  EXPECT_EQ(GameEntry::UI()->GetUI<UIStarChallenge>(), screen) << "the screen stays";
}

TEST_F(ChapterScreensTest, StartingAChapterSpendsFiveEnergyOrStartsNothing) {
  Levels().SetPassedLevel(2);
  struct Start {
    const char* name;
    int energy;
    bool starts;
  };
  // The refused start comes first because the successful one closes the screen. Each round opens
  // its own screen, after the energy has been set.
  for (Start s : {Start{"without 5 energy", 4, false}, Start{"with 5 energy", 5, true}}) {
    SCOPED_TRACE(s.name);
    Data().SetCurEnergy(s.energy);
    // Set to a level other than the one being started, so that a change to 1 can come only from
    // the start.
    Levels().CurLevel = 0;
    auto* screen = OpenBuilt<UIStarChallenge>();
    // With two levels passed the rows are 3, 2, 1, 0, which puts level 1 at position 2.
    UIStarChallengeItem* second = screen->_items->Cells()[2];
    ASSERT_EQ(second->Level, 1);
    ASSERT_TRUE(Tap(second->btnStart));
    // A start plays the splash, which covers the screen in a quarter second.
    StepFixedSeconds(0.5);
    // Exactly 5 energy is enough and leaves 0. With 4 the whole amount is kept, not just a part of
    // it.
    EXPECT_EQ(Data().CurEnergy(), s.starts ? 0 : s.energy);
    EXPECT_EQ(GameEntry::UI()->GetUI<UIStarChallenge>() == nullptr, s.starts) << "the screen closes only on a start";
    EXPECT_EQ(Levels().CurLevel, s.starts ? 1 : 0);
    if (!s.starts) GameEntry::UI()->CloseUI(screen);
    StepFixedFrames(1);
  }
}

TEST_F(ChapterScreensTest, EachThreeStarsPayFiveHundredDiamondsOnce) {
  // Four stars lie between the first two milestones: the one at 3 can be claimed, the one at 6
  // cannot.
  Levels().SetCurStarCount(4);
  testsupport::EventLog stars(EventID::RefreshTotalLevelStarCount);
  testsupport::EventLog red(EventID::CheckRedPoint);
  auto* rewards = OpenBuilt<UIStarChallengeReward>();
  // One row for each chapter, with targets in steps of three: 3, 6 and so on up to three stars for
  // every chapter.
  ASSERT_EQ(static_cast<int>(rewards->_items->Cells().size()), LevelCount());
  UIStarChallengeRewardItem* three = rewards->_items->Cells()[0];
  UIStarChallengeRewardItem* six = rewards->_items->Cells()[1];
  ASSERT_EQ(three->TargetCount, 3);
  ASSERT_EQ(six->TargetCount, 6);
  EXPECT_EQ(rewards->_items->Cells().back()->TargetCount, 3 * LevelCount());
  EXPECT_EQ(three->objClaim->targetGraphic()->material(), engine::gfx::Material::Normal);
  EXPECT_NE(six->objClaim->targetGraphic()->material(), engine::gfx::Material::Normal) << "greyed";

  const double diamonds = Data().Diamond();
  // The greyed button is still visible, so the refusal has to come from the handler. It must leave
  // the diamonds, the claimed state and the row as they were, and open no pop-up.
  six->OnClaimClick();
  EXPECT_EQ(Data().Diamond(), diamonds) << "6 stars are not reached";
  EXPECT_FALSE(six->HasGet());
  EXPECT_TRUE(Shown(six->objClaim));
  EXPECT_EQ(GameEntry::UI()->GetUI<UIReward>(), nullptr);

  three->OnClaimClick();
  EXPECT_EQ(Data().Diamond(), diamonds + 500);
  // The claim is saved under a key that ends in the star target. A different target therefore
  // means a different saved flag.
  EXPECT_TRUE(Store().GetBool("HasGetStarChallengeReward3"));
  EXPECT_FALSE(Shown(three->objClaim));
  EXPECT_TRUE(Shown(three->objGet));
  // A successful claim sends one event of each kind. The refused claim above has already run, so
  // these counts also show that it sent none.
  EXPECT_EQ(stars.events.size(), 1u);
  EXPECT_EQ(red.events.size(), 1u);
  StepFixedSeconds(0.5);
  UIReward* popup = GameEntry::UI()->GetUI<UIReward>();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->Cells().size(), 1u);
  EXPECT_EQ(popup->Cells()[0]->rewardData.GetRewardID(), RewardID::钻石);
  EXPECT_EQ(popup->Cells()[0]->rewardData.Reward, 500);

  // The second call finds the claim flag already set and pays nothing more.
  three->OnClaimClick();
  EXPECT_EQ(Data().Diamond(), diamonds + 500) << "paid once";
  // Stars are a threshold and not a currency. If a claim used them up, the milestone at 6 would
  // move out of reach again.
  EXPECT_EQ(Levels().CurStarCount(), 4) << "claiming never lowers the stars";

  GameEntry::UI()->CloseUI(popup);
  GameEntry::UI()->CloseUI(rewards);
  StepFixedFrames(1);
  // A newly opened list has to learn from the saved flag that the first row was claimed, not from
  // the row's earlier state.
  rewards = OpenBuilt<UIStarChallengeReward>();
  EXPECT_TRUE(Shown(rewards->_items->Cells()[0]->objGet)) << "claimed for good";
  EXPECT_FALSE(Shown(rewards->_items->Cells()[0]->objClaim));
}

TEST_F(ChapterScreensTest, TheRewardListScrollsOnlyOnceThePopInHasEnded) {
  auto* rewards = GameEntry::UI()->OpenUI<UIStarChallengeReward>(UILevel::PopUI);
  StepFixedFrames(1);
  EXPECT_FALSE(rewards->RewardView->enabled());
  StepFixedSeconds(1.5);
  EXPECT_TRUE(rewards->RewardView->enabled());
}

TEST_F(ChapterScreensTest, ClosingMidwayStopsTheRowsAndReturnsThemToTheirPool) {
  auto* screen = GameEntry::UI()->OpenUI<UIStarChallengeReward>(UILevel::PopUI);
  // Three frames produce some rows but not the full list, so the close falls in the middle of the
  // building. The next assert makes sure of that.
  StepFixedFrames(3);
  ASSERT_FALSE(screen->IsCreated());
  // Counted while some rows are in use. After the close the idle count must have grown by exactly
  // the number of rows that were out.
  const std::size_t idle = GameEntry::Pool()->IdleCount(UIStarChallengeRewardItem::Name);
  const std::size_t out = screen->_items->Cells().size();
  ASSERT_GT(out, 0u);
  GameEntry::UI()->CloseUI(screen);
  // Gives a routine that was still running time to make more rows. Those would change the idle
  // count and fail the comparison.
  StepFixedFrames(5);
  EXPECT_EQ(GameEntry::Pool()->IdleCount(UIStarChallengeRewardItem::Name), idle + out)
      << "every row back, none made after the close";
}

TEST_F(ChapterScreensTest, TheStarScreenRedDotFollowsCheckRedPoint) {
  // The star challenge system is unlocked first, so that the dot is tested with its feature
  // available.
  Data().GetGameSystemData(GameSystemID::星级挑战)->SetIsUnlock(true);
  auto* screen = OpenBuilt<UIStarChallenge>();
  EXPECT_FALSE(Shown(screen->RedPoint));
  Levels().SetCurStarCount(3);
  // The dot is refreshed by the event. Three stars reach the first milestone, so there is now
  // something to claim.
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_TRUE(Shown(screen->RedPoint));

  screen->OnRewardClick();
  StepFixedSeconds(1.5);
  auto* rewards = GameEntry::UI()->GetUI<UIStarChallengeReward>();
  ASSERT_NE(rewards, nullptr);
  ASSERT_FALSE(rewards->_items->Cells().empty());
  // The claim is made on the list opened over the star screen. It sends CheckRedPoint, and the
  // screen below, still open, turns its dot off in response.
  rewards->_items->Cells()[0]->OnClaimClick();
  EXPECT_FALSE(Shown(screen->RedPoint)) << "the claim under it clears the screen's dot";
}

}  // namespace
}  // namespace runtest
