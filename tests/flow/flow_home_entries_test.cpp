// The home screen in the booted game: each feature button shown by its
// system's gate and named by its row's TargetName, a tap from home to its
// screen and back, the gift pack and the right column, the chapter line and
// the traveler pass, the energy cost and the start of a run, the free heroes
// of the first opening, the red dots, the folding columns and a language
// switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/format/color_helper.h"
#include "core/kernel/event_manager.h"
#include "core/localization/localization_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/ui_splash.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/levels/level_data.h"
#include "data/managers/dungeon_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/mining_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/managers/task_manager.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "flow/ui_new_system.h"
#include "flow_fixture.h"
#include "hub/home/ui_home.h"
#include "hub/popups/ui_buy_energy.h"

namespace flowtest {
namespace {

// Checks what the home screen shows and where its buttons lead, by writing the save's state
// directly, letting home redraw and then tapping or reading it. Home takes up most such changes
// when it is shown again, so tests change data first and then call ReshowHome; ReopenHome is for
// what happens only on a first opening. Where a test sends an event or uses the game's own unlock
// instead, home has to react while it stays in front. The tables hold pointers to the button
// members, so one test body serves many buttons.
class HomeTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    // The day's offers and announcements off the home screen.
    UI()->CloseAllPopUI();
    StepFrames(1);
  }
  static GameSystemData* Row(GameSystemID id) { return GameEntry::Data()->GetGameSystemData(id); }
  UIHome* Home() const { return Panel<UIHome>(); }
  // Hides and shows home again, the way it comes back from another tab.
  void ReshowHome() {
    // Hiding keeps the same panel, so home redraws without running its first-opening steps again.
    UI()->HideUI<UIHome>();
    StepFrames(1);
    UI()->OpenUI<UIHome>(UILevel::Common);
    StepFrames(1);
  }
  // Closes home and opens a new one: its first opening again.
  void ReopenHome() {
    // Closing discards the panel, so pointers taken from the old home must not be used after this
    // call.
    UI()->CloseUI<UIHome>();
    StepFrames(1);
    UI()->OpenUI<UIHome>(UILevel::Common);
    StepFrames(1);
  }
  bool Opened(PanelID id) {
    return RunUntil([id] { return IsPanelShown(id); }, kFps);
  }
};

// ------------------------------------------------------------------ gated buttons

struct GateCase {
  // Ties a system to its button and to the screen that the button opens. The button is a pointer
  // to member because no home exists yet when the table is built.
  const char* name;
  GameSystemID system;
  MyButton* UIHome::*button;
  PanelID opens;
};

const GateCase kGates[] = {
    {"Bag", GameSystemID::背包, &UIHome::btnPack, PanelID::UIInventory},
    {"Task", GameSystemID::任务, &UIHome::btnTask, PanelID::UITask},
    {"DailyReward", GameSystemID::签到, &UIHome::btnDaily, PanelID::UIDailyReward},
    {"Travel", GameSystemID::游历, &UIHome::btnTravel, PanelID::UITravel},
    {"StarChallenge", GameSystemID::星级挑战, &UIHome::btnStarChallenge, PanelID::UIStarChallenge},
    {"Events", GameSystemID::活动, &UIHome::btnEvents, PanelID::UIEvents},
    {"BlackMarket", GameSystemID::黑市, &UIHome::btnBlackMarket, PanelID::UIBlackMarket},
    {"VipCard", GameSystemID::特权卡, &UIHome::btnCard, PanelID::UIVipCard},
    {"Gacha", GameSystemID::硬币抽奖, &UIHome::btnGacha, PanelID::UIGacha},
    {"Carnival", GameSystemID::嘉年华, &UIHome::btnCarnival, PanelID::UICarnival},
};

