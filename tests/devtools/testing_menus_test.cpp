// The testing buttons and their bubble: the developer-mode gate, how the
// bubble builds, keeps and rebuilds its rows, what each row kind does, and
// the test menus' actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/tips/tips_manager.h"
#include "core/ui/open_panel.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_drag_item.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/artifact_manager.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/live_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/core/clock.h"
#include "devtools/testing/testing_menus.h"
#include "devtools/testing/ui_testing_button.h"
#include "devtools/testing/ui_testing_tip_bubble.h"
#include "devtools_fixture.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "hub/carnival/carnival_widgets.h"
#include "hub/carnival/ui_carnival.h"
#include "shop/treasure/ui_treasure_chests.h"
#include "support/test_support.h"

namespace devtest {
namespace {

// A menu whose rows are titles of the given texts.
class TitlesMenu : public IuiTestingButtonInstance {
 public:
  TitlesMenu(EuiTestingButtonEnum id, std::vector<std::string> titles) : id_(id), titles_(std::move(titles)) {}
  EuiTestingButtonEnum Id() const override { return id_; }
  // Builds a new list at each call, so showing the same menu twice hands the bubble fresh data.
  // That is what lets the tests tell kept rows from rebuilt ones.
  TestingTypeList Parse() override {
    TestingRows rows;
    for (const std::string& t : titles_) rows.Title(t);
    // The list is a member of a local object, which a plain return would copy; the move hands it
    // over.
    return std::move(rows.list);
  }

 private:
  EuiTestingButtonEnum id_;
  std::vector<std::string> titles_;
};

// Shared helpers for the bubble tests. Some read the bubble's own item list, others the children
// under its body; the two can differ, because a pooled row may stay under the body while inactive.
class TestingMenus : public DevtoolsFixture {
 protected:
  // Opens the bubble directly, without a testing button. Row actions may capture the menu, as
  // CounterMenu's do, so such a menu must live as long as its rows are pressed. Two frames pass
  // before the caller reads the rows.
  UITestingTipBubble* Show(IuiTestingButtonInstance& menu) {
    UITestingTipBubbleData data;
    data.EuiTestingButtonEnum = menu.Id();
    data.TypeList = menu.Parse();
    UITestingTipBubble* bubble = UITestingTipBubble::ToShow(UI()->GetUIRoot()->transform(), std::move(data));
    StepFrames(2);
    return bubble;
  }
  // Raw pointers in item order, compared for identity to see whether rows were kept; they own
  // nothing.
  static std::vector<PoolObj*> Rows(UITestingTipBubble* bubble) {
    std::vector<PoolObj*> out;
    for (const auto& w : bubble->_items) out.push_back(w.Get());
    return out;
  }
  // Follows the order of the item list and skips rows of other kinds.
  static std::vector<std::string> Titles(UITestingTipBubble* bubble) {
    std::vector<std::string> out;
    for (PoolObj* row : Rows(bubble))
      if (auto* t = dynamic_cast<UitTitle*>(row)) out.push_back(t->Text->text());
    return out;
  }
  // The titles as the body lays them out, top to bottom.
  static std::vector<std::string> DrawnTitles(UITestingTipBubble* bubble) {
    std::vector<std::string> out;
    engine::GameObject* body = bubble->Bg->gameObject();
    for (int i = 0; i < body->childCount(); ++i) {
      engine::GameObject* child = body->GetChild(i);
      // Inactive children are not drawn, so their texts would be leftovers from an earlier menu.
      if (!child->activeSelf()) continue;
      if (auto* t = child->GetComponent<UitTitle>()) out.push_back(t->Text->text());
    }
    return out;
  }
  // Rows under the body now.
  static int ActiveRows(UITestingTipBubble* bubble) {
    int n = 0;
    engine::GameObject* body = bubble->Bg->gameObject();
    // Counts by active flag, so a row left visible after a rebuild raises the number even though
    // the item list no longer holds it.
    for (int i = 0; i < body->childCount(); ++i) n += body->GetChild(i)->activeSelf() ? 1 : 0;
    return n;
  }
  template <class Row>
  static Row* RowAt(UITestingTipBubble* bubble, std::size_t i) {
    // Null both for an index past the end and for a row of another kind, so one ASSERT_NE at the
    // caller covers the two.
    return i < bubble->_items.size() ? dynamic_cast<Row*>(bubble->_items[i].Get()) : nullptr;
  }
  static UITestingButton* TestingButtonOn(UIBase* panel) {
    // The search includes inactive objects, so a result of null means there is no button at all
    // rather than a hidden one.
    return panel ? panel->gameObject()->GetComponentInChildren<UITestingButton>(true) : nullptr;
  }
};

// ---- the gate

// The screens that carry a testing button, opened as the game opens them.
struct ScreenCase {
  std::string name;
  PanelID panel;
  UILevel level;
  EuiTestingButtonEnum menu;
  std::string title;  // the first row of its menu
};
// Lets gtest name the case in its messages instead of dumping the struct's bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// The chests screen opens on the Common level and the other three as pop-ups. The title is
// compared with the first title row, so renaming it in the menu means changing it here.
const ScreenCase kScreens[] = {
    {"carnival", PanelID::UICarnival, UILevel::PopUI, EuiTestingButtonEnum::UICarnivalTesting, "七日嘉年华"},
    {"artifact", PanelID::UIArtifact, UILevel::PopUI, EuiTestingButtonEnum::UIArtifactTesting, "神器"},
    {"chests", PanelID::UITreasureChests, UILevel::Common, EuiTestingButtonEnum::UITreasureChestsTesting, "藏品宝箱"},
    {"gacha", PanelID::UIGacha, UILevel::PopUI, EuiTestingButtonEnum::UIGachaTesting, "扭蛋"},
};

class TestingButtonOnScreen : public TestingMenus, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // Opens the panel of the current case and lets two frames pass, so that whatever the open hook
  // adds is there when the test looks.
  UIBase* OpenScreen() {
    UIBase* screen = OpenPanel(GetParam().panel, GetParam().level);
    StepFrames(2);
    return screen;
  }
};

// Runs the same screens with the developer switch off. It derives from the screen fixture to reuse
// OpenScreen and its parameters, changing just the answer of DevOn.
class TestingButtonOnScreenWithoutDevMode : public TestingButtonOnScreen {
 protected:
  bool DevOn() const override { return false; }
};

TEST_P(TestingButtonOnScreenWithoutDevMode, NoHookAndNoButton) {
  // Checked before a screen is opened: without the hook, opening has nothing through which to
  // attach a button.
  EXPECT_FALSE(UI()->HasOpenHook());
  UIBase* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(TestingButtonOn(screen), nullptr);
}

// Follows one screen through open, hide and open again, then taps the button. The screen pointer
// from the first opening is used after the second, which relies on hiding to keep the object.
TEST_P(TestingButtonOnScreen, OneDraggableButtonWhoseTapShowsTheScreensMenu) {
  ASSERT_TRUE(UI()->HasOpenHook());
  UIBase* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  UITestingButton* button = TestingButtonOn(screen);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->_isEditor);
  EXPECT_TRUE(button->gameObject()->activeInHierarchy());
  EXPECT_NE(button->gameObject()->GetComponent<UIDragItem>(), nullptr);
  // Shown again, the screen keeps its one button.
  HidePanel(GetParam().panel);
  StepFrames(1);
  OpenScreen();
  // Counted with inactive buttons included, so a second button added on reopening is caught even
  // if it is hidden.
  EXPECT_EQ(screen->gameObject()->GetComponentsInChildren<UITestingButton>(true).size(), 1u);

