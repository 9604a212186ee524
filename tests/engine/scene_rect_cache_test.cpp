// Rectangles and world placement are cached: whatever changes on an object
// or above it, a transform read before the change reads afterwards exactly
// what a transform built with the change from the start reads.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

namespace {

using namespace engine;

// A canvas, two nested panels whose sizes follow their parents', a leaf
// stretched in the inner one, and a spare parent to move things under.
struct Chain {
  // Plain pointers, not owned by the struct. The test resets the app between its two chains and
  // from then on reads only the second.
  GameObject* root;
  GameObject* outer;
  GameObject* inner;
  GameObject* leaf;
  GameObject* spare;

  // Every run of this constructor gives the same tree, so two chains can differ only through what
  // is done to them later. On a canvas rect of 1080x1920, outer is 0.8 * 1080 - 40 = 824 by 0.5 *
  // 1920 + 10 = 970, inner is 824 - 30 = 794 by 200, and leaf is 774 by 170 after its insets.
  Chain() {
    root = GameObject::Create("Canvas");
    root->AddComponent<ui::Canvas>();
    outer = GameObject::Create("outer", root);
    outer->transform()->set_anchorMin({0.1f, 0.2f});
    outer->transform()->set_anchorMax({0.9f, 0.7f});
    outer->transform()->set_sizeDelta({-40, 10});
    outer->transform()->set_anchoredPosition({15, -25});
    inner = GameObject::Create("inner", outer);
    inner->transform()->set_anchorMin({0, 0.5f});
    inner->transform()->set_anchorMax({1, 0.5f});
    inner->transform()->set_pivot({0.25f, 0.75f});
    inner->transform()->set_sizeDelta({-30, 200});
    leaf = GameObject::Create("leaf", inner);
    leaf->transform()->Stretch(5, 10, 15, 20);
    spare = GameObject::Create("spare", root);
    spare->transform()->Place({0.5f, 0.5f}, {100, 200}, {300, 120}, {0, 1});
  }
};

// Holds the values themselves, so a reading taken from the first chain can still be compared after
// the app is reset.
struct Reading {
  Rect rect;
  std::array<Vec3, 4> corners;
  Vec3 position;
};

// Asks for rect, corners and position together, so one call touches the leaf's size as well as its
// world placement, and both depend on every object above it.
Reading Read(const Chain& c) {
  const RectTransform* t = c.leaf->transform();
  return {t->rect(), t->GetWorldCorners(), t->position()};
}

struct CacheCase {
  const char* name;
  // Takes the chain as an argument so that the same change can be applied to two separate chains.
  std::function<void(Chain&)> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// object's raw bytes, so it has to stay in the namespace of CacheCase.
void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

class RectCacheTest : public ::testing::TestWithParam<CacheCase> {
 protected:
  // The screen size is static state that the ScreenSize case changes, so it is set here and again
  // in TearDown, and no case passes its size on to the next.
  void SetUp() override {
    ui::Install();
    App::Get().Reset();
    ui::Canvas::SetScreenSize({1080, 1920});
  }
  void TearDown() override {
    App::Get().Reset();
    ui::Canvas::SetScreenSize({1080, 1920});
  }
};

TEST_P(RectCacheTest, AChangeReachesEveryCachedReadingBelowIt) {
  Chain cached;
  const Reading before = Read(cached);  // fills every cache of the chain
  (void)before;
  GetParam().change(cached);
  const Reading after = Read(cached);

  // The screen size goes back before the second chain is built, so ScreenSize also starts from
  // 1080x1920 there and makes its own change.
  App::Get().Reset();
  ui::Canvas::SetScreenSize({1080, 1920});
  Chain fresh;
  GetParam().change(fresh);
  const Reading want = Read(fresh);

  EXPECT_NEAR(after.rect.x, want.rect.x, 1e-3f);
  EXPECT_NEAR(after.rect.y, want.rect.y, 1e-3f);
  EXPECT_NEAR(after.rect.width, want.rect.width, 1e-3f);
  EXPECT_NEAR(after.rect.height, want.rect.height, 1e-3f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(after.corners[i].x, want.corners[i].x, 1e-2f) << i;
    EXPECT_NEAR(after.corners[i].y, want.corners[i].y, 1e-2f) << i;
  }
  EXPECT_NEAR(after.position.x, want.position.x, 1e-2f);
  EXPECT_NEAR(after.position.y, want.position.y, 1e-2f);
}

// The list is a function-local static, built on the first call, so it exists whenever the
// instantiation below asks for it.
const std::vector<CacheCase>& CacheCases() {
  static const std::vector<CacheCase> cases = {
      {"OuterAnchors",
       [](Chain& c) {
         c.outer->transform()->set_anchorMin({0, 0});
         c.outer->transform()->set_anchorMax({0.5f, 1});
       }},
      {"OuterSize", [](Chain& c) { c.outer->transform()->set_sizeDelta(Vec2(120, -300)); }},
      {"OuterPivot", [](Chain& c) { c.outer->transform()->set_pivot(Vec2(1, 0)); }},
      {"OuterPosition", [](Chain& c) { c.outer->transform()->set_anchoredPosition(Vec2(-200, 340)); }},
      {"OuterScale", [](Chain& c) { c.outer->transform()->set_localScale(Vec3(0.5f, 2, 1)); }},
      {"OuterRotation", [](Chain& c) { c.outer->transform()->set_localEulerAngles(Vec3(0, 0, 30)); }},
      {"OuterWorldPosition", [](Chain& c) { c.outer->transform()->set_position(Vec3(300, 500, 0)); }},
      {"InnerStretch", [](Chain& c) { c.inner->transform()->Stretch(10, 20, 30, 40); }},
      {"InnerPlace", [](Chain& c) { c.inner->transform()->Place(Vec2(1, 1), Vec2(-50, -60), Vec2(70, 80)); }},
      {"InnerWidthWithCurrentAnchors", [](Chain& c) { c.inner->transform()->SetSizeWithCurrentAnchors(0, 333); }},
      {"InnerLocalPosition", [](Chain& c) { c.inner->transform()->set_localPosition(Vec3(12, 34, 0)); }},
      {"LeafMovedToAnotherParent", [](Chain& c) { c.leaf->SetParent(c.spare, false); }},
      {"LeafMovedKeepingItsPlace", [](Chain& c) { c.leaf->SetParent(c.spare, true); }},
      {"InnerMovedToAnotherParent", [](Chain& c) { c.inner->SetParent(c.spare, false); }},
      {"ScreenSize", [](Chain&) { ui::Canvas::SetScreenSize(Vec2(720, 1600)); }},
      {"SeveralInTurn",
       [](Chain& c) {
         // The reads between the steps fill the caches again, so each later change has to
         // invalidate values computed after the previous one. A cache marked stale only once would
         // fail here.
         c.outer->transform()->set_sizeDelta({0, 0});
         (void)c.leaf->transform()->rect();
         c.inner->transform()->set_localScale({2, 2, 1});
         (void)c.leaf->transform()->GetWorldCorners();
         c.outer->transform()->set_anchorMax({1, 1});
       }},
  };
  return cases;
}

// The case name becomes the end of the test's name, so it must be unique in the list and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Changes, RectCacheTest, ::testing::ValuesIn(CacheCases()),
                         [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

}  // namespace