// Runs the same round trip for each gated button: hidden, unlocked, tapped, opened, closed.
class HomeGateTest : public HomeTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(HomeGateTest, HiddenWhileLockedThenOpensItsScreenAndComesBack) {
  const GateCase& c = GetParam();
  MyButton* button = Home()->*c.button;
  ASSERT_NE(button, nullptr);
  // The announcement and the guides find the button by its row's name.
  EXPECT_EQ(button->gameObject()->name(), Row(c.system)->TargetName);
  EXPECT_FALSE(Shown(button)) << "a fresh save has the system locked";

  // Setting the flag directly skips the announcement and its guide, which would get in the way of
  // the tap; home has to be shown again to notice it.
  Row(c.system)->SetIsUnlock(true);
  ReshowHome();
  ASSERT_TRUE(Tap(Home()->*c.button));
  ASSERT_TRUE(Opened(c.opens)) << "the tap opens its screen";
  StepFrames(kFps / 2);
  // Closed by id through the panel lookup, since the screens have different types.
  UI()->CloseUI(FindPanel(c.opens));
  ASSERT_TRUE(RunUntil([] { return IsPanelShown(PanelID::UIHome); }, kFps)) << "home is there again";
}

INSTANTIATE_TEST_SUITE_P(Buttons, HomeGateTest, ::testing::ValuesIn(kGates),
                         [](const auto& info) { return std::string(info.param.name); });

// The buttons without a system gate, each with its screen.
struct OpenCase {
  // Like GateCase but without a system, because no unlock is needed for these buttons to show.
  const char* name;
  MyButton* UIHome::*button;
  PanelID opens;
};

const OpenCase kAlwaysThere[] = {
    {"ChapterBox", &UIHome::btnChapterBox, PanelID::UIACTBox},
    {"GradientRewards", &UIHome::btnGradientRewards, PanelID::UIGradientRewards},
    {"GiftPack", &UIHome::btnGiftPack, PanelID::UIGiftPack},
    {"Setting", &UIHome::btnSetting, PanelID::UIHomeSetting},
    {"TravelPass", &UIHome::btnTravelPass, PanelID::UITravelPass},
};

class HomeOpenTest : public HomeTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(HomeOpenTest, ThereFromTheFirstChapterOnAndOpensItsScreen) {
  const OpenCase& c = GetParam();
  // The pass needs a chapter passed and its days running.
  GameEntry::Level()->SetPassedLevel(1);
  // Dates are stored as OLE automation days; starting the pass now leaves all its days to run.
  GM()->set_InitDate(engine::Clock::Now().ToOADate());
  ReshowHome();
  ASSERT_TRUE(Tap(Home()->*c.button)) << "no system gates it";
  ASSERT_TRUE(Opened(c.opens));
  StepFrames(kFps / 2);
  UI()->CloseUI(FindPanel(c.opens));
  ASSERT_TRUE(RunUntil([] { return IsPanelShown(PanelID::UIHome); }, kFps));
}

INSTANTIATE_TEST_SUITE_P(Buttons, HomeOpenTest, ::testing::ValuesIn(kAlwaysThere),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeTest, TheGiftPackGoesAfterItsThirdClaimWhateverItsSystem) {
  // The system stays locked throughout, so whether the button shows can only come from the claim
  // count.
  ASSERT_FALSE(Row(GameSystemID::新手礼包)->IsUnlock());
  // Covers both sides of the limit: 2 claims still show the button and 3 do not. 7 makes sure that
  // counts beyond the third hide it too.
  for (const auto& [claims, shown] : {std::pair{0, true}, {2, true}, {3, false}, {7, false}}) {
    GameEntry::IAP()->SetGiftPackTimes(claims);
    ReshowHome();
    EXPECT_EQ(Shown(Home()->btnGiftPack), shown) << claims << " claims";
  }
  // A claim while home is in front takes it away with the next redraw of the wallet.
  GameEntry::IAP()->SetGiftPackTimes(2);
  ReshowHome();
  GameEntry::IAP()->SetGiftPackTimes(3);
  EventManager::Send(EventID::RefreshDataUI);
  // No frame is stepped after the event, so home must hide the button while handling it.
  EXPECT_FALSE(Shown(Home()->btnGiftPack));
}