  // Tapped where it is drawn: nothing of the screen covers it.
  ASSERT_TRUE(Tap(button, 2));
  auto* bubble = UI()->GetUI<UITestingTipBubble>();
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->IsShow());
  EXPECT_EQ(bubble->_uiEnum, GetParam().menu);
  // Fatal because front() on an empty vector is undefined.
  ASSERT_FALSE(Titles(bubble).empty());
  EXPECT_EQ(Titles(bubble).front(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Screens, TestingButtonOnScreenWithoutDevMode, ::testing::ValuesIn(kScreens),
                         testsupport::NameField{});
INSTANTIATE_TEST_SUITE_P(Screens, TestingButtonOnScreen, ::testing::ValuesIn(kScreens), testsupport::NameField{});

struct DragCase {
  std::string name;
  engine::Vec2 to;  // the last finger position, canvas units (y down)
  bool below;       // the menu opens under the button
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

// Each case drags the button to a different height and states on which side its menu has to open.
class TestingButtonDrag : public TestingMenus, public ::testing::WithParamInterface<DragCase> {};

// Drives the pointer by hand through down, moves and up with frames between, then checks the
// button's place, that no menu opened, and where the menu opens on a real tap.
TEST_P(TestingButtonDrag, TheButtonFollowsTheFingerAndItsMenuOpensBesideIt) {
  UITreasureChests* screen = UI()->OpenUI<UITreasureChests>(UILevel::Common);
  StepFrames(2);
  UITestingButton* button = TestingButtonOn(screen);
  ASSERT_NE(button, nullptr);
  engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
  const engine::Vec2 from = engine::ui::EventSystem::CanvasPositionOf(button->transform());
  const engine::Vec2 to = GetParam().to;
  // The drag begins at the first move; the button keeps its offset from there.
  const engine::Vec2 begin = from + (to - from) * 0.1f;
  const engine::Vec3 start = button->transform()->position();
  events.PointerDown(from);
  StepFrames(1);
  // Each move gets its own frame, so the drag is seen to begin at the first point before the later
  // ones carry it on.
  for (const engine::Vec2 p : {begin, from + (to - from) * 0.5f, to}) {
    events.PointerMove(p);
    StepFrames(1);
  }
  events.PointerUp(to);
  StepFrames(2);
  // Canvas positions run down, the scene's up.
  EXPECT_NEAR(button->transform()->position().x, start.x + (to.x - begin.x), 1);
  // The sign flips because a smaller canvas y is higher up: going from 1450 to 1000 adds 450 to
  // the scene position.
  EXPECT_NEAR(button->transform()->position().y, start.y - (to.y - begin.y), 1);
  auto* bubble = UI()->GetUI<UITestingTipBubble>();
  // The bubble may not exist yet at this point, so null counts as not shown.
  EXPECT_FALSE(bubble && bubble->IsShow()) << "a drag is no tap";

  ASSERT_TRUE(Tap(button, 1));
  StepSeconds(0.5);
  bubble = UI()->GetUI<UITestingTipBubble>();
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->IsShow());
  EXPECT_EQ(bubble->_uiEnum, EuiTestingButtonEnum::UITreasureChestsTesting);
  const auto body = bubble->Bg->GetWorldCorners();
  const auto self = button->transform()->GetWorldCorners();
  // Corners 0 and 2 are diagonal; min and max sort them into bottom and top with y running up.
  const float bodyBottom = std::min(body[0].y, body[2].y), bodyTop = std::max(body[0].y, body[2].y);
  const float buttonBottom = std::min(self[0].y, self[2].y), buttonTop = std::max(self[0].y, self[2].y);
  // Dropped at canvas y 160, near the top edge, the button has its menu beneath it; dropped at
  // 1000, above it. Touching edges are accepted.
  if (GetParam().below) EXPECT_LE(bodyTop, buttonBottom);
  else EXPECT_GE(bodyBottom, buttonTop);
}

INSTANTIATE_TEST_SUITE_P(Places, TestingButtonDrag,
                         ::testing::ValuesIn(std::vector<DragCase>{
                             {"up and left", {500, 1000}, false},
                             {"to the top", {600, 160}, true},
                         }),
                         testsupport::NameField{});

// The button is created with a null second argument. The object stays alive and is merely inactive
// after one frame, which is why its pointer can still be read.
TEST_F(TestingMenus, AButtonOutsideDevModeHidesItself) {
  UITestingButton* button = UITestingButton::Create(UI()->GetUIRoot()->gameObject(), nullptr);
  StepFrames(1);
  EXPECT_FALSE(button->gameObject()->activeSelf());
}

// ---- the bubble

TEST_F(TestingMenus, AnotherMenuRebuildsTheRowsAndTheSameMenuKeepsThem) {
  // Three rows against one, so rows left over from the larger menu would show in the count.
  TitlesMenu carnival(EuiTestingButtonEnum::UICarnivalTesting, {"c1", "c2", "c3"});
  TitlesMenu gacha(EuiTestingButtonEnum::UIGachaTesting, {"g1"});

  UITestingTipBubble* bubble = Show(carnival);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(Titles(bubble), (std::vector<std::string>{"c1", "c2", "c3"}));
  // Kept as pointers: equal texts alone could not tell the same rows from newly built ones.
  const std::vector<PoolObj*> first = Rows(bubble);

  Show(carnival);
  EXPECT_EQ(Rows(bubble), first) << "the same menu again keeps its rows";
  // Guards against a second set of rows drawn under the body while the item list still looks
  // right.
  EXPECT_EQ(ActiveRows(bubble), 3);

  Show(gacha);
  EXPECT_EQ(Titles(bubble), std::vector<std::string>{"g1"});
  EXPECT_EQ(ActiveRows(bubble), 1) << "the carnival rows went back to their pool";

  Show(carnival);
  EXPECT_EQ(Titles(bubble), (std::vector<std::string>{"c1", "c2", "c3"}));
  // Rows taken from the pool may already sit under the body in another order, so the order of the
  // children is checked as well as that of the items.
  EXPECT_EQ(DrawnTitles(bubble), (std::vector<std::string>{"c1", "c2", "c3"})) << "rows from the pool in order";
  EXPECT_EQ(ActiveRows(bubble), 3);
}

// Hiding must leave the item list as it was, because showing the same menu again reuses it.
TEST_F(TestingMenus, ATapOutsideHidesTheBubbleAndKeepsItsRows) {
  TitlesMenu carnival(EuiTestingButtonEnum::UICarnivalTesting, {"c1", "c2"});
  UITestingTipBubble* bubble = Show(carnival);
  const std::vector<PoolObj*> rows = Rows(bubble);
  bubble->ClickMask->Click();
  StepFrames(1);
  EXPECT_FALSE(bubble->IsShow());
  EXPECT_EQ(Rows(bubble), rows);
  // A second tap-out works as well.
  Show(carnival);
  EXPECT_TRUE(bubble->IsShow());
  bubble->ClickMask->Click();
  // No frame is stepped here, so the click itself has to hide the bubble.
  EXPECT_FALSE(bubble->IsShow());
}

// Texts are compared straight after each press with no frame between, so the row must read its
// text callback again inside the click.
TEST_F(TestingMenus, ACounterShowsItsValueAgainRightAfterEachClick) {
  int value = 2;
  class CounterMenu : public IuiTestingButtonInstance {
   public:
    explicit CounterMenu(int& v) : v_(v) {}
    EuiTestingButtonEnum Id() const override { return EuiTestingButtonEnum::UIArtifactTesting; }
    TestingTypeList Parse() override {
      TestingRows rows;
      // The unequal steps reveal which action ran: 2 less 5 gives -3, and adding 1 gives -2. The
      // lambdas capture this, so the menu has to outlive the presses.
      rows.Count([this] { return "n=" + std::to_string(v_); }, [this] { v_ -= 5; }, [this] { v_ += 1; });
      // A counter with no callbacks must survive a press and keep its text empty.
      rows.Count(nullptr, nullptr, nullptr);
      return std::move(rows.list);
    }

   private:
    int& v_;
  } menu(value);
  UITestingTipBubble* bubble = Show(menu);
  auto* counter = RowAt<UitCount>(bubble, 0);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Text->text(), "n=2");
  counter->SubButton->Press();
  EXPECT_EQ(counter->Text->text(), "n=-3");
  counter->AddButton->Press();
  EXPECT_EQ(counter->Text->text(), "n=-2");

  auto* empty = RowAt<UitCount>(bubble, 1);
  ASSERT_NE(empty, nullptr);
  empty->AddButton->Press();
  EXPECT_EQ(empty->Text->text(), "");
}

