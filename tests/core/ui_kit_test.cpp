// The panel kit: pooled lists, the pop-up frame, tabs, and the fields a
// template binds, which the panel clears by itself.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/pooled_list.h"
#include "core/ui/popup_frame.h"
#include "core/ui/tab_screen.h"
#include "core/ui/ui_base.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/assets/templates.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "support/managers.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

using namespace Ostrel;

namespace {

// ------------------------------------------------------------------ test widgets

// A pooled row that remembers what it was set to; its label is bound in its
// own template, under whatever panel it is taken into.
class KitCell : public PoolObj {
 public:
  // Serves as both template name and pool key; the fixture unregisters and counts rows by it.
  static constexpr std::string_view Name = "KitTestCell";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent) {
    auto root = Build(parent, std::string(Name)).Size(400, 80).Image();
    // Added before the label's node is built, because Bind needs the row's field to exist.
    auto* cell = root.Add<KitCell>();
    root.Child("Label", [&](UINode& l) { l.Stretch().Text("", 30).Bind(cell->label); });
    return root.go();
  }
  MyText* label = nullptr;
  int index = -1;
  // Counts how often the row was filled, which tells a row reused in place (2) from a fresh one
  // (1).
  int sets = 0;
};

class UIKitListData : public UIPanelData {};

// A screen with a scrolled pooled list.
class UIKitList : public UIBaseOf<UIKitListData> {
 public:
  static constexpr std::string_view Name = "UIKitList";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent) {
    auto root = Build(parent, std::string(Name)).Stretch();
    // Goes through the builder's Add, not AddComponent, so the builder knows which panel owns the
    // fields bound below and can have them cleared when it goes.
    auto* panel = root.Add<UIKitList>();
    root.Child("View", [&](UINode& sv) {
      sv.Size(600, 1200).VerticalScroll([&](UINode& c) {
        c.VLayout(10).KeepChildSizes().Bind(panel->Content);
        // The list sits on the scroll content itself, so its rows become direct children of the
        // object that lays them out.
        c.Add<PooledList<KitCell>>();
        c.Bind(panel->list);
      });
    });
    return root.go();
  }
  engine::RectTransform* Content = nullptr;
  PooledList<KitCell>* list = nullptr;

  // Fills the list with count rows, each showing its index.
  void Fill(int count) {
    // The callback captures nothing from this call, because the list runs it after Fill has
    // returned: on later frames, and again when a hidden list is shown.
    list->Build(count, [](KitCell& cell, int i) {
      cell.index = i;
      ++cell.sets;
      if (cell.label) cell.label->set_text(std::to_string(i));
    });
  }
};

// What a panel's fields held right after ClearUIComponents, read before the
// panel object goes.
struct SeenFields {
  // Tells a panel that was cleared from one whose clearing never ran, as the pointers below are
  // null in both cases.
  bool cleared = false;
  const void* text = nullptr;
  const void* object = nullptr;
  const void* rect = nullptr;
  const void* weak = nullptr;
  const void* arrayed = nullptr;
};
// A static copy outlives the panel, which is destroyed before the test can look. SetUp resets it
// so that one test can't read another's result.
SeenFields& Seen() {
  static SeenFields seen;
  return seen;
}

class UIKitPopupData : public UIPanelData {};