TEST_F(HomeTest, TheRightColumnShowsWithAnyOfItsSystems) {
  ReshowHome();
  EXPECT_FALSE(Shown(Home()->RightGroup.rect)) << "none of its four systems is open";
  EXPECT_TRUE(Shown(Home()->LeftGroup.rect)) << "the left column always shows";
  for (GameSystemID id : {GameSystemID::签到, GameSystemID::特权卡, GameSystemID::黑市, GameSystemID::硬币抽奖}) {
    Row(id)->SetIsUnlock(true);
    ReshowHome();
    EXPECT_TRUE(Shown(Home()->RightGroup.rect)) << Row(id)->ID;
    // Locked again at the end of each pass, so every system is shown to bring the column on its
    // own.
    Row(id)->SetIsUnlock(false);
  }
}

TEST_F(HomeTest, UnlockingWhileHomeIsShownBringsTheButtonForTheAnnouncement) {
  ASSERT_FALSE(Shown(Home()->btnEvents));
  GM()->UnlockSystem(GameSystemID::活动);
  // Checked before any frame passes: the unlock itself must make home show the button, because the
  // announcement takes it as its destination.
  EXPECT_TRUE(Shown(Home()->btnEvents)) << "the button is there when the announcement looks for it";
  ASSERT_TRUE(RunUntil([this] { return Panel<UINewSystem>() != nullptr; }, kFps)) << "the announcement plays";
  // Compares transforms, so the icon must be aimed at this very button and not merely at the same
  // spot.
  EXPECT_EQ(Panel<UINewSystem>()->Data()->TargetPos.Get(), Home()->btnEvents->transform())
      << "its icon flies to the new button";
}

TEST_F(HomeTest, TheStarChallengeUnlockFliesToItsButton) {
  Row(GameSystemID::星级挑战)->SetIsUnlock(false);
  GM()->UnlockSystem(GameSystemID::星级挑战);
  ASSERT_TRUE(RunUntil([this] { return Panel<UINewSystem>() != nullptr; }, kFps)) << "no longer a silent unlock";
  EXPECT_EQ(Panel<UINewSystem>()->Data()->TargetPos.Get(), Home()->btnStarChallenge->transform());
}

// ------------------------------------------------------------------ chapter and pass

TEST_F(HomeTest, TheFirstChapterReadsOneAndItsNameWithoutThePass) {
  GameEntry::Level()->SetPassedLevel(0);
  // The pass's days are running, which leaves the missing chapter as the only reason for it to be
  // hidden.
  GM()->set_InitDate(engine::Clock::Now().ToOADate());
  ReshowHome();
  // The leading number is the chapters passed plus one, so 0 passed reads as chapter 1.
  EXPECT_EQ(Home()->LevelName->text(), "1.Chapter 1 1");
  EXPECT_FALSE(Shown(Home()->btnTravelPass)) << "no chapter passed yet";
}

TEST_F(HomeTest, ThePassShowsItsDaysLeftAndGoesWithThem) {
  GameEntry::Level()->SetPassedLevel(2);
  // One of the fifteen days is used up, which leaves exactly 14 days and 0 hours.
  GM()->set_InitDate(engine::Clock::Now().AddDays(-1).ToOADate());
  ReshowHome();
  ASSERT_TRUE(Shown(Home()->btnTravelPass));
  // Two chapters passed put the pass at level 3.
  EXPECT_EQ(Home()->txtPassLv->text(), "3");
  EXPECT_EQ(Home()->txtTravelPassCd->text(), "14d 00h") << "fourteen whole days of the fifteen";

  // The first launch's date never stored reads 0: the pass ran out long ago.
  Store()->DeleteKey("InitDate");
  ReshowHome();
  EXPECT_FALSE(Shown(Home()->btnTravelPass));

  // Running out while on show takes it away within a second.
  GM()->set_InitDate(engine::Clock::Now().AddDays(-15).AddSeconds(2).ToOADate());
  // The start lies fifteen days back less two seconds, so the pass still has two seconds left and
  // shows.
  ReshowHome();
  ASSERT_TRUE(Shown(Home()->btnTravelPass));
  // Moves the clock past the end without redrawing home. The stepped time that follows lets home's
  // own countdown notice it.
  engine::Clock::SetFixed(engine::Clock::Now().AddSeconds(3));
  StepSeconds(1.5);
  EXPECT_FALSE(Shown(Home()->btnTravelPass));
}