struct InputCase {
  std::string name;
  std::string typed;
};

// The cases differ in the typed text alone; spaces and Chinese characters have to arrive
// unchanged.
class TestingInput : public TestingMenus, public ::testing::WithParamInterface<InputCase> {};

TEST_P(TestingInput, TheConfirmButtonPassesTheTextAsTyped) {
  std::vector<std::string> got;
  class InputMenu : public IuiTestingButtonInstance {
   public:
    explicit InputMenu(std::vector<std::string>& got) : got_(got) {}
    EuiTestingButtonEnum Id() const override { return EuiTestingButtonEnum::UIGachaTesting; }
    TestingTypeList Parse() override {
      TestingRows rows;
      // Appends rather than assigns, so a confirm that fired twice would leave two entries and
      // fail the comparison.
      rows.Input("hint", [this](const std::string& t) { got_.push_back(t); });
      return std::move(rows.list);
    }

   private:
    std::vector<std::string>& got_;
  } menu(got);
  UITestingTipBubble* bubble = Show(menu);
  auto* input = RowAt<UitInputField>(bubble, 0);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->PlaceHolderText->text(), "hint");
  input->EditorButton->Press();
  EXPECT_TRUE(input->InputField->isFocused()) << "the button over the field hands it the focus";
  // Sets the text directly in place of keystrokes; the row's confirm button then has to read the
  // field at the moment it is pressed.
  input->InputField->set_text(GetParam().typed);
  input->Button->Press();
  EXPECT_EQ(got, std::vector<std::string>{GetParam().typed});
}

