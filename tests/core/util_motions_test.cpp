/*
 * Plays Util's pop-up motions on a mask and a body while the game is paused, and reads scale,
 * height and alpha as frames are stepped. Some tests follow a motion frame by frame to catch its
 * overshoot; a table test checks where each one ends. Others start a motion on top of another or
 * pass null parts. Since the time scale is 0 throughout, a motion that used game time would never
 * move and would fail these checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/util/util.h"
#include "engine/app/app.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

using namespace Ostrel;
using namespace engine;
using namespace engine::ui;

namespace {

constexpr float kScreenH = 1920;

// A pop-up: a full-screen dimming mask and a 600 x 400 body, with the game
// paused so that only unscaled time can move them.
class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App::Get().Reset();
    Canvas::SetScreenSize({1080, kScreenH});
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    GameObject* maskGo = GameObject::Create("Mask", root);
    maskGo->transform()->Stretch();
    mask = maskGo->AddComponent<Image>();
    mask->set_color({0, 0, 0, 1});
    GameObject* bodyGo = GameObject::Create("Body", root);
    bodyGo->transform()->Place({0.5f, 0.5f}, {0, 0}, {600, 400});
    bodyGo->AddComponent<Image>();
    body = bodyGo->transform();
    Time::set_timeScale(0);
  }
  void TearDown() override {
    Time::set_timeScale(1);
    App::Get().Reset();
  }
  // A whole second goes by in frames of 1/60 s unless a test asks for another step.
  static void Real(double seconds, float dt = 1.0f / 60.0f) { App::Get().StepSeconds(seconds, dt); }
  float Scale() const { return body->localScale().x; }
  float Y() const { return body->localPosition().y; }
  // Gives -1 when the body has no group, a value no alpha check expects, so a missing group fails
  // instead of passing for a transparent one.
  float GroupAlpha() const {
    auto* g = body->gameObject()->GetComponent<CanvasGroup>();
    return g ? g->alpha() : -1;
  }

  Image* mask = nullptr;
  RectTransform* body = nullptr;
};

// Leaves the body half finished, starts the pop-in and expects a clean start: scale 0 and full
// alpha at once. Over the next second the scale must go from 0 up to 1.1, back to 0.96 and then to
// 1.
TEST_F(MotionTest, DoScaleRestartsFromZeroAndFirstMovesAfterThePause) {
  // Left half-faded and half-scaled by an earlier motion.
  body->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.3f);
  body->set_localScale({0.5f, 0.5f, 0.5f});

  Tween s = Util::DoScale(body);
  EXPECT_TRUE(s.IsActive());
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_EQ(GroupAlpha(), 1.0f);

  App::Get().Tick(0.02f);  // inside the 0.03 s pause
  EXPECT_EQ(Scale(), 0.0f);
  App::Get().Tick(0.02f);  // 0.04 s: the first step has begun
  EXPECT_GT(Scale(), 0.0f);

  // The low starts above any scale reached and is followed only once the peak has passed 1.09;
  // otherwise the climb from 0 would be taken for the dip.
  float peak = 0, low = 2;
  for (int i = 0; i < 60; ++i) {
    App::Get().Tick(1.0f / 60.0f);
    peak = std::max(peak, Scale());
    if (peak > 1.09f) low = std::min(low, Scale());
  }
  EXPECT_NEAR(peak, 1.1f, 0.01f);
  EXPECT_NEAR(low, 0.96f, 0.01f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(MotionTest, DoScaleWithMaskAgainRestartsTheFadeFromZero) {
  Util::DoScaleWithMask(mask, body, 0.8f);
  EXPECT_EQ(mask->alpha(), 0.0f);
  Real(0.2);
  // A linear fade to 0.8 over 0.26 s stands at about 0.62 here, far enough along for a restart to
  // be told from a continuation.
  const float partWay = mask->alpha();
  EXPECT_GT(partWay, 0.4f);

  Util::DoScaleWithMask(mask, body, 0.8f);
  EXPECT_EQ(mask->alpha(), 0.0f);
  EXPECT_EQ(Scale(), 0.0f);
  // After 0.1 s the restarted fade should be near 0.31. Going on from 0.62 would give more than
  // that, well outside the tolerance.
  Real(0.1);
  // Linear from 0 again, not continuing from where the first fade was.
  EXPECT_NEAR(mask->alpha(), 0.8f * 0.1f / 0.26f, 0.05f);
  Real(1);
  EXPECT_FLOAT_EQ(mask->alpha(), 0.8f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(MotionTest, DoMoveUpStartsBelowTheScreenAndSettlesAtZero) {
  // Comes to -1160. With the 400 high body centred there, its top edge lies at -960, just on the
  // bottom edge of the 1920 high screen.
  const float below = -(400 + kScreenH) / 2;
  Tween s = Util::DoMoveUp(body);
  EXPECT_FLOAT_EQ(Y(), below);
  App::Get().Tick(0.02f);
  EXPECT_FLOAT_EQ(Y(), below);
  // Records the highest point, since the body rises past its goal to about 30 before it settles at
  // 0.
  float top = below;
  for (int i = 0; i < 60; ++i) {
    App::Get().Tick(1.0f / 60.0f);
    top = std::max(top, Y());
  }
  EXPECT_NEAR(top, 30, 0.5f);
  EXPECT_FLOAT_EQ(Y(), 0);
  EXPECT_FALSE(s.IsActive());
}

// Every motion at time scale 0, one second of real time later.
struct EndCase {
  const char* name;
  std::function<Tween(Image*, RectTransform*)> run;
  float scale, y, groupAlpha, maskAlpha;
};

const float kBelow = -(400 + kScreenH) / 2;
// The mask alpha is 1 in the rows without a mask, because the test sets it to 1 and those motions
// must leave it alone. Hiding ends at group alpha 0, and the move back down also ends below the
// screen.
const EndCase kEnds[] = {
    {"DoScale", [](Image*, RectTransform* b) { return Util::DoScale(b); }, 1, 0, 1, 1},
    {"DoScaleWithMask", [](Image* m, RectTransform* b) { return Util::DoScaleWithMask(m, b, 0.8f); }, 1, 0, 1, 0.8f},
    {"DoHide", [](Image*, RectTransform* b) { return Util::DoHide(b); }, 0, 0, 0, 1},
    {"DoHideWithMask", [](Image* m, RectTransform* b) { return Util::DoHideWithMask(m, b); }, 0, 0, 0, 0},
    {"DoMoveUp", [](Image*, RectTransform* b) { return Util::DoMoveUp(b); }, 1, 0, 1, 1},
    {"DoMoveUpWithMask", [](Image* m, RectTransform* b) { return Util::DoMoveUpWithMask(m, b, 0.5f); }, 1, 0, 1, 0.5f},
    {"DoMoveUpBack", [](Image*, RectTransform* b) { return Util::DoMoveUpBack(b); }, 1, kBelow, 0, 1},
    {"DoMoveUpBackWithMask", [](Image* m, RectTransform* b) { return Util::DoMoveUpBackWithMask(m, b); }, 1, kBelow, 0,
     0},
};

TEST_F(MotionTest, EveryMotionEndsInItsStateOnRealTime) {
  for (const EndCase& c : kEnds) {
    SCOPED_TRACE(c.name);
    // Each row would otherwise begin where the last one ended, for example at scale 0 after
    // DoHide.
    body->set_localScale(Vec3::One());
    body->set_localPosition({});
    body->gameObject()->GetOrAddComponent<CanvasGroup>()->set_alpha(1);
    mask->set_alpha(1);
    // Lives for one pass only, so the second stepped below must be longer than the motion that
    // refers to it.
    bool completed = false;
    Tween t = c.run(mask, body);
    t.OnComplete([&] { completed = true; });
    Real(1);
    EXPECT_TRUE(completed);
    EXPECT_NEAR(Scale(), c.scale, 1e-4f);
    EXPECT_NEAR(Y(), c.y, 1e-3f);
    EXPECT_NEAR(GroupAlpha(), c.groupAlpha, 1e-4f);
    EXPECT_NEAR(mask->alpha(), c.maskAlpha, 1e-4f);
  }
}

TEST_F(MotionTest, HidingDuringThePopInWins) {
  Util::DoScaleWithMask(mask, body, 0.8f);
  Real(0.1);
  Util::DoHideWithMask(mask, body);
  // Long enough for a pop-in that was still alive to finish at scale 1 and mask alpha 0.8, so the
  // zeros below show that it was stopped.
  Real(1.5);
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_EQ(mask->alpha(), 0.0f);
}

TEST_F(MotionTest, NullBodiesAndMasksAreIgnored) {
  EXPECT_FALSE(Util::DoScale(nullptr).IsActive());
  EXPECT_FALSE(Util::DoMoveUpBack(nullptr).IsActive());
  // A missing mask drops only the fade: the body still plays its motion to the end.
  Tween t = Util::DoScaleWithMask(nullptr, body, 0.8f);
  EXPECT_TRUE(t.IsActive());
  Real(1);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

}  // namespace
