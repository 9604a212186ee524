// The home screen with the shell's bars drawn off-screen in both languages:
// the tab bar along the bottom with the home tab raised and named in gold,
// the locked tabs idle beside it, and the resource bar's items at the top.
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/localization/localization_manager.h"
#include "core/ui/palette.h"
#include "engine/render/platform.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_renderer.h"
#include "support/png.h"
#include "support/temp_folder.h"
#include "data/shell/resource_item.h"
#include "data/shell/ui_resource_bar.h"
#include "core/widgets/my_text.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/talent_manager.h"
#include "data/popups/ui_reward.h"
#include "hub/home/ui_home.h"
#include "screens/hero/talents/ui_talent.h"
#include "tests/flow/gallery_checks.h"
#include "tests/flow/offscreen_fixture.h"
#include "tests/flow/flow_test_helpers.h"

namespace flowtest {
namespace {


const engine::Color kSelectedFrame{0.27f, 0.31f, 0.52f, 1};
const engine::Color kIdleFrame{0.15f, 0.17f, 0.29f, 1};
const engine::Color kHome = Palette::kScreen;

class ShellRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
};

TEST_P(ShellRenderTest, HomeShowsTheTabBarBelowAndTheResourceBarAbove) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  StepSeconds(1.5);
  const testsupport::Png shot = Picture("home_" + std::string(GetParam().name));
  ASSERT_TRUE(shot.ok());
  auto share = [&](float x, float y, float w, float h, engine::Color c) {
    return Share(shot, x, y, w, h, [c](Pixel p) { return Near(p, c); });
  };
  // Five tabs of 176 and one of 304 make 1008 units, centred: the home tab spans 388..692.
  EXPECT_GT(share(400, 1740, 280, 170, kSelectedFrame), 0.3) << "the raised home tab";
  EXPECT_GT(share(400, 1840, 280, 70, kGold), 0.02) << "its name in gold";
  EXPECT_GT(share(40, 1760, 170, 150, kIdleFrame), 0.3) << "an idle tab";
  EXPECT_GT(share(250, 480, 580, 120, kHome), 0.8) << "the home screen between the bars, over its scene";
  EXPECT_LT(share(0, 0, 1080, 150, kHome), 0.8) << "the resource items over the top";
}

// A long amount shrinks to fit its item on one line, never breaks inside.
TEST_P(ShellRenderTest, ALongAmountStaysOnOneLineInItsResourceItem) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  StepSeconds(1);
  auto* bar = Panel<UIResourceBar>();
  ASSERT_NE(bar, nullptr);
  std::vector<ResourceItem*> items = bar->gameObject()->GetComponentsInChildren<ResourceItem>(false);
  ASSERT_FALSE(items.empty());
  for (ResourceItem* item : items) item->ResourceValue->set_text("18.88K");
  StepFrames(2);
  const testsupport::Png shot = Picture("resource_bar_long_" + std::string(GetParam().name));
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(gallery::BrokenWords(bar->gameObject()), std::vector<std::string>{});
  for (ResourceItem* item : items) {
    EXPECT_EQ(item->ResourceValue->lineCount(), 1) << item->gameObject()->name();
    EXPECT_FALSE(item->ResourceValue->GetLayout().brokenWord);
  }
}