TEST_F(HomeTest, TheBestDayFillsThePassBarAndABestBeyondTheDaysShowsFull) {
  LevelManager* levels = GameEntry::Level();
  levels->SetPassedLevel(1);
  // With one chapter passed, home takes the best day and the number of days from level 1, so both
  // are set and read there.
  const int days = static_cast<int>(levels->GetLevelData(1)->Days.size());
  ASSERT_GT(days, 0);
  for (const auto& [best, fill] :
       {std::pair{0, 0.f}, {days / 2, static_cast<float>(days / 2) / days}, {days + 5, 1.f}}) {
    levels->SetLevelMaxDay(1, best);
    ReshowHome();
    EXPECT_FLOAT_EQ(Home()->imgPassProgress->fillAmount(), fill) << best;
    // Only the bar is capped. With 15 days a best of 20 fills it to 1, while the text still reads
    // "20/15 d".
    EXPECT_EQ(Home()->txtPassProgress->text(), std::to_string(best) + "/" + std::to_string(days) + " d");
    EXPECT_EQ(Home()->LevelSurviveDay->text(), "Best: " + std::to_string(best) + " days");
  }
}

TEST_F(HomeTest, ALanguageSwitchRetextsTheChapterLineAndTheButtons) {
  GameEntry::Level()->SetPassedLevel(1);
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::Chinese);
  ReshowHome();
  const std::string chinese = Home()->LevelName->text();
  EXPECT_EQ(chinese, "2.第二章 1");
  // Looks the label up at each call, so it reads the current text after every switch.
  const auto label = [this] {
    return Home()->btnStart->transform()->Find("Label")->gameObject()->GetComponent<MyText>()->text();
  };
  EXPECT_EQ(label(), "开始");
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::English);
  // Home is not shown again here, so the lines must change in answer to the language switch alone.
  StepFrames(1);
  EXPECT_EQ(Home()->LevelName->text(), "2.Chapter 2 1");
  // A result of 0 from rfind means the text starts with "Best"; the number after it does not
  // matter here.
  EXPECT_EQ(Home()->LevelSurviveDay->text().rfind("Best", 0), 0u) << Home()->LevelSurviveDay->text();
  EXPECT_EQ(label(), "Start");
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::Chinese);
  StepFrames(1);
  EXPECT_EQ(Home()->LevelName->text(), chinese);
}

TEST_F(HomeTest, EveryLabelFitsItsButtonInBothLanguages) {
  // The gated buttons are opened so that their labels are measured in the column as the player
  // sees it.
  for (const GateCase& c : kGates) Row(c.system)->SetIsUnlock(true);
  GameEntry::Level()->SetPassedLevel(1);
  for (SystemLanguage language : {SystemLanguage::Chinese, SystemLanguage::English}) {
    GameEntry::Localization()->ChangeLanguage(language);
    ReshowHome();
    for (MyButton* b :
         {Home()->btnPack, Home()->btnTask, Home()->btnDaily, Home()->btnTravel, Home()->btnStarChallenge,
          Home()->btnEvents, Home()->btnBlackMarket, Home()->btnCard, Home()->btnGacha, Home()->btnCarnival,
          Home()->btnChapterBox, Home()->btnGradientRewards, Home()->btnGiftPack, Home()->btnStart}) {
      auto* label = b->transform()->Find("Label")->gameObject()->GetComponent<MyText>();
      ASSERT_NE(label, nullptr) << b->gameObject()->name();
      // Measures with the label's own fit settings inside its own rectangle, so shrinking to fit
      // is allowed but cut-off text is not.
      EXPECT_TRUE(MyText::AllVisible(label->UseFitSettings(), label->transform()->rect().size()))
          << b->gameObject()->name() << ": \"" << label->text() << "\" in " << label->transform()->rect().size().x
          << "x" << label->transform()->rect().size().y;
    }
  }
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::Chinese);
}

