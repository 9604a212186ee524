// The launch: loading screen, preload, ready flag, first-launch stamps, and
// the first-launch chain into level 0.
#include <functional>
#include <string>
#include <vector>

#include "core/pool/pool_manager.h"
#include "core/widgets/my_button.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/level_manager.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "flow_fixture.h"
#include "run/settlement/ui_settlement.h"

namespace flowtest {
namespace {

// Starts the game by hand and follows the launch frame by frame. The fixture does not boot in
// set-up, so a test can put a log capture or other watch in place first and then call Boot().
// Control runs from the loading screen through the preload to IsReady, which speeds up the bar;
// once that screen closes, an empty save goes on through the story into level 0, while a used one
// goes home. The save store and the engine clock are the shared state: the stamps written there
// decide which way a later start goes.
class LaunchTest : public FlowFixture {
 protected:
  bool BootOnSetUp() const override { return false; }
};

TEST_F(LaunchTest, FirstFrameLogsStartOpensLoadingAndReadiesAfterThePreload) {
  engine::log::Capture logs;
  Boot();
  EXPECT_FALSE(Panel<UILoading>()) << "nothing opens before the entry's start hook";
  StepFrames(1);
  EXPECT_EQ(logs.Count(engine::log::Level::Info, "游戏开始"), 1);
  ASSERT_NE(Panel<UILoading>(), nullptr);
  EXPECT_EQ(Panel<UILoading>()->Level(), UILevel::PopUI);
  EXPECT_FALSE(GM()->IsReady) << "the preload spreads over frames";
  // The stamp must not exist yet on the first frame; it is read back only once the game is ready.
  EXPECT_EQ(Store()->HasKey("InitDate"), false);

  ASSERT_TRUE(RunUntil([this] { return GM()->IsReady; }, 30));
  EXPECT_EQ(logs.Count(engine::log::Level::Info, "所有资源缓存完毕"), 1);
  EXPECT_EQ(GameEntry::Equipment()->InitCount, 1);
  // Stepping frames must not move the engine clock, or this near-exact comparison of day numbers
  // would fail.
  EXPECT_DOUBLE_EQ(GM()->InitDate(), engine::Clock::Now().ToOADate());
  EXPECT_GT(GameEntry::Pool()->CreatedCount("UISkeletonVFX"), 0u);
}

TEST_F(LaunchTest, LoadingBarReachesAThirdInOneSecondAndFillsSoonAfterReady) {
  Boot();
  StepFrames(1);
  UILoading* loading = Panel<UILoading>();
  ASSERT_NE(loading, nullptr);
  StepFrames(kFps);
  EXPECT_NEAR(loading->Progress(), UILoading::kFirstStage, 0.02f);
  ASSERT_NE(loading->imgProgress, nullptr);
  EXPECT_FLOAT_EQ(loading->imgProgress->fillAmount(), loading->Progress());

  // The preload finished long before: the 60-second stage runs 30 times faster.
  int frames = 0;
  // The loading screen closes itself, so the loop asks for the panel anew each frame instead of
  // using the pointer from above. The cap of 5 seconds ends the loop if it never closes.
  while (Panel<UILoading>() && frames < 5 * kFps) {
    StepFrames(1);
    ++frames;
  }
  EXPECT_FALSE(Panel<UILoading>());
  // 60 s at 30 times the speed is 2 s, hence 2 * kFps frames, plus 5 for rounding and closing.
  EXPECT_LE(frames, 2 * kFps + 5) << "full within 2 s of the first stage";
  EXPECT_GE(frames, kFps) << "the second stage still takes its (shortened) time";
}

TEST_F(LaunchTest, BarWaitsOnTheSlowStageUntilTheGameIsReady) {
  Boot();
  FinishLoading();
  // A second loading screen while the game reports not ready.
  GM()->IsReady = false;
  UILoading* loading = UI()->OpenUI<UILoading>(UILevel::PopUI);
  // Six seconds tell the two speeds apart: at the fast rate the second stage takes 2 s after the
  // first stage's one, so the screen would be gone by about 3 s.
  StepSeconds(6);
  ASSERT_EQ(Panel<UILoading>(), loading) << "not ready: the 60-second stage runs at its own pace";
  EXPECT_LT(loading->Progress(), 0.6f);
  GM()->IsReady = true;
  // The flag is picked up in the middle of the stage: what is left of it needs at most the 2 s of
  // a full fast stage.
  EXPECT_TRUE(RunUntil([this] { return !Panel<UILoading>(); }, 2 * kFps + 5));
}

// Which start screen is on top, frame by frame, with repeats folded.
std::vector<std::string> StartScreenTrail(UIManager* ui, int maxFrames, const std::function<bool()>& done) {
  std::vector<std::string> trail;
  auto note = [&](const char* name) {
    if (trail.empty() || trail.back() != name) trail.emplace_back(name);
  };
  // The end condition is tested before the frame is noted, so the screen that fulfils it is not
  // added to the trail.
  for (int i = 0; i < maxFrames && !done(); ++i) {
    // Several of these panels can be open at once, and the first match wins. The splash is asked
    // for first because it covers the others, home last because it already lies behind the story.
    if (ui->GetUI<UISplash>()) note("UISplash");
    else if (ui->GetUI<UILoading>()) note("UILoading");
    else if (ui->GetUI<UIComic>()) note("UIComic");
    else if (ui->GetUI<UIOpening>()) note("UIOpening");
    else if (ui->GetUI<UIBattleScene>()) note("UIBattleScene");
    else if (HomeShown()) note("UIHome");
    engine::App::Get().StepFrames(1);
  }
  return trail;
}

TEST_F(LaunchTest, EmptySaveRunsLoadingComicSplashOpeningSplashIntoLevelZero) {
  Boot();
  StepFrames(1);
  std::vector<std::string> trail = StartScreenTrail(UI(), 40 * kFps,
                                                    [this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); });
  // UISplash stands twice because only neighbouring repeats are folded and the opening comes
  // between. The run screen opens under the second splash and ends the trail when that goes, so it
  // is missing here.
  const std::vector<std::string> expected = {"UILoading", "UIComic", "UISplash", "UIOpening", "UISplash"};
  EXPECT_EQ(trail, expected);

