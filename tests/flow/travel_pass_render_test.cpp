// The traveler pass drawn off-screen in both languages, reached the way a
// player does: the home entry, the track, its purchase pop-up and the skill
// preview with the pass hero swinging at the dummy.
#include <string>

#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/localization/localization_manager.h"
#include "data/managers/level_manager.h"
#include "hub/home/ui_home.h"
#include "engine/core/clock.h"
#include "screens/hero/pass/ui_travel_pass.h"
#include "screens/hero/pass/ui_travel_pass_info.h"
#include "support/png.h"
#include "tests/flow/offscreen_fixture.h"
#include "tests/flow/flow_test_helpers.h"

namespace flowtest {
namespace {

// The preview's stage; the track's backdrop is the page colour.
const engine::Color kStage{0.12f, 0.15f, 0.27f, 1};

class TravelPassRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
};

TEST_P(TravelPassRenderTest, TheHomeEntryLeadsToTheTrackThePurchasePopUpAndTheSkillPreview) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  UI()->CloseAllPopUI();
  GameEntry::GM()->set_InitDate(engine::Clock::Now().ToOADate());
  GameEntry::Level()->SetPassedLevel(3);
  UI()->HideUI<UIHome>();
  StepFrames(1);
  UI()->OpenUI<UIHome>(UILevel::Common);
  StepFrames(1);
  const std::string lang = GetParam().name;

  ASSERT_TRUE(Click("UIRoot/Common/UIHome/BtnTravelPass"));
  StepSeconds(1);
  ASSERT_NE(UI()->GetUI<UITravelPass>(), nullptr);
  const testsupport::Png track = Picture("travel_pass_" + lang);
  ASSERT_TRUE(track.ok());
  EXPECT_GT(Share(track, 0, 700, 1080, 100, [](Pixel p) { return !Near(p, kScreenColour); }), 0.5)
      << "the lane heads and rows across the track";

  ASSERT_TRUE(Click("UIRoot/PopUI/UITravelPass/btnActive"));
  StepSeconds(1.5);
  UITravelPassInfo* info = UI()->GetUI<UITravelPassInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(Picture("travel_pass_info_" + lang).ok());

  ASSERT_TRUE(Click("UIRoot/PopUI/UITravelPassInfo/Bg/Hero/btnTravel"));
  // Into the first clip: half a second of idle, then the skill.
  StepSeconds(0.9);
  EXPECT_EQ(info->HeroFigure->CurAnimName(), "skill");
  const testsupport::Png preview = Picture("travel_pass_preview_" + lang);
  ASSERT_TRUE(preview.ok());
  EXPECT_GT(Share(preview, info->PreViewBg->gameObject(), [](Pixel p) { return Near(p, kStage); }), 0.3)
      << "the stage behind the two figures";
  EXPECT_LT(Share(preview, info->HeroFigure->visual(), [](Pixel p) { return Near(p, kStage); }), 0.9)
      << "the hero drawn on it";
}

INSTANTIATE_TEST_SUITE_P(Languages, TravelPassRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
