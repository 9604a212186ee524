// The run screen in the booted game: started from the home screen's button,
// walked day by day through its own widgets, and its battle speed button
// with the speed items and the advert.
#include <string>
#include <vector>

#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "data/popups/ui_new_traveler.h"
#include "engine/audio/audio.h"
#include "support/test_support.h"
#include "engine/app/app.h"
#include "engine/sdk/sdk_runtime.h"
#include "hub/home/ui_home.h"
#include "core/ui/ui_splash.h"
#include "flow_fixture.h"
#include "run/events/event_button.h"
#include "run/scene/change_speed_item.h"

namespace flowtest {
namespace {

// Drives the run screen through its own widgets in the booted game, from the home button to the
// days of a level and the battle speed button. Unlocks, speed items and the passed level are
// player data, so the tests that need them set them before StartFromHome opens the screen. Speed
// tests press the button or the advert and then compare the label, and in places also the stored
// speed and the engine's time scale. The advert's outcome is scripted, so both its failure and its
// success can be played.
#define RUN "UIRoot/PopUI/UIBattleScene"

class RunScreenFlowTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
  }
  UIBattleScene* StartFromHome() {
    if (!Click("UIRoot/Common/UIHome/Start")) return nullptr;
    // Waits for the splash to go as well as for the screen to come, so the first press does not
    // happen during the change of screens.
    if (!RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps)) return nullptr;
    return Panel<UIBattleScene>();
  }
  static std::string SpeedLabel(UIBattleScene* s) { return s->ChangeSpeed->txtBattleSpeed->text(); }
  // The encounter's choice panel that is up, if any.
  static engine::GameObject* ChoiceUp(UIBattleScene* s) {
    // Returns the first active panel in this order and skips null members. The caller builds the
    // button's path from the panel's name.
    for (engine::GameObject* panel :
         {s->Wizard, s->Elf, s->Duel_Step1, s->Duel_Step2, s->Monster, s->Camp, s->TarotCard, s->Adventure,
          s->Excalibur, s->OldMan, s->RedBird, s->GreenDevil_Step1, s->GreenDevil_Step2})
      if (panel && panel->activeSelf()) return panel;
    return nullptr;
  }
};

TEST_F(RunScreenFlowTest, TheHomeButtonStartsLevelOneAndItsDaysAreWalkedThroughTheButtons) {
  // The home button starts the level that follows the passed ones. Levels count from 0, so a
  // passed level of 1 starts index 1.
  GameEntry::Level()->SetPassedLevel(1);
  UIBattleScene* s = StartFromHome();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->CurLevelData->Index, 1);
  EXPECT_EQ(s->CurLevelData->Days.size(), GameEntry::Level()->LevelDatas[1].Days.size());
  EXPECT_EQ(engine::Audio::Get().CurrentMusic(), "YX_bgm1");
  // Press whatever the day offers, through the screen's own buttons, for five days.
  const int first = s->CurDay;
  // Starting on day 1, the loop ends once CurDay reaches 6. The cap on passes ends it when no day
  // moves on, and the check after the loop then fails.
  for (int frame = 0; frame < 600 * kFps && s->CurDay < first + 5; ++frame) {
    if (Panel<UINewTraveler>()) Click("UIRoot/PopUI/UINewTraveler/Bg/btnClose");
    else if (s->m_HandleAble && s->Battle->IsShow()) Click(RUN "/Bottom/Battle/click");
    else if (s->m_HandleAble && ChoiceUp(s)) Click(std::string(RUN "/Bottom/") + ChoiceUp(s)->name() + "/Left");
    else if (s->m_HandleAble && s->GetSkill->IsShow()) Click(RUN "/Bottom/GetSkill/click");
    else if (s->m_HandleAble && s->GetMultipleSkill->IsShow()) Click(RUN "/Bottom/GetMultipleSkill/click");
    else if (s->m_HandleAble && s->Save->IsShow()) Click(RUN "/Bottom/Save/click");
    else if (s->m_HandleAble && s->NextDay->IsShow()) Click(RUN "/Bottom/NextDay/click");
    else StepFrames(1);
    // Also protects the loop's own condition, which reads s->CurDay and must not do so after the
    // screen has gone.
    ASSERT_NE(Panel<UIBattleScene>(), nullptr) << "the run ended on day " << s->CurDay;
  }
  EXPECT_GE(s->CurDay, first + 5);
  EXPECT_GE(s->_infoItems.size(), 5u);
}

