// The chapter screens reached from home and drawn off-screen in both
// languages: the chapter box with its claim button, the star challenge with
// its lit and unlit stars and its locked row, and the star milestones.
#include <memory>
#include <string>

#include "core/localization/localization_manager.h"
#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "core/ui/palette.h"
#include "engine/render/platform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_renderer.h"
#include "hub/home/ui_home.h"
#include "run/chapters/ui_act_box.h"
#include "run/chapters/ui_star_challenge.h"
#include "run/chapters/ui_star_challenge_reward.h"
#include "support/png.h"
#include "support/temp_folder.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// Judges the chapter screens by the share of gold or green pixels inside a widget's area, so a
// picture passes on what is really drawn and not on object state alone.
class ChaptersRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    // The day's offers and announcements off the home screen.
    UI()->CloseAllPopUI();
    StepFrames(1);
  }
  // For example, "box" becomes "chapters_box_" followed by the language case's name, which keeps
  // the two languages' pictures apart.
  std::string Name(const char* what) const { return std::string("chapters_") + what + "_" + GetParam().name; }
  static LevelManager& Levels() { return *GameEntry::Level(); }
  static bool Gold(Pixel p) { return Near(p, Palette::kGold, 40); }
  // Green has to lead both other channels by more than 40: (90, 200, 70) counts, while the
  // yellowish (200, 220, 60) does not, since 220 is not above 240.
  static bool Green(Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }
};

TEST_P(ChaptersRenderTest, TheChapterBoxOpensFromHomeWithItsClaimButton) {
  // One passed chapter gives the box something to claim, so its button should be drawn.
  Levels().SetPassedLevel(1);
  EXPECT_TRUE(Picture(Name("home")).ok());
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/BtnChapterBox"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIACTBox>() != nullptr; }, kFps));
  StepSeconds(1);
  UIACTBox* box = Panel<UIACTBox>();
  const testsupport::Png png = Picture(Name("box"));
  ASSERT_TRUE(png.ok());
  EXPECT_GT(Share(png, box->btnClaim->gameObject(), Green), 0.5) << "the passed chapter's claim button is drawn";

  // The size is one past the last valid index, so with 10 chapters index 10 means that none is
  // left to claim. The setter is static and does not touch the open panel, hence the Refresh.
  UIACTBox::SetChapterIndex(static_cast<int>(Levels().LevelDatas.size()));
  box->Refresh();
  const testsupport::Png finished = Picture(Name("box_finished"));
  ASSERT_TRUE(finished.ok());
  // The same button's area is measured again; the small allowance leaves room for a few stray
  // green pixels of whatever is drawn there instead.
  EXPECT_LT(Share(finished, box->btnClaim->gameObject(), Green), 0.05) << "no claim button once all is claimed";
}

TEST_P(ChaptersRenderTest, TheStarChallengeDrawsTheStarsThatAreEarned) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::星级挑战)->SetIsUnlock(true);
  Levels().SetPassedLevel(2);
  // The first level gets stars 1 and 3 but not 2, so a row that merely counted stars and lit them
  // from the left would fail below.
  Levels().SetCondition(0, {true, false, true});
  // Home was already open when the system was unlocked, so it is hidden and opened again to show
  // the challenge button that is clicked next.
  UI()->HideUI<UIHome>();
  StepFrames(1);
  UI()->OpenUI<UIHome>(UILevel::Common);
  StepFrames(1);
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/BtnStarChallenge"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIStarChallenge>() && Panel<UIStarChallenge>()->IsCreated(); }, kFps));
  StepSeconds(0.5);
  UIStarChallenge* screen = Panel<UIStarChallenge>();
  const testsupport::Png png = Picture(Name("list"));
  ASSERT_TRUE(png.ok());
  ASSERT_EQ(screen->_items->Cells().size(), 4u);
  // The list runs downwards: the last cell is level 0 and the first is the locked row.
  UIStarChallengeItem* first = screen->_items->Cells().back();
  ASSERT_EQ(first->Level, 0);
  // A star fills only part of its rectangle, so a share of 8 % already counts as lit, while an
  // unlit one must stay under 1 %.
  EXPECT_GT(Share(png, first->Stars[0]->gameObject(), Gold), 0.08) << "star 1 is lit";
  EXPECT_LT(Share(png, first->Stars[1]->gameObject(), Gold), 0.01) << "star 2 is not";
  EXPECT_GT(Share(png, first->Stars[2]->gameObject(), Gold), 0.08) << "star 3 is lit";
  UIStarChallengeItem* locked = screen->_items->Cells().front();
  EXPECT_TRUE(locked->objLock->activeInHierarchy());
  EXPECT_LT(Share(png, locked->Stars[0]->gameObject(), Gold), 0.01) << "a locked chapter shows no star";

  // Calls the click handler directly, so the reward button's position and hit area are not covered
  // here.
  screen->OnRewardClick();
  ASSERT_TRUE(RunUntil([this] { return Panel<UIStarChallengeReward>() != nullptr; }, kFps));
  StepSeconds(1.5);
  EXPECT_TRUE(Picture(Name("rewards")).ok());
}

INSTANTIATE_TEST_SUITE_P(Languages, ChaptersRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