// A pop-up in the kit's frame, whose fields are bound and never cleared by hand.
template <bool MaskCloses>
class KitPopup : public UIBaseOf<UIKitPopupData> {
 public:
  // Each instantiation needs its own name, or the two variants would share one registered
  // template.
  static constexpr std::string_view Name = MaskCloses ? "UIKitPopupMaskCloses" : "UIKitPopup";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent) {
    auto root = Build(parent, std::string(Name)).Stretch();
    auto* panel = root.Add<KitPopup>();
    PopupFrameSpec spec(700, 600);
    spec.Title("提示");
    if (MaskCloses) spec.MaskCloses();
    auto frame = PopupFrame::Build(root, panel, spec);
    frame.mask.Bind(panel->Mask);
    // Binds one card in three forms, so that clearing is tested for a rectangle, an object and a
    // weak reference.
    frame.card.Bind(panel->Bg).Bind(panel->BgObject).Bind(panel->BgWeak);
    frame.Title().Bind(panel->Title);
    // An array element can be bound like any field; parts[0] stays null.
    frame.Close().Bind(panel->btnClose).Bind(panel->parts[1]);
    return root.go();
  }
  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  engine::GameObject* BgObject = nullptr;
  engine::Weak<engine::RectTransform> BgWeak;
  MyText* Title = nullptr;
  MyButton* btnClose = nullptr;
  std::array<MyButton*, 2> parts{};

  void OnInit(const UIPanelDataPtr& data) override {
    UIBaseOf::OnInit(data);
    // Needs Mask and Bg, which the template has bound by the time OnInit runs.
    PopupFrame::PopIn(this, Mask, Bg);
  }
  void OnClose() override {
    // The pop-in is recorded under the panel's type. Inside the template KitPopup means this
    // instantiation, so the other variant's entries are left alone.
    TweenCacheHelper::ClearTypeCache<KitPopup>();
    UIBaseOf::OnClose();
  }
  void ClearUIComponents() override {
    UIBaseOf::ClearUIComponents();
    // Read after the base call, which is what sets the bound fields to null; before it, the
    // snapshot would hold live pointers.
    Seen() = {true, Title, BgObject, Bg, BgWeak.Get(), parts[1]};
  }
};
using UIKitPopup = KitPopup<false>;
using UIKitPopupMaskCloses = KitPopup<true>;

// A button on a screen under the pop-ups, to see what the mask lets through.
class UIKitUnder : public UIBaseOf<UIKitPopupData> {
 public:
  static constexpr std::string_view Name = "UIKitUnder";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent) {
    auto root = Build(parent, std::string(Name)).Stretch();
    auto* panel = root.Add<UIKitUnder>();
    // The button fills the screen, so a tap that gets past a pop-up is counted wherever it lands.
    root.Child("Button", [&](UINode& b) { b.Stretch().Button().OnClick([panel] { ++panel->taps; }); });
    return root.go();
  }
  int taps = 0;
};

// Three tabs over three pages.
class UIKitTabs : public UIBaseOf<UIKitPopupData> {
 public:
  static constexpr std::string_view Name = "UIKitTabs";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent) {
    auto root = Build(parent, std::string(Name)).Stretch();
    auto* panel = root.Add<UIKitTabs>();
    panel->tabs = root.Add<TabScreen>();
    for (int i = 0; i < 3; ++i) {
      MyButton* button = nullptr;
      engine::GameObject* page = nullptr;
      // Child runs its callback before it returns, so both locals are filled by the time AddTab
      // reads them.
      root.Child("Tab" + std::to_string(i), [&](UINode& b) {
        // The tabs sit at x = -300, 0 and 300; being 280 wide, they leave gaps of 20.
        b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(static_cast<float>(i - 1) * 300, -100).Size(280, 100).Button().Bind(button);
      });
      root.Child("Page" + std::to_string(i), [&](UINode& p) { p.Stretch(0, 0, 0, 300).Bind(page); });
      panel->tabs->AddTab(button, page);
    }
    // Records each reported selection in order, so a refused or repeated one would show up in the
    // list.
    panel->tabs->OnSelect = [panel](int tab) { panel->told.push_back(tab); };
    return root.go();
  }
  TabScreen* tabs = nullptr;
  std::vector<int> told;
};

// Every template name these tests may register, the pooled row included.
const char* const kTestPanels[] = {"UIKitList",  "UIKitPopup", "UIKitPopupMaskCloses",
                                   "UIKitUnder", "UIKitTabs",  KitCell::Name.data()};

class KitTest : public testsupport::RegistryFixture {
 protected:
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    RegistryFixture::SetUp();
    // Template registrations are dropped at both ends of a test, so each one builds its panels
    // from the classes here.
    for (const char* n : kTestPanels) engine::Templates::Unregister(n);
    ui = testsupport::Manager<UIManager>();
    pool = testsupport::Manager<PoolManager>();
    engine::ui::Canvas::SetScreenSize({1080, 1920});
    Seen() = {};
  }
  void TearDown() override {
    for (const char* n : kTestPanels) engine::Templates::Unregister(n);
    RegistryFixture::TearDown();
  }
  std::size_t Idle() { return pool->IdleCount(KitCell::Name); }
  // Objects created so far, whether in use or idle. When this stays put while rows come back, they
  // were reused.
  std::size_t Made() const { return pool->CreatedCount(KitCell::Name); }
  // Goes through the event system at the component's canvas position and doesn't press the button
  // directly, so anything lying on top would take the tap. The extra frame lets the effects
  // settle.
  void Tap(engine::Component* c) {
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(c->transform()));
    StepFrames(1);
  }
  UIManager* ui = nullptr;
  PoolManager* pool = nullptr;
};

