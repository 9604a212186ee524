/*
 * Checks how taps, drags, holds and typed text travel from the event system to UI objects. The
 * tests build small object trees under the fixture's root, in canvas units with y growing upwards
 * and the centre at (540, 960), feed input, run frames where a result needs them, and compare what
 * the listeners recorded. Most click checks compare a whole list, so an extra or misordered event
 * fails as well as a missing one. Behaviour with many variants is table-driven: BlockCase alters
 * one shared scene, FieldCase configures one input field, and a bool picks the kind of mask. The
 * scroll tests share MakeScrollView, and their expected offsets rest on its sizes.
 */
#include <functional>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tests/engine/ui_fixture.h"

namespace uitest {
namespace {

// Records which buttons fire, by name.
struct ClickLog {
  // Names in the order the clicks fired; the tests compare the whole vector, so order and repeats
  // count.
  std::vector<std::string> clicks;
  // The listener keeps the address of this log, so the log must stay in place and outlive any
  // click on the button. The object's name is read when the click fires, not when the button is
  // made.
  Button* Make(GameObject* go) {
    auto* b = go->AddComponent<Button>();
    b->onClick().AddListener([this, go] { clicks.push_back(go->name()); });
    return b;
  }
};

class UiEvents : public UiFixture {};

TEST_F(UiEvents, ClickReachesOnlyTheTopmostTarget) {
  ClickLog log;
  GameObject* a = Box("a", root, {500, 500}, {200, 200});
  AddImage(a);
  log.Make(a);
  // Box a covers x 400 to 600 and b covers 500 to 700, so x 550 lies on both and x 420 on a alone.
  GameObject* b = Box("b", root, {600, 500}, {200, 200});  // later sibling: drawn over a
  AddImage(b);
  log.Make(b);
  Tap({550, 500});  // where both overlap
  Tap({420, 500});  // a alone
  Tap({900, 900});  // nothing
  // One entry per tap that hit something: the tap on the overlap must not pass through b and fire
  // a as well, which would add a third entry.
  EXPECT_EQ(log.clicks, (std::vector<std::string>{"b", "a"}));
}

TEST_F(UiEvents, UnhandledTapBubblesToTheFirstHandlerAbove) {
  ClickLog log;
  GameObject* panel = Box("panel", root, {540, 960}, {600, 600});
  // Without a graphic the panel cannot be hit itself. The tap lands on the icon, which has no
  // click handler, and has to climb to the panel's button.
  log.Make(panel);  // no graphic of its own
  GameObject* icon = Child("icon", panel, {0, 0}, {100, 100});
  AddImage(icon);
  Tap({540, 960});
  EXPECT_EQ(log.clicks, std::vector<std::string>{"panel"});
}

TEST_F(UiEvents, DestroyingThePanelInsideItsOwnClickIsSafe) {
  GameObject* panel = Box("panel", root, {540, 960}, {300, 300});
  AddImage(panel);
  int clicks = 0;
  panel->AddComponent<Button>()->onClick().AddListener([&] {
    ++clicks;
    // Destroys the object whose button is calling this very listener, so the dispatch has to cope
    // with its target going away before the call returns.
    Scene::Destroy(panel);
  });
  // Watches the panel without keeping it alive, so the check after the tap can tell whether the
  // object is really gone.
  Weak<GameObject> w(panel);
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(w.Alive());
  // The same spot again: with the panel gone nothing is left there to hit, and the count stays at
  // 1.
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

// A full-screen background button, a button in the middle and a cover image
// (with its own button) over it. Each case changes something and says who
// takes the tap on the middle.
struct BlockCase {
  // Printed when the case fails, to tell which entry of the table it was.
  const char* name;
  // Runs after the whole scene is built and before the frame that precedes the tap, so it can
  // change, disable or add components on finished objects.
  std::function<void(GameObject* bg, GameObject* btn, GameObject* cover)> setup;
  const char* expected;  // "" when no listener may fire
};

class UiBlocking : public UiFixture, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(UiBlocking, TapGoesWhereExpected) {
  const BlockCase& c = GetParam();
  ClickLog log;
  // Sibling order is the stacking order here: bg lies lowest, btn above it, and the holder with
  // the cover on top. With nothing changed, a tap in the middle goes to the cover.
  GameObject* bg = GameObject::Create("bg", root);
  bg->transform()->Stretch();
  AddImage(bg);
  log.Make(bg);
  GameObject* btn = Box("btn", root, {540, 960}, {300, 200});
  AddImage(btn);
  log.Make(btn);
  // The cover gets a parent of its own so that a case can change a group or a scale above it
  // without touching btn or bg.
  GameObject* holder = Box("holder", root, {540, 960}, {400, 400});
  GameObject* cover = Child("cover", holder, {0, 0}, {400, 400});
  AddImage(cover)->set_color({0, 0, 0, 0.5f});
  log.Make(cover);
  c.setup(bg, btn, cover);
  Frame();
  Tap({540, 960});
  std::vector<std::string> want;
  // An empty name leaves the wanted list empty, so such a case demands that no button fires, bg
  // included.
  if (*c.expected) want.push_back(c.expected);
  EXPECT_EQ(log.clicks, want) << c.name;
}

// Unless a case says otherwise all three objects are active and hittable, and the expected name is
// the topmost one left after the change. Taking the cover out of play gives "btn"; taking btn out
// as well gives "bg".
INSTANTIATE_TEST_SUITE_P(Cases, UiBlocking,
                         ::testing::ValuesIn(
                             std::vector<BlockCase>{BlockCase{"cover blocks", [](auto*, auto*, auto*) {}, "cover"},
                                                    BlockCase{"cover not a raycast target",
                                                              [](auto*, auto*, GameObject* cover) {
                                                                // The image is still drawn but no longer hit, and
                                                                // its button has no other graphic to be reached
                                                                // through.
                                                                cover->GetComponent<Image>()->set_raycastTarget(false);
                                                              },
                                                              "btn"},
                                                    BlockCase{"group does not block raycasts",
                                                              [](auto*, auto*, GameObject* cover) {
                                                                // Blocking is switched off by the group on the
                                                                // cover's own object; the next case does it from the
                                                                // parent.
                                                                cover->AddComponent<CanvasGroup>()->set_blocksRaycasts(
                                                                    false);
                                                              },
                                                              "btn"},
                                                    BlockCase{"parent group does not block raycasts",
                                                              [](auto*, auto*, GameObject* cover) {
                                                                // The group sits on the holder, so the setting has
                                                                // to reach the cover by inheritance.
                                                                cover->parent()
                                                                    ->AddComponent<CanvasGroup>()
                                                                    ->set_blocksRaycasts(false);
                                                              },
                                                              "btn"},
                                                    BlockCase{"child group ignoring its parents blocks again",
                                                              [](auto*, auto*, GameObject* cover) {
                                                                // The same parent group that let the tap through in
                                                                // the case before; here the cover must escape it.
                                                                cover->parent()
                                                                    ->AddComponent<CanvasGroup>()
                                                                    ->set_blocksRaycasts(false);
                                                                // The new group keeps its default of blocking
                                                                // raycasts. Ignoring the parents cuts off the
                                                                // holder's setting, so that default decides and the
                                                                // cover takes the tap again.
                                                                cover->AddComponent<CanvasGroup>()
                                                                    ->set_ignoreParentGroups(true);
                                                              },
                                                              "cover"},
                                                    BlockCase{"invisible group still blocking takes the tap",
                                                              [](auto*, auto*, GameObject* cover) {
                                                                // Alpha affects what is seen, not what is hit:
                                                                // blocksRaycasts is still on, so the cover keeps the
                                                                // tap.
                                                                cover->AddComponent<CanvasGroup>()->set_alpha(0);
                                                              },
                                                              "cover"},
                                                    BlockCase{"fully transparent image still takes the tap",
                                                              [](auto*, auto*, GameObject* cover) {
                                                                // As with the group's alpha, but through the image's
                                                                // own colour; an invisible image like this can serve
                                                                // as a tap area.
                                                                cover->GetComponent<Image>()->set_color(Color::Clear());
                                                              },
                                                              "cover"},
                                                    BlockCase{"cover scaled to zero",
                                                              [](auto*, auto*, GameObject* cover) {
                                                                // Scaled to zero, the cover has no area, so even a
                                                                // tap at its exact centre must miss it.
                                                                cover->transform()->set_localScale({0, 0, 1});
                                                              },
                                                              "btn"},
                                                    BlockCase{"cover's parent scaled to zero on one axis",
                                                              [](auto*, auto*, GameObject* cover) {
                                                                // One flat axis is enough: 400 wide by 0 high has no
                                                                // area either. The scale is on the parent, so the
                                                                // test has to use the accumulated scale and not just
                                                                // the cover's own.
                                                                cover->parent()->transform()->set_localScale({1, 0, 1});
                                                              },
                                                              "btn"},
                                                    BlockCase{"cover image disabled",
                                                              [](auto*, auto*, GameObject* cover) {
                                                                // Only the image is switched off. The cover's button
                                                                // remains enabled, but with no graphic to hit no tap
                                                                // gets to it.
                                                                cover->GetComponent<Image>()->set_enabled(false);
                                                              },
                                                              "btn"},
                                                    BlockCase{"cover inactive",
                                                              [](auto*, auto*,
                                                                 GameObject* cover) { cover->SetActive(false); },
                                                              "btn"},
                                                    BlockCase{"zero-scaled button takes no tap",
                                                              [](auto*, GameObject* btn, GameObject* cover) {
                                                                // The cover has to go first, or it would take the
                                                                // tap and the button's scale would not be tested.
                                                                cover->SetActive(false);
                                                                // The tap falls through the button to the
                                                                // full-screen bg instead of being swallowed.
                                                                btn->transform()->set_localScale({0, 0, 0});
                                                              },
                                                              "bg"},
                                                    BlockCase{"cover on a nested canvas sorted below",
                                                              [](auto*, auto*, GameObject* cover) {
                                                                // A canvas of its own takes the cover out of the
                                                                // hierarchy's order; with the override on, -5 sorts
                                                                // it below the content of the root canvas, so btn is
                                                                // on top.
                                                                auto* cv = cover->AddComponent<Canvas>();
                                                                cv->set_overrideSorting(true);
                                                                cv->set_sortingOrder(-5);
                                                              },
                                                              "btn"},
                                                    BlockCase{"button lifted above the cover by a nested canvas",
                                                              [](auto*, GameObject* btn, auto*) {
                                                                // The opposite way round: the button comes earlier
                                                                // in the hierarchy than the cover, yet order 550
                                                                // with the override lifts it above.
                                                                auto* cv = btn->AddComponent<Canvas>();
                                                                cv->set_overrideSorting(true);
                                                                cv->set_sortingOrder(550);
                                                              },
                                                              "btn"},
                                                    BlockCase{"nested canvas without override keeps hierarchy order",
                                                              [](auto*, GameObject* btn, auto*) {
                                                                // The same order of 550, but without overrideSorting
                                                                // it has no effect, so the cover stays on top by
                                                                // hierarchy. This pins down that the override flag
                                                                // matters in the case above.
                                                                btn->AddComponent<Canvas>()->set_sortingOrder(550);
                                                              },
                                                              "cover"},
                                                    BlockCase{"switched-off canvas hides its content from the pointer",
                                                              [](auto*, auto*, GameObject* cover) {
                                                                // The cover's image and button stay enabled; the
                                                                // disabled canvas they belong to is what takes them
                                                                // out of hit testing.
                                                                cover->AddComponent<Canvas>()->set_enabled(false);
                                                              },
                                                              "btn"},
                                                    BlockCase{"non-interactable button swallows the tap without firing",
                                                              [](auto*, GameObject* btn, GameObject* cover) {
                                                                // With the cover gone btn is the topmost hit.
                                                                cover->SetActive(false);
                                                                // Unlike the zero-scaled button, this one is still
                                                                // hit, so the tap ends there: neither btn nor the bg
                                                                // beneath it may fire.
                                                                btn->GetComponent<Button>()->set_interactable(false);
                                                              },
                                                              ""},
                                                    BlockCase{"group that is not interactable",
                                                              [](auto*, GameObject* btn, GameObject* cover) {
                                                                // Same outcome as the case above, but the button is
                                                                // disabled through a group, which still blocks
                                                                // raycasts by default.
                                                                cover->SetActive(false);
                                                                btn->AddComponent<CanvasGroup>()->set_interactable(
                                                                    false);
                                                              },
                                                              ""}}),
                         testsupport::NameField());

// Content moved out of a masked viewport takes no tap; what lies under the
// viewport gets it instead.
class UiMasking : public UiFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(UiMasking, MaskedOutContentTakesNoClick) {
  const bool useGraphicMask = GetParam();
  ClickLog log;
  GameObject* bg = GameObject::Create("bg", root);
  bg->transform()->Stretch();
  AddImage(bg);
  log.Make(bg);
  GameObject* viewport = Box("viewport", root, {540, 960}, {400, 400});
  if (useGraphicMask) {
    // The mask needs a graphic for its shape, but that graphic must not be a tap target itself, so
    // that only the item and bg compete for the taps.
    AddImage(viewport)->set_raycastTarget(false);
    viewport->AddComponent<Mask>()->set_showMaskGraphic(false);
  } else {
    // Clips to the rectangle of its own object, so unlike Mask it gets no image here.
    viewport->AddComponent<RectMask2D>();
  }
  // Straddles the viewport's top edge: its lower half is visible.
  GameObject* item = Child("item", viewport, {0, 200}, {300, 200});
  AddImage(item);
  log.Make(item);
  // The item covers y 1060 to 1260 and the viewport ends at 1160. Y 1210 is thus on the item's
  // rectangle but in its clipped half, and the tap must go on to bg; y 1100 is in the visible
  // half.
  Tap({540, 1210});  // above the viewport's top (1160): masked out
  Tap({540, 1100});  // inside
  EXPECT_EQ(log.clicks, (std::vector<std::string>{"bg", "item"}));
}

INSTANTIATE_TEST_SUITE_P(Masks, UiMasking, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Mask" : "RectMask2D"); });

// ------------------------------------------------------------ scroll views

struct ScrollView {
  // Plain pointers into the tree under root; they hold only while those objects exist.
  ScrollRect* scroll;
  RectTransform* content;
  GameObject* item;
};

// The view spans y 760 to 1160 and the content is 1000 tall, pinned by its top edge. The content's
// anchoredPosition.y is therefore the distance scrolled: 0 at the start and 1000 - 400 = 600 at
// the end.
ScrollView MakeScrollView(GameObject* root, ScrollRect::MovementType type) {
  GameObject* view = UiFixture::Box("scroll", root, {540, 960}, {400, 400});
  UiFixture::AddImage(view);
  view->AddComponent<RectMask2D>();
  auto* sr = view->AddComponent<ScrollRect>();
  sr->set_horizontal(false);
  sr->set_movementType(type);
  // With inertia the content could coast on after the release, and the checked offsets would
  // depend on how many frames have run.
  sr->set_inertia(false);
  GameObject* content = GameObject::Create("content", view);
  content->transform()->Place({0.5f, 1}, {0, 0}, {400, 1000}, {0.5f, 1});  // top at the viewport's top
  sr->set_content(content->transform());
  // Offset from the content's centre, which is 500 below its top, so the item's centre is 200
  // below the top: canvas y 960, the point where the drag tests press.
  GameObject* item = UiFixture::Child("item", content, {0, 300}, {400, 100});
  UiFixture::AddImage(item);
  return {sr, content->transform(), item};
}

TEST_F(UiEvents, DragInScrollViewMovesContentAndClamps) {
  ScrollView sv = MakeScrollView(root, ScrollRect::MovementType::Clamped);
  int itemClicks = 0;
  // The press starts on a button inside the list, so the drag has to reach the ScrollRect above it
  // and the button must give up its click.
  sv.item->AddComponent<Button>()->onClick().AddListener([&] { ++itemClicks; });
  auto& es = EventSystem::Get();
  es.PointerDown(At({540, 960}));
  Frame();
  for (int i = 1; i <= 6; ++i) {
    // Six steps of 50 upwards move the content by the full 300, with nothing lost to the distance
    // covered before the drag was recognised.
    es.PointerMove(At({540, 960.0f + 50 * i}));
    Frame();
  }
  EXPECT_NEAR(sv.content->anchoredPosition().y, 300, 0.01f);
  // Past the end: 1000 tall in a 400 view stops at 600.
  es.PointerMove(At({540, 960 + 900}));
  Frame();
  EXPECT_NEAR(sv.content->anchoredPosition().y, 600, 0.01f);
  es.PointerUp(At({540, 960 + 900}));
  // A few frames after the release, to show that the content stays at the end and does not drift.
  Frame(5);
  EXPECT_NEAR(sv.content->anchoredPosition().y, 600, 0.01f);
  // The normalized position runs opposite to the offset: 0 is the end of the list, 1 its start.
  EXPECT_NEAR(sv.scroll->verticalNormalizedPosition(), 0, 1e-4f);
  EXPECT_EQ(itemClicks, 0) << "a drag is not a tap";
  // Dragging back past the start stops at the start.
  es.PointerDown(At({540, 960}));
  // 860 downwards is more than the 600 there is to scroll back, so the content must stop at 0. No
  // frame runs between press and release, so the moves must count even when they arrive together.
  es.PointerMove(At({540, 100}));
  es.PointerUp(At({540, 100}));
  Frame();
  EXPECT_NEAR(sv.content->anchoredPosition().y, 0, 0.01f);
  EXPECT_NEAR(sv.scroll->verticalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(UiEvents, ElasticScrollOverstretchesThenSettlesAtTheEdge) {
  ScrollView sv = MakeScrollView(root, ScrollRect::MovementType::Elastic);
  auto& es = EventSystem::Get();
  es.PointerDown(At({540, 960}));
  es.PointerMove(At({540, 700}));  // pulls the start 260 down
  Frame();
  float pulled = sv.content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -260) << "rubber band gives less than the pointer moved";
  es.PointerUp(At({540, 700}));
  // Time for the stretched content to spring back; the looser tolerance of 0.5 allows for an
  // approach that has not quite finished.
  Frame(120);
  EXPECT_NEAR(sv.content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(UiEvents, ClickCatcherInsideScrollViewLetsDragsThrough) {
  ScrollView sv = MakeScrollView(root, ScrollRect::MovementType::Clamped);
  int clicks = 0;
  // Listens for clicks alone, so a drag that starts on the item has to pass to the scroll view.
  sv.item->AddComponent<EventTrigger>()->AddListener(EventKind::PointerClick, [&](PointerEventData&) { ++clicks; });
  Vec2 itemPos = EventSystem::CanvasPositionOf(sv.item->transform());
  auto& es = EventSystem::Get();
  es.PointerDown(itemPos);
  // Raw pointer positions grow downwards, the reverse of what At is given, so -200 is an upward
  // drag and the content's offset rises to 200.
  es.PointerMove(itemPos + Vec2{0, -200});
  es.PointerUp(itemPos + Vec2{0, -200});
  Frame();
  EXPECT_NEAR(sv.content->anchoredPosition().y, 200, 0.01f);
  EXPECT_EQ(clicks, 0);
  // The position is asked for again because the item has moved up by 200 with the content. Its
  // centre is now at y 1160, level with the view's top edge, so a longer drag would carry that
  // centre out of the masked view.
  es.Click(EventSystem::CanvasPositionOf(sv.item->transform()));
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ScrollToBringsAnItemIntoViewWithinBounds) {
  ScrollView sv = MakeScrollView(root, ScrollRect::MovementType::Clamped);
  GameObject* last = Child("last", sv.content->gameObject(), {0, -450}, {400, 100});  // bottom 100 of content
  sv.scroll->ScrollTo(last->transform());
  // The item takes up 900 to 1000 below the content's top; putting it at the bottom of a 400 view
  // needs 1000 - 400 = 600, which is also the furthest the list can scroll.
  EXPECT_NEAR(sv.content->anchoredPosition().y, 600, 0.01f);
  sv.scroll->ScrollTo(sv.item->transform());  // top area: back up, no further than the start
  // The item starts 150 below the content's top (centre at 200, half its height of 100 taken off),
  // so at offset 150 its top edge meets the view's top.
  EXPECT_NEAR(sv.content->anchoredPosition().y, 150, 0.01f);
  sv.scroll->set_verticalNormalizedPosition(1);
  EXPECT_NEAR(sv.content->anchoredPosition().y, 0, 0.01f);
}

TEST_F(UiEvents, ScrollViewScaledToNothingKeepsItsContentWhereItIs) {
  // A pop-up grows from nothing: while its scale is 0 the list must not be
  // clamped against a view of no size.
  ScrollView sv = MakeScrollView(root, ScrollRect::MovementType::Clamped);
  sv.scroll->transform()->set_localScale(Vec3::Zero());
  Frame(3);
  EXPECT_NEAR(sv.content->anchoredPosition().y, 0, 0.01f);
  sv.scroll->transform()->set_localScale(Vec3::One());
  // Checks again at full size, in case a wrong offset is applied only once the view has a size
  // again.
  Frame(2);
  EXPECT_NEAR(sv.content->anchoredPosition().y, 0, 0.01f);
}

// --------------------------------------------------------- polling widgets

// Acts like a long-press button: counts the frames it is held by polling.
class HoldProbe : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerExitHandler {
 public:
  // heldFrames and releasedFrames are counted by polling in Update, the others by event callbacks,
  // so the tests can compare the two ways of learning about a press.
  int downs = 0, ups = 0, exits = 0, heldFrames = 0, releasedFrames = 0;
  bool holding = false;
  void OnPointerDown(PointerEventData&) override {
    ++downs;
    holding = true;
  }
  // Leaves holding alone: Update clears it in the frame of the release.
  void OnPointerUp(PointerEventData&) override { ++ups; }
  void OnPointerExit(PointerEventData&) override {
    ++exits;
    holding = false;
  }

 protected:
  void Update() override {
    // Asks the event system as a whole, so a release counts even if the pointer has left this
    // object. It is tested before holding, so the release frame is not also counted as held.
    if (EventSystem::Get().PointerReleasedThisFrame()) {
      ++releasedFrames;
      holding = false;
    } else if (holding) {
      ++heldFrames;
    }
  }
};

TEST_F(UiEvents, LongPressIsDownWithoutUpUntilRelease) {
  GameObject* go = Box("hold", root, {540, 960}, {200, 200});
  AddImage(go);
  auto* probe = go->AddComponent<HoldProbe>();
  auto& es = EventSystem::Get();
  es.PointerDown(At({540, 960}));
  Frame(30);
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->ups, 0);
  // One for every frame run, so the press has to reach the probe before the first Update; arriving
  // after it would give 29.
  EXPECT_EQ(probe->heldFrames, 30);
  EXPECT_TRUE(es.IsPointerHeld());
  es.PointerUp(At({540, 960}));
  Frame();
  EXPECT_EQ(probe->ups, 1);
  EXPECT_EQ(probe->releasedFrames, 1);
  Frame();
  EXPECT_EQ(probe->releasedFrames, 1) << "released only in the frame of the release";
}

TEST_F(UiEvents, MovingOffAHeldButtonExitsAndCancelsTheClick) {
  GameObject* go = Box("hold", root, {540, 960}, {200, 200});
  AddImage(go);
  auto* probe = go->AddComponent<HoldProbe>();
  int clicks = 0;
  go->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
  auto& es = EventSystem::Get();
  // The pointer travels about 649 (360 across, 540 up), which stays under 1000, so the lost click
  // is due to leaving the button and not to a drag.
  es.set_dragThreshold(1000);  // no drag involved
  es.PointerDown(At({540, 960}));
  Frame();
  es.PointerMove(At({900, 1500}));
  Frame();
  EXPECT_EQ(probe->exits, 1);
  EXPECT_FALSE(probe->holding);
  es.PointerUp(At({900, 1500}));
  Frame();
  EXPECT_EQ(probe->ups, 1) << "the pressed object hears the release wherever it is";
  EXPECT_EQ(clicks, 0);
}

// -------------------------------------------------------------- text input

struct FieldCase {
  const char* name;
  InputField::ContentType type;
  int limit;
  const char* typed;
  const char* expected;
};

class UiInputField : public UiFixture, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(UiInputField, TypingIsFilteredByContentTypeAndLimit) {
  const FieldCase& c = GetParam();
  GameObject* go = Box("field", root, {540, 960}, {400, 80});
  AddImage(go);
  auto* field = go->AddComponent<InputField>();
  field->set_contentType(c.type);
  field->set_characterLimit(c.limit);
  GameObject* label = Child("label", go, {0, 0}, {400, 80});
  auto* text = label->AddComponent<Text>();
  field->set_textComponent(text);
  std::vector<std::string> ended, submitted;
  field->onEndEdit().AddListener([&](const std::string& s) { ended.push_back(s); });
  field->onSubmit().AddListener([&](const std::string& s) { submitted.push_back(s); });
  TapObject(go);
  // Typed text goes to the focused field, so without focus the checks below would say nothing
  // about filtering.
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(EventSystem::Get().WantsTextInput());
  EventSystem::Get().TextInput(c.typed);
  Frame();
  EXPECT_EQ(field->text(), c.expected);
  EventSystem::Get().Key(Key::Enter);
  Frame();
  EXPECT_FALSE(field->isFocused());
  // Exactly one entry: Enter both submits and ends the edit, and losing the focus by it must not
  // report the end a second time.
  EXPECT_EQ(ended, std::vector<std::string>{c.expected});
  EXPECT_EQ(submitted, std::vector<std::string>{c.expected});
  EXPECT_EQ(text->text(), c.expected);
  // Code sets go through the same rules.
  field->set_text(c.typed);
  EXPECT_EQ(field->text(), c.expected);
}

// A limit of 0 means none. The limit counts characters, not bytes: 4 keeps four Chinese
// characters, which take 12 bytes in UTF-8. A minus is kept at the front only and a second point
// is dropped. The last input is split into two literals because a hex escape takes in every hex
// digit after it, and "b" is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiInputField,
    ::testing::Values(
        FieldCase{"StandardKeepsMarkup", InputField::ContentType::Standard, 0, "Hello <b>", "Hello <b>"},
        FieldCase{"LimitCountsCharacters", InputField::ContentType::Standard, 4, "勇者之剑闪耀", "勇者之剑"},
        FieldCase{"IntegerKeepsDigitsAndALeadingMinus", InputField::ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        FieldCase{"IntegerStopsAtTheLimit", InputField::ContentType::IntegerNumber, 3, "98765", "987"},
        FieldCase{"DecimalKeepsOnePoint", InputField::ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        FieldCase{"ControlAndBrokenBytesAreDropped", InputField::ContentType::Standard, 0,
                  "a\x01\xff"
                  "b",
                  "ab"}),
    testsupport::NameField());

TEST_F(UiEvents, TappingElsewhereEndsTheEditAndBackspaceRemovesACharacter) {
  GameObject* go = Box("field", root, {540, 960}, {400, 80});
  AddImage(go);
  auto* field = go->AddComponent<InputField>();
  std::vector<std::string> changes, ended;
  int submits = 0;
  field->onValueChanged().AddListener([&](const std::string& s) { changes.push_back(s); });
  field->onEndEdit().AddListener([&](const std::string& s) { ended.push_back(s); });
  field->onSubmit().AddListener([&](const std::string&) { ++submits; });
  GameObject* other = Box("other", root, {540, 300}, {200, 200});
  AddImage(other);
  // Gives the tap elsewhere a handler of its own, as when a user goes straight from the field to a
  // button.
  other->AddComponent<Button>();
  TapObject(go);
  EventSystem::Get().TextInput("名字");
  EventSystem::Get().Key(Key::Backspace);
  Frame();
  // Backspace takes off the whole last character, though it is three bytes long in UTF-8.
  EXPECT_EQ(field->text(), "名");
  TapObject(other);
  EXPECT_FALSE(field->isFocused());
  // The two characters typed in one call make one change, and the backspace makes the second.
  EXPECT_EQ(changes, (std::vector<std::string>{"名字", "名"}));
  EXPECT_EQ(ended, std::vector<std::string>{"名"});
  EXPECT_EQ(submits, 0) << "a tap elsewhere ends the edit without submitting it";
  EventSystem::Get().TextInput("x");
  Frame();
  EXPECT_EQ(field->text(), "名") << "an unfocused field ignores typing";
}

TEST_F(UiEvents, DropdownListPicksAValueAndTheBlockerClosesIt) {
  GameObject* go = Box("dd", root, {540, 1200}, {400, 80});
  AddImage(go);
  auto* dd = go->AddComponent<Dropdown>();
  GameObject* label = Child("label", go, {0, 0}, {400, 80});
  dd->set_captionText(label->AddComponent<Text>());
  dd->AddOptions({"Warrior", "Mage", "Archer"});
  std::vector<int> values;
  dd->onValueChanged().AddListener([&](int v) { values.push_back(v); });
  // The first option is shown as soon as options are added, and the values list checked later
  // proves that no change was reported for it.
  EXPECT_EQ(dd->captionText()->text(), "Warrior");
  TapObject(go);
  ASSERT_TRUE(dd->IsExpanded());
  GameObject* list = dd->listObject();
  // One child per option, in option order; the fetch of child 2 below relies on it, hence the
  // assert.
  ASSERT_EQ(list->childCount(), 3);
  TapObject(list->GetChild(2));
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(dd->captionText()->text(), "Archer");
  TapObject(go);
  ASSERT_TRUE(dd->IsExpanded());
  Tap({100, 100});  // the blocker
  EXPECT_FALSE(dd->IsExpanded());
  // Closing the list through the blocker keeps the value and reports nothing, so the pick of
  // "Archer" is the one entry.
  EXPECT_EQ(values, std::vector<int>{2});
  // Three options give a highest index of 2, which is what 99 comes down to.
  dd->set_value(99);
  EXPECT_EQ(dd->value(), 2) << "clamped to the options";
}

}  // namespace
}  // namespace uitest