INSTANTIATE_TEST_SUITE_P(Texts, TestingInput,
                         ::testing::ValuesIn(std::vector<InputCase>{
                             {"a number", "12"}, {"empty", ""}, {"spaces and letters", " a b "}, {"chinese", "五个"}}),
                         testsupport::NameField{});

// ---- the treasure-chest menu

class ChestsTesting : public TestingMenus {
 protected:
  // The screen opens before the bubble, so the menu's actions have a live screen to redraw and the
  // bubble comes up last.
  void SetUp() override {
    TestingMenus::SetUp();
    if (HasFatalFailure()) return;
    screen_ = UI()->OpenUI<UITreasureChests>(UILevel::Common);
    ASSERT_NE(screen_, nullptr);
    StepFrames(2);
    bubble_ = Show(menu_);
    ASSERT_NE(bubble_, nullptr);
  }
  // With no tip text object yet, the answer is an empty string, the same as after ClearTip.
  std::string Tip() const { return GameEntry::Tips()->_txtMsg ? GameEntry::Tips()->_txtMsg->text() : ""; }
  // Needed before a check that no tip appeared, since a text from an earlier action would
  // otherwise be read as a new one.
  void ClearTip() {
    if (GameEntry::Tips()->_txtMsg) GameEntry::Tips()->_txtMsg->set_text("");
  }
  // Marks the screen's bronze count so a redraw shows.
  static void Stale(UITreasureChests* screen) { screen->boxButtons[0]->CountText->set_text("stale"); }
  // The ASSERT returns from this helper alone; the calling test runs on and fails at its own later
  // checks.
  void Enter(std::size_t row, const std::string& text) {
    auto* input = RowAt<UitInputField>(bubble_, row);
    ASSERT_NE(input, nullptr);
    input->InputField->set_text(text);
    input->Button->Press();
  }

