// The big-luck draw drawn off-screen in both languages: a full counter's
// visit with the reel and its spin button, the same reel settled on a pull,
// and a locked visit that only says what is missing; then the counter slid
// onto the run screen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/run/counter_stub.h"
#include "core/localization/localization_manager.h"
#include "data/managers/level_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/core/random.h"
#include "run/lucky/draw_machine.h"
#include "run/lucky/lucky_counter.h"
#include "run/lucky/ui_big_lucky_count.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/screen/ui_battle_scene.h"
#include "core/ui/ui_splash.h"
#include "support/png.h"
#include "tests/flow/gallery_checks.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

using Counter = testsupport::CounterStub;

// Plays the big-luck draw in each language by opening panels directly, stepping time by hand and
// measuring how much of a widget's rectangle shows an expected colour. OpenDraw builds the panel's
// record from a stub counter and a fixed list of results, so each test decides beforehand whether
// the draw is open and what it gives. Two tests look at that panel, unlocked and locked. The last
// starts a real level and reads the counter on the run screen instead.
class LuckyRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    UI()->CloseAllUI();
    StepFrames(1);
    // Seeding comes last, so random numbers used up while booting and reaching home cannot shift
    // what a test sees.
    engine::Random::Seed(11);
  }
  // The language is part of the name so that the two runs do not overwrite each other's picture:
  // "full" becomes big_lucky_full_zh or big_lucky_full_en.
  std::string Name(const char* what) const { return std::string("big_lucky_") + what + "_" + GetParam().name; }

  // The counter needs 12 to be full. Pass results for a full counter and nullopt for one that is
  // not. The second stepped here lets the opening play before a picture is taken.
  UIBigLuckyCount* OpenDraw(int count, std::optional<std::vector<int>> results) {
    auto record = std::make_shared<UIBigLuckyCountData>();
    record->LuckyCounterButton = std::make_shared<Counter>(count, 12);
    record->DrawResult = std::move(results);
    UIBigLuckyCount* panel = UI()->OpenUI<UIBigLuckyCount>(UILevel::PopUI, record);
    StepSeconds(1);
    return panel;
  }

  // The gold of the spin button and the slate blue of the back button.
  static bool Gold(Pixel p) { return p.r > 200 && p.g > 140 && p.g < 200 && p.b < 80; }
  // The spin button's deep amber face.
  static bool Amber(Pixel p) { return p.r > 170 && p.r < 215 && p.g > 100 && p.g < 145 && p.b < 50; }
  static bool Slate(Pixel p) { return p.r > 70 && p.r < 110 && p.g > 100 && p.g < 130 && p.b > 160 && p.b < 195; }
};

TEST_P(LuckyRenderTest, AFullCounterShowsTheReelAndItsSpinButton) {
  // Only the first two results matter here, since the test pulls twice: 0 for the angel, then 1
  // for the demon.
  UIBigLuckyCount* panel = OpenDraw(12, std::vector<int>{0, 1, 0, 2, 0});
  ASSERT_NE(panel, nullptr);
  const testsupport::Png png = Picture(Name("full"));
  ASSERT_TRUE(png.ok());
  EXPECT_GT(Share(png, panel->SpinButton->Button->gameObject(), Amber), 0.5) << "the spin button is up";
  EXPECT_FALSE(panel->BackButton->gameObject()->activeSelf());
  // Two pulls: an angel flies to its panel, a demon to the other.
  for (int pull = 0; pull < 2; ++pull) {
    // This calls the handler directly rather than tapping the screen, so the click mask cannot
    // hold back an early pull. The wait at the end of the loop keeps the pulls apart.
    panel->SpinButton->Button->onClick().Invoke();
    if (pull == 0) {
      // The item exists only some time after the pull, so wait for it and then a quarter second
      // more to catch it on its way.
      ASSERT_TRUE(RunUntil([panel] { return panel->_luckyItem.Get() != nullptr; }, 5 * kFps));
      StepSeconds(0.25);
      const testsupport::Png flight = Picture(Name("flight"));
      ASSERT_TRUE(flight.ok());
      EXPECT_GT(Share(flight, panel->_luckyItem.Get()->Icon->gameObject(), Gold), 0.5) << "the angel's item in the air";
    }
    ASSERT_TRUE(RunUntil([panel] { return !panel->NoClickMask->activeSelf(); }, 5 * kFps));
  }
  StepSeconds(0.3);
  ASSERT_TRUE(Picture(Name("two_pulls")).ok());
  EXPECT_EQ(panel->AngelPanel->Count(), 1);
  EXPECT_EQ(panel->DemonPanel->Count(), 1);
}

TEST_P(LuckyRenderTest, ACounterNotFullShowsWhatIsMissingAndTheBackButton) {
  UIBigLuckyCount* panel = OpenDraw(9, std::nullopt);
  ASSERT_NE(panel, nullptr);
  const testsupport::Png png = Picture(Name("locked"));
  ASSERT_TRUE(png.ok());
  EXPECT_FALSE(panel->SpinButton->gameObject()->activeSelf());
  EXPECT_GT(Share(png, panel->BackButton->gameObject(), Slate), 0.5) << "the back button is in place";
  const std::string& unlock = panel->DrawMachine->UnlockText->text();
  // The missing amount is 12 - 9 = 3. "(9/12)" contains no 3, so the count in brackets cannot
  // satisfy this check by itself.
  EXPECT_NE(unlock.find("3"), std::string::npos) << unlock;
  EXPECT_NE(unlock.find("(9/12)"), std::string::npos) << unlock;
  // Comparing with an empty list, rather than checking its size, makes a failure print the texts
  // that cross.
  EXPECT_EQ(gallery::CrossingTexts(panel->gameObject()), std::vector<std::string>{}) << "every line of the tip clear";
}

TEST_P(LuckyRenderTest, TheCounterSlidesOntoTheRunScreen) {
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  // The splash must be gone as well, or it could still cover the run screen in the picture.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  StepSeconds(1);
  UIBattleScene* scene = Panel<UIBattleScene>();
  ASSERT_NE(scene, nullptr);
  auto* enter = scene->LuckyCounterEnter.Get();
  ASSERT_NE(enter, nullptr);
  // The two counts differ so that swapped buttons would show: 5 belongs to GreatButton and 12 to
  // MinorButton. The expected texts also rely on both counts starting at zero.
  enter->AddBigLuckyCount(5);
  enter->AddSmallLuckyCount(12);
  enter->DoEnterAnimation();
  StepSeconds(0.5);
  ASSERT_TRUE(Picture(Name("run_counter")).ok());
  EXPECT_EQ(enter->GreatButton->CountText->text(), "5/12");
  EXPECT_EQ(enter->MinorButton->CountText->text(), "12/12");
}

INSTANTIATE_TEST_SUITE_P(Languages, LuckyRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
