/*
 * Checks how the UI manager opens, shows, hides, closes and destroys panels, using small test
 * panels that write a line to a shared hook list at each lifecycle step. A typical test opens
 * panels through the manager, drains that list to compare the exact order of the steps, then looks
 * at the pop-up list, the layer containers or the event bus. Destruction is deferred, so tests
 * that need a panel really gone step a frame after closing it. Hook list and template registry
 * outlive a single test, which is why the fixture resets both around each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "support/managers.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include "ui_test_panels.h"

using namespace Ostrel;
using namespace uitest;

namespace {

class PanelTest : public testsupport::RegistryFixture {
 protected:
  // The framework alone, without the launch flow opening its own panels.
  bool BootOnSetUp() const override { return false; }
  // The base fixture comes up first because the manager is fetched from it. Dropping the templates
  // makes each test's first opening a true first one, and the fixed screen size is what the root
  // test compares its 1080 by 1920 rectangles with.
  void SetUp() override {
    RegistryFixture::SetUp();
    UnregisterTestPanels();
    Hooks().clear();
    ui = testsupport::Manager<UIManager>();
    engine::ui::Canvas::SetScreenSize({1080, 1920});
  }
  // Templates are dropped while the base fixture is still up, so none registered here reaches the
  // next test.
  void TearDown() override {
    UnregisterTestPanels();
    RegistryFixture::TearDown();
  }
  // Builds a new record on each call, so two openings never share one and the value tells which
  // record a panel holds.
  static std::shared_ptr<UITestPopData> Record(int value) {
    auto d = std::make_shared<UITestPopData>();
    d->Value = value;
    return d;
  }
  // Swapping hands over the collected lines and leaves the shared list empty. A call whose result
  // is ignored therefore acts as a reset, so that the next comparison sees only later steps.
  std::vector<std::string> TakeHooks() {
    std::vector<std::string> h;
    h.swap(Hooks());
    return h;
  }
  // Raw length of the manager's list. GetAllPopUICount is the one that must leave out pop-ups
  // already marked for destruction.
  std::size_t PopCount() const { return ui->AllPopUI.size(); }
  // Borrowed from the manager registry and null until SetUp has run; the fixture never deletes it.
  UIManager* ui = nullptr;
};

using Hooklist = std::vector<std::string>;

TEST_F(PanelTest, RootHasTheFourLayerContainersBottomToTop) {
  UIRoot* root = ui->GetUIRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root, ui->GetUIRoot());
  ASSERT_NE(root->canvas(), nullptr);
  EXPECT_EQ(root->canvas()->referenceResolution(), engine::Vec2(1080, 1920));
  EXPECT_EQ(root->canvas()->canvasSize(), engine::Vec2(1080, 1920));
  // Starting at -1 lets the first container sit at sibling index 0. From there each index must be
  // strictly greater than the one before, so kUILevels has to be listed bottom to top.
  int previous = -1;
  for (UILevel level : kUILevels) {
    engine::RectTransform* c = root->Container(level);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->name(), UILevelName(level));
    EXPECT_EQ(c->rect().size(), engine::Vec2(1080, 1920));
    EXPECT_GT(c->GetSiblingIndex(), previous);
    previous = c->GetSiblingIndex();
  }
  EXPECT_EQ(ui->GetUICamera(), &engine::ui::Camera::ui());
}

TEST_F(PanelTest, OpenCreatesUnderItsLevelAndRunsInitOpenShow) {
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI, Record(7));
  auto* tab = ui->OpenUI<UITestTab>(UILevel::Common);
  auto* top = ui->OpenUI<UITestOverlay>(UILevel::CanvasPanel);
  // Hooks run inside OpenUI itself: each panel has finished init, open and show before the next
  // call begins, so the three groups never interleave.
  EXPECT_EQ(TakeHooks(),
            (Hooklist{"UITestPop:init", "UITestPop:open", "UITestPop:show", "UITestTab:init", "UITestTab:open",
                      "UITestTab:show", "UITestOverlay:init", "UITestOverlay:open", "UITestOverlay:show"}));
  EXPECT_EQ(pop->transform()->parent(), ui->GetUIRoot()->Container(UILevel::PopUI));
  EXPECT_EQ(tab->transform()->parent(), ui->GetUIRoot()->Container(UILevel::Common));
  EXPECT_EQ(top->transform()->parent(), ui->GetUIRoot()->Container(UILevel::CanvasPanel));
  EXPECT_TRUE(pop->m_HandleAble);
  EXPECT_TRUE(pop->IsInit());
  EXPECT_EQ(pop->Data()->Value, 7);
  EXPECT_NE(pop->title, nullptr);
  EXPECT_EQ(ui->GetUI<UITestPop>(), pop);
  EXPECT_EQ(ui->GetUI<UITestTab>(), tab);
  // Only the pop-up joins the list.
  ASSERT_EQ(PopCount(), 1u);
  EXPECT_EQ(ui->AllPopUI[0].Get(), pop);
}

// One way of opening UITestPop: the record passed in, the Value the panel should then read, and
// whether it must hold that very object rather than a substitute.
struct RecordCase {
  const char* name;
  UIPanelDataPtr data;
  int expectValue;
  bool keepsSameRecord;
};

class PanelRecordTest : public PanelTest, public ::testing::WithParamInterface<RecordCase> {};

// A null record or one of an unrelated or base class is replaced by a default one with Value 0, so
// panel code can read Data() without a null check. A record of a derived class fits and is kept.
TEST_P(PanelRecordTest, PanelNeverSeesAMissingOrForeignRecord) {
  const RecordCase& c = GetParam();
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI, c.data);
  ASSERT_NE(pop->Data(), nullptr);
  EXPECT_EQ(pop->Data()->Value, c.expectValue);
  // Compares addresses. For "None" the left side is non-null and the right side null, giving false
  // as the case expects; for "Derived" both are the same object, giving true.
  EXPECT_EQ(pop->Data() == c.data.get(), c.keepsSameRecord);
}

// Value 5 differs from the default 0, so a record that was wrongly replaced would show up in the
// value as well as in the address.
UIPanelDataPtr PlusRecord() {
  auto d = std::make_shared<UITestPopDataPlus>();
  d->Value = 5;
  return d;
}

// The last argument turns each case's name into the test suffix, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PanelRecordTest,
                         ::testing::Values(RecordCase{"None", nullptr, 0, false},
                                           RecordCase{"WrongClass", std::make_shared<UIOtherData>(), 0, false},
                                           RecordCase{"BaseRecord", std::make_shared<UIPanelData>(), 0, false},
                                           RecordCase{"Derived", PlusRecord(), 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hiding keeps the instance, and the manager still finds it. The second opening only runs show and
// ignores its argument: Record(2) is passed, yet Value stays 1.
TEST_F(PanelTest, OpeningAHiddenPanelShowsItWithItsOldRecordAndRunsNoInit) {
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI, Record(1));
  ui->HideUI<UITestPop>();
  EXPECT_FALSE(pop->gameObject()->activeSelf());
  EXPECT_FALSE(pop->m_HandleAble);
  EXPECT_EQ(ui->GetUI<UITestPop>(), pop);
  TakeHooks();
  auto* again = ui->OpenUI<UITestPop>(UILevel::PopUI, Record(2));
  EXPECT_EQ(again, pop);
  EXPECT_EQ(TakeHooks(), (Hooklist{"UITestPop:show"}));
  EXPECT_EQ(pop->Data()->Value, 1);
  EXPECT_TRUE(pop->gameObject()->activeSelf());
  EXPECT_TRUE(pop->m_HandleAble);
}

TEST_F(PanelTest, SecondOpenOfAShownPopUpLogsOnceAndKeepsOneEntry) {
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI);
  TakeHooks();
  testsupport::ExpectErrors expected;
  engine::log::Capture cap;
  EXPECT_EQ(ui->OpenUI<UITestPop>(UILevel::PopUI), pop);
  // The first count matches the message and the second takes in all errors; both being 1 means
  // that nothing else was reported alongside it.
  EXPECT_EQ(cap.Count(engine::log::Level::Error, "重复打开了UI:"), 1);
  EXPECT_EQ(cap.Count(engine::log::Level::Error), 1);
  EXPECT_TRUE(cap.Contains("重复打开了UI:UITestPop"));
  EXPECT_EQ(PopCount(), 1u);
  EXPECT_TRUE(TakeHooks().empty());
}

TEST_F(PanelTest, HideThenOpenAtPopUIReentersTheListSilently) {
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI);
  // The layer comes from the call, not from the class: this panel opens on CanvasPanel in another
  // test and counts as a pop-up here.
  auto* other = ui->OpenUI<UITestOverlay>(UILevel::PopUI);
  ui->HideUI<UITestPop>();
  // Hiding takes the pop-up out of the list at once, so the single entry left is the overlay.
  ASSERT_EQ(PopCount(), 1u);
  engine::log::Capture cap;
  ui->OpenUI<UITestPop>(UILevel::PopUI);
  EXPECT_EQ(cap.Count(engine::log::Level::Error), 0);
  ASSERT_EQ(PopCount(), 2u);
  // Back at the end, in the order of its new opening.
  EXPECT_EQ(ui->AllPopUI[0].Get(), other);
  EXPECT_EQ(ui->AllPopUI[1].Get(), pop);
}

// Of the three events sent first, the middle one falls while the panel is hidden, so only the
// first and third are recorded.
TEST_F(PanelTest, EventsReachAPanelOnlyWhileItIsShown) {
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI);
  EventManager::Send(EventID::RefreshDataUI);
  ui->HideUI<UITestPop>();
  EventManager::Send(EventID::ChangePower);  // lost: not delivered later either
  ui->OpenUI<UITestPop>(UILevel::PopUI);
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_EQ(pop->received,
            (std::vector<int>{static_cast<int>(EventID::RefreshDataUI), static_cast<int>(EventID::CheckRedPoint)}));
  // On the bus for its own events only.
  EXPECT_EQ(pop->events(), std::vector<EventID>(kPanelEvents.begin(), kPanelEvents.end()));
  // A handler is identified by its function and its object. The cast gives the UIBase pointer that
  // the bound member function belongs to, so the lookup uses the same form.
  const EventHandler self = EventHandler::Of<&UIBase::HandleEvent>(static_cast<UIBase*>(pop));
  EXPECT_FALSE(EventManager::IsSubscribed(EventID::RefreshPet, self));
  EventManager::Send(EventID::RefreshPet);
  EXPECT_EQ(pop->received.size(), 2u);
}

TEST_F(PanelTest, CloseHidesThenClosesAndDestroysAtTheEndOfTheFrame) {
  // Baselines are taken before opening, since other code may already hold subscriptions or
  // loaders. The close must bring both counts back to these numbers within the same call.
  const std::size_t subscribers = EventManager::SubscriberCount(EventID::RefreshDataUI);
  const std::size_t loaders = engine::AssetLoader::LiveCount();
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI);
  EXPECT_EQ(EventManager::SubscriberCount(EventID::RefreshDataUI), subscribers + 1);
  // The weak reference can be asked about the panel after its destruction, when the raw pointer
  // may no longer be used.
  engine::Weak<UITestPop> alive(pop);
  TakeHooks();
  ui->CloseUI<UITestPop>();
  EXPECT_EQ(TakeHooks(), (Hooklist{"UITestPop:hide", "UITestPop:close"}));
  EXPECT_EQ(ui->GetUI<UITestPop>(), nullptr);
  EXPECT_EQ(PopCount(), 0u);
  EXPECT_FALSE(pop->m_HandleAble);
  EXPECT_EQ(EventManager::SubscriberCount(EventID::RefreshDataUI), subscribers);
  EXPECT_EQ(engine::AssetLoader::LiveCount(), loaders);
  // Still there for whatever runs after the close in this frame.
  ASSERT_TRUE(alive.Alive());
  EXPECT_NE(pop->title, nullptr);
  // Ending the frame carries out the deferred destruction, and only then does the clear hook run.
  // From here on pop dangles.
  StepFrames(1);
  EXPECT_FALSE(alive.Alive());
  EXPECT_EQ(TakeHooks(), (Hooklist{"UITestPop:clear"}));
  // A new open makes a new panel.
  auto* fresh = ui->OpenUI<UITestPop>(UILevel::PopUI);
  EXPECT_TRUE(fresh->IsInit());
}

// The hide hook already ran and was drained, so closing adds just the close line.
TEST_F(PanelTest, ClosingAHiddenPanelDoesNotHideItAgain) {
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI);
  ui->HideUI<UITestPop>();
  TakeHooks();
  ui->CloseUI(pop);
  EXPECT_EQ(TakeHooks(), (Hooklist{"UITestPop:close"}));
}

TEST_F(PanelTest, HideAndCloseOfAnAbsentClassChangeNothing) {
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI);
  ui->HideUI<UITestTab>();
  ui->CloseUI<UITestTab>();
  ui->CloseUI(nullptr);
  ASSERT_EQ(PopCount(), 1u);
  EXPECT_EQ(ui->AllPopUI[0].Get(), pop);
  EXPECT_TRUE(pop->IsShow());
}

TEST_F(PanelTest, CloseAllVariantsAndTheCountOfLivePopUps) {
  auto* tab = ui->OpenUI<UITestTab>(UILevel::Common);
  ui->OpenUI<UITestPop>(UILevel::PopUI);
  ui->OpenUI<UITestOverlay>(UILevel::PopUI);
  EXPECT_EQ(ui->GetAllPopUICount(), 2);
  // Only the pop-up layer is emptied; the tab on Common stays open and can still be found.
  ui->CloseAllPopUI();
  EXPECT_EQ(ui->GetAllPopUICount(), 0);
  EXPECT_EQ(PopCount(), 0u);
  EXPECT_EQ(ui->GetUI<UITestPop>(), nullptr);
  EXPECT_EQ(ui->GetUI<UITestTab>(), tab);

  ui->OpenUI<UITestPop>(UILevel::PopUI);
  ui->CloseAllUI();
  EXPECT_EQ(PopCount(), 0u);
  EXPECT_TRUE(ui->OpenPanels().empty());
  // The manager forgets its panels at once, but their objects remain children of the containers
  // until the frame ends.
  StepFrames(1);
  EXPECT_EQ(ui->GetUIRoot()->Container(UILevel::Common)->childCount(), 0);
  EXPECT_EQ(ui->GetUIRoot()->Container(UILevel::PopUI)->childCount(), 0);
}

TEST_F(PanelTest, PopUpDestroyedBehindTheManagersBackStopsCounting) {
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI);
  // Destroys the object without telling the manager. The live count drops to 0 straight away,
  // before the frame that removes the object, and the class can be opened again afterwards.
  engine::Scene::Destroy(pop->gameObject());
  EXPECT_EQ(ui->GetAllPopUICount(), 0);
  StepFrames(1);
  EXPECT_EQ(ui->GetUI<UITestPop>(), nullptr);
  EXPECT_NE(ui->OpenUI<UITestPop>(UILevel::PopUI), nullptr);
  EXPECT_EQ(ui->GetAllPopUICount(), 1);
}

TEST_F(PanelTest, PanelThatClosesItselfFromItsOwnClickDoesNotCrash) {
  auto* panel = ui->OpenUI<UISelfClosing>(UILevel::PopUI);
  int clicks = 0;
  // The close happens while the button is still going through its listeners, so the panel and the
  // button must survive until that click is finished.
  panel->btnClose->onClick().AddListener([&clicks, panel] {
    ++clicks;
    testsupport::Manager<UIManager>()->CloseUI(panel);
  });
  // A second listener still runs on the closing panel in the same click.
  panel->btnClose->onClick().AddListener([&clicks] { ++clicks; });
  engine::Weak<UISelfClosing> alive(panel);
  // Read while the button exists, because the same point is clicked again after the panel is gone.
  const engine::Vec2 at = engine::ui::EventSystem::CanvasPositionOf(panel->btnClose->transform());
  engine::ui::EventSystem::Get().Click(at);
  StepFrames(1);
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(alive.Alive());
  EXPECT_EQ(ui->GetUI<UISelfClosing>(), nullptr);
  // A tap on the place where it was reaches nothing.
  engine::ui::EventSystem::Get().Click(at);
  StepFrames(2);
  EXPECT_EQ(clicks, 2);
}

// The open and show steps are skipped once init has closed the panel, and hide is too, as it was
// never shown. OpenUI still returns a non-null pointer, so a caller can't take that as proof that
// the panel is open.
TEST_F(PanelTest, PanelClosingItselfInInitRunsNoLaterHooks) {
  auto* p = ui->OpenUI<UIClosesInInit>(UILevel::PopUI);
  EXPECT_EQ(TakeHooks(), (Hooklist{"UIClosesInInit:init", "UIClosesInInit:close"}));
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(PopCount(), 0u);
  EXPECT_EQ(ui->GetUI<UIClosesInInit>(), nullptr);
  StepFrames(1);
}

TEST_F(PanelTest, FirstOpeningRegistersThePanelsTemplateForCodeThatGoesByName) {
  ASSERT_FALSE(engine::Templates::Has(UITestPop::Name));
  ui->OpenUI<UITestPop>(UILevel::PopUI);
  ASSERT_TRUE(engine::Templates::Has(UITestPop::Name));
  // This copy is made directly from the template and not through the manager, so the test has to
  // destroy it itself.
  engine::GameObject* byName = engine::Templates::Instantiate(UITestPop::Name);
  ASSERT_NE(byName, nullptr);
  EXPECT_NE(byName->GetComponent<UITestPop>(), nullptr);
  EXPECT_NE(byName->Find("Body/Title"), nullptr);
  engine::Scene::Destroy(byName);
  StepFrames(1);
}

// Opening uses a template that is already registered under the class name instead of the panel's
// own. The object name and the absence of "Body" show which of the two built it.
TEST_F(PanelTest, TemplateRegisteredUnderThePanelsNameBeforehandIsKept) {
  engine::Templates::Register(std::string(UITestTab::Name), [](engine::GameObject* parent) {
    auto n = Build(parent, "Replacement").Stretch();
    n.Add<UITestTab>();
    return n.go();
  });
  auto* p = ui->OpenUI<UITestTab>(UILevel::Common);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject()->name(), "Replacement");
  EXPECT_EQ(p->gameObject()->Find("Body"), nullptr);
}

// A missing template is reported once but does not fail the opening: the panel ends up on a
// childless object named after its class.
TEST_F(PanelTest, TemplateThatBuildsNothingStillOpensAnEmptyPanel) {
  testsupport::ExpectErrors expected;
  engine::log::Capture cap;
  auto* p = ui->OpenUI<UINoTemplate>(UILevel::PopUI);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(cap.Count(engine::log::Level::Error, "找不到UI模板:UINoTemplate"), 1);
  EXPECT_EQ(p->gameObject()->name(), "UINoTemplate");
  EXPECT_EQ(p->transform()->childCount(), 0);
  EXPECT_TRUE(p->IsShow());
  EXPECT_EQ(ui->GetUI<UINoTemplate>(), p);
}

// Within a layer the higher sibling index is in front. The overlay starts above the pop-up, and
// hiding and reopening the pop-up reverses that.
TEST_F(PanelTest, ShowingAgainBringsThePanelToTheFrontOfItsLayer) {
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI);
  auto* other = ui->OpenUI<UITestOverlay>(UILevel::PopUI);
  EXPECT_GT(other->transform()->GetSiblingIndex(), pop->transform()->GetSiblingIndex());
  ui->HideUI<UITestPop>();
  ui->OpenUI<UITestPop>(UILevel::PopUI);
  EXPECT_GT(pop->transform()->GetSiblingIndex(), other->transform()->GetSiblingIndex());
}

TEST_F(PanelTest, TheOpenHookRunsOnceOnEachNewPanelAfterItsShow) {
  // The hook writes to the same list as the panels, so its place after show can be checked in one
  // comparison.
  ui->SetOpenHook([](UIBase* p) { Hooks().push_back(std::string(p->gameObject()->name()) + ":hook"); });
  ASSERT_TRUE(ui->HasOpenHook());
  auto* pop = ui->OpenUI<UITestPop>(UILevel::PopUI);
  ui->OpenUI<UITestTab>(UILevel::Common);
  EXPECT_EQ(TakeHooks(), (Hooklist{"UITestPop:init", "UITestPop:open", "UITestPop:show", "UITestPop:hook",
                                   "UITestTab:init", "UITestTab:open", "UITestTab:show", "UITestTab:hook"}));
  // Shown again, the panel is not new.
  ui->HideUI<UITestPop>();
  TakeHooks();
  EXPECT_EQ(ui->OpenUI<UITestPop>(UILevel::PopUI), pop);
  EXPECT_EQ(TakeHooks(), (Hooklist{"UITestPop:show"}));
  // Opened anew after a close, it is.
  ui->CloseUI<UITestPop>();
  StepFrames(1);
  TakeHooks();
  ui->OpenUI<UITestPop>(UILevel::PopUI);
  EXPECT_EQ(TakeHooks(), (Hooklist{"UITestPop:init", "UITestPop:open", "UITestPop:show", "UITestPop:hook"}));
  ui->SetOpenHook(nullptr);
  EXPECT_FALSE(ui->HasOpenHook());
}

TEST_F(PanelTest, APanelTheOpenHookClosesIsNotListed) {
  // Closes the panel while OpenUI is still running, so the manager must not list it again once the
  // hook returns.
  ui->SetOpenHook([this](UIBase* p) { ui->CloseUI(p); });
  ui->OpenUI<UITestPop>(UILevel::PopUI);
  EXPECT_EQ(PopCount(), 0u);
  EXPECT_EQ(ui->GetUI<UITestPop>(), nullptr);
  StepFrames(1);
  // The hook captures the fixture, so it is removed before the fixture goes away.
  ui->SetOpenHook(nullptr);
}

}  // namespace