  // A member rather than a local, so it lives through the presses made in the test body.
  UITreasureChestsTesting menu_;
  UITreasureChests* screen_ = nullptr;
  UITestingTipBubble* bubble_ = nullptr;
};

TEST_F(ChestsTesting, EachButtonAddsOneChestOfItsKindAndRedraws) {
  DataManager* dm = GameEntry::Data();
  // Member pointers in the order of the menu's buttons and of BoxNames; the index k below ties the
  // three together, so a new kind must go in at the same place in each.
  const std::vector<double (DataManager::*)() const> kinds = {&DataManager::BronzeBox, &DataManager::SilverBox,
                                                              &DataManager::GoldBox, &DataManager::PetBox,
                                                              &DataManager::DiamondBox};
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(UITreasureChests::BoxNames[k]);
    std::vector<double> before;
    // The counts are read again on each round, since earlier rounds have already added chests.
    for (auto get : kinds) before.push_back((dm->*get)());
    // Row 0 is the title, so kind k sits at row 1 + k; gold, with k = 2, is row 3.
    auto* button = RowAt<UitButton>(bubble_, 1 + k);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Text->text(), "添加" + std::string(UITreasureChests::BoxNames[k]));
    Stale(screen_);
    button->Bg->Press();
    // Compares the counts of the five kinds: the pressed one rises by 1 and the other four must
    // stay put.
    for (std::size_t j = 0; j < kinds.size(); ++j) EXPECT_EQ((dm->*kinds[j])(), before[j] + (j == k ? 1 : 0));
    // The bronze text is the marker whichever chest was added, so the redraw has to cover the
    // whole screen, not just the chest that changed.
    EXPECT_NE(screen_->boxButtons[0]->CountText->text(), "stale");
  }
}

struct ChestInputCase {
  std::string name;
  std::string typed;
  bool refused;
  double added;
};

// Refused and accepted texts share one test; the case states whether a tip is due and how much is
// added.
class ChestsInput : public ChestsTesting, public ::testing::WithParamInterface<ChestInputCase> {};

TEST_P(ChestsInput, OnlyANonNegativeWholeNumberIsAdded) {
  const ChestInputCase& c = GetParam();
  DataManager* dm = GameEntry::Data();
  const double gold = dm->GoldBox();
  ClearTip();
  Stale(screen_);
  Enter(7 + 2, c.typed);  // the gold chest's input
  EXPECT_EQ(dm->GoldBox(), gold + c.added);
  // An accepted number leaves the tip alone, so this depends on ClearTip having run first.
  EXPECT_EQ(Tip(), c.refused ? "请输入非负整数" : "");
  if (c.refused) EXPECT_EQ(screen_->boxButtons[0]->CountText->text(), "stale");
  else EXPECT_NE(screen_->boxButtons[0]->CountText->text(), "stale") << "the screen redraws, 0 included";
}

// Zero adds nothing, just like a refused text; the missing tip and the redraw are what set it
// apart.
INSTANTIATE_TEST_SUITE_P(Texts, ChestsInput,
                         ::testing::ValuesIn(std::vector<ChestInputCase>{{"minus one", "-1", true, 0},
                                                                         {"letters", "abc", true, 0},
                                                                         {"empty", "", true, 0},
                                                                         {"a fraction", "1.5", true, 0},
                                                                         {"zero", "0", false, 0},
                                                                         {"twelve", "12", false, 12}}),
                         testsupport::NameField{});

