// The carnival panel: the open days and their cards follow the manager, a
// tap claims a ready card and a reached milestone, and the next period
// starts on the first opening after the period and while the panel is shown.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/format/util_extension.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "engine/core/clock.h"
#include "engine/ui/event_system.h"
#include "hub/carnival/ui_carnival.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

class CarnivalScreenTest : public testsupport::PanelFixture {
 protected:
  void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(widget->transform()));
    StepFrames(2);
  }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
  UICarnival* OpenCarnival() { return Open<UICarnival>(UILevel::PopUI); }
};

TEST_F(CarnivalScreenTest, ShowsTheOpenDaysAndClaimsACard) {
  UICarnival* carnival = OpenCarnival();
  ASSERT_EQ(carnival->dayButtons.size(), 7u);
  EXPECT_TRUE(carnival->dayButtons[0]->interactable());
  EXPECT_FALSE(carnival->dayButtons[1]->interactable()) << "one day open on the first day";
  EXPECT_NE(carnival->txtPeriod->text().find('1'), std::string::npos);
  EXPECT_EQ(carnival->cards[0].txtAct->text(), Loc("前往"));

  GameEntry::Data()->GetCarnivalCardData(CarnivalCardID::消耗体力100)->SetNowTaskCount(100);
  carnival->Refresh();
  EXPECT_EQ(carnival->cards[0].txtAct->text(), Loc("领取"));
  Tap(carnival->cards[0].btnAct);
  EXPECT_EQ(GameEntry::Carnival()->Activity(), 10);
  EXPECT_EQ(Panel<UICarnival>()->cards[0].txtAct->text(), Loc("已领取"));
}

TEST_F(CarnivalScreenTest, OpeningAfterThePeriodStartsTheNextAndClaimsMilestones) {
  GameEntry::Carnival()->NextResetTime();
  engine::Clock::SetFixed(engine::Clock::Now().AddDays(20));
  UICarnival* carnival = OpenCarnival();
  EXPECT_EQ(GameEntry::Carnival()->Period(), 2);
  EXPECT_EQ(GameEntry::Carnival()->UnLockDays(), 1);
  EXPECT_EQ(carnival->selectDay, 0);

  EXPECT_FALSE(carnival->milestoneButtons[0]->interactable());
  GameEntry::Carnival()->SetActivity(65);
  carnival->Refresh();
  EXPECT_TRUE(carnival->milestoneButtons[0]->interactable());
  EXPECT_TRUE(carnival->milestoneButtons[1]->interactable());
  EXPECT_FALSE(carnival->milestoneButtons[2]->interactable());
  const double diamonds = GameEntry::Data()->Diamond();
  Tap(carnival->milestoneButtons[0]);
  EXPECT_EQ(GameEntry::Data()->Diamond(), diamonds + 100);
  EXPECT_FALSE(Panel<UICarnival>()->milestoneButtons[0]->interactable()) << "claimed";
}

TEST_F(CarnivalScreenTest, StartsTheNextPeriodWhileShown) {
  GameEntry::Carnival()->SetActivity(40);
  UICarnival* carnival = OpenCarnival();
  EXPECT_EQ(GameEntry::Carnival()->Period(), 1);
  engine::Clock::SetFixed(engine::Clock::Now().AddDays(14));
  StepSeconds(1.5);
  EXPECT_EQ(GameEntry::Carnival()->Period(), 2);
  EXPECT_EQ(GameEntry::Carnival()->Activity(), 0);
  EXPECT_NE(carnival->txtPeriod->text().find('2'), std::string::npos);
}

}  // namespace
