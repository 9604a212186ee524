// The red dots: each predicate against the states at its edges, on a booted
// game (they read the managers and the store as they stand).
#include <functional>
#include <string>
#include <vector>

#include "data/shell/guide_manager.h"
#include "core/kernel/game_manager.h"
#include "data/shell/navigation_bar_item.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/ui_navigation_bar.h"
#include "core/kernel/event_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/iap_manager.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "engine/core/clock.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/dungeon_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/managers/shop_manager.h"
#include "data/managers/talent_manager.h"
#include "flow_fixture.h"
#include "support/test_support.h"

namespace flowtest {
namespace {

using Predicate = bool (RedPointManager::*)() const;

// Each row brings the game into one state and names a RedPointManager predicate with the answer it
// must give. RedPointTest boots the game for the row, goes home, runs arrange and asks the
// predicate once. Since rows share no game, arrange sets just what differs from the seeded player,
// and an empty one tests that player as he stands. Many rows come in pairs on either side of a
// threshold. The tests after the table check that asking leaves a run untouched and that the tabs
// show what the predicates say.
struct RedPointCase {
  const char* name;
  // Kept as a function because the rows are built before a test has booted the game; the managers
  // may be touched only when it runs.
  std::function<void()> arrange;
  Predicate predicate;
  bool shown;
};

// The id must have a row, as the pointer is used unchecked. The bar is refreshed after the flag is
// set, so that the tabs agree with it; the row for an open equipment tab depends on that.
void Unlock(GameSystemID id) {
  GameEntry::Data()->GetGameSystemData(id)->SetIsUnlock(true);
  GameEntry::NavigationBar()->RefreshNavigationBar();
}
GameDataManager* Store() { return GameEntry::GameData(); }
LevelManager* Levels() { return GameEntry::Level(); }

// Dungeons 1 and 2 out of tickets, 3 and 4 with theirs.
void OnlyLateDungeonsHaveTickets(int passedLevel) {
  Levels()->SetPassedLevel(passedLevel);
  // Dungeons 1 and 2 are emptied because their tickets could light the dot at any level and hide
  // whether the later dungeons count.
  for (int i : {1, 2}) GameEntry::Dungeon()->GetDungeonInfo(i)->SetTickets(0);
  for (int i : {3, 4}) GameEntry::Dungeon()->GetDungeonInfo(i)->SetTickets(2);
}
void OnlyDungeon4HasTickets(int passedLevel) {
  OnlyLateDungeonsHaveTickets(passedLevel);
  // Has to follow the call above, which gives dungeon 3 its two tickets; in the other order they
  // would come back.
  GameEntry::Dungeon()->GetDungeonInfo(3)->SetTickets(0);
}

// The chapter box of the level on offer, made 31 days long, with its
// progress and best day: its boxes open at floor(31 / 3) = 10,
// floor(31 x 0.6666667) = 20 and 31 days.
std::function<void()> ChapterBox(int progress, int bestDay) {
  // Captures by value, since the function runs long after ChapterBox has returned and its
  // parameters are gone.
  return [=] {
    // The number of levels passed is also the zero-based index of the next one: with none passed,
    // LevelDatas[0] is on offer.
    const int chapter = Levels()->PassedLevel();
    // Sets the length in the live level table, so the thresholds do not depend on how long the
    // chapter really is. at() throws if every level has been passed.
    Levels()->LevelDatas.at(static_cast<std::size_t>(chapter)).Days.resize(31);
    // Must equal the chapter on offer. An index that lags behind lights the dot by itself, as the
    // row for an earlier chapter shows, and the day count would not be tested.
    Store()->SetInt("ChapterIndex", chapter);
    // Progress picks the threshold: 0 needs 10 days, 1 needs 20 and 2 needs 31. There is none for
    // 3, so the dot stays off even with all 31 days reached.
    Store()->SetInt("ChapterProgress", progress);
    Levels()->SetLevelMaxDay(chapter, bestDay);
  };
}

class RedPointTest : public FlowFixture, public ::testing::WithParamInterface<RedPointCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
  }
};

