// The hero screen reached as a player does, drawn off-screen in both
// languages: home, the Equipment tab, the hero button; a hero chosen, put in
// use, levelled, starred and reset, and the rules from the resource bar.
#include <string>

#include "core/localization/localization_manager.h"
#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/role/ui_role.h"
#include "screens/hero/role/ui_role_reset.h"
#include "screens/hero/role/ui_role_rule.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// Ends in a slash so that Tap can append the rest of a widget's path.
constexpr const char* kRole = "UIRoot/PopUI/UIRole/";

class HeroScreenRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  // The language is part of the picture's name, so the second run does not overwrite the first
  // one's pictures.
  std::string Name(const char* what) const { return std::string("hero_") + what + "_" + GetParam().name; }
  // Clicks a widget inside the hero screen and lets half a second pass for the screen to respond.
  // The time passes even when the click fails, and the click's own result is returned.
  bool Tap(const std::string& rest) {
    const bool ok = Click(kRole + rest);
    StepSeconds(0.5);
    return ok;
  }
};

// One long chain in which each step starts from the state the last one left, so most taps are
// fatal assertions: going on after a missed one would only give misleading failures.
TEST_P(HeroScreenRenderTest, AHeroIsChosenSetLevelledStarredAndResetByTaps) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  UI()->CloseAllPopUI();
  GameEntry::Data()->GetGameSystemData(GameSystemID::装备)->SetIsUnlock(true);
  GameEntry::Data()->GetGameSystemData(GameSystemID::冒险者)->SetIsUnlock(true);
  // The unlock flags are set straight on the data, so the bar is refreshed by hand before its
  // Equipment tab is tapped.
  GameEntry::NavigationBar()->RefreshNavigationBar();
  // The second hero in the list, which is why a single tap on the right arrow must select it
  // further down.
  TravelerData* hero = &GameEntry::Data()->GetAllTravelerData()[1];
  hero->SetHasGet(true);
  // Stocks the currency and the hero's own pieces so that levelling and starring are not held up
  // by their cost.
  GameEntry::Data()->GetRewardData(RewardID::冒险者流沙)->SetCount(1000);
  GameEntry::Data()->GetRewardData(std::string_view(hero->PieceId))->SetCount(100);
  StepSeconds(1);

  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() != nullptr; }, 2 * kFps));
  StepSeconds(1);
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/ButtonList/BtnTraveler"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIRole>() != nullptr; }, kFps));
  StepSeconds(1.5);
  UIRole* role = Panel<UIRole>();
  EXPECT_EQ(Panel<UIEquip>(), nullptr) << "the equipment screen steps aside";
  EXPECT_TRUE(Picture(Name("open")).ok());

  ASSERT_TRUE(Tap("RightArrow"));
  ASSERT_EQ(role->CurTravel, hero);
  // Invokes the button through the current card instead of looking it up by a widget path.
  role->CurCard->btnUp->onClick().Invoke();
  StepSeconds(0.3);
  EXPECT_TRUE(hero->IsUsing()) << "set";

  ASSERT_TRUE(Tap("BottomBar/Menu/EnhanceButton"));
  ASSERT_TRUE(Tap("BottomBar/btnLevelUp"));  // offers the one-click
  ASSERT_TRUE(Tap("BottomBar/btnOnClickLevelUp"));
  // From level 1 a single step would give 2, so a value above 2 needs more than one level gained
  // over the two taps.
  EXPECT_GT(hero->Level(), 2) << "levelled";
  EXPECT_TRUE(Picture(Name("levelled")).ok());

  ASSERT_TRUE(Tap("PanelArea/EnhancePanel/StarToggle"));
  ASSERT_TRUE(Tap("BottomBar/btnStarUp"));
  EXPECT_EQ(hero->StarCount(), 1) << "starred";
  EXPECT_TRUE(Picture(Name("starred")).ok());

  // Leaves the enhance view first, since the reset button is then tapped on the screen's own
  // background.
  ASSERT_TRUE(Tap("BottomBar/BackButton"));
  ASSERT_TRUE(Tap("Bg/ResetButton"));
  ASSERT_NE(Panel<UIRoleReset>(), nullptr);
  EXPECT_TRUE(Picture(Name("reset")).ok());
  // The confirmation is a separate panel with its own path, so Tap, which prefixes the hero
  // screen's, cannot reach it.
  ASSERT_TRUE(Click("UIRoot/PopUI/UIRoleReset/Background/ResetButton"));
  StepSeconds(1);
  EXPECT_EQ(hero->Level(), 1) << "reset";
  UI()->CloseAllPopUI();
  StepSeconds(0.5);
  EXPECT_NE(Panel<UIEquip>(), nullptr) << "back on the equipment screen";
}

TEST_P(HeroScreenRenderTest, TheResourceBarsTravelerInfoButtonOpensTheRules) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  UI()->CloseAllPopUI();
  StepSeconds(0.5);
  // Opens the hero screen directly, so this test needs none of the unlocking done above.
  ASSERT_NE(UI()->OpenUI<UIRole>(UILevel::PopUI), nullptr);
  StepSeconds(1.5);
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UIResourceBar/Topbar/Travel/btnTravelInfo"));
  StepSeconds(0.5);
  ASSERT_NE(Panel<UIRoleRule>(), nullptr);
  EXPECT_TRUE(Picture(Name("rules")).ok());
}

INSTANTIATE_TEST_SUITE_P(Languages, HeroScreenRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