// The indices the list's rows show, in list order.
std::vector<int> Indices(const UIKitList* panel) {
  std::vector<int> out;
  panel->list->ForEach([&](KitCell& c) { out.push_back(c.index); });
  return out;
}

// ------------------------------------------------------------------ PooledList

TEST_F(KitTest, ListBuildsOneCellAFrameUnderItsContentAndPopsEachIn) {
  auto* panel = ui->OpenUI<UIKitList>(UILevel::Common);
  panel->Fill(4);
  // The first row comes at once, each next one a frame later.
  for (int built = 1; built <= 4; ++built) {
    // Counted before the frame is stepped: one row right after Fill, then one more for each frame.
    ASSERT_EQ(panel->list->Count(), built);
    KitCell* newest = panel->list->At(built - 1);
    EXPECT_EQ(newest->gameObject()->parent(), panel->Content->gameObject());
    EXPECT_LT(newest->transform()->localScale().x, 0.5f) << "a new row starts its pop-in from nothing";
    StepFrames(1);
  }
  EXPECT_FALSE(panel->list->IsBuilding());
  EXPECT_EQ(Indices(panel), (std::vector<int>{0, 1, 2, 3}));
  StepSeconds(0.25);
  panel->list->ForEach([](KitCell& c) {
    EXPECT_FLOAT_EQ(c.transform()->localScale().x, 1);
    EXPECT_EQ(c.label->text(), std::to_string(c.index));
  });
  EXPECT_EQ(Made(), 4u);
}

// One pair of list lengths, with the cost the second build should have.
struct RebuildCase {
  const char* name;
  int first, second;
  // Frames the second build takes to end, and the objects the pool made by then.
  int frames;
  std::size_t made;
};

class KitRebuildTest : public KitTest, public ::testing::WithParamInterface<RebuildCase> {};

// Builds a list, lets it settle, then builds it again with another length and compares the row
// objects before and after. Pointers are compared because equal indices alone would also pass if
// the rows were swapped for new ones.
TEST_P(KitRebuildTest, RebuildSetsTheCellsInPlaceTakesTheMissingAndReturnsTheSurplusOneAFrame) {
  const RebuildCase& c = GetParam();
  auto* panel = ui->OpenUI<UIKitList>(UILevel::Common);
  panel->Fill(c.first);
  // Enough frames to finish the first build; the quarter second after it ends the last row's
  // pop-in.
  StepFrames(c.first + 1);
  StepSeconds(0.25);
  std::vector<KitCell*> before;
  panel->list->ForEach([&](KitCell& cell) { before.push_back(&cell); });

  panel->Fill(c.second);
  int frames = 0;
  // The cap of 50 makes a build that never ends fail on the frame count and not hang the run.
  while (panel->list->IsBuilding() && frames < 50) {
    StepFrames(1);
    ++frames;
    // Surplus rows go back one a frame, never all at once.
    if (c.second < c.first && frames < c.second) {
      EXPECT_EQ(panel->list->Count(), c.first) << "reused rows take their frames first";
    }
  }
  // Going from 5 rows to 2 takes 2 frames for the kept positions and 3 for the surplus, 5 in all;
  // from 2 to 4 takes 4.
  EXPECT_EQ(frames, c.frames);
  ASSERT_EQ(panel->list->Count(), c.second);
  std::vector<int> expected;
  for (int i = 0; i < c.second; ++i) expected.push_back(i);
  EXPECT_EQ(Indices(panel), expected);
  // The rows that stayed are the same objects, set again without a new pop-in.
  for (int i = 0; i < std::min(c.first, c.second); ++i) {
    EXPECT_EQ(panel->list->At(i), before[static_cast<std::size_t>(i)]);
    EXPECT_EQ(panel->list->At(i)->sets, 2);
    // Scale is still exactly 1 though no time was allowed for a new pop-in.
    EXPECT_FLOAT_EQ(panel->list->At(i)->transform()->localScale().x, 1);
  }
  // Surplus rows wait in the pool: 3 when going from 5 to 2, none when the list grows.
  EXPECT_EQ(Idle(), static_cast<std::size_t>(std::max(0, c.first - c.second)));
  EXPECT_EQ(Made(), c.made);
}

