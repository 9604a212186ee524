// The gacha drawn off-screen in both languages: the light on its way round
// the ring during a ten-draw, and the rewards once it has stopped.
#include <string>

#include "core/localization/localization_manager.h"
#include "core/ui/open_panel.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/scene/game_object.h"
#include "shop/gacha/draw_machine.h"
#include "shop/gacha/ui_gacha.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// The light around a lit slot (kLight of the screen).
const engine::Color kLightColour{1, 0.9f, 0.45f, 1};

class GachaRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
};

TEST_P(GachaRenderTest, TheLightMidRunAndTheRewardsAtRest) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  UI()->CloseAllPopUI();
  GameEntry::Data()->GetRewardData(RewardID::宝藏银币)->SetCount(10);
  if (!Click("UIRoot/Common/UIHome/BtnGacha")) OpenPanel(PanelID::UIGacha, UILevel::PopUI);
  StepSeconds(3);
  UIGacha* gacha = Panel<UIGacha>();
  ASSERT_NE(gacha, nullptr);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIGacha/DrawButton10/Bg"));
  StepSeconds(1.3);
  const std::string lang(GetParam().name);
  const testsupport::Png running = Picture("gacha_running_" + lang);
  ASSERT_TRUE(running.ok());
  const int lit = gacha->DrawMachine->LitSlot();
  ASSERT_GE(lit, 0);
  engine::GameObject* light = gacha->DrawMachine->Items()[static_cast<std::size_t>(lit)]->Light;
  EXPECT_GT(Share(running, light, [](Pixel p) { return Near(p, kLightColour, 40); }), 0.05) << "the light is drawn";

  ASSERT_TRUE(RunUntil([&] { return !gacha->DrawMachine->Animating(); }, 10 * kFps));
  StepSeconds(1.5);
  ASSERT_NE(Panel<UIReward>(), nullptr);
  EXPECT_TRUE(Picture("gacha_rewards_" + lang).ok());
}

INSTANTIATE_TEST_SUITE_P(Languages, GachaRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