TEST_P(RedPointTest, Shows) {
  GetParam().arrange();
  const RedPointManager* red = GameEntry::RedPoint();
  // The inner parentheses are needed because a call binds tighter than ->*.
  EXPECT_EQ((red->*GetParam().predicate)(), GetParam().shown);
}

using R = RedPointManager;

INSTANTIATE_TEST_SUITE_P(
    RedPoints, RedPointTest,
    ::testing::ValuesIn(std::vector<RedPointCase>{
        // The login reward: the day of the round, claims kept per round.
        RedPointCase{"Login_day_8_is_day_1_of_round_2_whose_claim_is_its_own",
                     [] {
                       Unlock(GameSystemID::签到);
                       // A round has seven days, so day 8 is (8 - 1) % 7 + 1 = 1. The claim set
                       // below is the first round's day 1 and must not count for the second round.
                       GameEntry::GM()->set_LoginDays(8);
                       Store()->SetBool("HasGetDailyReward1", true);
                     },
                     &R::IsShowDailyRewardRedPoint, true},
        RedPointCase{"Login_day_8_claimed_in_round_2",
                     [] {
                       Unlock(GameSystemID::签到);
                       GameEntry::GM()->set_LoginDays(8);
                       // The _1 at the end marks the second round, so this time the claim belongs
                       // to day 8 itself.
                       Store()->SetBool("HasGetDailyReward1_1", true);
                     },
                     &R::IsShowDailyRewardRedPoint, false},
        RedPointCase{"Login_day_7_claimed",
                     [] {
                       Unlock(GameSystemID::签到);
                       // The last day of the first round: it must stay day 7, where a plain 7 % 7
                       // would give 0, and its key has no round suffix yet.
                       GameEntry::GM()->set_LoginDays(7);
                       Store()->SetBool("HasGetDailyReward7", true);
                     },
                     &R::IsShowDailyRewardRedPoint, false},
        RedPointCase{"Login_reward_locked", [] { GameEntry::GM()->set_LoginDays(3); }, &R::IsShowDailyRewardRedPoint,
                     false},
        // The chapter box.
        RedPointCase{"Chapter_box_of_an_earlier_chapter",
                     [] {
                       // Neither days nor progress are set: a stored index of 1 behind a passed
                       // level of 2 is enough to light the dot.
                       Levels()->SetPassedLevel(2);
                       Store()->SetInt("ChapterIndex", 1);
                     },
                     &R::IsShowChapterBoxRedPoint, true},
        RedPointCase{"Chapter_box_a_third_reached", ChapterBox(0, 10), &R::IsShowChapterBoxRedPoint, true},
        RedPointCase{"Chapter_box_a_day_short_of_a_third", ChapterBox(0, 9), &R::IsShowChapterBoxRedPoint, false},
        RedPointCase{"Chapter_box_two_thirds_reached", ChapterBox(1, 20), &R::IsShowChapterBoxRedPoint, true},
        RedPointCase{"Chapter_box_a_day_short_of_two_thirds", ChapterBox(1, 19), &R::IsShowChapterBoxRedPoint, false},
        RedPointCase{"Chapter_box_last_day_reached", ChapterBox(2, 31), &R::IsShowChapterBoxRedPoint, true},
        RedPointCase{"Chapter_box_a_day_short_of_the_last", ChapterBox(2, 30), &R::IsShowChapterBoxRedPoint, false},
        RedPointCase{"Chapter_box_of_an_unknown_progress", ChapterBox(3, 31), &R::IsShowChapterBoxRedPoint, false},
        // Stars: one milestone every three.
        RedPointCase{"Star_challenge_milestone_reached",
                     [] {
                       Unlock(GameSystemID::星级挑战);
                       // Six stars reach the milestones 3 and 6. Only 3 is claimed, so 6 keeps the
                       // dot lit.
                       Levels()->SetCurStarCount(6);
                       Store()->SetBool("HasGetStarChallengeReward3", true);
                     },
                     &R::IsShowStarChallengeRedPoint, true},
        RedPointCase{"Star_challenge_milestones_claimed",
                     [] {
                       Unlock(GameSystemID::星级挑战);
                       // Eight stars still reach just 3 and 6, both claimed here; the next
                       // milestone, 9, is one star away.
                       Levels()->SetCurStarCount(8);
                       Store()->SetBool("HasGetStarChallengeReward3", true);
                       Store()->SetBool("HasGetStarChallengeReward6", true);
                     },
                     &R::IsShowStarChallengeRedPoint, false},
        // Purchases.
        RedPointCase{"Vip_card_with_a_free_claim_left", [] { Unlock(GameSystemID::特权卡); }, &R::IsShowVipCardRedPoint,
                     true},
        RedPointCase{"Vip_card_locked", [] {}, &R::IsShowVipCardRedPoint, false},
        RedPointCase{"Gift_pack_shown_three_times",
                     [] {
                       Unlock(GameSystemID::新手礼包);
                       GameEntry::IAP()->SetGiftPackTimes(3);
                     },
                     &R::IsShowGiftPackRedPoint, false},
        RedPointCase{"Gift_pack_bought_and_unclaimed_today",
                     [] {
                       Unlock(GameSystemID::新手礼包);
                       // The flag is set without running a purchase, so nothing is granted or
                       // shown. Today's claim is left open, which is what lights the dot.
                       Store()->SetBool(IAPManager::ProductKey(MyIAPID::新人好礼), true);
                     },
                     &R::IsShowGiftPackRedPoint, true},
        RedPointCase{"Gift_pack_not_bought", [] { Unlock(GameSystemID::新手礼包); }, &R::IsShowGiftPackRedPoint, false},
        // Talents: affordable, open and not at the top.
        RedPointCase{"Talent_affordable",
                     [] {
                       Unlock(GameSystemID::天赋);
                       GameEntry::Data()->SetCoin(1e9);
                     },
                     &R::IsShowTalentRedPoint, true},
        RedPointCase{"Talent_affordable_but_locked", [] { GameEntry::Data()->SetCoin(1e9); }, &R::IsShowTalentRedPoint,
                     false},
        RedPointCase{"Talent_short_of_coins",
                     [] {
                       Unlock(GameSystemID::天赋);
                       // Clears whatever the seeded save holds, so that with the system unlocked
                       // only the price stands in the way.
                       GameEntry::Data()->SetCoin(0);
                     },
                     &R::IsShowTalentRedPoint, false},
        // Pets: eggs count only after the second level.
        RedPointCase{"Pet_eggs_at_level_1",
                     [] {
                       GameEntry::Data()->SetPetEgg(15);
                       Levels()->SetPassedLevel(1);
                     },
                     &R::IsShowPetRedPoint, false},
        RedPointCase{"Pet_eggs_at_level_2",
                     [] {
                       GameEntry::Data()->SetPetEgg(15);
                       // The threshold includes level 2: with the same 15 eggs, the answer turns
                       // from off at 1 to on here.
                       Levels()->SetPassedLevel(2);
                     },
                     &R::IsShowPetRedPoint, true},
        // The equipment tab's dot waits for its tab.
        RedPointCase{"Equip_dot_while_the_tab_is_locked",
                     [] {
                       // The state that lights the pet dot in the row above; on the equipment tab
                       // it must stay dark until the tab is unlocked.
                       GameEntry::Data()->SetPetEgg(15);
                       Levels()->SetPassedLevel(2);
                     },
                     &R::IsShowEquipRedPoint, false},
        RedPointCase{"Equip_dot_on_an_open_tab",
                     [] {
                       GameEntry::Data()->SetPetEgg(15);
                       Levels()->SetPassedLevel(2);
                       Unlock(GameSystemID::装备);
                     },
                     &R::IsShowEquipRedPoint, true},
        // Keys of the shop's chests.
        RedPointCase{"Nine_advanced_keys", [] { GameEntry::Data()->SetSR_BoxKey(9); }, &R::IsShopSuperKeyRedPoint,
                     false},
        RedPointCase{"Ten_advanced_keys", [] { GameEntry::Data()->SetSR_BoxKey(10); }, &R::IsShopSuperKeyRedPoint,
                     true},
        RedPointCase{"One_rare_key", [] { GameEntry::Data()->SetS_BoxKey(1); }, &R::IsShopSingleGoldKeyRedPoint, true},
        // The shop's tab dot waits for the shop's guide, keys or not.
        RedPointCase{"Shop_keys_before_the_shop_guide", [] { GameEntry::Data()->SetSR_BoxKey(10); },
                     &R::IsShowShopRedPoint, false},
        RedPointCase{"Shop_keys_after_the_shop_guide",
                     [] {
                       GameEntry::Data()->SetSR_BoxKey(10);
                       // Ten keys are enough for the chest's own dot, but the tab's dot also needs
                       // this guide completed; the row before has the same keys without it.
                       GameEntry::Guide()->CompleteGuide(GuideID::ShopSystem);
                     },
                     &R::IsShowShopRedPoint, true},
        RedPointCase{"Exchange_meter_full", [] { GameEntry::Shop()->SetLimitedChestLinesValue(180); },
                     &R::IsShowTreasureIconRedPoint, true},
        RedPointCase{"Exchange_meter_short", [] { GameEntry::Shop()->SetLimitedChestLinesValue(179); },
                     &R::IsShowTreasureIconRedPoint, false},
        // Treasure chests count from the fourth level on.
        RedPointCase{"Treasure_chest_owned_at_level_3",
                     [] {
                       GameEntry::Data()->SetGoldBox(1);
                       Levels()->SetPassedLevel(3);
                     },
                     &R::IsShowTreasureChestsRedPoint, false},
        RedPointCase{"Treasure_chest_owned_at_level_4",
                     [] {
                       GameEntry::Data()->SetGoldBox(1);
                       // One gold box in both rows, so the step from level 3 to 4 alone changes
                       // the answer.
                       Levels()->SetPassedLevel(4);
                     },
                     &R::IsShowTreasureChestsRedPoint, true},
        // Dungeons: the third counts after level 3, the fourth only from level 10.
        RedPointCase{"Dungeon_tickets_of_a_new_player", [] {}, &R::IsShowDungeonRedPoint, true},
        RedPointCase{"Dungeon_3_tickets_at_level_3", [] { OnlyLateDungeonsHaveTickets(3); }, &R::IsShowDungeonRedPoint,
                     false},
        RedPointCase{"Dungeon_3_tickets_at_level_4", [] { OnlyLateDungeonsHaveTickets(4); }, &R::IsShowDungeonRedPoint,
                     true},
        RedPointCase{"Dungeon_4_tickets_at_level_9", [] { OnlyDungeon4HasTickets(9); }, &R::IsShowDungeonRedPoint,
                     false},
        RedPointCase{"Dungeon_4_tickets_at_level_10", [] { OnlyDungeon4HasTickets(10); }, &R::IsShowDungeonRedPoint,
                     true},
        // The carnival: a card ready to claim among the open days.
        RedPointCase{"Carnival_card_ready",
                     [] { GameEntry::Carnival()->CompleteTask(CarnivalTaskID::消耗体力, 1000000); },
                     &R::IsShowCarnivalRedPoint, true},
        RedPointCase{"Carnival_nothing_ready", [] {}, &R::IsShowCarnivalRedPoint, false},
        // The mine: pickaxes count once the mine is open.
        RedPointCase{"Mine_pickaxes_while_locked", [] {}, &R::IsShowChallengeEventRedPoint, false},
        RedPointCase{"Mine_pickaxes_when_open", [] { Unlock(GameSystemID::哥布林矿工); },
                     &R::IsShowChallengeEventRedPoint, true},
        // Tasks: nothing to claim while the task system is locked.
        RedPointCase{"Tasks_locked", [] {}, &R::IsShowTaskRedPoint, false},
        // Idle income: full once its time has run.
        RedPointCase{"Travel_income_full",
                     [] { GameEntry::GM()->set_IdleRewardData(engine::Clock::Now().AddDays(-3).ToOADate()); },
                     &R::IsShowTravelRedPoint, true},
        RedPointCase{"Travel_income_just_started",
                     [] { GameEntry::GM()->set_IdleRewardData(engine::Clock::Now().ToOADate()); },
                     &R::IsShowTravelRedPoint, false},
        // The capsule gacha: advert bundles left today, event tasks done.
        RedPointCase{"Gacha_advert_bundle_left", [] {}, &R::IsShowGachaBlessingRedPoint, true},
        RedPointCase{"Gacha_advert_bundles_used",
                     [] {
                       // The used count can be set through a const row. Raising it to Limit leaves
                       // no bundle of type 0; the other types keep their counts and must not light
                       // the dot.
                       for (const GachaBundleData& b : GameEntry::Data()->GetAllGachaBundleData())
                         if (b.Type == 0) b.SetNowCount(b.Limit);
                     },
                     &R::IsShowGachaBlessingRedPoint, false},
        RedPointCase{"Gacha_no_event_task_done", [] {}, &R::IsShowGachaEnhanceRedPoint, false},
        // The album: nothing before the third level.
        RedPointCase{"Album_before_level_3", [] { Levels()->SetPassedLevel(2); }, &R::IsShowCollectibleRedPoint, false},
        // The groups and the hub gather their parts.
        RedPointCase{"Events_hub_with_dungeon_tickets", [] {}, &R::IsShowEventRedPoint, true},
        RedPointCase{"Home_left_group_with_the_gift_pack",
                     [] {
                       // The same state as the bought gift pack's own row, so the group has to
                       // light through that one part.
                       Unlock(GameSystemID::新手礼包);
                       Store()->SetBool(IAPManager::ProductKey(MyIAPID::新人好礼), true);
                     },
                     &R::IsShowHomeLeftGroupRedPoint, true},
        RedPointCase{"Home_right_group_with_the_vip_card", [] { Unlock(GameSystemID::特权卡); },
                     &R::IsShowHomeRightGroupRedPoint, true},
        // The traveler pass: rows of the levels passed, each claim of the row's own level.
        RedPointCase{"Pass_before_any_level", [] { Levels()->SetPassedLevel(0); }, &R::IsShowPassTravelRedPoint, false},
        // The first row's target is two chapters: one passed reaches no row yet.
        RedPointCase{"Pass_before_the_first_target", [] { Levels()->SetPassedLevel(1); }, &R::IsShowPassTravelRedPoint,
                     false},
        RedPointCase{"Pass_row_of_a_passed_level",
                     [] { Levels()->SetPassedLevel(GameEntry::Data()->GetAllPassData().front().TargetLv); },
                     &R::IsShowPassTravelRedPoint, true},
        RedPointCase{"Pass_row_claimed",
                     [] {
                       const PassData& row = GameEntry::Data()->GetAllPassData().front();
                       // Reaching the target exactly is enough, as the row before shows; only the
                       // claims below put the dot out.
                       Levels()->SetPassedLevel(row.TargetLv);
                       // Each free reward has its own key, made of its index and the row's target
                       // level. A target of 2 with two rewards gives TravelPass_0_2_False and
                       // TravelPass_1_2_False, and both are marked so that nothing in the row is
                       // left to claim.
                       for (int k = 0; k < static_cast<int>(row.FreeRewardId.size()); ++k)
                         Store()->SetBool(
                             "TravelPass_" + std::to_string(k) + "_" + std::to_string(row.TargetLv) + "_False", true);
                     },
                     &R::IsShowPassTravelRedPoint, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// The dots are checked whenever a system unlocks, a run in progress included:
// reading the chapter box's level must leave that run's drawn events alone.
TEST_F(FlowFixture, ChapterBoxDotLeavesTheRunsUsedEventsAlone) {
  // The second pair of parentheses runs the function that ChapterBox returns; here no table row
  // does it.
  ChapterBox(0, 10)();
  // Stands for an event already drawn in the run. If asking for the dot reset the list, the run
  // could draw it again.
  Levels()->UsedAdventureEventId = {"旅行商人"};
  const LevelData* before = Levels()->FindLevelData(0);
  EXPECT_TRUE(GameEntry::RedPoint()->IsShowChapterBoxRedPoint());
  EXPECT_EQ(Levels()->UsedAdventureEventId, std::vector<std::string>{"旅行商人"});
  // The same address as before the question: the level record was neither rebuilt nor moved.
  EXPECT_EQ(Levels()->FindLevelData(0), before);
  EXPECT_EQ(Levels()->FindLevelData(-1), nullptr);
  // An index past the end gives the last level, while a negative one gives null, so callers have
  // to check for null only below zero.
  EXPECT_EQ(Levels()->FindLevelData(100000), &Levels()->LevelDatas.back());
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// Looks at the dots the tabs display, where the table above asks the predicates. A predicate can
// change while its tab still shows the old answer, until CheckRedPoint is sent and handled.
class TabDotTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
  }
  // Goes through the bar's own panel and the tab's item, both unchecked, so it may be called only
  // once home has been reached.
  bool Dot(ENavigationBar tab) { return GameEntry::NavigationBar()->NavigationBar()->Item(tab)->RedPointEnable(); }
};

// The wallet announces CheckRedPoint; the tabs re-read their predicates then.
TEST_F(TabDotTest, TabsFollowTheirPredicatesWhenRedPointsAreChecked) {
  // The guide and the unlock come first, so that from here on the wallet decides what the two tabs
  // show.
  GameEntry::Guide()->CompleteGuide(GuideID::ShopSystem);
  Unlock(GameSystemID::天赋);
  // Uses the Add and Use calls, not the setters the table rows use, because the test depends on
  // the wallet announcing the change.
  GameEntry::Data()->AddSR_BoxKey(10);
  GameEntry::Data()->AddCoin(1e9);
  StepFrames(1);
  EXPECT_TRUE(Dot(ENavigationBar::Shop));
  EXPECT_TRUE(Dot(ENavigationBar::Talent));
  // Spends the whole balance, so the coins end at zero whatever the seeded save held on top of the
  // added ones.
  ASSERT_TRUE(GameEntry::Data()->UseCoin(GameEntry::Data()->Coin()));
  ASSERT_TRUE(GameEntry::Data()->UseSR_BoxKey(10));
  StepFrames(1);
  EXPECT_FALSE(Dot(ENavigationBar::Talent)) << "no coins for the next talent";
  EXPECT_TRUE(Dot(ENavigationBar::Shop)) << "the silver and gold chests' adverts still have views today";
  // Their views seen and the free silver chest taken, the shop has nothing left.
  for (AdsID id : {AdsID::白银装备宝箱, AdsID::黄金装备宝箱}) Store()->SetInt(AdsManager::LimitKey(IdName(id)), 0);
  // Moves the free chest's next time on, as if it had just been taken; until then it would keep
  // the shop's dot lit even with no advert views left.
  GameEntry::Shop()->UpdateNextRareChestFreeTime();
  // Sent by hand, because the store and the shop were changed directly here and not through the
  // wallet; the tabs read their predicates again on this event.
  EventManager::Send(EventID::CheckRedPoint);
  StepFrames(1);
  EXPECT_FALSE(Dot(ENavigationBar::Shop));
}

}  // namespace
}  // namespace flowtest