struct LabelCase {
  const char* name;
  std::vector<RewardID> items;
  // The length of this list is also the number of presses the test makes.
  std::vector<std::string> labels;  // after each press
};

class RunSpeedButtonTest : public RunScreenFlowTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(RunSpeedButtonTest, TheLabelCyclesThroughTheSpeedsTheItemsAllow) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::倍速战斗)->SetIsUnlock(true);
  // Items are owned before the run starts, so the screen finds them when it opens.
  for (RewardID id : GetParam().items) GameEntry::Data()->GetRewardData(id)->SetCount(1);
  UIBattleScene* s = StartFromHome();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SpeedLabel(s), "x1");
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < GetParam().labels.size(); ++i) {
    EXPECT_TRUE(Click(RUN "/Bottom/ChangeSpeed/Speed"));
    labels.push_back(SpeedLabel(s));
  }
  EXPECT_EQ(labels, GetParam().labels);
}

// Without items the cycle is x1, x2 and back. The triple item adds x3, and the quadruple item
// alone opens both x3 and x4. The case names contain spaces, which googletest does not accept, so
// the name generator has to turn them into valid ones.
INSTANTIATE_TEST_SUITE_P(Items, RunSpeedButtonTest,
                         ::testing::Values(LabelCase{"no item", {}, {"x2", "x1", "x2"}},
                                           LabelCase{"the triple speed", {RewardID::三倍速}, {"x2", "x3", "x1"}},
                                           LabelCase{
                                               "the quadruple speed", {RewardID::四倍速}, {"x2", "x3", "x4", "x1"}}),
                         testsupport::NameField{});

TEST_F(RunScreenFlowTest, WhileLockedTheSpeedButtonStaysAtNormalSpeed) {
  UIBattleScene* s = StartFromHome();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(Click(RUN "/Bottom/ChangeSpeed/Speed"));
  EXPECT_EQ(SpeedLabel(s), "x1");
  // The label alone could hide a changed speed, so the stored value is checked too.
  EXPECT_FLOAT_EQ(GM()->BattleSpeed(), 1);
}

TEST_F(RunScreenFlowTest, TheSpeedUnlockFliesToTheSpeedButton) {
  UIBattleScene* s = StartFromHome();
  ASSERT_NE(s, nullptr);
  GM()->UnlockSystem(GameSystemID::倍速战斗);
  ASSERT_TRUE(RunUntil([this] { return Panel<UINewSystem>() != nullptr; }, kFps)) << "no longer a silent unlock";
  // The unlock panel must aim at this screen's own speed button, so the transforms are compared
  // and not their positions.
  EXPECT_EQ(Panel<UINewSystem>()->Data()->TargetPos.Get(), s->ChangeSpeed->transform());
}

TEST_F(RunScreenFlowTest, TheAdvertSetsTheTopSpeedUntilTheNextPress) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::倍速战斗)->SetIsUnlock(true);
  UIBattleScene* s = StartFromHome();
  ASSERT_NE(s, nullptr);
  // The outcome has to be scripted before the click, since the click is what asks for the advert.
  engine::sdk::SdkRuntime::Get().script().advertOutcome = engine::sdk::AdOutcome::Failed;
  EXPECT_TRUE(Click(RUN "/Bottom/ChangeSpeed/btnAds"));
  StepFrames(2);
  EXPECT_EQ(SpeedLabel(s), "x1") << "a failed advert changes nothing";
  // The advert button stays after a failure, so the player can try again. After a success it goes
  // away.
  EXPECT_TRUE(s->ChangeSpeed->btnAds->gameObject()->activeSelf());

  engine::sdk::SdkRuntime::Get().script().advertOutcome = engine::sdk::AdOutcome::Done;
  EXPECT_TRUE(Click(RUN "/Bottom/ChangeSpeed/btnAds"));
  StepFrames(2);
  EXPECT_EQ(SpeedLabel(s), "x4");
  // The label names the step and not the factor: x4 is the fourth speed, which runs the game at
  // 2.5.
  EXPECT_FLOAT_EQ(GM()->BattleSpeed(), 2.5f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.5f);
  EXPECT_FALSE(s->ChangeSpeed->btnAds->gameObject()->activeSelf());
  EXPECT_TRUE(Click(RUN "/Bottom/ChangeSpeed/Speed"));
  EXPECT_EQ(SpeedLabel(s), "x1") << "without the items the next speed is the first";
}

#undef RUN

}  // namespace
}  // namespace flowtest
