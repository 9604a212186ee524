/*
 * Drives scene objects through their life and checks which hooks run, in what order and on which
 * frame, then checks where rect transforms end up in the world. A recording component appends each
 * hook call to a list owned by the fixture, reached through a global pointer, and the tests step
 * the app with Tick and compare that list with the expected sequence. The fixture resets the app
 * around each test, because the scene is shared by the whole process. The transform tests need no
 * ticks: they set anchors, sizes, scales and parents, and read corners and positions back at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/scene/scene.h"
#include "engine/core/log.h"
#include "support/test_support.h"

using namespace engine;

namespace {

// Points at the running test's list and is null between tests, which is why the hooks check it
// before they write.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
 public:
  // Awake and OnEnable run inside AddComponent when the object is active, before the caller can
  // set a tag. Those two are therefore logged as "r.Awake" and "r.OnEnable" even for recorders
  // renamed right afterwards.
  std::string tag = "r";
  // Lets a test act from inside the update pass. It runs after "Update" has been logged, so the
  // entry is there even if the callback destroys or disables something.
  std::function<void(Recorder*)> onUpdate;

 protected:
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override {
    Log("Update");
    if (onUpdate) onUpdate(this);
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* what) {
    if (g_events) g_events->push_back(tag + "." + what);
  }
};

class SceneTest : public ::testing::Test {
 protected:
  // Resetting before the pointer is set keeps hooks of leftover objects out of the new list.
  // TearDown resets first as well, so hooks run by that reset still find a live list.
  void SetUp() override {
    App::Get().Reset();
    g_events = &events;
  }
  void TearDown() override {
    App::Get().Reset();
    g_events = nullptr;
  }
  std::vector<std::string> events;
};

using Strings = std::vector<std::string>;

// Awake and OnEnable come at once from AddComponent, while Start waits for the first tick and runs
// just before the first Update.
TEST_F(SceneTest, LifecycleRunsInEngineOrder) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  EXPECT_EQ(events, (Strings{"r.Awake", "r.OnEnable"}));
  App::Get().Tick(0.016f);
  EXPECT_EQ(events, (Strings{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
  events.clear();
  go->SetActive(false);
  App::Get().Tick(0.016f);
  EXPECT_EQ(events, (Strings{"r.OnDisable"}));
  events.clear();
  // Switching the component off while its object is inactive logs nothing, as it was already
  // disabled in effect. It then stays off when the object comes back.
  r->set_enabled(false);
  go->SetActive(true);
  EXPECT_TRUE(events.empty()) << "a disabled component is not enabled by its object";
  r->set_enabled(true);
  // Destroy only marks the object. The tick gives it no Update, then runs OnDisable before
  // OnDestroy, and Start does not appear a second time.
  Scene::Destroy(go);
  App::Get().Tick(0.016f);
  EXPECT_EQ(events, (Strings{"r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
}

// The child's own flag stays true while its parent is off, but activeInHierarchy is false, and
// that is what holds Awake back. Activating the parent then runs Awake and OnEnable straight away,
// with no tick.
TEST_F(SceneTest, AwakeWaitsForFirstActivation) {
  auto* parent = GameObject::Create("p");
  parent->SetActive(false);
  auto* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_EQ(events, (Strings{"r.Awake", "r.OnEnable"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  auto* ra = a->AddComponent<Recorder>();
  ra->tag = "a";
  auto* rb = b->AddComponent<Recorder>();
  rb->tag = "b";
  // Weak handles let the test ask whether the objects still exist after the tick, when the plain
  // pointers may no longer be followed.
  Weak<GameObject> wb(b), wa(a);
  // a destroys b and itself while the update loop runs: both stay reachable
  // until the end of the frame, but get no more per-frame hooks.
  ra->onUpdate = [&](Recorder* self) {
    Scene::Destroy(wb.Get());
    Scene::Destroy(self->gameObject());
    EXPECT_TRUE(wb.Alive());
  };
  App::Get().Tick(0.016f);
  EXPECT_FALSE(wa.Alive());
  EXPECT_FALSE(wb.Alive());
  // b was created after a, so its turn had not come when a destroyed it. a had already updated, so
  // for a it is the missing LateUpdate that shows the cut.
  EXPECT_EQ(std::find(events.begin(), events.end(), "b.Update"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "a.LateUpdate"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "b.OnDestroy"), events.end());
  EXPECT_EQ(Scene::Get().ObjectCount(), 0u);
}

// Holds a plain pointer to a component on its child, as panels hold their buttons.
struct ChildWatcher : Component {
  Recorder* child = nullptr;
  std::string seen;
  void OnDestroy() override {
    seen = child->tag;  // freed memory if the child went first
    // The child count goes into the entry as well: a final 1 shows that the child was still
    // attached, and not merely still in memory, when the parent's hook ran.
    if (g_events) g_events->push_back("watcher.OnDestroy:" + seen + ":" + std::to_string(gameObject()->childCount()));
  }
};

// Runs the same tree through both ways of destroying, which must give the same hook order. They
// differ only in that the deferred one needs a tick.
TEST_F(SceneTest, HooksOfADyingTreeStillReachItsChildren) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    auto* parent = GameObject::Create("p");
    auto* watcher = parent->AddComponent<ChildWatcher>();
    auto* child = GameObject::Create("c", parent);
    watcher->child = child->AddComponent<Recorder>();
    watcher->child->tag = "button";
    Weak<GameObject> wc(child);
    // Drops the Awake and OnEnable entries logged while the tree was built, so the comparison sees
    // the teardown alone.
    events.clear();
    if (immediate) Scene::DestroyImmediate(parent);
    else {
      Scene::Destroy(parent);
      App::Get().Tick(0.016f);
    }
    // Children's hooks still run first; nothing is freed before every hook has run.
    EXPECT_EQ(events, (Strings{"button.OnDisable", "button.OnDestroy", "watcher.OnDestroy:button:1"}));
    EXPECT_FALSE(wc.Alive());
    EXPECT_EQ(Scene::Get().ObjectCount(), 0u);
  }
}

// The second recorder joins in the middle of the update pass and gets no Update in that frame. In
// the next one its Start comes before even first.Update, because the pending starts run ahead of
// the whole update pass.
TEST_F(SceneTest, ComponentsAddedDuringUpdateStartNextFrame) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  r->tag = "first";
  r->onUpdate = [&](Recorder* self) {
    auto* n = self->gameObject()->AddComponent<Recorder>();
    n->tag = "second";
    // Cleared so that the next tick does not add a third recorder.
    self->onUpdate = nullptr;
  };
  App::Get().Tick(0.016f);
  EXPECT_EQ(std::find(events.begin(), events.end(), "second.Update"), events.end());
  events.clear();
  App::Get().Tick(0.016f);
  EXPECT_EQ(events,
            (Strings{"second.Start", "first.Update", "second.Update", "first.LateUpdate", "second.LateUpdate"}));
}

// Kinds by the hooks they have: none (a plain data holder), Update only by
// inheritance, LateUpdate only.
struct Quiet : Component {};
// Overrides nothing itself, so its phases can only come from hooks found in its base class.
struct InheritsUpdate : Recorder {};
struct LateOnly : Component {
  int late = 0;
  void LateUpdate() override { ++late; }
};
// Phases are worked out from the type at compile time, so a hook that goes undetected breaks the
// build here instead of silently leaving a component out of the frame loop.
static_assert(FramePhasesOf<Quiet>() == 0);
static_assert(FramePhasesOf<InheritsUpdate>() == kPhaseAll);
static_assert(FramePhasesOf<LateOnly>() == kPhaseLateUpdate);

// The frame loop visits the live components of the kinds that have the hook,
// in creation order: none that is inactive, disabled, pooled or hook-less.
// One enabled by an earlier one's hook is visited in the same pass when it
// comes later in that order, and from the next frame on when it came earlier.
TEST_F(SceneTest, UpdatesVisitOnlyLiveComponentsInCreationOrder) {
  auto make = [](const char* tag) {
    auto* r = GameObject::Create(tag)->AddComponent<Recorder>();
    r->tag = tag;
    return r;
  };
  Recorder* a = make("a");
  Recorder* b = make("b");
  Recorder* c = make("c");
  Recorder* d = make("d");
  auto* late = GameObject::Create("late")->AddComponent<LateOnly>();
  // Fifty components without frame hooks must leave the counts below untouched: 4 recorders listed
  // for Update, and the same 4 plus the LateOnly one, 5, for LateUpdate.
  for (int i = 0; i < 50; ++i) GameObject::Create("quiet")->AddComponent<Quiet>();
  App::Get().Tick(0.016f);
  const auto& scene = Scene::Get();
  EXPECT_EQ(scene.ListedCount(kPhaseUpdate), 4u);
  EXPECT_EQ(scene.ListedCount(kPhaseLateUpdate), 5u);
  EXPECT_EQ(late->late, 1);

  b->gameObject()->SetActive(false);
  c->set_enabled(false);
  // The lists shrink as soon as a component goes off, without a tick: 4 less b and c leaves 2.
  EXPECT_EQ(scene.ListedCount(kPhaseUpdate), 2u);
  events.clear();
  App::Get().Tick(0.016f);
  // Keeps only the update entries of the current list. The dot in ".Update" matters, as
  // "a.LateUpdate" ends in "Update" too.
  auto updates = [this] {
    Strings u;
    for (const std::string& ev : events)
      if (ev.ends_with(".Update")) u.push_back(ev);
    return u;
  };
  EXPECT_EQ(updates(), (Strings{"a.Update", "d.Update"}));

  // c's update brings a and d back: d, later in order, in this very pass.
  a->set_enabled(false);
  c->set_enabled(true);
  d->set_enabled(false);
  // When c updates, the pass has gone beyond a's place but not yet reached d's, so this frame
  // gives c then d, and a has to wait for the next.
  c->onUpdate = [a, d](Recorder* self) {
    a->set_enabled(true);
    d->set_enabled(true);
    self->onUpdate = nullptr;
  };
  events.clear();
  App::Get().Tick(0.016f);
  EXPECT_EQ(updates(), (Strings{"c.Update", "d.Update"}));
  b->gameObject()->SetActive(true);
  events.clear();
  App::Get().Tick(0.016f);
  // Components that were switched back on return to their place by creation, not to the end: b was
  // enabled last and still updates second.
  EXPECT_EQ(updates(), (Strings{"a.Update", "b.Update", "c.Update", "d.Update"}));

  Scene::DestroyImmediate(a->gameObject());
  // The cast picks the overload for a component, so c's object is left alone and only the
  // component is marked. a is gone at once, while c is still present when the tick begins and must
  // be passed over.
  Scene::Destroy(static_cast<Component*>(c));
  events.clear();
  App::Get().Tick(0.016f);
  EXPECT_EQ(updates(), (Strings{"b.Update", "d.Update"})) << "one destroyed in the frame is not visited";
  EXPECT_EQ(scene.ListedCount(kPhaseUpdate), 2u);
}

// Destroys its victim from its start hook.
struct Killer : Component {
  GameObject* victim = nullptr;
  void Start() override {
    if (g_events) g_events->push_back("killer.Start");
    // Destroys at once, while the scene is still working through the components waiting to start,
    // so that pass has to cope with entries that vanish ahead of it.
    Scene::DestroyImmediate(victim);
  }
};

TEST_F(SceneTest, BeforeTheirFirstFrameComponentsStartOnceInOrderOrNeverWhenGone) {
  std::vector<Recorder*> rs;
  // Records each recorder in creation order, so rs[0] to rs[3] are a to d. The killer is not
  // recorded, which makes e rs[4] although it is the sixth object made.
  auto make = [&rs](const char* tag) {
    auto* r = GameObject::Create(tag)->AddComponent<Recorder>();
    r->tag = tag;
    rs.push_back(r);
  };
  for (const char* tag : {"a", "b", "c", "d"}) make(tag);
  auto* killer = GameObject::Create("k")->AddComponent<Killer>();
  make("e");
  killer->victim = rs[4]->gameObject();
  // a goes off and on twice, b goes at once, d is marked for the end of the
  // frame, e goes from inside the killer's start, before its own.
  for (int i = 0; i < 2; ++i) {
    // Each round trip must not queue another Start: a is expected exactly once below.
    rs[0]->gameObject()->SetActive(false);
    rs[0]->gameObject()->SetActive(true);
  }
  Scene::DestroyImmediate(rs[1]->gameObject());
  Scene::Destroy(static_cast<Component*>(rs[3]));
  events.clear();
  App::Get().Tick(0.016f);
  Strings starts;
  for (const std::string& ev : events)
    if (ev.ends_with(".Start")) starts.push_back(ev);
  // b, d and e are missing because each was destroyed or marked before its turn. c was never
  // touched, and the killer starts after it as it was created later.
  EXPECT_EQ(starts, (Strings{"a.Start", "c.Start", "killer.Start"}));
  auto* late = GameObject::Create("late")->AddComponent<Recorder>();
  late->tag = "late";
  events.clear();
  // Two ticks, so that a Start repeated on the second frame would be counted, both for the
  // newcomer and for a, which started earlier.
  App::Get().Tick(0.016f);
  App::Get().Tick(0.016f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "late.Start"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "a.Start"), 0);
}

// Find follows a path one level of children per segment: "B" is not found from the root because it
// is a grandchild. FindActive searches the scene by name and goes by activity in the hierarchy, so
// B disappears from it when its parent is switched off.
TEST_F(SceneTest, FindsByPathAndActiveName) {
  auto* root = GameObject::Create("Root");
  auto* a = GameObject::Create("A", root);
  auto* b = GameObject::Create("B", a);
  EXPECT_EQ(root->Find("A/B"), b);
  EXPECT_EQ(root->Find("A"), a);
  EXPECT_EQ(root->Find("B"), nullptr);
  EXPECT_EQ(root->Find("A/C"), nullptr);
  EXPECT_EQ(Scene::Get().FindActive("B"), b);
  a->SetActive(false);
  EXPECT_EQ(Scene::Get().FindActive("B"), nullptr);
  EXPECT_EQ(root->Find("A/B"), b) << "path lookup sees inactive children";
}

// The order goes from a, b, c to c, a, b, then c, b, a, and finally b, c, a, which puts a at index
// 2.
TEST_F(SceneTest, SiblingOrder) {
  auto* p = GameObject::Create("p");
  auto* a = GameObject::Create("a", p);
  auto* b = GameObject::Create("b", p);
  auto* c = GameObject::Create("c", p);
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->children(), (std::vector<GameObject*>{c, a, b}));
  a->transform()->SetAsLastSibling();
  EXPECT_EQ(p->children(), (std::vector<GameObject*>{c, b, a}));
  b->SetSiblingIndex(0);
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  EXPECT_EQ(p->GetChild(2), a);
}

TEST_F(SceneTest, ComponentQueries) {
  auto* p = GameObject::Create("p");
  auto* c = GameObject::Create("c", p);
  auto* g = GameObject::Create("g", c);
  auto* r = g->AddComponent<Recorder>();
  EXPECT_EQ(p->GetComponentInChildren<Recorder>(), r);
  // The search upwards starts at the object itself, so g finds its own transform and not its
  // parent's.
  EXPECT_EQ(g->GetComponentInParent<RectTransform>(), g->transform());
  c->SetActive(false);
  EXPECT_EQ(p->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(p->GetComponentInChildren<Recorder>(true), r);
  // One transform each for p, c and g. The true argument includes inactive objects, without which
  // the switched-off c and g would be left out.
  EXPECT_EQ(p->GetComponentsInChildren<RectTransform>(true).size(), 3u);
  // Only marked, as no tick follows, yet lookups must stop returning it from this moment.
  Scene::Destroy(r);
  EXPECT_EQ(g->GetComponent<Recorder>(), nullptr) << "a component being destroyed is no longer found";
}

// Accepting this parent would close a loop of a under b under a. The call is refused with exactly
// one logged error, and a stays a root.
TEST_F(SceneTest, CannotParentUnderOwnDescendant) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b", a);
  engine::log::Capture cap;
  {
    testsupport::ExpectErrors allow;
    a->SetParent(b);
  }
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(cap.Count(engine::log::Level::Error), 1);
}

// ----------------------------------------------------------- RectTransform

struct CornerCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Vec3 expectBL, expectTR;  // world corners inside a 1000x2000 parent centred at the origin
};

// SceneTest already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class CornerTest : public SceneTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CornerTest, WorldCorners) {
  const CornerCase& c = GetParam();
  auto* parent = GameObject::Create("parent");
  parent->transform()->set_sizeDelta({1000, 2000});
  auto* child = GameObject::Create("child", parent);
  auto* t = child->transform();
  t->set_anchorMin(c.anchorMin);
  t->set_anchorMax(c.anchorMax);
  t->set_pivot(c.pivot);
  t->set_anchoredPosition(c.anchored);
  t->set_sizeDelta(c.sizeDelta);
  // Corners run clockwise from the bottom left: 0 bottom left, 1 top left, 2 top right, 3 bottom
  // right.
  auto k = t->GetWorldCorners();
  EXPECT_NEAR(k[0].x, c.expectBL.x, 1e-3);
  EXPECT_NEAR(k[0].y, c.expectBL.y, 1e-3);
  EXPECT_NEAR(k[2].x, c.expectTR.x, 1e-3);
  EXPECT_NEAR(k[2].y, c.expectTR.y, 1e-3);
  // Top-left and bottom-right follow from the other two in an unrotated rect.
  EXPECT_NEAR(k[1].x, c.expectBL.x, 1e-3);
  EXPECT_NEAR(k[1].y, c.expectTR.y, 1e-3);
  EXPECT_NEAR(k[3].x, c.expectTR.x, 1e-3);
  EXPECT_NEAR(k[3].y, c.expectBL.y, 1e-3);
}

// Traced for topLeftAnchor: the parent's top left is (-500, 1000), and the offset (10, -10) puts
// the pivot at (-490, 990). With the pivot in the child's own top left, 100x50 reaches right and
// down, giving (-490, 940) to (-390, 990). Where the anchors are apart, sizeDelta is added to the
// span between them: stretchInset is 1000 - 20 = 980 wide and 2000 - 40 = 1960 high.
INSTANTIATE_TEST_SUITE_P(
    Anchors, CornerTest,
    ::testing::Values(
        CornerCase{"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-50, -25, 0}, {50, 25, 0}},
        CornerCase{"offset", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {-40, -5, 0}, {60, 45, 0}},
        CornerCase{"pivotBottomLeft", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50}, {0, 0, 0}, {100, 50, 0}},
        CornerCase{"topLeftAnchor", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {-490, 940, 0}, {-390, 990, 0}},
        CornerCase{"stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {-500, -1000, 0}, {500, 1000, 0}},
        CornerCase{"stretchInset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {-490, -980, 0}, {490, 980, 0}},
        CornerCase{"bottomStrip", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 100}, {-500, -1000, 0}, {500, -900, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, StretchMatchesInsets) {
  auto* parent = GameObject::Create("parent");
  parent->transform()->set_sizeDelta({400, 300});
  auto* child = GameObject::Create("child", parent);
  child->transform()->set_pivot({0.2f, 0.9f});
  // The insets are left, bottom, right, top, leaving 400 - 40 = 360 by 300 - 60 = 240. The
  // off-centre pivot set before must not shift the edges.
  child->transform()->Stretch(10, 20, 30, 40);
  auto k = child->transform()->GetWorldCorners();
  EXPECT_NEAR(k[0].x, -200 + 10, 1e-3);
  EXPECT_NEAR(k[0].y, -150 + 20, 1e-3);
  EXPECT_NEAR(k[2].x, 200 - 30, 1e-3);
  EXPECT_NEAR(k[2].y, 150 - 40, 1e-3);
}

TEST_F(SceneTest, NestedScaleAndRotation) {
  auto* root = GameObject::Create("root");
  root->transform()->set_localScale({2, 2, 1});
  root->transform()->set_localPosition({100, 0, 0});
  auto* child = GameObject::Create("child", root);
  child->transform()->set_sizeDelta({10, 10});
  child->transform()->set_localPosition({5, 0, 0});
  // The parent's scale applies to the child's offset before the parent's own position is added: 5
  // * 2 + 100 = 110.
  EXPECT_NEAR(child->transform()->position().x, 110, 1e-3);
  auto k = child->transform()->GetWorldCorners();
  EXPECT_NEAR(k[0].x, 100, 1e-3);  // (5 - 5) * 2 + 100
  EXPECT_NEAR(k[2].x, 120, 1e-3);
  // A half-turn about the vertical axis mirrors the figure: left and right swap.
  child->transform()->set_localEulerAngles({0, 180, 0});
  // Corners keep their index through a rotation, so corner 0 is still the figure's own bottom left
  // and now lies on the right, at 120.
  k = child->transform()->GetWorldCorners();
  EXPECT_NEAR(k[0].x, 120, 1e-3);
  EXPECT_NEAR(k[2].x, 100, 1e-3);
  EXPECT_NEAR(child->transform()->localEulerAngles().y, 180, 1e-3);
  // Inverse transform round-trips.
  Vec3 p = child->transform()->InverseTransformPoint(child->transform()->TransformPoint({3, 4, 0}));
  EXPECT_NEAR(p.x, 3, 1e-3);
  EXPECT_NEAR(p.y, 4, 1e-3);
}

TEST_F(SceneTest, SetParentKeepsOrDropsWorldPlacement) {
  auto* a = GameObject::Create("a");
  a->transform()->set_localPosition({100, 50, 0});
  a->transform()->set_localScale({2, 2, 1});
  auto* b = GameObject::Create("b");
  b->transform()->set_localPosition({30, 30, 0});
  // Keeping the world placement means new local values: x becomes (30 - 100) / 2 = -35, and the
  // local scale has to halve for lossyScale to stay 1.
  b->SetParent(a, true);
  EXPECT_NEAR(b->transform()->position().x, 30, 1e-3);
  EXPECT_NEAR(b->transform()->lossyScale().x, 1, 1e-4);
  EXPECT_NEAR(b->transform()->localPosition().x, -35, 1e-3);
  auto* c = GameObject::Create("c");
  c->transform()->set_localPosition({30, 30, 0});
  // Here the local values are kept and the world placement moves: 30 * 2 + 100 = 160.
  c->SetParent(a, false);
  EXPECT_NEAR(c->transform()->position().x, 160, 1e-3);
}

TEST_F(SceneTest, MovingAParentMovesCachedChildren) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b", a);
  auto* c = GameObject::Create("c", b);
  EXPECT_NEAR(c->transform()->position().x, 0, 1e-4);  // caches the world matrices
  a->transform()->set_localPosition({7, 0, 0});
  EXPECT_NEAR(c->transform()->position().x, 7, 1e-4);
  a->transform()->set_sizeDelta({500, 500});
  c->transform()->set_anchorMin({0, 0});
  c->transform()->set_anchorMax({0, 0});
  // c itself is not touched here, but it is anchored to b's bottom left, so b's new width must
  // still make c's cached place stale. b's centre is at 7 and its left edge 100 further left, at
  // -93.
  b->transform()->set_sizeDelta({200, 200});
  EXPECT_NEAR(c->transform()->position().x, 7 - 100, 1e-3);
}

}  // namespace
