// The traveler pass from the home screen: its entry shows once a chapter is
// passed and while the pass's days last, opens the track by a tap, and the
// track's activate button opens the purchase pop-up.
#include <gtest/gtest.h>

#include <string>

#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "data/managers/level_manager.h"
#include "engine/core/clock.h"
#include "hub/home/ui_home.h"
#include "flow_fixture.h"
#include "screens/hero/pass/ui_travel_pass.h"
#include "screens/hero/pass/ui_travel_pass_info.h"

namespace flowtest {
namespace {

class TravelPassEntryTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    StepFrames(1);
  }
  bool EntryShown() {
    engine::GameObject* go = FindWidget("UIRoot/Common/UIHome/BtnTravelPass");
    return go && go->activeInHierarchy();
  }
  void ReshowHome() {
    UI()->HideUI<UIHome>();
    StepFrames(1);
    UI()->OpenUI<UIHome>(UILevel::Common);
    StepFrames(1);
  }
};

TEST_F(TravelPassEntryTest, ShownAfterTheFirstChapterWhileThePassLastsAndOpensTheTrack) {
  GameEntry::GM()->set_InitDate(engine::Clock::Now().ToOADate());
  GameEntry::Level()->SetPassedLevel(0);
  ReshowHome();
  EXPECT_FALSE(EntryShown()) << "no chapter passed yet";

  GameEntry::Level()->SetPassedLevel(1);
  ReshowHome();
  ASSERT_TRUE(EntryShown());
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/BtnTravelPass"));
  StepFrames(2);
  UITravelPass* track = UI()->GetUI<UITravelPass>();
  ASSERT_NE(track, nullptr);
  ASSERT_TRUE(Click("UIRoot/PopUI/UITravelPass/btnActive"));
  StepSeconds(0.5);
  EXPECT_NE(UI()->GetUI<UITravelPassInfo>(), nullptr);
  UI()->CloseAllPopUI();
  StepFrames(2);

  engine::Clock::SetFixed(engine::Clock::Now().AddDays(UITravelPass::kDays));
  ReshowHome();
  EXPECT_FALSE(EntryShown()) << "the pass's days are over";
}

}  // namespace
}  // namespace flowtest