// ------------------------------------------------------------------ the start

TEST_F(HomeTest, FiveEnergyStartsTheRunAndHomeHidesBehindTheSplash) {
  // Exactly the cost of a run, so this is the smallest amount that may start one.
  GameEntry::Data()->SetCurEnergy(5);
  ReshowHome();
  // The text is the cost of a run, not what the player has; with 4 energy it is still "5", only
  // coloured.
  EXPECT_EQ(Home()->txtEnergy->text(), "5");
  ASSERT_TRUE(Tap(Home()->btnStart));
  // The energy is taken on the tap itself, before the run screen has opened.
  EXPECT_EQ(GameEntry::Data()->CurEnergy(), 0);
  EXPECT_NE(Panel<UISplash>(), nullptr);
  ASSERT_TRUE(RunUntil([] { return IsPanelShown(PanelID::UIBattleScene); }, 5 * kFps)) << "the run screen opens";
  EXPECT_FALSE(Home()->IsShow);
  EXPECT_FALSE(IsPanelShown(PanelID::UIHome));
}

TEST_F(HomeTest, FourEnergyShowsTheCostInRedAndOffersEnergyInstead) {
  GameEntry::Data()->SetCurEnergy(4);
  ReshowHome();
  EXPECT_EQ(Home()->txtEnergy->text(), ColorHelper::ToColorText("5", ColorHelper::EColorType::DangerousText));
  ASSERT_TRUE(Tap(Home()->btnStart));
  // One energy short, the tap opens the purchase popup in place of the run and takes nothing.
  EXPECT_NE(Panel<UIBuyEnergy>(), nullptr);
  EXPECT_EQ(Panel<UISplash>(), nullptr) << "no run starts";
  EXPECT_EQ(GameEntry::Data()->CurEnergy(), 4);
  EXPECT_TRUE(Home()->IsShow);
  // Energy arriving while home is in front turns the cost plain again.
  GameEntry::Data()->AddEnergy(1);
  // Home is not shown again, so the added energy has to update the colour by itself.
  EXPECT_EQ(Home()->txtEnergy->text(), "5");
}

// ------------------------------------------------------------------ the free heroes

TEST_F(HomeTest, TheTenthChapterGrantsTheFirstHeroOnceAndAnnouncesTheHeroes) {
  TravelerData* steve = GameEntry::Data()->GetTravelerData(TravelerID::史蒂夫);
  TravelerData* ares = GameEntry::Data()->GetTravelerData(TravelerID::阿瑞斯);
  // Both heroes are taken away first, so owning one afterwards can only come from home's opening.
  steve->SetHasGet(false);
  ares->SetHasGet(false);
  GameEntry::Level()->SetPassedLevel(9);
  // The grant belongs to a first opening of home, so showing it again would not be enough.
  ReopenHome();
  EXPECT_FALSE(steve->HasGet()) << "not before the tenth";

  GameEntry::Level()->SetPassedLevel(10);
  ReopenHome();
  EXPECT_TRUE(steve->HasGet());
  // Ten chapters reach only the first threshold; the second hero needs thirty.
  EXPECT_FALSE(ares->HasGet());
  // The hero is there at once, but the system opens some frames later, so this has to be polled.
  ASSERT_TRUE(RunUntil([] { return Row(GameSystemID::冒险者)->IsUnlock(); }, 2 * kFps))
      << "the heroes' system opens once home is in front";
}