// The bubble outlives the screen it was opened over. Its actions must therefore look the screen up
// at each press and cope with finding none, which is tried here for closed, reopened and hidden.
TEST_F(ChestsTesting, AfterTheScreenClosesTheMenuRedrawsOnlyTheOneOpenNow) {
  UI()->CloseUI<UITreasureChests>();
  StepFrames(2);
  DataManager* dm = GameEntry::Data();
  const double bronze = dm->BronzeBox();
  // No screen: the chest is added and nothing is drawn.
  RowAt<UitButton>(bubble_, 1)->Bg->Press();
  EXPECT_EQ(dm->BronzeBox(), bronze + 1);

  UITreasureChests* reopened = UI()->OpenUI<UITreasureChests>(UILevel::Common);
  ASSERT_NE(reopened, nullptr);
  StepFrames(2);
  Stale(reopened);
  // Row 7 is the bronze input. With the one chest added while the screen was closed, the total
  // gain is 1 + 2 = 3.
  Enter(7, "2");
  EXPECT_EQ(dm->BronzeBox(), bronze + 3);
  EXPECT_EQ(reopened->boxButtons[0]->CountText->text(), "x" + std::to_string(static_cast<int>(bronze + 3)));

  // A hidden screen is still found and redrawn.
  UI()->HideUI<UITreasureChests>();
  Stale(reopened);
  RowAt<UitButton>(bubble_, 1)->Bg->Press();
  EXPECT_NE(reopened->boxButtons[0]->CountText->text(), "stale");
}

}  // namespace
}  // namespace devtest

namespace devtest {
namespace {

// ---- the carnival, artifact and gacha menus

class FeatureMenus : public TestingMenus {
 protected:
  // The menu object is gone when this returns while its rows are pressed later, so it suits only
  // menus whose actions capture nothing of the menu itself.
  template <class Menu>
  UITestingTipBubble* ShowMenu() {
    Menu menu;
    return Show(menu);
  }
};

// Each row as the body lays it out: its kind and its fixed text.
std::vector<std::string> DrawnRows(UITestingTipBubble* bubble) {
  // Turns the active children into lines to compare with a list. Counters give just their kind, as
  // their text depends on the game's state, and a child of none of the five kinds is left out
  // without a word.
  std::vector<std::string> out;
  engine::GameObject* body = bubble->Bg->gameObject();
  for (int i = 0; i < body->childCount(); ++i) {
    engine::GameObject* row = body->GetChild(i);
    if (!row->activeSelf()) continue;
    if (auto* t = row->GetComponent<UitTitle>()) out.push_back("title " + t->Text->text());
    else if (auto* b = row->GetComponent<UitButton>()) out.push_back("button " + b->Text->text());
    else if (row->GetComponent<UItLine>()) out.push_back("line");
    else if (row->GetComponent<UitCount>()) out.push_back("count");
    else if (auto* f = row->GetComponent<UitInputField>()) out.push_back("input " + f->PlaceHolderText->text());
  }
  return out;
}

// Holds a factory instead of a menu because gtest copies its parameters and a unique_ptr cannot be
// copied.
struct MenuCase {
  std::string name;
  std::function<std::unique_ptr<IuiTestingButtonInstance>()> make;
  std::vector<std::string> rows;
};
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuRows : public TestingMenus, public ::testing::WithParamInterface<MenuCase> {};

// Compares the whole list at once, so a missing, added or swapped row fails. The row numbers used
// by the tests further down rest on these same orders.
TEST_P(MenuRows, ShowInTheirOrderWithTheirTexts) {
  std::unique_ptr<IuiTestingButtonInstance> menu = GetParam().make();
  UITestingTipBubble* bubble = Show(*menu);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->_uiEnum, menu->Id());
  EXPECT_EQ(DrawnRows(bubble), GetParam().rows);
}

// One function per menu type, so that its address can stand in the table of cases.
template <class Menu>
std::unique_ptr<IuiTestingButtonInstance> Make() {
  return std::make_unique<Menu>();
}

// Lines count as rows too. In the artifact list the hammer counter is therefore row 5, its input
// 6, the two groups of piece inputs 8 to 10 and 12 to 14, and the last counter 16.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuRows,
    ::testing::ValuesIn(std::vector<MenuCase>{
        {"carnival", &Make<UICarnivalTesting>, {"title 七日嘉年华", "count", "count", "line", "button 下一期"}},
        {"artifact",
         &Make<UIArtifactTesting>,
         {"title 神器", "button 解锁破魔刀", "button 解锁破晓之剑", "button 解锁巨神之握", "line", "count",
          "input 强化锤", "line", "input 添加破魔刀升星碎片", "input 添加破晓之剑升星碎片",
          "input 添加巨神之握升星碎片", "line", "input 添加破魔刀觉醒碎片", "input 添加破晓之剑觉醒碎片",
          "input 添加巨神之握觉醒碎片", "line", "count"}},
        {"chests",
         &Make<UITreasureChestsTesting>,
         {"title 藏品宝箱", "button 添加青铜宝箱", "button 添加白银宝箱", "button 添加黄金宝箱", "button 添加宠物宝箱",
          "button 添加钻石宝箱", "line", "input 添加青铜宝箱", "input 添加白银宝箱", "input 添加黄金宝箱",
          "input 添加宠物宝箱", "input 添加钻石宝箱"}},
        {"gacha",
         &Make<UIGachaTesting>,
         {"title 扭蛋", "input 添加银金", "input 添加金币", "line", "button 重置周期", "button 重置日(广告无效)"}},
    }),
    testsupport::NameField{});

