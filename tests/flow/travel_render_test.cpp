// A trip taken as a player takes it, drawn off-screen in both languages:
// the home screen's travel entry, the travel screen with its red dot of the
// idle income, a trip at multiple 2 with its feed of day cards, the
// settlement it ends in, and its "back" to the travel screen.
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "engine/core/clock.h"
#include "data/popups/ui_reward.h"
#include "hub/home/ui_home.h"
#include "hub/idle_reward/ui_idle_reward.h"
#include "run/minigames/ui_adv_lucky_treasure.h"
#include "run/minigames/ui_adv_treasure_dig.h"
#include "run/events/ui_level_event_info.h"
#include "run/settlement/ui_settlement.h"
#include "screens/hero/travel/ui_travel.h"
#include "support/png.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

class TravelRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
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
  std::string Name(const char* what) const { return std::string("travel_") + what + "_" + GetParam().name; }
  static bool Shown(std::string_view path) {
    engine::GameObject* go = FindWidget(path);
    return go && go->activeInHierarchy() && !go->IsDestroying();
  }
  static bool White(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }
};

#define TRAVEL "UIRoot/PopUI/UITravel"
#define BOTTOM TRAVEL "/Bg/BottomArea/Bottom"

TEST_P(TravelRenderTest, ATripAtMultipleTwoFromHomeToItsSettlementAndBack) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::游历)->SetIsUnlock(true);
  GameEntry::Data()->SetCurEnergy(30);
  // The idle income has been building up for two days: full.
  GM()->set_IdleRewardData(engine::Clock::Now().AddDays(-2).ToOADate());
  UI()->HideUI<UIHome>();
  StepFrames(1);
  UI()->OpenUI<UIHome>(UILevel::Common);
  StepFrames(1);
  ASSERT_TRUE(Shown("UIRoot/Common/UIHome/BtnTravel"));
  EXPECT_TRUE(Shown("UIRoot/Common/UIHome/BtnTravel/RedPoint")) << "the idle income is full";
  EXPECT_TRUE(Picture(Name("home")).ok());

  ASSERT_TRUE(Click("UIRoot/Common/UIHome/BtnTravel"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UITravel>() != nullptr; }, kFps));
  StepSeconds(1.5);  // popped in, the bubble of the multiple up
  UITravel* travel = Panel<UITravel>();
  EXPECT_TRUE(Shown(TRAVEL "/Bg/Scene/btnIdleIncome/RedPoint"));
  EXPECT_TRUE(Picture(Name("screen")).ok());
  ASSERT_TRUE(Click(TRAVEL "/Bg/Scene/btnIdleIncome"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIIdleReward>() != nullptr; }, kFps)) << "the idle income opens";
  UI()->CloseUI(Panel<UIIdleReward>());
  StepFrames(2);

  ASSERT_TRUE(Click(BOTTOM "/btnAdd"));
  ASSERT_EQ(travel->multiple, 2);
  ASSERT_TRUE(Click(BOTTOM "/btnStart"));
  EXPECT_EQ(GameEntry::Data()->CurEnergy(), 20);
  // A few days in, between two mini-games.
  ASSERT_TRUE(RunUntil(
      [&] {
        return travel->_items.size() >= 5 && !Panel<UIAdvLuckyTreasure>() && !Panel<UIAdvTreasureDig>() &&
               !Panel<UIReward>();
      },
      60 * kFps));
  StepSeconds(0.5);
  const testsupport::Png feed = Picture(Name("feed"));
  ASSERT_TRUE(feed.ok());
  // The newest card is drawn inside the feed, with its white day header.
  UILevelEventInfo* newest = travel->_items.back();
  EXPECT_GT(Share(feed, travel->EventInfos->gameObject(), White), 0.01) << "the cards' texts are drawn";
  EXPECT_TRUE(newest->gameObject()->activeInHierarchy());

  ASSERT_TRUE(RunUntil([this] { return Panel<UISettlement>() != nullptr; }, 240 * kFps)) << "the trip ends";
  StepSeconds(3);
  EXPECT_TRUE(Picture(Name("settlement")).ok());
  EXPECT_EQ(TextOf("UIRoot/PopUI/UISettlement/HomeButton/ButtonBody/HomeText"), UtilExtension::AsLocalization("返回"));
  ASSERT_TRUE(Click("UIRoot/PopUI/UISettlement/HomeButton/ButtonBody"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UISettlement>() == nullptr; }, 3 * kFps));
  EXPECT_TRUE(Shown(TRAVEL)) << "back to the travel screen";
  EXPECT_EQ(TextOf(TRAVEL "/Bg/Scene/Gold/txtGold"), "0");
  StepSeconds(0.5);
  EXPECT_TRUE(Picture(Name("after")).ok());
  ASSERT_TRUE(Click(TRAVEL "/Bg/btnBack"));
  StepFrames(2);
  EXPECT_EQ(Panel<UITravel>(), nullptr);
}

#undef BOTTOM
#undef TRAVEL

INSTANTIATE_TEST_SUITE_P(Languages, TravelRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