// Frames: one a position, then one a surplus row.
const RebuildCase kRebuildCases[] = {
    {"Shorter", 5, 2, 5, 5},
    {"Longer", 2, 4, 4, 4},
    {"Same", 3, 3, 3, 3},
    {"Emptied", 3, 0, 3, 3},
};

INSTANTIATE_TEST_SUITE_P(Kit, KitRebuildTest, ::testing::ValuesIn(kRebuildCases),
                         [](const ::testing::TestParamInfo<RebuildCase>& info) { return info.param.name; });

// Hiding gives the rows back in one go, unlike a shrinking rebuild, but the list keeps its last
// request. Showing it starts that build afresh: one row at once, the others a frame apart.
TEST_F(KitTest, HidingTheListReturnsEveryCellAtOnceAndShowingItBuildsAgain) {
  auto* panel = ui->OpenUI<UIKitList>(UILevel::Common);
  panel->Fill(3);
  StepFrames(4);
  ASSERT_EQ(panel->list->Count(), 3);
  ui->HideUI<UIKitList>();
  EXPECT_EQ(panel->list->Count(), 0);
  EXPECT_EQ(Idle(), 3u);
  ui->OpenUI<UIKitList>(UILevel::Common);
  EXPECT_EQ(panel->list->Count(), 1);
  StepFrames(3);
  EXPECT_EQ(Indices(panel), (std::vector<int>{0, 1, 2}));
  // The same three objects came back out of the pool.
  EXPECT_EQ(Made(), 3u);
  EXPECT_EQ(Idle(), 0u);
}

// The pool isn't even asked for rows while the list is hidden, as the count of 0 made shows. Both
// rows are built after the screen opens.
TEST_F(KitTest, ABuildAskedForWhileHiddenWaitsForTheListToShow) {
  auto* panel = ui->OpenUI<UIKitList>(UILevel::Common);
  ui->HideUI<UIKitList>();
  panel->Fill(2);
  StepFrames(3);
  EXPECT_EQ(panel->list->Count(), 0);
  EXPECT_EQ(Made(), 0u);
  ui->OpenUI<UIKitList>(UILevel::Common);
  StepFrames(2);
  EXPECT_EQ(Indices(panel), (std::vector<int>{0, 1}));
}

TEST_F(KitTest, ClosingTheScreenMidBuildStopsTheBuildAndReturnsTheCells) {
  auto* panel = ui->OpenUI<UIKitList>(UILevel::Common);
  panel->Fill(10);
  StepFrames(2);
  // One row at once and two more over two frames, with seven still to come.
  ASSERT_EQ(panel->list->Count(), 3);
  ui->CloseUI<UIKitList>();
  // Further frames would expose a build still running after the close, as it would take more rows
  // from the pool.
  StepFrames(5);
  EXPECT_EQ(ui->GetUI<UIKitList>(), nullptr);
  EXPECT_EQ(Idle(), 3u);
  EXPECT_EQ(Made(), 3u);
  // The pooled rows outlived the screen with their own bindings.
  KitCell* again = pool->CreateObj<KitCell>(engine::GameObject::Create("Holder")->transform());
  ASSERT_NE(again, nullptr);
  // Closing the screen clears the fields the screen owns. The label is bound to the row, so a
  // pooled row must come back with it intact.
  EXPECT_NE(again->label, nullptr);
}

// Clear differs from hiding: it also drops the stored request, so showing the screen again has
// nothing to build. Two rows were out by then, the first at once and one after a frame.
TEST_F(KitTest, ClearReturnsTheCellsAndForgetsTheBuild) {
  auto* panel = ui->OpenUI<UIKitList>(UILevel::Common);
  panel->Fill(4);
  StepFrames(1);
  panel->list->Clear();
  EXPECT_EQ(panel->list->Count(), 0);
  EXPECT_EQ(Idle(), 2u);
  // Nothing comes back when the screen shows again.
  ui->HideUI<UIKitList>();
  ui->OpenUI<UIKitList>(UILevel::Common);
  StepFrames(3);
  EXPECT_EQ(panel->list->Count(), 0);
}

