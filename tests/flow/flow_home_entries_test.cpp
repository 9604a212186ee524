// The entries of the home screen in the booted game: each unlocked system's
// button opens its screen by a tap, a locked one stays hidden, and a system
// unlocked while home is on show gets its button at once, where the unlock
// announcement can find it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "core/widgets/my_text.h"
#include "core/kernel/event_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/data_manager.h"
#include "data/managers/dungeon_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/mining_manager.h"
#include "data/managers/task_manager.h"
#include "data/popups/ui_reward.h"
#include "data/game_system_data.h"
#include "flow/standins/ui_home.h"
#include "flow/ui_new_system.h"
#include "flow_fixture.h"
#include "hub/black_market/ui_black_market.h"
#include "hub/carnival/ui_carnival.h"
#include "hub/events/ui_events.h"
#include "hub/tasks/ui_task.h"
#include "run/chapters/ui_act_box.h"
#include "run/chapters/ui_star_challenge.h"
#include "screens/hero/travel/ui_travel.h"

namespace flowtest {
namespace {

struct EntryCase {
  const char* name;
  GameSystemID system;
  const char* button;  // under UIRoot/Common/UIHome
  bool (*opened)();
};

template <class T>
bool Opened() {
  return GameEntry::UI()->GetUI<T>() != nullptr;
}

const EntryCase kEntryCases[] = {
    {"Task", GameSystemID::任务, "BtnTask", &Opened<UITask>},
    {"Carnival", GameSystemID::嘉年华, "BtnCarnival", &Opened<UICarnival>},
    {"BlackMarket", GameSystemID::黑市, "BtnBlackMarket", &Opened<UIBlackMarket>},
    {"Events", GameSystemID::活动, "BtnEvents", &Opened<UIEvents>},
    {"StarChallenge", GameSystemID::星级挑战, "BtnStarChallenge", &Opened<UIStarChallenge>},
    {"Travel", GameSystemID::游历, "BtnTravel", &Opened<UITravel>},
};

class HomeEntriesTest : public FlowFixture {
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
  static std::string PathOf(const char* button) { return std::string("UIRoot/Common/UIHome/") + button; }
  bool Visible(const char* button) {
    engine::GameObject* go = FindWidget(PathOf(button));
    return go && go->activeInHierarchy();
  }
  // Hides and shows home again, the way it comes back from another tab.
  void ReshowHome() {
    UI()->HideUI<UIHome>();
    StepFrames(1);
    UI()->OpenUI<UIHome>(UILevel::Common);
    StepFrames(1);
  }
};

class HomeEntryTest : public HomeEntriesTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(HomeEntryTest, HiddenWhileLockedAndOpensItsScreenOnceUnlocked) {
  const EntryCase& c = GetParam();
  EXPECT_FALSE(Visible(c.button)) << "a fresh save has the system locked";
  EXPECT_FALSE(Click(PathOf(c.button)));
  EXPECT_FALSE(c.opened());