TEST_F(HomeTest, TheThirtiethChapterGrantsTheSecondHeroWithoutAnAnnouncement) {
  // With the first hero already owned, the tenth-chapter grant has nothing to do and cannot open
  // the heroes' system here.
  GameEntry::Data()->GetTravelerData(TravelerID::史蒂夫)->SetHasGet(true);
  TravelerData* ares = GameEntry::Data()->GetTravelerData(TravelerID::阿瑞斯);
  ares->SetHasGet(false);
  GameEntry::Level()->SetPassedLevel(30);
  ReopenHome();
  EXPECT_TRUE(ares->HasGet());
  // Gives a delayed unlock time to happen, since the first grant's unlock also comes late.
  StepSeconds(1);
  EXPECT_FALSE(Row(GameSystemID::冒险者)->IsUnlock());
  EXPECT_EQ(Panel<UINewSystem>(), nullptr);
}

// ------------------------------------------------------------------ red dots

TEST_F(HomeTest, TheRedDotsOfTheChapterScreensFollowTheirClaims) {
  EXPECT_FALSE(Shown(Home()->btnChapterBox->transform()->Find("RedPoint"))) << "nothing to claim on a fresh save";
  // One won chapter makes its milestones claimable; the loop below takes all three.
  GameEntry::Level()->SetPassedLevel(1);
  ReshowHome();
  ASSERT_TRUE(Shown(Home()->btnChapterBox->transform()->Find("RedPoint"))) << "the won chapter's milestones wait";
  ASSERT_TRUE(Tap(Home()->btnChapterBox));
  StepFrames(30);
  for (int claim = 0; claim < 3; ++claim) {
    ASSERT_TRUE(Click("UIRoot/PopUI/UIACTBox/Scale/btnClaim")) << "claim " << claim;
    // The reward popup is closed after each claim so that the next click reaches the claim button.
    UI()->CloseUI(UI()->GetUI<UIReward>());
    StepFrames(1);
  }
  EXPECT_FALSE(Shown(Home()->btnChapterBox->transform()->Find("RedPoint"))) << "cleared by the last claim";

  Row(GameSystemID::星级挑战)->SetIsUnlock(true);
  ReshowHome();
  EXPECT_FALSE(Shown(Home()->btnStarChallenge->transform()->Find("RedPoint")));
  GameEntry::Level()->SetCurStarCount(3);
  // Home checks its dots on this event, so the dot can appear without showing home again.
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_TRUE(Shown(Home()->btnStarChallenge->transform()->Find("RedPoint"))) << "three stars are there to claim";
}

// Buttons whose systems have a dot of their own: off, then something to
// claim or use arrives while home is on show and the system's own report
// brings the dot.
struct DotCase {
  // Pairs a way to leave nothing waiting with a way to make something wait. Both are plain
  // function pointers, so lambdas used here cannot capture.
  const char* name;
  GameSystemID system;
  MyButton* UIHome::*button;
  void (*off)();
  void (*on)();
};

// Takes the log-in task's reward, which would otherwise keep the task button's dot on from the
// start.
void ClaimTheLogIn() { GameEntry::Task()->ClaimTask(*GameEntry::Data()->GetTaskData(TaskID::登录游戏)); }