// A stat trained to the full: its button's name, level and value still read
// on the button.
TEST_P(ShellRenderTest, AFullTalentStatReadsOnItsButton) {
  ReachHome();
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  GameEntry::Data()->GetGameSystemData(GameSystemID::天赋)->SetIsUnlock(true);
  GameEntry::NavigationBar()->RefreshNavigationBar();
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavTalent"));
  ASSERT_NE(Panel<UITalent>(), nullptr);
  TalentData* stage = GameEntry::Talent()->CurTalentData();
  GameEntry::Data()->SetCoin(1e6);
  for (int i = 0; i < stage->Step(); ++i) ASSERT_TRUE(GameEntry::Talent()->UpgradeDef());
  UI()->CloseUI<UIReward>();
  StepSeconds(1);
  const testsupport::Png shot = Picture("talent_full_" + std::string(GetParam().name));
  ASSERT_TRUE(shot.ok());
  engine::GameObject* button = FindWidget("UIRoot/Common/UITalent/Background/DefButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(gallery::FaintTexts(button, shot, viewport_), std::vector<std::string>{});
}

// The pop-ups opened from home's entries stand between the resource bar and
// the tab bar, which stay drawn over them: no title, close button or line
// of theirs is under a bar.
TEST_P(ShellRenderTest, PopUpsFromHomeStandBelowTheResourceBar) {
  struct PopUp {
    const char* button;
    const char* card;
  };
  const PopUp popUps[] = {
      {"LeftGroup/Viewport/Content/BtnTask", "UIRoot/PopUI/UITask/Bg"},
      {"LeftGroup/Viewport/Content/BtnCarnival", "UIRoot/PopUI/UICarnival/Background"},
  };
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  for (GameSystemID id : {GameSystemID::任务, GameSystemID::嘉年华})
    GameEntry::Data()->GetGameSystemData(id)->SetIsUnlock(true);
  UI()->CloseAllPopUI();
  UI()->HideUI<UIHome>();
  StepFrames(1);
  UI()->OpenUI<UIHome>(UILevel::Common);
  StepFrames(1);
  auto* bar = Panel<UIResourceBar>();
  ASSERT_NE(bar, nullptr);
  for (const PopUp& p : popUps) {
    SCOPED_TRACE(p.button);
    ASSERT_TRUE(Click(std::string("UIRoot/Common/UIHome/") + p.button));
    StepSeconds(1);
    const testsupport::Png shot = Picture(std::string("popup_") +
                                          std::string(p.button).substr(std::string(p.button).rfind('/') + 1) + "_" +
                                          GetParam().name);
    ASSERT_TRUE(shot.ok());
    engine::GameObject* card = FindWidget(p.card);
    ASSERT_NE(card, nullptr);
    engine::GameObject* tabs = FindWidget("UIRoot/CanvasPanel/UINavigationBar/Bar");
    ASSERT_NE(tabs, nullptr);
    const gallery::Box top = gallery::WorldBox(bar->gameObject()->Find("Topbar")->transform());
    const gallery::Box bottom = gallery::WorldBox(tabs->transform());
    const gallery::Box box = gallery::WorldBox(card->transform());
    EXPECT_LE(box.maxY, top.minY) << "the card's top reaches into the resource bar";
    EXPECT_GE(box.minY, bottom.maxY) << "the card's foot reaches into the tab bar";
    UI()->CloseAllPopUI();
    StepFrames(1);
  }
}

// A tap on a locked tab shows its lock tip: every line of it inside the
// tip's plate, none over another, no word broken inside.
TEST_P(ShellRenderTest, ALockedTabsTipKeepsItsLinesOnItsPlate) {
  GameEntry::Localization()->ChangeLanguage(GetParam().language);
  ReachHome();
  for (GameSystemID id : {GameSystemID::商店, GameSystemID::装备, GameSystemID::藏品宝箱})
    GameEntry::Data()->GetGameSystemData(id)->SetIsUnlock(false);
  UI()->CloseAllPopUI();
  GameEntry::NavigationBar()->RefreshNavigationBar();
  StepFrames(1);
  for (const char* tab : {"NavShop", "NavEquip", "NavChests"}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(Click(std::string("UIRoot/CanvasPanel/UINavigationBar/Bar/") + tab));
    StepSeconds(0.4);
    const testsupport::Png shot = Picture(std::string("lock_tip_") + tab + "_" + GetParam().name);
    ASSERT_TRUE(shot.ok());
    engine::GameObject* toast = FindWidget("UIRoot/Tips/Toast");
    ASSERT_NE(toast, nullptr);
    auto* msg = toast->Find("Bg/Msg")->GetComponent<MyText>();
    ASSERT_NE(msg, nullptr);
    EXPECT_FALSE(msg->text().empty());
    EXPECT_TRUE(MyText::AllVisible(msg->UseFitSettings(), msg->transform()->rect().size())) << msg->text();
    EXPECT_EQ(gallery::CrossingTexts(toast), std::vector<std::string>{});
    EXPECT_EQ(gallery::BrokenWords(toast), std::vector<std::string>{});
    EXPECT_EQ(gallery::FaintTexts(toast, shot, viewport_), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShellRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