  Row(c.system)->SetIsUnlock(true);
  ReshowHome();
  ASSERT_TRUE(Click(PathOf(c.button)));
  StepFrames(1);
  EXPECT_TRUE(c.opened()) << "the tap opens the screen";
}

INSTANTIATE_TEST_SUITE_P(Entries, HomeEntryTest, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeEntriesTest, TheChapterBoxIsThereFromTheFirstStartAndOpensByATap) {
  ASSERT_TRUE(Visible("BtnChapterBox")) << "no system unlocks it";
  const bool tabs = GameEntry::NavigationBar()->NavigationIsShow();
  ASSERT_TRUE(Click(PathOf("BtnChapterBox")));
  StepFrames(30);
  ASSERT_TRUE(Opened<UIACTBox>());
  EXPECT_FALSE(GameEntry::NavigationBar()->NavigationIsShow()) << "the box covers the tab bar";
  ASSERT_TRUE(Click("UIRoot/PopUI/UIACTBox/Scale/btnBack"));
  StepFrames(1);
  EXPECT_FALSE(Opened<UIACTBox>());
  EXPECT_EQ(GameEntry::NavigationBar()->NavigationIsShow(), tabs) << "the tab bar as it was";
}

TEST_F(HomeEntriesTest, TheRedDotsOfTheChapterScreensFollowTheirClaims) {
  EXPECT_FALSE(Visible("BtnChapterBox/RedPoint")) << "nothing to claim on a fresh save";
  GameEntry::Level()->SetPassedLevel(1);
  ReshowHome();
  ASSERT_TRUE(Visible("BtnChapterBox/RedPoint")) << "the won chapter's milestones wait";
  ASSERT_TRUE(Click(PathOf("BtnChapterBox")));
  StepFrames(30);
  for (int claim = 0; claim < 3; ++claim) {
    ASSERT_TRUE(Click("UIRoot/PopUI/UIACTBox/Scale/btnClaim")) << "claim " << claim;
    UI()->CloseUI(UI()->GetUI<UIReward>());
    StepFrames(1);
  }
  EXPECT_FALSE(Visible("BtnChapterBox/RedPoint")) << "cleared by the last claim, under the open box";

  Row(GameSystemID::星级挑战)->SetIsUnlock(true);
  ReshowHome();
  EXPECT_FALSE(Visible("BtnStarChallenge/RedPoint"));
  GameEntry::Level()->SetCurStarCount(3);
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_TRUE(Visible("BtnStarChallenge/RedPoint")) << "three stars are there to claim";
}

// The entries whose systems have a dot of their own: off, then something to
// claim or use arrives while home is on show and the system's own report
// brings the dot.
struct EntryDotCase {
  const char* name;
  GameSystemID system;
  const char* button;
  void (*off)();
  void (*on)();
};

void ClaimTheLogIn() { GameEntry::Task()->ClaimTask(*GameEntry::Data()->GetTaskData(TaskID::登录游戏)); }

const EntryDotCase kEntryDots[] = {
    // The log-in of the start is ready; once claimed its 10 points reach no chest (20).
    {"Task", GameSystemID::任务, "BtnTask", &ClaimTheLogIn,
     [] { GameEntry::Task()->CompleteTask(TaskID::消耗体力, 50); }},
    // Day 1's energy card needs 100; the daily task forwards the spend after
    // its own report, so the dot comes with the next check of the dots.
    {"Carnival", GameSystemID::嘉年华, "BtnCarnival", [] {},
     [] {
       GameEntry::Task()->CompleteTask(TaskID::消耗体力, 100);
       EventManager::Send(EventID::CheckRedPoint);
     }},
    // The events hub's dot: pickaxes to use in the mine (or dungeon tickets).
    {"Events", GameSystemID::活动, "BtnEvents",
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
    {"Travel", GameSystemID::游历, "BtnTravel",
     [] { GameEntry::GM()->set_IdleRewardData(engine::Clock::Now().ToOADate()); },
     [] {
       GameEntry::GM()->set_IdleRewardData(engine::Clock::Now().AddDays(-2).ToOADate());
       EventManager::Send(EventID::CheckRedPoint);
     }},
};

class HomeEntryDotTest : public HomeEntriesTest, public ::testing::WithParamInterface<EntryDotCase> {};

TEST_P(HomeEntryDotTest, TheEntryCarriesItsSystemsDot) {
  const EntryDotCase& c = GetParam();
  const std::string dot = std::string(c.button) + "/RedPoint";
  Row(c.system)->SetIsUnlock(true);
  c.off();
  ReshowHome();
  ASSERT_TRUE(Visible(c.button));
  EXPECT_FALSE(Visible(dot.c_str()));
  c.on();
  EXPECT_TRUE(Visible(dot.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Entries, HomeEntryDotTest, ::testing::ValuesIn(kEntryDots),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeEntriesTest, TheBlackMarketEntryHasNoDot) {
  Row(GameSystemID::黑市)->SetIsUnlock(true);
  ReshowHome();
  ASSERT_TRUE(Visible("BtnBlackMarket"));
  EXPECT_EQ(FindWidget(PathOf("BtnBlackMarket/RedPoint")), nullptr);
}

TEST_F(HomeEntriesTest, ButtonsCarryTheTargetNamesOfTheirRows) {
  // The announcement flies to the object named in the row; a renamed button would leave it nowhere to go.
  for (const UIHome::Entry& e : UIHome::Entries()) {
    if (e.ownName) continue;
    const GameSystemData* row = Row(e.system);
    ASSERT_NE(row, nullptr) << e.plainName;
    EXPECT_NE(FindWidget(PathOf(row->TargetName.c_str())), nullptr) << row->ID;
  }
}

TEST_F(HomeEntriesTest, UnlockingWhileHomeIsShownBringsTheButtonForTheAnnouncement) {
  ASSERT_FALSE(Visible("BtnEvents"));
  GM()->UnlockSystem(GameSystemID::活动);
  EXPECT_TRUE(Visible("BtnEvents")) << "the button is there when the announcement looks for it";
  ASSERT_TRUE(RunUntil([this] { return Panel<UINewSystem>() != nullptr; }, kFps)) << "the announcement plays";
  EXPECT_EQ(Panel<UINewSystem>()->Data()->TargetPos.Get(), FindWidget(PathOf("BtnEvents"))->transform())
      << "its icon flies to the new button";
}

TEST_F(HomeEntriesTest, UnlockedEntriesPackIntoRowsUnderStart) {
  // Only the events hub and the star challenge open: they take the first two places, whatever lies between them in the list.
  Row(GameSystemID::活动)->SetIsUnlock(true);
  Row(GameSystemID::星级挑战)->SetIsUnlock(true);
  ReshowHome();
  const engine::Vec2 mine = FindWidget(PathOf("BtnEvents"))->transform()->anchoredPosition();
  const engine::Vec2 star = FindWidget(PathOf("BtnStarChallenge"))->transform()->anchoredPosition();
  EXPECT_EQ(mine.y, star.y) << "one row";
  EXPECT_LT(mine.x, star.x);
  const float start = FindWidget("UIRoot/Common/UIHome/Start")->transform()->anchoredPosition().y;
  EXPECT_LT(mine.y, start);

  // With every entry open the rows stay inside the canvas's width and above the navigation bar (200 high).
  for (const UIHome::Entry& e : UIHome::Entries()) Row(e.system)->SetIsUnlock(true);
  ReshowHome();
  for (const EntryCase& c : kEntryCases) {
    ASSERT_TRUE(Visible(c.button)) << c.name;
    const engine::RectTransform* t = FindWidget(PathOf(c.button))->transform();
    EXPECT_GT(t->anchoredPosition().y - t->rect().size().y / 2, -960 + 200) << c.name;
    EXPECT_LE(std::abs(t->anchoredPosition().x) + t->rect().size().x / 2, 540) << c.name;
  }
}

TEST_F(HomeEntriesTest, EveryLabelFitsItsButtonInBothLanguages) {
  for (const UIHome::Entry& e : UIHome::Entries()) Row(e.system)->SetIsUnlock(true);
  for (SystemLanguage language : {SystemLanguage::Chinese, SystemLanguage::English}) {
    GameEntry::Localization()->ChangeLanguage(language);
    ReshowHome();
    for (const EntryCase& c : kEntryCases) {
      auto* label = FindWidget(PathOf(c.button) + "/Label")->GetComponent<MyText>();
      ASSERT_NE(label, nullptr) << c.name;
      EXPECT_TRUE(MyText::AllVisible(label->UseFitSettings(), label->transform()->rect().size()))
          << c.name << ": \"" << label->text() << "\"";
    }
  }
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::Chinese);
}

}  // namespace
}  // namespace flowtest