  UIBattleScene* scene = Panel<UIBattleScene>();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->Level(), UILevel::PopUI);
  EXPECT_EQ(scene->Data()->Level, 0);
  EXPECT_TRUE(GameEntry::Level()->IsInBattle());
  EXPECT_FALSE(Panel<UIComic>());
  EXPECT_FALSE(Panel<UIOpening>());
  EXPECT_EQ(engine::Audio::Get().CurrentMusic(), "YX_bgm1");
  // The shell opened behind the story when the loading screen closed.
  EXPECT_NE(Panel<UINavigationBar>(), nullptr);
  EXPECT_TRUE(HomeShown());
  EXPECT_TRUE(Store()->GetBool("FirstGame"));

  // Giving the run up ends it in its settlement; leaving that shows the home screen.
  ASSERT_TRUE(GiveUpRun());
  ASSERT_TRUE(RunUntil([&] { return Panel<UISettlement>() != nullptr; }, kFps));
  StepSeconds(4);
  ASSERT_TRUE(Click("UIRoot/PopUI/UISettlement/Win/btnClaim"));
  ASSERT_TRUE(RunUntil([&] { return !Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  EXPECT_FALSE(GameEntry::Level()->IsInBattle());
}

TEST_F(LaunchTest, ComicPlaysItsMusicForTwelveSecondsOfGameTime) {
  Boot();
  FinishLoading();
  ASSERT_NE(Panel<UIComic>(), nullptr);
  EXPECT_EQ(engine::Audio::Get().CurrentMusic(), "YX_manhuaKC");
  // Checks 0.2 s either side of the end, at 11.8 s and 12.2 s. This holds only if FinishLoading()
  // returns when the comic has just begun.
  StepSeconds(UIComic::kShowSeconds - 0.2);
  EXPECT_FALSE(Panel<UISplash>());
  StepSeconds(0.4);
  EXPECT_NE(Panel<UISplash>(), nullptr);
}

TEST_F(LaunchTest, StampsAreWrittenOnceAndASecondStartGoesHome) {
  Boot();
  FinishLoading();
  const double firstInit = GM()->InitDate();
  ASSERT_NE(firstInit, 0);
  EXPECT_NE(Panel<UIComic>(), nullptr);

  // Quit during the comic; start again the next day on the same save.
  engine::Clock::Advance(24 * 3600);
  // Made after the first boot, so the count of 1 at the end belongs to the restart alone.
  engine::log::Capture logs;
  Restart();
  StepFrames(1);
  EXPECT_NE(Panel<UILoading>(), nullptr) << "every start shows the loading screen";
  FinishLoading();
  EXPECT_TRUE(RunUntil([] { return HomeShown(); }, 5));
  StepSeconds(2);
  EXPECT_FALSE(Panel<UIComic>()) << "the comic plays on the very first launch only";
  EXPECT_FALSE(Panel<UIOpening>());
  // The clock is a day further on, so a stamp written again would read firstInit + 1.
  EXPECT_DOUBLE_EQ(GM()->InitDate(), firstInit);
  EXPECT_EQ(logs.Count(engine::log::Level::Info, "游戏开始"), 1);
}

// Uses no fixture: the lookup is static and works without a booted game. An unknown class gives an
// empty list.
TEST(FindAllAssets, ListsTheAssetNamesOfOneGeneratedClass) {
  EXPECT_EQ(GameManager::FindAllAssets("Uiloading_tpl"), std::vector<std::string_view>{"UILoading"});
  EXPECT_EQ(GameManager::FindAllAssets("Yx_bgm1_mp3"), std::vector<std::string_view>{"YX_bgm1"});
  EXPECT_TRUE(GameManager::FindAllAssets("NoSuchClass").empty());
}

}  // namespace
}  // namespace flowtest
