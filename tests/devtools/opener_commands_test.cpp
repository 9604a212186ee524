// The panel opener and the console's run commands in the booted game.
#include <gtest/gtest.h>

#include <vector>

#include "core/ui/open_panel.h"
#include "data/managers/level_manager.h"
#include "devtools/dev_commands.h"
#include "devtools/ui_helper.h"
#include "devtools_fixture.h"
#include "hub/home/ui_home_setting.h"
#include "run/lucky/lucky_counter.h"
#include "run/events/ui_daily_icon_info.h"
#include "run/screen/ui_battle_scene.h"
#include "core/ui/ui_splash.h"
#include "support/test_support.h"

namespace devtest {
namespace {

// Drives the panel opener and the console commands in a booted game and compares two views of the
// result: the panels that exist, found through FindPanel, and the openings still listed in
// UIHelper::History. The two can differ, since a listing can be dropped while its panel stays up
// and one panel can be listed twice. Panels are looked at after a few stepped frames, while the
// history is in places read straight after the call. The run commands are tried without a run
// screen, then in a started level, where the effect is read from the battle scene.
bool IsOpen(EUiType t) { return FindPanel(PanelOf(t)) != nullptr; }

class OpenerTest : public DevtoolsFixture {
 protected:
  // The history is reached through static calls and does not belong to the fixture, so entries
  // left by an earlier test would break the exact comparisons below.
  void SetUp() override {
    DevtoolsFixture::SetUp();
    UIHelper::ClearHistory();
  }
};

TEST_F(OpenerTest, BackClosesOnlyThePanelOpenedLast) {
  UIHelper::OpenUI(EUiType::UIPet);
  UIHelper::OpenUI(EUiType::UIGacha);
  StepFrames(2);
  ASSERT_TRUE(IsOpen(EUiType::UIPet));
  ASSERT_TRUE(IsOpen(EUiType::UIGacha));
  UIHelper::Back();
  StepFrames(2);
  EXPECT_FALSE(IsOpen(EUiType::UIGacha));
  EXPECT_TRUE(IsOpen(EUiType::UIPet));
  // The list was UIPet, UIGacha; Back took the last entry and its panel, so UIPet alone remains.
  EXPECT_EQ(UIHelper::History(), std::vector<EUiType>{EUiType::UIPet});
}

TEST_F(OpenerTest, BackWithNothingListedDoesNothing) {
  UIHelper::OpenUI(EUiType::UIPet);
  StepFrames(2);
  UIHelper::CloseUI(EUiType::UIPet);
  // Read before any frame is stepped: the listing goes with the call itself.
  ASSERT_TRUE(UIHelper::History().empty());
  UIHelper::OpenUI(EUiType::UIGacha);
  UIHelper::Pop();  // listed no more, still open
  StepFrames(2);
  // Back works from the history and not from what is on screen, so an open panel without a listing
  // stays.
  UIHelper::Back();
  StepFrames(2);
  EXPECT_TRUE(IsOpen(EUiType::UIGacha));
  EXPECT_TRUE(UIHelper::History().empty());
}

TEST_F(OpenerTest, CloseUITakesOneListingAndCloseAllUIClosesEveryPanel) {
  UIHelper::OpenUI(EUiType::UIPet);
  {
    testsupport::ExpectErrors again;  // the panel manager tells of the second opening
    UIHelper::OpenUI(EUiType::UIPet);
  }
  StepFrames(2);
  EXPECT_EQ(UIHelper::History().size(), 2u) << "opened twice, listed twice";
  UIHelper::CloseUI(EUiType::UIPet);
  EXPECT_EQ(UIHelper::History(), std::vector<EUiType>{EUiType::UIPet});
  UIHelper::OpenUI(EUiType::UIGacha);
  // Opened through the panel manager, so the history has no entry for it; CloseAllUI must reach it
  // all the same.
  ASSERT_NE(UI()->OpenUI<UIHomeSetting>(UILevel::PopUI), nullptr);
  StepFrames(2);
  UIHelper::CloseAllUI();
  StepFrames(2);
  EXPECT_TRUE(UIHelper::History().empty());
  EXPECT_FALSE(IsOpen(EUiType::UIGacha));
  EXPECT_FALSE(IsOpen(EUiType::UIPet));
  EXPECT_EQ(Panel<UIHomeSetting>(), nullptr) << "also what the opener did not open";
}

// A type of its own lets gtest find the PrintTo below by argument lookup and print the panel's
// name in a failure.
struct TypeCase {
  EUiType type;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << EUiTypeName(c.type); }

class OpenerEachType : public OpenerTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(OpenerEachType, OpensItsPanel) {
  const EUiType t = GetParam().type;
  UIHelper::OpenUI(t);
  StepFrames(2);
  EXPECT_TRUE(IsOpen(t));
  EXPECT_EQ(UIHelper::History(), std::vector<EUiType>{t});
}

std::vector<TypeCase> AllTypes() {
  std::vector<TypeCase> all;
  // Relies on the enum running from 0 to kEUiTypeCount - 1 without gaps; a type added inside that
  // range gets its test with no change here.
  for (int i = 0; i < kEUiTypeCount; ++i) all.push_back({static_cast<EUiType>(i)});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Types, OpenerEachType, ::testing::ValuesIn(AllTypes()),
                         [](const ::testing::TestParamInfo<TypeCase>& info) {
                           // gtest needs these names to be unique and made of letters, digits and
                           // underscores, so the enum's names must be too.
                           return std::string(EUiTypeName(info.param.type));
                         });

TEST_F(OpenerTest, TheConsoleOpensByTheExactName) {
  EXPECT_TRUE(DevCommands::Get().Run("OpenUI UIPet").ran);
  StepFrames(2);
  EXPECT_TRUE(IsOpen(EUiType::UIPet));
  // "Pet" lacks the UI prefix: the command is refused and the history keeps its single entry.
  DevCommandResult wrong = DevCommands::Get().Run("OpenUI Pet");
  EXPECT_FALSE(wrong.ran);
  EXPECT_EQ(UIHelper::History(), std::vector<EUiType>{EUiType::UIPet});
  EXPECT_TRUE(DevCommands::Get().Run("Back").ran);
  StepFrames(2);
  EXPECT_FALSE(IsOpen(EUiType::UIPet));
}

// ---- the run's developer entry points

class RunCommandsTest : public DevtoolsFixture {
 protected:
  // Returns null when the level does not start, or when the battle scene is not up with the splash
  // gone within the limit, so callers assert on the result before using it.
  UIBattleScene* StartRun() {
    if (!GameEntry::Level()->StartLevel(GameEntry::Level()->PassedLevel())) return nullptr;
    if (!RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps)) return nullptr;
    return Panel<UIBattleScene>();
  }
};

TEST_F(RunCommandsTest, EachIsRefusedWithoutARunScreen) {
  for (const char* line : {"TopTest", "AddSmallLuckyCount 3", "AddBigLuckyCount 2"}) {
    SCOPED_TRACE(line);
    DevCommandResult r = DevCommands::Get().Run(line);
    EXPECT_EQ(r.text, "no run screen is open");
  }
}

TEST_F(RunCommandsTest, TopTestMovesTheDayIconOnWithoutPlayingADay) {
  UIBattleScene* s = StartRun();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->_curDailyIconInfo, nullptr);
  const float before = s->_curDailyIconInfo->CurProgress;
  const int day = s->CurDay;
  EXPECT_TRUE(DevCommands::Get().Run("TopTest").ran);
  StepSeconds(1);
  // The icon's progress must grow while CurDay stays, which tells moving the icon apart from
  // playing a day.
  EXPECT_GT(s->_curDailyIconInfo->CurProgress, before);
  EXPECT_EQ(s->CurDay, day);
}

TEST_F(RunCommandsTest, TheLuckyEventsRaiseTheCountersByTheirNumber) {
  UIBattleScene* s = StartRun();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->LuckyCounterEnter);
  auto* counter = s->LuckyCounterEnter.Get();
  const int small = counter->SmallLuckyCount();
  EXPECT_TRUE(DevCommands::Get().Run("AddSmallLuckyCount 3").ran);
  EXPECT_EQ(counter->SmallLuckyCount(), small + 3);
  const int big = counter->BigLuckyCount();
  EXPECT_TRUE(DevCommands::Get().Run("AddBigLuckyCount 1").ran);
  EXPECT_EQ(counter->BigLuckyCount(), big + 1);
  // A text that is no number is refused, and the counter stays at small + 3 from the first
  // command.
  EXPECT_FALSE(DevCommands::Get().Run("AddSmallLuckyCount many").ran);
  EXPECT_EQ(counter->SmallLuckyCount(), small + 3);
}

}  // namespace
}  // namespace devtest
