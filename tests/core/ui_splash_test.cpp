// The splash transition.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/ui/ui_manager.h"
#include "core/ui/ui_splash.h"
#include "engine/app/app.h"
#include "engine/scene/rect_transform.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

using namespace Ostrel;

namespace {

class SplashTest : public testsupport::RegistryFixture {
 protected:
  // Looked up on each call, so no pointer to the manager is kept between steps.
  static UIManager* UI() { return GameEntry::UI(); }
  template <class T>
  static T* Panel() {
    return UI()->GetUI<T>();
  }
};

// Steps add up: no call at 0.2 seconds, exactly one by 0.3, and the splash is still there at 0.8.
// The icon's scale is 0 when the callback runs, so the screen is fully covered at that moment.
TEST_F(SplashTest, CallbackRunsWhenCoveredThenTheSplashOpensAndCloses) {
  int calls = 0;
  // A scale the callback should never see, so reading 0 later proves that it was written.
  float scaleAtCall = -1;
  ShowSplash([&] {
    ++calls;
    scaleAtCall = Panel<UISplash>()->Icon->localScale().x;
  });
  UISplash* splash = Panel<UISplash>();
  ASSERT_NE(splash, nullptr);
  EXPECT_FLOAT_EQ(splash->Icon->localScale().x, UISplash::kOpenScale) << "starts open, as the template made it";
  StepSeconds(0.2);
  EXPECT_EQ(calls, 0);
  StepSeconds(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(scaleAtCall, 0);
  StepSeconds(0.5);
  EXPECT_NE(Panel<UISplash>(), nullptr) << "held covered, then opening";
  EXPECT_TRUE(RunUntil([this] { return !Panel<UISplash>(); }, 20));
  EXPECT_EQ(calls, 1);
}

// At scale 0 a timer on game time would never advance, so the callback could not run.
TEST_F(SplashTest, RunsOnRealTimeWhateverTheTimeScale) {
  for (float scale : {0.0f, 2.5f}) {
    engine::Time::set_timeScale(scale);
    bool called = false;
    ShowSplash([&] { called = true; });
    StepSeconds(0.3);
    EXPECT_TRUE(called) << "time scale " << scale;
    EXPECT_TRUE(RunUntil([this] { return !Panel<UISplash>(); }, 60)) << "time scale " << scale;
  }
  // The time scale is global and would otherwise carry over into later tests.
  engine::Time::set_timeScale(1);
}

TEST_F(SplashTest, WithoutARecordItStillPlaysAndCloses) {
  UI()->OpenUI<UISplash>(UILevel::PopUI);
  EXPECT_NE(Panel<UISplash>(), nullptr);
  EXPECT_TRUE(RunUntil([this] { return !Panel<UISplash>(); }, 90));
}

// The splash already on screen keeps its own record, so the first callback runs once and the
// second never does.
TEST_F(SplashTest, OpeningWhileOneRunsDropsTheNewCallback) {
  int first = 0, second = 0;
  ShowSplash([&] { ++first; });
  StepFrames(3);
  {
    testsupport::ExpectErrors reopened;  // the panel framework reports the second open
    ShowSplash([&] { ++second; });
  }
  EXPECT_TRUE(RunUntil([this] { return !Panel<UISplash>(); }, 90));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// The exception must not stop the sequence: the splash still has to open and close itself.
TEST_F(SplashTest, FailingCallbackStillUncoversTheScreen) {
  testsupport::ExpectErrors allow;
  ShowSplash([] { throw std::runtime_error("boom"); });
  EXPECT_TRUE(RunUntil([this] { return !Panel<UISplash>(); }, 90)) << "a stuck splash would block every announcement";
}

}  // namespace
