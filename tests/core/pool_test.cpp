/*
 * Checks the object pool from the first take to the final destruction, with small components whose
 * templates are registered under test names. A test takes objects with Take or CreateObj, gives
 * them back with RecycleSelf or Recycle, and compares the idle and created counts, the parent and
 * the active flag after each step. Templates live in a static registry, so the fixture registers
 * the test names before each test and removes them afterwards. Destruction needs a frame to take
 * effect, which is why several tests step one before looking.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/assets/asset_names.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "engine/app/app.h"
#include "engine/assets/templates.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "support/managers.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

using namespace Ostrel;

namespace {

// A pooled widget that counts its hooks.
class CountingItem : public PoolObj {
 public:
  // creates counts takes, not constructions: an object that is taken, returned and taken again
  // stands at 2.
  int creates = 0, recycles = 0;
  // Both hooks call the base first, so the pool's own handling still runs and the counters only
  // come on top.
  void OnCreate(const std::string& poolName) override {
    PoolObj::OnCreate(poolName);
    ++creates;
  }
  void OnRecycle() override {
    PoolObj::OnRecycle();
    ++recycles;
  }
};

// Shares nothing with CountingItem but the base, so asking for it under the wrong name gives a
// component lookup that must fail.
class OtherItem : public PoolObj {};

// Stays off the event bus, so that thousands of them are cheap.
class QuietItem : public PoolObj {
 public:
  // Set in the constructor, so the flag is already off when AddComponent hands the component back.
  QuietItem() { NeedRegisterEvent = false; }
};

// Brings its own template, under a name nothing else registers.
class OwnTemplateItem : public PoolObj {
 public:
  // Name and BuildTemplate together let CreateObj work from the type alone. TearDown removes the
  // name again, so the test can rely on it being absent at its start.
  static constexpr std::string_view Name = "PoolTestOwnTemplate";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent) {
    auto n = Build(parent, std::string(Name)).Size(60, 60);
    n.Add<OwnTemplateItem>();
    return n.go();
  }
};

// The real widget of a preloaded name that still has a stand-in.
class DamageItem : public PoolObj {
 public:
  static constexpr std::string_view Name = QAssetBundle::Uidamageitem_tpl::UIDAMAGEITEM;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent) {
    auto n = Build(parent, std::string(Name)).Size(200, 80);
    n.Add<DamageItem>();
    return n.go();
  }
};

// One name per template below. TearDown lists the same four, so a new name has to be added in both
// places.
constexpr const char* kItem = "PoolTestItem";
constexpr const char* kCell = "PoolTestCell";
constexpr const char* kList = "PoolTestList";
constexpr const char* kQuiet = "PoolTestQuiet";

void RegisterTestTemplates() {
  // The object is named with a "(Clone)" ending on purpose: a test checks that the pool strips it
  // and leaves just the pool's name.
  engine::Templates::Register(kItem, [](engine::GameObject* parent) -> engine::GameObject* {
    auto n = Build(parent, std::string(kItem) + "(Clone)").Size(100, 100);
    n.Add<CountingItem>();
    return n.go();
  });
  engine::Templates::Register(kCell, [](engine::GameObject* parent) -> engine::GameObject* {
    auto n = Build(parent, kCell).Size(50, 50);
    n.Add<OtherItem>();
    return n.go();
  });
  // Creates a bare object without the UI builder, since the test that uses it makes more than
  // kMaxIdle of them.
  engine::Templates::Register(kQuiet, [](engine::GameObject* parent) -> engine::GameObject* {
    auto* go = engine::GameObject::Create(kQuiet, parent);
    go->AddComponent<QuietItem>();
    return go;
  });
  // The "Content" child gives the recycling test a level between the list and its pooled items, so
  // the search for children has to go deeper than the direct ones.
  engine::Templates::Register(kList, [](engine::GameObject* parent) -> engine::GameObject* {
    auto n = Build(parent, kList).Size(400, 400).Child("Content", [](UINode&) {});
    n.Add<PoolObj>();
    return n.go();
  });
}

class PoolTest : public testsupport::RegistryFixture {
 protected:
  // The framework alone, without the launch flow opening its own panels.
  bool BootOnSetUp() const override { return false; }
  // The holder is an ordinary parent outside the pool. An object under it is in use, while an idle
  // one sits under the pool's own object.
  void SetUp() override {
    RegistryFixture::SetUp();
    RegisterTestTemplates();
    pool = testsupport::Manager<PoolManager>();
    holder = engine::GameObject::Create("Holder");
  }
  void TearDown() override {
    for (const char* n : {kItem, kCell, kList, kQuiet}) engine::Templates::Unregister(n);
    engine::Templates::Unregister(OwnTemplateItem::Name);
    // The next preload registers the stand-in again.
    engine::Templates::Unregister(DamageItem::Name);
    RegistryFixture::TearDown();
  }
  // Takes from the named pool under the given parent, or under the holder when none is given. The
  // type and the name are independent, which the wrong-type test makes use of.
  template <class T = CountingItem>
  T* Take(const char* name = kItem, engine::GameObject* parent = nullptr) {
    return pool->CreateObj<T>(name, (parent ? parent : holder)->transform());
  }
  PoolManager* pool = nullptr;
  engine::GameObject* holder = nullptr;
};

TEST_F(PoolTest, PreloadFillsOneEntryPerFrameThenHoldsEveryObjectIdle) {
  // Starting the routine already runs its first step, so entry 0 has its pool before any frame
  // passes. With six entries, the loop steps six frames and a seventh ends the routine.
  engine::RoutineHandle h = engine::StartRoutine(pool, pool->Init());
  const auto& list = PoolManager::PreloadList();
  ASSERT_EQ(list.size(), 6u);
  // The first entry is taken at once, each later one a frame after the last.
  for (std::size_t i = 0; i < list.size(); ++i) {
    // After i frames exactly the entries 0 to i have a pool. At i = 2, for example, the first
    // three do and the last three do not.
    for (std::size_t j = 0; j < list.size(); ++j)
      EXPECT_EQ(pool->HasPool(list[j].assetName), j <= i) << "after " << i << " frames: " << list[j].assetName;
    StepFrames(1);
  }
  // All taken objects went back; one more frame ends the task.
  EXPECT_TRUE(h.IsRunning());
  StepFrames(1);
  EXPECT_FALSE(h.IsRunning());
  // Equal idle and created counts mean that each preloaded object went back and none was made
  // twice.
  for (const auto& e : list) {
    EXPECT_EQ(pool->IdleCount(e.assetName), static_cast<std::size_t>(e.count)) << e.assetName;
    EXPECT_EQ(pool->CreatedCount(e.assetName), static_cast<std::size_t>(e.count)) << e.assetName;
    EXPECT_EQ(pool->_proloadAssets.at(std::string(e.assetName)), e.count);
  }
}

TEST_F(PoolTest, AfterThePreloadTheNextFiftyChestRewardsInstantiateNothing) {
  engine::RoutineHandle h = engine::StartRoutine(pool, pool->Init());
  ASSERT_TRUE(RunUntil([&] { return !h.IsRunning(); }, 20));
  const char* name = "UIChestsDrawRewardItem";
  ASSERT_EQ(pool->IdleCount(name), 50u);
  // Counted after the preload, so any object instantiated by the fifty takes would raise it.
  const std::size_t objects = engine::Scene::Get().ObjectCount();
  std::vector<PoolObj*> taken;
  for (int i = 0; i < 50; ++i) taken.push_back(pool->CreateObj<PoolObj>(name, holder->transform()));
  EXPECT_EQ(engine::Scene::Get().ObjectCount(), objects);
  EXPECT_EQ(pool->CreatedCount(name), 50u);
  EXPECT_EQ(pool->IdleCount(name), 0u);
  for (PoolObj* p : taken) {
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsActive);
    EXPECT_TRUE(p->gameObject()->activeInHierarchy());
    EXPECT_EQ(p->gameObject()->parent(), holder);
  }
  // The 51st is a new instance.
  ASSERT_NE(pool->CreateObj<PoolObj>(name, holder->transform()), nullptr);
  // With the idle list empty the pool makes a new object instead of refusing, and the created
  // count moves from 50 to 51.
  EXPECT_EQ(pool->CreatedCount(name), 51u);
}

TEST_F(PoolTest, TakenObjectIsActiveUnderItsParentUnscaledAndNamedWithoutClone) {
  CountingItem* a = Take();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name(), kItem);
  EXPECT_EQ(a->PoolName, kItem);
  EXPECT_TRUE(a->IsActive);
  EXPECT_EQ(a->creates, 1);
  // Given back scaled and taken again under another parent.
  a->transform()->set_localScale({3, 3, 3});
  a->RecycleSelf();
  EXPECT_FALSE(a->IsActive);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  // Idle objects are parked under the pool's object, so they no longer depend on the parent they
  // were used under.
  EXPECT_EQ(a->gameObject()->parent(), pool->gameObject());
  EXPECT_EQ(a->recycles, 1);
  auto* other = engine::GameObject::Create("Other");
  CountingItem* b = Take(kItem, other);
  // The same instance comes back, and the leftovers of its last use must be gone: scale 3 is reset
  // to 1 and the new parent replaces the old.
  EXPECT_EQ(b, a);
  EXPECT_EQ(b->gameObject()->parent(), other);
  EXPECT_EQ(b->transform()->localScale(), engine::Vec3::One());
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_EQ(b->creates, 2);
}

TEST_F(PoolTest, ReturningAnIdleObjectIsRefusedAndChangesNothing) {
  CountingItem* a = Take();
  pool->Recycle(kItem, a);
  ASSERT_EQ(pool->IdleCount(kItem), 1u);
  {
    testsupport::ExpectErrors expected;
    engine::log::Capture cap;
    // The object is given back again by both routes, by pool name and through itself. Each logs
    // one error, two in all, and neither runs the recycle hook again.
    pool->Recycle(kItem, a);
    a->RecycleSelf(false);
    EXPECT_EQ(cap.Count(engine::log::Level::Error), 2);
  }
  EXPECT_EQ(pool->IdleCount(kItem), 1u);
  EXPECT_EQ(a->recycles, 1);
  // The pool holds it once: the next two takes give it, then a new one.
  CountingItem* first = Take();
  // Had the pool stored the object twice, this take would return it to a second user while the
  // first still holds it.
  CountingItem* second = Take();
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);
  EXPECT_EQ(pool->CreatedCount(kItem), 2u);
}

TEST_F(PoolTest, LookupFailuresAreLoggedAndChangeNothing) {
  testsupport::ExpectErrors expected;
  engine::log::Capture cap;
  CountingItem* a = Take();
  // The object is valid and only the pool name is wrong, so it must stay in use under its parent.
  pool->Recycle("NoSuchPool", a);
  EXPECT_TRUE(a->IsActive);
  EXPECT_EQ(a->gameObject()->parent(), holder);

  // A pooled component that never came from a pool has no pool name.
  auto* loose = engine::GameObject::Create("Loose", holder)->AddComponent<CountingItem>();
  loose->RecycleSelf();
  EXPECT_TRUE(loose->gameObject()->activeSelf());
  EXPECT_EQ(loose->recycles, 0);
  // One error from the unknown name and one from the component without a pool name.
  EXPECT_EQ(cap.Count(engine::log::Level::Error, "找不到对象池"), 2);
}

TEST_F(PoolTest, NameWithoutTemplateGivesNothingEveryTime) {
  testsupport::ExpectErrors expected;
  // Repeated to show that a failed attempt leaves nothing behind that the next could return. The
  // pool entry itself is created, but its created count stays 0.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pool->CreateObj<PoolObj>("NoSuchTemplate"), nullptr);
  EXPECT_TRUE(pool->HasPool("NoSuchTemplate"));
  EXPECT_EQ(pool->CreatedCount("NoSuchTemplate"), 0u);
}

TEST_F(PoolTest, ClassWithItsOwnTemplateNeedsNoRegistration) {
  ASSERT_FALSE(engine::Templates::Has(OwnTemplateItem::Name));
  // The first take by type registers the class's template, as the check after it shows.
  OwnTemplateItem* a = pool->CreateObj<OwnTemplateItem>(holder->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->PoolName, OwnTemplateItem::Name);
  EXPECT_EQ(a->gameObject()->parent(), holder);
  EXPECT_TRUE(engine::Templates::Has(OwnTemplateItem::Name));
  a->RecycleSelf();
  // Type and name lead to one pool, so the returned object is found again and the created count
  // stays at 1.
  EXPECT_EQ(pool->CreateObj<OwnTemplateItem>(OwnTemplateItem::Name), a) << "the named form shares the pool";
  EXPECT_EQ(pool->CreatedCount(OwnTemplateItem::Name), 1u);
}

TEST_F(PoolTest, ClassWithItsOwnTemplateReplacesThePreloadStandInOfItsName) {
  engine::RoutineHandle h = engine::StartRoutine(pool, pool->Init());
  ASSERT_TRUE(RunUntil([&] { return !h.IsRunning(); }, 20));
  ASSERT_GT(pool->IdleCount(DamageItem::Name), 0u);
  ASSERT_TRUE(IsPoolStandIn(DamageItem::Name));

  DamageItem* a = pool->CreateObj<DamageItem>(holder->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(IsPoolStandIn(DamageItem::Name));
  StepFrames(1);
  EXPECT_EQ(pool->IdleCount(DamageItem::Name), 0u) << "the idle stand-ins are gone";
  a->RecycleSelf();
  EXPECT_EQ(pool->CreateObj<DamageItem>(holder->transform()), a);
  // Code that goes by name now gets the class too.
  PoolObj* byName = pool->CreateObj<PoolObj>(DamageItem::Name, holder->transform());
  EXPECT_NE(dynamic_cast<DamageItem*>(byName), nullptr);
}

TEST_F(PoolTest, WrongComponentTypeGivesNothingAndKeepsTheObjectPooled) {
  {
    testsupport::ExpectErrors expected;
    // The template has no OtherItem, so the caller gets null, but the object has already been
    // made. It goes idle, and the next correct take uses it: the created count stays at 1.
    EXPECT_EQ(Take<OtherItem>(kItem), nullptr);
  }
  EXPECT_EQ(pool->IdleCount(kItem), 1u);
  EXPECT_NE(Take(), nullptr);
  EXPECT_EQ(pool->CreatedCount(kItem), 1u);
}

struct AutoRecycleCase {
  const char* name;
  bool recycleEarly;  // other code gives it back before the delay ends
  bool retakeEarly;   // and it is taken again for a new use
  bool inUseAfter;    // still out of the pool once the delay has passed
};

class PoolAutoRecycleTest : public PoolTest, public ::testing::WithParamInterface<AutoRecycleCase> {};

// A delayed return must be tied to one use of the object. If it only remembered the object, it
// would take it away from whoever had picked it up in the meantime.
TEST_P(PoolAutoRecycleTest, DelayedReturnOnlyConcernsTheUseItWasAskedFor) {
  const AutoRecycleCase& c = GetParam();
  CountingItem* a = Take();
  // Due at 0.5 s. The early steps happen at 0.2 s and the last check at 0.7 s, after the delay
  // would have ended.
  a->AutoRecycle(0.5f);
  StepSeconds(0.2);
  if (c.recycleEarly) a->RecycleSelf();
  if (c.retakeEarly) {
    ASSERT_EQ(Take(), a);
  }
  // Read after the early return, so that return is already included and only what the timer does
  // later can change the number.
  const int recycles = a->recycles;
  StepSeconds(0.5);
  EXPECT_EQ(a->IsActive, c.inUseAfter);
  // Only the untouched object gains one recycle from the timer. In the other two cases the count
  // has to stay, whether the object is idle or in use again.
  EXPECT_EQ(a->recycles, c.inUseAfter ? recycles : (c.recycleEarly ? recycles : recycles + 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolAutoRecycleTest,
                         ::testing::Values(AutoRecycleCase{"StillOut", false, false, false},
                                           AutoRecycleCase{"ReturnedEarlier", true, false, false},
                                           AutoRecycleCase{"ReturnedAndTakenAgain", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolTest, AutoRecycleWaitsForGameTime) {
  CountingItem* a = Take();
  a->AutoRecycle(1.0f);
  // The scale is static and not part of the pool, so it is set back to 1 at the end. Failed
  // EXPECTs do not leave the test, so that line is still reached.
  engine::Time::set_timeScale(0.5f);
  StepSeconds(1.5);  // 0.75 s of game time
  EXPECT_TRUE(a->IsActive);
  StepSeconds(0.6);  // 1.05 s of game time
  EXPECT_FALSE(a->IsActive);
  engine::Time::set_timeScale(1);
}

TEST_F(PoolTest, RecycleWithChildrenReturnsActivePooledChildrenToTheirOwnPools) {
  PoolObj* list = pool->CreateObj<PoolObj>(kList, holder->transform());
  engine::GameObject* content = list->gameObject()->Find("Content");
  ASSERT_NE(content, nullptr);
  CountingItem* item1 = Take(kItem, content);
  CountingItem* item2 = Take(kItem, content);
  OtherItem* cell = Take<OtherItem>(kCell, item2->gameObject());  // nested one level deeper
  CountingItem* hidden = Take(kItem, content);
  // Hidden by hand, not recycled: it is still in use as far as the pool knows, but the search for
  // active children passes over it.
  hidden->gameObject()->SetActive(false);

  list->RecycleSelf(true);
  EXPECT_EQ(pool->IdleCount(kList), 1u);
  // Two of the three items: item1 and item2 went back, the hidden one did not. The cell inside
  // item2 goes to its own pool and does not stay attached to item2.
  EXPECT_EQ(pool->IdleCount(kItem), 2u);
  EXPECT_EQ(pool->IdleCount(kCell), 1u);
  for (PoolObj* p : std::vector<PoolObj*>{list, item1, item2, cell}) {
    EXPECT_FALSE(p->IsActive) << p->gameObject()->name();
    EXPECT_EQ(p->gameObject()->parent(), pool->gameObject()) << p->gameObject()->name();
  }
  // The inactive child stays where it was, still counted as in use.
  EXPECT_TRUE(hidden->IsActive);
  EXPECT_EQ(hidden->gameObject()->parent(), content);
}

TEST_F(PoolTest, RecycleWithoutChildrenTakesThemAlong) {
  PoolObj* list = pool->CreateObj<PoolObj>(kList, holder->transform());
  CountingItem* item = Take(kItem, list->gameObject());
  // Without the argument children are left alone: the item moves along under the idle list, still
  // marked as in use and missing from its own pool.
  list->RecycleSelf();
  EXPECT_EQ(pool->IdleCount(kItem), 0u);
  EXPECT_TRUE(item->IsActive);
  EXPECT_EQ(item->gameObject()->parent(), list->gameObject());
}

TEST_F(PoolTest, PoolKeepsAtMostTenThousandIdleObjectsAndDestroysTheRest) {
  // Weak handles, because the surplus objects are destroyed and a plain pointer could not be asked
  // whether its object still exists.
  std::vector<engine::Weak<QuietItem>> taken;
  const std::size_t n = PoolManager::kMaxIdle + 2;
  taken.reserve(n);
  for (std::size_t i = 0; i < n; ++i) taken.emplace_back(Take<QuietItem>(kQuiet));
  // Returned in the order they were taken, so the pool is full after index kMaxIdle - 1 and the
  // last two are the ones destroyed.
  for (auto& w : taken) w->RecycleSelf();
  EXPECT_EQ(pool->IdleCount(kQuiet), PoolManager::kMaxIdle);
  StepFrames(1);
  EXPECT_TRUE(taken[PoolManager::kMaxIdle - 1].Alive());
  EXPECT_FALSE(taken[PoolManager::kMaxIdle].Alive());
  EXPECT_FALSE(taken[PoolManager::kMaxIdle + 1].Alive());
}

TEST_F(PoolTest, ObjectsDestroyedWithTheirOwnerAreForgotten) {
  auto* panel = engine::GameObject::Create("Panel");
  std::vector<engine::Weak<CountingItem>> cells;
  for (int i = 0; i < 3; ++i) cells.emplace_back(Take(kItem, panel));
  // One went back but is destroyed by hand while idle.
  cells[0]->RecycleSelf();
  // This one sits idle under the pool, not under the panel, so destroying the panel alone would
  // not reach it.
  engine::Scene::Destroy(cells[0]->gameObject());
  engine::Scene::Destroy(panel);
  StepFrames(1);
  for (auto& w : cells) EXPECT_FALSE(w.Alive());
  // The destroyed idle object must no longer count, or the next take would try to reuse it.
  EXPECT_EQ(pool->IdleCount(kItem), 0u);
  CountingItem* fresh = Take();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->gameObject()->activeInHierarchy());
  // Three destroyed and one new: the created count is a running total and does not go down when
  // objects die.
  EXPECT_EQ(pool->CreatedCount(kItem), 4u);
}

TEST_F(PoolTest, ReturnedWhileItsOwnerIsBeingDestroyedIsNotKept) {
  auto* panel = engine::GameObject::Create("Panel");
  CountingItem* a = Take(kItem, panel);
  engine::Weak<CountingItem> w(a);
  engine::Scene::Destroy(panel);
  // The panel is already marked for destruction but the object still exists until the frame ends,
  // so the call is valid. Keeping it would leave the pool holding an object that is about to
  // disappear.
  a->RecycleSelf();  // a close hook giving cells back after the base close
  StepFrames(1);
  EXPECT_EQ(pool->IdleCount(kItem), 0u);
  EXPECT_NE(Take(), nullptr);
}

}  // namespace