// ------------------------------------------------------------------ PopupFrame

TEST_F(KitTest, FramePopsInFadingTheMaskAndScalingTheCard) {
  // The pop-in has set its start values by the time OpenUI returns, so no frame shows the card at
  // full size first. The single cache entry is what OnClose later clears.
  auto* popup = ui->OpenUI<UIKitPopup>(UILevel::PopUI);
  EXPECT_EQ(popup->Mask->color().a, 0);
  EXPECT_EQ(popup->Bg->localScale().x, 0);
  EXPECT_EQ(TweenCacheHelper::TypeCacheSize(std::type_index(typeid(UIKitPopup))), 1u);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(popup->Mask->color().a, Palette::kMaskAlpha);
  EXPECT_FLOAT_EQ(popup->Bg->localScale().x, 1);
  EXPECT_EQ(popup->Title->text(), "提示");
  // As a child of the card, the close button scales along with it.
  EXPECT_EQ(popup->btnClose->gameObject()->parent(), popup->Bg->gameObject());
}

TEST_F(KitTest, FrameCloseButtonClosesThePopUp) {
  auto* popup = ui->OpenUI<UIKitPopup>(UILevel::PopUI);
  // The card starts at scale 0, where its button has no area to hit, so the tap waits for the
  // pop-in.
  StepSeconds(1);
  Tap(popup->btnClose);
  EXPECT_EQ(ui->GetUI<UIKitPopup>(), nullptr);
  EXPECT_EQ(ui->GetAllPopUICount(), 0);
}

// Whether the mask should close the pop-up, under a readable test name.
struct MaskCase {
  const char* name;
  bool maskCloses;
};

class KitMaskTest : public KitTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(KitMaskTest, TapOnTheMaskNeverReachesTheScreenBelowAndClosesOnlyWhenAsked) {
  auto* under = ui->OpenUI<UIKitUnder>(UILevel::Common);
  // The two pop-ups are different types, so both are cast to give the conditional one common type.
  UIBase* popup = GetParam().maskCloses ? static_cast<UIBase*>(ui->OpenUI<UIKitPopupMaskCloses>(UILevel::PopUI))
                                        : static_cast<UIBase*>(ui->OpenUI<UIKitPopup>(UILevel::PopUI));
  StepSeconds(1);
  // The tap may destroy the pop-up, and a weak reference can still be asked about it afterwards.
  engine::Weak<UIBase> alive(popup);
  // A corner of the screen: the mask, outside the card.
  engine::ui::EventSystem::Get().Click({60, 60});
  StepFrames(2);
  // Holds in both cases: closing on a tap must not also pass that tap on to the button below.
  EXPECT_EQ(under->taps, 0);
  EXPECT_EQ(alive.Alive(), !GetParam().maskCloses);
}