const DotCase kDots[] = {
    // The log-in of the start is ready; once claimed its 10 points reach no chest (20).
    {"Task", GameSystemID::任务, &UIHome::btnTask, &ClaimTheLogIn,
     [] { GameEntry::Task()->CompleteTask(TaskID::消耗体力, 50); }},
    // Day 1's energy card needs 100; the daily task forwards the spend after
    // its own report, so the dot comes with the next check of the dots.
    {"Carnival", GameSystemID::嘉年华, &UIHome::btnCarnival, [] {},
     [] {
       GameEntry::Task()->CompleteTask(TaskID::消耗体力, 100);
       EventManager::Send(EventID::CheckRedPoint);
     }},
    // The events hub's dot: pickaxes to use in the mine (or dungeon tickets).
    {"Events", GameSystemID::活动, &UIHome::btnEvents,
     [] {
       GameEntry::Mining()->SetNowCount(0);
       for (int i = 1; i <= 4; ++i) GameEntry::Dungeon()->GetDungeonInfo(i)->SetTickets(0);
     },
     [] {
       GameEntry::Data()->GetGameSystemData(GameSystemID::哥布林矿工)->SetIsUnlock(true);
       GameEntry::Mining()->SetNowCount(3);
       EventManager::Send(EventID::CheckRedPoint);
     }},
    // The idle income, full once its whole time has gone by.
    {"Travel", GameSystemID::游历, &UIHome::btnTravel,
     [] { GameEntry::GM()->set_IdleRewardData(engine::Clock::Now().ToOADate()); },
     [] {
       GameEntry::GM()->set_IdleRewardData(engine::Clock::Now().AddDays(-2).ToOADate());
       EventManager::Send(EventID::CheckRedPoint);
     }},
};

class HomeDotTest : public HomeTest, public ::testing::WithParamInterface<DotCase> {};

// Opens the system and clears its dot before home is shown, then brings the dot without showing
// home again. Home must follow the event alone.
TEST_P(HomeDotTest, TheButtonCarriesItsSystemsDot) {
  const DotCase& c = GetParam();
  Row(c.system)->SetIsUnlock(true);
  c.off();
  ReshowHome();
  MyButton* button = Home()->*c.button;
  ASSERT_TRUE(Shown(button));
  EXPECT_FALSE(Shown(button->transform()->Find("RedPoint")));
  c.on();
  // Checked in the same frame, so the system's report has to reach the button before the call
  // returns.
  EXPECT_TRUE(Shown(button->transform()->Find("RedPoint")));
}

INSTANTIATE_TEST_SUITE_P(Buttons, HomeDotTest, ::testing::ValuesIn(kDots),
                         [](const auto& info) { return std::string(info.param.name); });

// Looks for the object itself, so a dot that is merely hidden would fail as well.
TEST_F(HomeTest, TheBlackMarketHasNoDot) { EXPECT_EQ(Home()->btnBlackMarket->transform()->Find("RedPoint"), nullptr); }

// ------------------------------------------------------------------ the columns

TEST_F(HomeTest, AColumnFoldsWithItsSummaryDotAndUnfoldsWithout) {
  // Refers into the current home panel, so home must not be closed while the test uses it.
  UIHome::Column& left = Home()->LeftGroup;
  EXPECT_TRUE(left.scroll->enabled()) << "the opening leaves both unfolded";
  EXPECT_FLOAT_EQ(left.rect->sizeDelta().y, UIHome::kColumnUnfolded);
  EXPECT_FALSE(Shown(left.redPoint));

  // Something of the column waits: the gift pack's dot (fewer than three claims).
  GameEntry::IAP()->SetGiftPackTimes(0);
  // Makes sure that something waits in the column, or the summary dot would have no reason to
  // show.
  ASSERT_TRUE(GameEntry::RedPoint()->IsShowHomeLeftGroupRedPoint());
  ASSERT_TRUE(Tap(left.toggle));
  EXPECT_FALSE(left.scroll->enabled());
  EXPECT_FLOAT_EQ(left.rect->sizeDelta().y, UIHome::kColumnFolded);
  // The summary dot shows only while folded; once unfolded it goes, although the gift pack is
  // still waiting.
  EXPECT_TRUE(Shown(left.redPoint)) << "the folded column tells what waits in it";
  EXPECT_TRUE(Shown(Home()->btnTask) || !Row(GameSystemID::任务)->IsUnlock());

  ASSERT_TRUE(Tap(left.toggle));
  EXPECT_TRUE(left.scroll->enabled());
  EXPECT_FLOAT_EQ(left.rect->sizeDelta().y, UIHome::kColumnUnfolded);
  EXPECT_FALSE(Shown(left.redPoint));
}

}  // namespace
}  // namespace flowtest