TEST_F(FeatureMenus, CarnivalCountersMoveThePeriodEndAndTheActivity) {
  CarnivalManager* carnival = GameEntry::Carnival();
  UITestingTipBubble* bubble = ShowMenu<UICarnivalTesting>();
  auto* time = RowAt<UitCount>(bubble, 1);
  auto* activity = RowAt<UitCount>(bubble, 2);
  ASSERT_NE(time, nullptr);
  ASSERT_NE(activity, nullptr);

  // Taken before the presses: each one must move the end back by exactly one day, three in all.
  const engine::DateTime end = carnival->NextResetTime();
  for (int i = 0; i < 3; ++i) {
    const std::string before = time->Text->text();
    time->SubButton->Press();
    // The text has to change with each press and match the manager's own wording, with no frame in
    // between.
    EXPECT_NE(time->Text->text(), before);
    EXPECT_EQ(time->Text->text(), carnival->RemainingTime());
  }
  EXPECT_EQ(carnival->NextResetTime(), end - engine::TimeSpan::FromDays(3));

  // Steps are 5 either way: 3 less 5 is -2, two presses of plus bring 8, and the one made with the
  // screen open brings 13.
  carnival->SetActivity(3);
  activity->SubButton->Press();
  EXPECT_EQ(carnival->Activity(), -2) << "no lower bound";
  EXPECT_EQ(activity->Text->text(), "当前活跃度:-2");
  activity->AddButton->Press();
  activity->AddButton->Press();
  EXPECT_EQ(carnival->Activity(), 8);
  // The carnival screen open behind the menu shows the new activity.
  auto* screen = UI()->OpenUI<UICarnival>(UILevel::PopUI);
  ASSERT_NE(screen, nullptr);
  StepFrames(2);
  ASSERT_NE(screen->ProgressBar, nullptr);
  ASSERT_NE(screen->ProgressBar->ValueText, nullptr);
  // The marker shows that the press redraws the open screen and that the 13 was not there already.
  screen->ProgressBar->ValueText->set_text("stale");
  activity->AddButton->Press();
  EXPECT_EQ(carnival->Activity(), 13);
  EXPECT_EQ(screen->ProgressBar->ValueText->text(), "13");

  // The button starts the next period, which raises the number by one and also clears the
  // activity, 13 at this point.
  const int period = carnival->Period();
  RowAt<UitButton>(bubble, 4)->Bg->Press();
  EXPECT_EQ(carnival->Period(), period + 1);
  EXPECT_EQ(carnival->Activity(), 0);
}

