// The carnival drawn off-screen in both languages, opened from home: a day
// with a claimable, an in-progress and a claimed card under a bar with
// claimed, claimable and closed chests, then the tip bubble of a closed
// chest; each reads.
#include <string>
#include <vector>

#include "core/localization/localization_manager.h"
#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/carnival_manager.h"
#include "hub/carnival/ui_carnival.h"
#include "support/png.h"
#include "tests/flow/gallery_checks.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// Prepares an unlocked carnival for each language case; the test then sets the card and chest
// states itself.
class CarnivalRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    // ReachHome and the calls after it need the boot to have succeeded, and a fatal failure in the
    // base does not end this function.
    if (HasFatalFailure()) return;
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    UI()->CloseAllPopUI();
    GameEntry::Data()->GetGameSystemData(GameSystemID::嘉年华)->DoUnlock();
    StepFrames(1);
  }

  void ExpectReads(const std::string& name, engine::GameObject* panel) {
    const testsupport::Png png = Picture(name + "_" + GetParam().name);
    // A failed picture ends the helper but not the test, so the tip bubble is still tried after a
    // failed card picture.
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(gallery::FaintTexts(panel, png, viewport_), std::vector<std::string>{});
    EXPECT_EQ(gallery::CrossingTexts(panel), std::vector<std::string>{});
    EXPECT_EQ(gallery::BrokenWords(panel), std::vector<std::string>{});
  }
};

TEST_P(CarnivalRenderTest, TheCardStatesAndTheTipBubbleRead) {
  const auto& day = GameEntry::Data()->GetAllCarnivalDayData().front().CardDataList();
  // Two cards are changed by index below, so a shorter day has to stop the test here.
  ASSERT_GE(day.size(), 2u);
  // A full count plus the completion flag makes the first card claimed. The second gets the full
  // count without the flag and stays claimable; later cards are left untouched.
  day[0]->SetNowTaskCount(day[0]->TaskNeedCount);
  day[0]->SetHasComplete(true);
  day[1]->SetNowTaskCount(day[1]->TaskNeedCount);
  // An activity of 95 reaches some chests and leaves others closed. Marking one as taken adds the
  // claimed state, and all of it is set before the click that opens the panel.
  GameEntry::Carnival()->SetActivity(95);
  GameEntry::Carnival()->SetActiveHasGet(1, true);
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/LeftGroup/Viewport/Content/BtnCarnival"));
  StepSeconds(2);
  UICarnival* panel = Panel<UICarnival>();
  ASSERT_NE(panel, nullptr);
  ExpectReads("carnival_cards", panel->gameObject());

  // The fourth chest is still closed at this activity, so pressing it brings up the tip bubble
  // instead of a claim.
  panel->ProgressBar->Items()[3]->_selfBt->onClick().Invoke();
  StepSeconds(1);
  // The bubble is checked as part of the carnival panel, together with the texts it lies over.
  ExpectReads("carnival_tip", panel->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Languages, CarnivalRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
