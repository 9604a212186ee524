// The talent tab drawn as the window draws it, in both languages, at the
// moments a player sees most: the track in the middle of its shift with a
// milestone's tip open, and the talent road after the trainings. Every text
// reads on what lies under it and stays inside its frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization/localization_manager.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/talent_manager.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "engine/app/app.h"
#include "screens/hero/talents/ui_talent.h"
#include "screens/hero/talents/ui_talent_preview.h"
#include "screens/hero/talents/ui_talent_skill.h"
#include "tests/flow/gallery_checks.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

class TalentRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
};

TEST_P(TalentRenderTest, TheShiftedTrackItsTipAndTheRoadRead) {
  ReachHome();
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  GameEntry::Data()->GetGameSystemData(GameSystemID::天赋)->SetIsUnlock(true);
  GameEntry::NavigationBar()->RefreshNavigationBar();
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavTalent"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UITalent>() && Panel<UITalent>()->IsShow(); }, kFps));
  UITalent* screen = Panel<UITalent>();
  TalentData* stage = GameEntry::Talent()->CurTalentData();
  const int step = stage->Step();
  GameEntry::Data()->SetCoin(stage->UpgradePrice * 2 * step + 5000);
  for (int i = 0; i < 2 * step - 1; ++i) {
    screen->AddButtonClickEvent(i % 3);
    UI()->CloseUI<UIReward>();
  }
  StepSeconds(1);
  // The last training: the effect pop-up opens over the shifting track.
  screen->AddButtonClickEvent(2);
  ASSERT_NE(Panel<UITalentSkill>(), nullptr);
  engine::App::Get().Tick(0.3f);
  const std::string lang = GetParam().name;
  EXPECT_TRUE(Picture("talent_shift_" + lang).ok());
  UI()->CloseUI<UITalentSkill>();
  StepSeconds(1);
  ASSERT_TRUE(Click("UIRoot/Common/UITalent/Background/Track/ValueBarBg/ValueBar/GoldAddItem/GoldIcon"));
  StepSeconds(0.5);
  const testsupport::Png tip = Picture("talent_tip_" + lang);
  ASSERT_TRUE(tip.ok());
  EXPECT_EQ(gallery::FaintTexts(screen->gameObject(), tip, viewport_), std::vector<std::string>{});
  EXPECT_EQ(gallery::CrossingTexts(screen->gameObject()), std::vector<std::string>{});

  ASSERT_TRUE(Click("UIRoot/Common/UITalent/Background/StageText"));
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/Common/UITalent/Background/PreviewButton"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UITalentPreview>() && Panel<UITalentPreview>()->HasInit(); }, 2 * kFps));
  StepSeconds(0.2);
  const testsupport::Png road = Picture("talent_road_" + lang);
  ASSERT_TRUE(road.ok());
  engine::GameObject* preview = Panel<UITalentPreview>()->gameObject();
  EXPECT_EQ(gallery::FaintTexts(preview, road, viewport_), std::vector<std::string>{});
  EXPECT_EQ(gallery::CrossingTexts(preview), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Languages, TalentRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
