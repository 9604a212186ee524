// The daily-task panel's chest button opens every reached chest in one popup.
#include <gtest/gtest.h>

#include "core/widgets/my_button.h"
#include "data/managers/task_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/ui/event_system.h"
#include "hub/tasks/ui_task.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

// Opens the daily-task panel and clicks its button at its canvas position through the event
// system, not by calling a handler.
class TaskPanelTest : public testsupport::PanelFixture {
 protected:
  void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(widget->transform()));
    StepFrames(2);
  }
  UITask* OpenTasks() { return Open<UITask>(UILevel::PopUI); }
};

TEST_F(TaskPanelTest, ChestButtonOpensEveryReachedChestInOnePopup) {
  // Set before the panel opens. At 60 the single tap must list three chests and leave the one at
  // 60 marked as taken.
  GameEntry::Task()->SetDailyActiveValue(60);
  OpenTasks();
  Tap(Panel<UITask>()->btnClaimDaily);
  ASSERT_NE(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Panel<UIReward>()->Data()->RewardList->size(), 3u);
  EXPECT_TRUE(GameEntry::Task()->CheckIsGetDailyReward(60));
}

}  // namespace
