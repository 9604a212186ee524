// The testing buttons as a developer meets them in developer mode, drawn
// off-screen in both languages: each of the four screens reached from home
// by its own buttons, its testing button tapped, its menu on the screen; and
// a test behaviour run from the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/kernel/event_manager.h"
#include "core/localization/localization_manager.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "devtools/dev_mode.h"
#include "devtools/devtools.h"
#include "devtools/testing/ui_testing_button.h"
#include "devtools/testing/ui_testing_tip_bubble.h"
#include "devtools/ui_dev_console.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "data/shell/navigation_bar_manager.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// An axis-aligned rectangle with x0 <= x1 and y0 <= y1; both tests below rely on that order, which
// BoxOf establishes.
struct Box {
  float x0, y0, x1, y1;
  // Two units of slack at each edge absorb rounding: against a screen starting at 0, a left edge
  // of -1.5 still counts as inside and -3 does not.
  bool Inside(const Box& o) const { return x0 >= o.x0 - 2 && y0 >= o.y0 - 2 && x1 <= o.x1 + 2 && y1 <= o.y1 + 2; }
  // The comparisons are strict, so boxes that merely touch, one ending at 100 where the other
  // starts, do not overlap.
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Corners 0 and 2 are diagonal, and taking the min and max of each axis gives an ordered Box
// whichever of the two is the lower one.
Box BoxOf(const engine::GameObject* go) {
  const auto c = go->transform()->GetWorldCorners();
  return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

// Depth-first search that returns the first active match. A hidden object of the same name is
// passed over, and a null root gives null, so callers must check the result.
engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name() == name && root->activeInHierarchy()) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (engine::GameObject* found = FindNamed(root->GetChild(i), name)) return found;
  return nullptr;
}

// How a player reaches the screen from home: the buttons, by name, in order.
struct Walk {
  std::string name;
  std::vector<std::string> buttons;
};

// The artifact screen takes two taps, the second on a button found once the first has opened its
// page. The name also goes into the picture's file name.
const Walk kWalks[] = {
    {"carnival", {"BtnCarnival"}},
    {"gacha", {"BtnGacha"}},
    {"chests", {"NavChests"}},
    {"artifact", {"NavEquip", "BtnArtifact"}},
};

class TestingMenusRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  // The switch has to be on before the game boots; TearDown turns it off again because it is set
  // through a static call, not held by the fixture.
  void BeforeBoot() override {
    SeedReturningPlayer();
    DevMode::Set(true);
  }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the rest would run on a game that never came up.
    if (HasFatalFailure()) return;
    ReachHome();
    // Every feature open, as for a player far into the game.
    GameEntry::Level()->SetPassedLevel(10);
    // Ids run from 1 up to and including the count; an id without a row is skipped.
    for (int id = 1; id <= IdCount<GameSystemID>(); ++id)
      if (GameSystemData* row = GameEntry::Data()->GetGameSystemData(static_cast<GameSystemID>(id)))
        row->SetIsUnlock(true);
    // The bar is refreshed and the event sent after the rows change, so that both find the
    // features open.
    GameEntry::NavigationBar()->RefreshNavigationBar();
    EventManager::Send(EventID::UnlockNewSystem);
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    // The walks start from home, so pop-ups opened on the way are closed first.
    UI()->CloseAllPopUI();
    StepSeconds(1);
  }
  void TearDown() override {
    DevMode::Set(false);
    OffscreenFlowFixture::TearDown();
  }
  engine::GameObject* UIRootObject() { return UI()->GetUIRoot()->gameObject(); }
  // The canvas spans from 0,0 to its size, in the same coordinates as the corners BoxOf reads.
  Box Screen() const {
    const engine::Vec2 s = engine::ui::Canvas::Primary()->canvasSize();
    return {0, 0, s.x, s.y};
  }
};

TEST_P(TestingMenusRenderTest, EachScreenFromHomeShowsItsMenuNextToItsButton) {
  // The walks share one running game, so each depends on the one before having returned home. A
  // failed ASSERT ends the whole test, later walks included.
  for (const Walk& walk : kWalks) {
    SCOPED_TRACE(walk.name);
    for (const std::string& name : walk.buttons) {
      engine::GameObject* button = FindNamed(UIRootObject(), name);
      ASSERT_NE(button, nullptr) << name;
      ASSERT_TRUE(Tap(button->transform(), 1)) << name;
      StepSeconds(1);
    }
    // Inactive buttons are left out; should several be active, the last one listed is taken.
    UITestingButton* testing = nullptr;
    for (UITestingButton* b : UIRootObject()->GetComponentsInChildren<UITestingButton>(false))
      if (b->gameObject()->activeInHierarchy()) testing = b;
    ASSERT_NE(testing, nullptr) << "no testing button on the screen";
    EXPECT_TRUE(BoxOf(testing->gameObject()).Inside(Screen()));
    ASSERT_TRUE(Tap(testing, 1));
    StepSeconds(0.5);
    auto* bubble = UI()->GetUI<UITestingTipBubble>();
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(bubble->IsShow());
    // Comparing with the tapped button's own menu catches a bubble still holding the previous
    // walk's rows.
    EXPECT_EQ(bubble->_uiEnum, testing->Menu()->Id());
    // The whole menu on the screen, beside its button rather than over it.
    const Box body = BoxOf(bubble->Bg->gameObject());
    EXPECT_TRUE(body.Inside(Screen())) << body.x0 << "," << body.y0 << " " << body.x1 << "," << body.y1;
    EXPECT_FALSE(body.Overlaps(BoxOf(testing->gameObject())));
    EXPECT_TRUE(Picture("testing_menu_" + walk.name + "_" + GetParam().name).ok());

    // A tap outside hides the menu; the screen goes and home comes back.
    bubble->ClickMask->Click();
    StepFrames(1);
    EXPECT_FALSE(bubble->IsShow());
    UI()->CloseAllPopUI();
    // The tap home is made only if an active NavHome is found; its result is not checked, so a
    // walk stranded here shows up as a missing button in the next one.
    if (engine::GameObject* home = FindNamed(UIRootObject(), "NavHome")) Tap(home->transform(), 1);
    StepSeconds(1);
  }
}

TEST_P(TestingMenusRenderTest, ABehaviourRunsFromTheConsole) {
  OnDevConsoleKey();
  StepFrames(2);
  UIDevConsole* console = Panel<UIDevConsole>();
  ASSERT_NE(console, nullptr);
  // The text goes in without change callbacks, and the click on the run button is what executes
  // it.
  console->Input->SetTextWithoutNotify("EquipmentTest.ID 寒冰泡泡");
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UIDevConsole/Bg/RunButton"));
  StepFrames(2);
  // Calling back() on an empty list is undefined, hence a fatal check here.
  ASSERT_FALSE(console->Lines().empty());
  EXPECT_NE(console->Lines().back().find("level 1/10"), std::string::npos) << console->Lines().back();
  EXPECT_TRUE(Picture(std::string("testing_console_") + GetParam().name).ok());
}

INSTANTIATE_TEST_SUITE_P(Languages, TestingMenusRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