// Sets up a known state before most steps, because the save data decides what is owned at the
// start.
TEST_F(FeatureMenus, ArtifactRowsUnlockAddCopiesCoresAndHammers) {
  DataManager* dm = GameEntry::Data();
  ArtifactData* blade = dm->GetArtifactData(ArtifactID::破魔刀);
  ArtifactData* sword = dm->GetArtifactData(ArtifactID::破晓之剑);
  ASSERT_NE(blade, nullptr);
  ASSERT_NE(sword, nullptr);
  UITestingTipBubble* bubble = ShowMenu<UIArtifactTesting>();

  // A first unlock spends the copy the button adds; an owned one keeps it.
  blade->SetIsGet(false);
  blade->SetSelfCount(0);
  RowAt<UitButton>(bubble, 1)->Bg->Press();
  EXPECT_TRUE(blade->IsGet());
  EXPECT_EQ(blade->SelfCount(), 0);
  {
    // The braces end the error expectation right after the second press, the one made on an
    // artifact already owned.
    testsupport::ExpectErrors owned;
    RowAt<UitButton>(bubble, 1)->Bg->Press();
  }
  EXPECT_TRUE(blade->IsGet());
  EXPECT_EQ(blade->SelfCount(), 1);

  // 2 less the step of 5 gives -3; the counter does not stop at zero.
  dm->SetArtifactHammer(2);
  auto* hammer = RowAt<UitCount>(bubble, 5);
  ASSERT_NE(hammer, nullptr);
  hammer->SubButton->Press();
  EXPECT_EQ(dm->ArtifactHammer(), -3);
  EXPECT_EQ(hammer->Text->text(), "强化锤 -3");

  // The ASSERT leaves the lambda, not the test, and it compiles because the lambda returns
  // nothing.
  auto enter = [&](std::size_t row, const std::string& text) {
    auto* input = RowAt<UitInputField>(bubble, row);
    ASSERT_NE(input, nullptr);
    input->InputField->set_text(text);
    input->Button->Press();
  };
  // Hammers take fractions, unlike the chest inputs: -3 + 2.5 = -0.5, which a double holds
  // exactly, so comparing with EXPECT_EQ works.
  enter(6, "2.5");
  EXPECT_EQ(dm->ArtifactHammer(), -0.5);
  enter(6, "x");
  EXPECT_EQ(dm->ArtifactHammer(), -0.5) << "not a number: nothing changes";

  const int copies = sword->SelfCount();
  // Rows 8 to 10 follow the order of the unlock buttons, so 9 belongs to the second artifact, the
  // sword.
  enter(9, "4");
  EXPECT_EQ(sword->SelfCount(), copies + 4);

  // There is only an add here, so the difference is added: a count of 4 gets 6 and one of 12 gets
  // -2, both ending at 10.
  blade->AddPieceCount(10 - blade->PieceCount());
  ASSERT_EQ(blade->PieceCount(), 10);
  // Row 12 opens the second group of inputs and belongs to the blade; 10 + 5 = 15, and the word
  // typed next must leave it there.
  enter(12, "5");
  EXPECT_EQ(blade->PieceCount(), 15);
  enter(12, "five");
  EXPECT_EQ(blade->PieceCount(), 15);

  auto* slots = RowAt<UitCount>(bubble, 16);
  ASSERT_NE(slots, nullptr);
  // Read before the press, because the press moves it. From an index of 0 the expected text ends
  // in 2.
  const int index = ArtifactUIDataHelper::LockIndex(*GameEntry::Artifact());
  slots->AddButton->Press();
  EXPECT_EQ(slots->Text->text(), "神器解锁栏位" + std::to_string(index + 2));
}

TEST_F(FeatureMenus, GachaRowsAddCoinsAndResetTheCycle) {
  DataManager* dm = GameEntry::Data();
  UITestingTipBubble* bubble = ShowMenu<UIGachaTesting>();
  // Saved first, since the check is on the gain of 7 and not on a fixed total.
  const double silver = dm->GetRewardData(RewardID::宝藏银币)->Count();
  auto* input = RowAt<UitInputField>(bubble, 1);
  ASSERT_NE(input, nullptr);
  input->InputField->set_text("7");
  input->Button->Press();
  EXPECT_EQ(dm->GetRewardData(RewardID::宝藏银币)->Count(), silver + 7);

  GachaManager* gacha = GameEntry::Gacha();
  // An end time one day back makes the later check meaningful: a time ahead of now can then come
  // only from the button.
  const engine::DateTime past = engine::Clock::Now() - engine::TimeSpan::FromDays(1);
  gacha->SetNextReflushTime(past);
  RowAt<UitButton>(bubble, 4)->Bg->Press();
  EXPECT_GT(gacha->NextReflushTime(), engine::Clock::Now()) << "a new cycle ends ahead";

  // The daily reset empties the day's gacha tasks.
  std::vector<GachaEventData>& tasks = dm->GetAllGachaEventData();
  ASSERT_FALSE(tasks.empty());
  // Values other than the reset ones are planted first, so an action that did nothing would fail
  // both checks.
  tasks.front().SetNowCount(3);
  tasks.front().SetHasGet(true);
  auto* day = RowAt<UitButton>(bubble, 5);
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->Text->text(), "重置日(广告无效)");
  day->Bg->Press();
  EXPECT_EQ(tasks.front().NowCount(), 0);
  EXPECT_FALSE(tasks.front().HasGet());
}

}  // namespace
}  // namespace devtest