const MaskCase kMaskCases[] = {{"MaskOnlyDims", false}, {"MaskCloses", true}};
INSTANTIATE_TEST_SUITE_P(Kit, KitMaskTest, ::testing::ValuesIn(kMaskCases),
                         [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

// Asking for a part that was left out logs one error and returns the card's node, so a chained
// call still has something to work on.
TEST_F(KitTest, FrameWithoutCloseButtonReportsAskingForIt) {
  auto root = Build(static_cast<engine::GameObject*>(nullptr), "Bare").Stretch();
  auto* panel = root.Add<UIKitUnder>();
  auto frame = PopupFrame::Build(root, panel, PopupFrameSpec(600, 400).NoTitle().NoClose());
  EXPECT_EQ(frame.card.go()->Find("btnClose"), nullptr);
  EXPECT_EQ(frame.card.go()->Find("Title"), nullptr);
  testsupport::ExpectErrors expected;
  engine::log::Capture cap;
  EXPECT_EQ(frame.Close().go(), frame.card.go());
  EXPECT_EQ(cap.Count(engine::log::Level::Error), 1);
  // Built without a parent and outside the UI manager, so the test destroys it itself.
  engine::Scene::Destroy(root.go());
}

// ------------------------------------------------------------------ bound fields

TEST_F(KitTest, FieldsBoundByTheTemplateAreNullWhenThePanelGoes) {
  auto* popup = ui->OpenUI<UIKitPopup>(UILevel::PopUI);
  ASSERT_NE(popup->Title, nullptr);
  ASSERT_TRUE(popup->BgWeak.Alive());
  ASSERT_NE(popup->parts[1], nullptr);
  // A widget built inside the panel binds its own fields, which stay its own.
  auto* widget = KitCell::BuildTemplate(popup->Bg->gameObject())->GetComponent<KitCell>();
  ASSERT_NE(widget->label, nullptr);
  auto* holder = engine::GameObject::Create("Holder");
  // Moved out of the pop-up so that it survives the close and its label can still be read.
  widget->gameObject()->SetParent(holder, false);
  ui->CloseUI<UIKitPopup>();
  StepFrames(1);
  EXPECT_NE(widget->label, nullptr);
  // Comes first because nulls alone would also pass if ClearUIComponents had not run.
  ASSERT_TRUE(Seen().cleared);
  EXPECT_EQ(Seen().text, nullptr);
  EXPECT_EQ(Seen().object, nullptr);
  EXPECT_EQ(Seen().rect, nullptr);
  EXPECT_EQ(Seen().weak, nullptr);
  EXPECT_EQ(Seen().arrayed, nullptr);
}

TEST_F(KitTest, BindingUnderAPanelAddedOutsideTheBuilderIsReported) {
  auto root = Build(static_cast<engine::GameObject*>(nullptr), "Outside").Stretch();
  // Bypasses the builder's Add on purpose. The builder then has no record of this panel as the
  // owner of Content, and Bind must report it.
  auto* panel = root.go()->AddComponent<UIKitList>();
  testsupport::ExpectErrors expected;
  engine::log::Capture cap;
  root.Child("View", [&](UINode& v) { v.Bind(panel->Content); });
  EXPECT_EQ(cap.Count(engine::log::Level::Error), 1);
  engine::Scene::Destroy(root.go());
}

// ------------------------------------------------------------------ TabScreen

TEST_F(KitTest, TappingATabShowsItsPageAloneAndPaintsTheTabs) {
  auto* screen = ui->OpenUI<UIKitTabs>(UILevel::Common);
  TabScreen* tabs = screen->tabs;
  ASSERT_EQ(tabs->Count(), 3);
  EXPECT_EQ(tabs->Selected(), -1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(tabs->Page(i)->activeSelf()) << "pages wait for their tab";
  ASSERT_TRUE(tabs->Select(0));
  Tap(tabs->Button(2));
  EXPECT_EQ(tabs->Selected(), 2);
  for (int i = 0; i < 3; ++i) {
    // Page and tab colour are checked together for each index, so a page left open or a tab left
    // lit fails by its number.
    EXPECT_EQ(tabs->Page(i)->activeSelf(), i == 2) << i;
    EXPECT_EQ(tabs->Button(i)->gameObject()->GetComponent<engine::ui::Graphic>()->color(),
              i == 2 ? Palette::kTabOn : Palette::kTabOff)
        << i;
  }
  EXPECT_EQ(screen->told, (std::vector<int>{0, 2}));
}

// Two refusals: CanSelect turns tab 1 away on a tap, and index 3 lies past the last tab, 2, so
// Select returns false. Neither may move the selection, switch pages or reach OnSelect.
TEST_F(KitTest, TabThatMayNotBeChosenChangesNothing) {
  auto* screen = ui->OpenUI<UIKitTabs>(UILevel::Common);
  TabScreen* tabs = screen->tabs;
  tabs->CanSelect = [](int tab) { return tab != 1; };
  tabs->Select(0);
  Tap(tabs->Button(1));
  EXPECT_FALSE(tabs->Select(3));
  EXPECT_EQ(tabs->Selected(), 0);
  EXPECT_TRUE(tabs->Page(0)->activeSelf());
  EXPECT_FALSE(tabs->Page(1)->activeSelf());
  EXPECT_EQ(screen->told, (std::vector<int>{0}));
}

}  // namespace
