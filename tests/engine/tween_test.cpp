/*
 * Exercises the tween engine by creating tweens on plain variables, scene objects and fake
 * widgets, advancing the app by a chosen time, and comparing values and callback logs with
 * hand-worked numbers. Easing functions and curves are pure and are checked directly; the rest
 * runs through the app singleton, which the fixture resets around each test because tweens live
 * there and not in the handles. Tables drive the easing, endpoint and loop tests, one named test
 * per row. Time moves only when a test steps it, so a tween must be configured before the first
 * step that should see the settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "support/test_support.h"

using namespace engine;

namespace {

// One frame at 60 per second. Frame counts in the tests are chosen against it: 22 frames are
// 0.3667 s and 23 are 0.3833 s.
constexpr float kDt = 1.0f / 60.0f;

// Tweens here often capture locals of the test body by reference, and those locals are gone when
// TearDown runs. The second reset therefore relies on Reset dropping tweens without calling their
// callbacks, which ResetKillsEverything checks.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { App::Get().Reset(); }
  void TearDown() override { App::Get().Reset(); }
  // The scene holds the new object; tests keep only the raw transform pointer and never delete it.
  RectTransform* Tr(const std::string& name = "t") { return GameObject::Create(name)->transform(); }
  static void Step(int frames, float dt = kDt) { App::Get().StepFrames(frames, dt); }
  static void Seconds(double s) { App::Get().StepSeconds(s); }
};

// ---- easing

struct EaseCase {
  Ease ease;
  float half;  // value at t = 0.5
};

// Midpoints follow from the formulas: InQuad gives 0.5 * 0.5 = 0.25, and OutQuad is 1 - 0.25 =
// 0.75. The InOut rows are all 0.5 because the two halves meet there. Back and Elastic leave the
// 0..1 range, so a clamp on the output would fail their rows.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

// The ends are compared exactly, since a tween must land on its end value with no rounding error.
// Inputs outside 0..1 must give the end values too, and not extrapolate.
TEST_P(EaseTest, ExactEndsAndKnownMidpoint) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
  EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
  EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
  // In and out curves mirror each other: in(t) = 1 - out(1 - t).
  EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
  EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
}

// The names become part of the test names, so EaseName must return a distinct string of letters,
// digits or underscores for each row.
INSTANTIATE_TEST_SUITE_P(All, EaseTest, ::testing::ValuesIn(kEaseCases),
                         [](const auto& info) { return std::string(EaseName(info.param.ease)); });

TEST(EaseShape, InIsMirrorOfOut) {
  // Sampled away from 0.5, where the table already fixes the values. For InQuad at 0.3: 0.09 on
  // the left, and 1 - OutQuad(0.7) = 1 - 0.91 = 0.09 on the right.
  const Ease pairs[][2] = {{Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
                           {Ease::InCubic, Ease::OutCubic},     {Ease::InExpo, Ease::OutExpo},
                           {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
                           {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
  for (auto& p : pairs)
    for (float t : {0.1f, 0.3f, 0.7f, 0.9f})
      EXPECT_NEAR(Evaluate(p[0], t), 1 - Evaluate(p[1], 1 - t), 1e-5f) << EaseName(p[0]) << " t=" << t;
}

TEST(EaseShape, BackOvershootParameter) {
  // A larger overshoot dips further below zero.
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 3.0f), Evaluate(Ease::InBack, 0.3f));
  // With overshoot s the curve is t * t * ((s + 1) * t - s); s = 0 leaves t cubed, 0.125 at one
  // half.
  EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);  // no overshoot: cubic
}

// ---- curves

TEST(AnimationCurveTest, HermiteBetweenKeysAndClampedOutside) {
  AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 10);
  EXPECT_FLOAT_EQ(lin.Evaluate(1), 5);
  // Outside its keys a curve holds the nearest key's value; the slope of 5 per second is not
  // continued.
  EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(lin.Evaluate(3), 10);
  AnimationCurve flat = AnimationCurve::EaseInOut(0, 0, 1, 1);  // zero tangents: smoothstep
  // Smoothstep is 3t^2 - 2t^3, so at 0.25 it is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
  // A tangent bends the segment: slope 4 leaving 0 overshoots a straight line early on.
  AnimationCurve bent({Keyframe{0, 0, 0, 4}, Keyframe{1, 1, 0, 0}});
  // The end value contributes 0.15625 and the tangent 4 * 0.140625 = 0.5625, about 0.72 together,
  // where a straight line would give 0.25.
  EXPECT_GT(bent.Evaluate(0.25f), 0.5f);
  // An infinite tangent holds the value (a step).
  AnimationCurve step({Keyframe{0, 1, 0, INFINITY}, Keyframe{1, 2, 0, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1);
  // A curve without keys evaluates to 0.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  AnimationCurve added;
  // Keys are added out of time order on purpose: the key at time 0 must end up in front, as
  // evaluation needs sorted keys.
  added.AddKey({1, 5});
  added.AddKey({0, 3});
  EXPECT_FLOAT_EQ(added.keys().front().value, 3);
}

TEST_F(TweenTest, CurveAsEase) {
  float v = 0;
  // Spans 0..2 in its own time; as an ease it is stretched over the tween.
  AnimationCurve c({Keyframe{0, 0, 0, 0}, Keyframe{1, 0.8f, 0, 0}, Keyframe{2, 1, 0, 0}});
  // The arguments are getter, setter, end value and duration. Halfway through the tween the curve
  // is read at its own time 1, where the key holds 0.8, so v becomes 80.
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 100.0f, 1.0f).SetEase(c);
  Seconds(0.5);
  EXPECT_NEAR(v, 80, 0.01f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(v, 100);
}

// ---- endpoints

struct EndpointCase {
  const char* name;
  // Each maker has to use a duration of 0.37 s, because the test counts frames against that
  // length. Lambdas without captures convert to these plain function pointers.
  Tween (*make)(RectTransform*);
  // Compares with == and no tolerance, so a tween that merely comes close to its end fails.
  bool (*atEnd)(RectTransform*);
};

// The single-axis rows also guard the other axes: AnchorPosX expects y to keep the 6 that the test
// sets beforehand, and ScaleX expects y and z to stay 1.
const EndpointCase kEndpoints[] = {
    {"Move",
     [](RectTransform* t) {
       return DOMove(t, {0.1f, 0.7f, 3.3f}, 0.37f);
     },
     [](RectTransform* t) {
       return t->position() == Vec3{0.1f, 0.7f, 3.3f};
     }},
    {"LocalMoveY", [](RectTransform* t) { return DOLocalMoveY(t, -214.3f, 0.37f); },
     [](RectTransform* t) { return t->localPosition().y == -214.3f; }},
    {"AnchorPos",
     [](RectTransform* t) {
       return DOAnchorPos(t, {-539.6f, 417}, 0.37f);
     },
     [](RectTransform* t) {
       return t->anchoredPosition() == Vec2{-539.6f, 417};
     }},
    {"AnchorPosX", [](RectTransform* t) { return DOAnchorPosX(t, -752, 0.37f); },
     [](RectTransform* t) { return t->anchoredPosition().x == -752 && t->localPosition().y == 6; }},
    {"Scale", [](RectTransform* t) { return DOScale(t, 1.3f, 0.37f); },
     [](RectTransform* t) {
       return t->localScale() == Vec3{1.3f, 1.3f, 1.3f};
     }},
    {"ScaleX", [](RectTransform* t) { return DOScaleX(t, -1, 0.37f); },
     [](RectTransform* t) {
       return t->localScale() == Vec3{-1, 1, 1};
     }},
    {"SizeDelta",
     [](RectTransform* t) {
       return DOSizeDelta(t, {304, 192}, 0.37f);
     },
     [](RectTransform* t) {
       return t->sizeDelta() == Vec2{304, 192};
     }},
    {"RotateBeyond360",
     [](RectTransform* t) {
       // -10830 is 30 full turns and 30 degrees more, so an angle wrapped into one turn could not
       // pass the check.
       return DOLocalRotate(t, {0, 0, -10830}, 0.37f, RotateMode::FastBeyond360);
     },
     [](RectTransform* t) { return t->localEulerAngles().z == -10830; }},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from TweenTest.
class TweenEndpointTest : public TweenTest, public ::testing::WithParamInterface<EndpointCase> {};

TEST_P(TweenEndpointTest, ExactAtCompletionEvenWhenTheLastFrameOvershoots) {
  RectTransform* t = Tr();
  // A start away from every end value, so that atEnd cannot hold before the tween has moved.
  t->set_localPosition({5, 6, 0});
  int completes = 0;
  Tween tw = GetParam().make(t).OnComplete([&] { ++completes; });
  Step(22);  // 0.3667 s: not there yet
  EXPECT_FALSE(GetParam().atEnd(t));
  EXPECT_TRUE(tw.IsActive());
  // Frame 23 reaches 0.3833 s, 0.0133 s past the end. The surplus must be cut off, or the value
  // would run beyond the target.
  Step(1);
  EXPECT_TRUE(GetParam().atEnd(t));
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(tw.IsActive()) << "auto-killed on completion";
}

INSTANTIATE_TEST_SUITE_P(All, TweenEndpointTest, ::testing::ValuesIn(kEndpoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartReadAtStart) {
  float v = 10;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 20.0f, 1.0f);
  Seconds(0.5);
  // The default ease gives 0.75 at half time: 10 + 0.75 * 10 = 17.5. A linear default would give
  // 15.
  EXPECT_NEAR(v, 17.5f, 1e-3f);
}

TEST_F(TweenTest, ValueTypes) {
  int i = 0;
  double d = 0;
  Color c = Color::Black();
  Tweens::To([&] { return i; }, [&](int x) { i = x; }, 10, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return d; }, [&](double x) { d = x; }, 1e12, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color(1, 0.5f, 0, 0), 1.0f).SetEase(Ease::Linear);
  Seconds(0.25);
  // A quarter of the way to 10 is 2.5, which sits on the rounding edge, so either neighbour is
  // accepted.
  EXPECT_TRUE(i == 2 || i == 3) << i;  // rounded, never fractional
  EXPECT_NEAR(d, 0.25e12, 1e9);
  EXPECT_NEAR(c.g, 0.125f, 1e-3f);
  Seconds(0.75);
  EXPECT_EQ(i, 10);
  // Exact equality on a large double shows that the end is stored as given and not rebuilt by
  // interpolation.
  EXPECT_EQ(d, 1e12);
  EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
}

TEST_F(TweenTest, ZeroDurationLandsOnTheFirstUpdate) {
  RectTransform* t = Tr();
  bool done = false;
  // One frame of a zero-length tween both sets the end value and calls OnComplete.
  DOAnchorPosX(t, 304, 0).OnComplete([&] { done = true; });
  Step(1);
  EXPECT_EQ(t->anchoredPosition().x, 304);
  EXPECT_TRUE(done);
}

// ---- delay, loops, relative, speed

TEST_F(TweenTest, DelayKeepsValueAndStartIsReadAfterIt) {
  float v = 0;
  int starts = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
    ++starts;
  });
  Seconds(0.25);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(starts, 0);
  v = 6;  // moved by someone else during the delay: the tween starts from here
  Seconds(0.5);
  EXPECT_EQ(starts, 1);
  // 0.25 s of the 0.5 s tween have run after the delay: 6 + 0.5 * (10 - 6) = 8. A start read at
  // creation would give 5.
  EXPECT_NEAR(v, 8, 0.05f);
  Seconds(0.3);
  EXPECT_EQ(v, 10);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  float atHalfLoop2;  // value 0.5 s into the second loop (loops of 1 s, linear, 0 -> 10)
  float atEnd;
};

// Incremental shifts each loop by the full distance: loop two runs 10 to 20 and passes 15, and
// loop three ends at 30. Yoyo ends where its last loop leads, so an even count returns to 0.
const LoopCase kLoops[] = {
    {"Restart", 3, LoopType::Restart, 5, 10},
    {"YoyoEven", 2, LoopType::Yoyo, 5, 0},
    {"YoyoOdd", 3, LoopType::Yoyo, 5, 10},
    {"Incremental", 3, LoopType::Incremental, 15, 30},
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValuesAndStepCallbacks) {
  const LoopCase& c = GetParam();
  float v = 0;
  int steps = 0, completes = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetLoops(c.loops, c.type)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  Seconds(0.25);
  // Halfway, a yoyo loop reads 5 in both directions. The quarter points tell them apart: 2.5 on
  // the way out and 7.5 at 1.25 s on the way back. Both branches leave the clock at 1.5 s.
  if (c.type == LoopType::Yoyo) {
    EXPECT_NEAR(v, 2.5f, 1e-3f);
    Seconds(1.0);  // 0.25 s into the way back
    EXPECT_NEAR(v, 7.5f, 1e-3f);
    Seconds(0.25);
  } else {
    Seconds(1.25);
  }
  EXPECT_NEAR(v, c.atHalfLoop2, 1e-3f);
  EXPECT_EQ(steps, 1);
  // Runs the clock to 0.1 s past the last loop. For three loops that is 1.5 + 1.6 = 3.1 s.
  Seconds(c.loops - 1.5 + 0.1);
  EXPECT_EQ(v, c.atEnd);
  // The final loop counts as a step as well, so OnStepComplete fires once per loop, including the
  // one that completes the tween.
  EXPECT_EQ(steps, c.loops);
  EXPECT_EQ(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(All, TweenLoopTest, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
  RectTransform* t = Tr();
  bool completed = false;
  Tween spin = DOLocalRotate(t, {0, 0, 90}, 1, RotateMode::FastBeyond360)
                   .SetLoops(-1, LoopType::Incremental)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { completed = true; });
  Seconds(10);
  EXPECT_TRUE(spin.IsActive());
  EXPECT_FALSE(completed);
  // Ten loops of 90 degrees add up to 900, so the angle is kept unwrapped across loops.
  EXPECT_NEAR(t->localEulerAngles().z, 900, 0.01f) << "incremental rotation beyond 360";
  EXPECT_TRUE(std::isinf(spin.Duration()));
}

TEST_F(TweenTest, RelativeAndSpeedBased) {
  RectTransform* t = Tr();
  t->set_localPosition({100, 0, 0});
  Tween rise = DOLocalMoveY(t, 150, 0.5f).SetRelative();
  Seconds(0.6);
  EXPECT_EQ(t->localPosition().y, 150);
  EXPECT_FALSE(rise.IsActive());

  RectTransform* u = Tr("u");
  // Speed-based turns the duration argument into units per second, so the real length comes from
  // the distance: 20 units at 10 per second take 2 s.
  Tween walk = DOMoveX(u, 20, 10).SetSpeedBased().SetEase(Ease::Linear);  // 10 units per second
  Seconds(1.0);
  EXPECT_NEAR(u->position().x, 10, 0.01f);
  EXPECT_NEAR(walk.Duration(), 2, 1e-5f);
  Seconds(1.05);
  EXPECT_EQ(u->position().x, 20);
}

TEST_F(TweenTest, RotateFastTakesTheShortWay) {
  RectTransform* a = Tr("a");
  RectTransform* b = Tr("b");
  a->set_localEulerAngles({0, 0, 350});
  b->set_localEulerAngles({0, 0, 350});
  DOLocalRotate(a, {0, 0, 10}, 1).SetEase(Ease::Linear);
  DOLocalRotate(b, {0, 0, 10}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Seconds(0.5);
  // The short way from 350 to 10 is +20 degrees, so the tween heads for 370 and passes 360. The
  // other mode takes the numbers literally, goes back 340 degrees and passes 180.
  EXPECT_NEAR(a->localEulerAngles().z, 360, 0.01f);
  EXPECT_NEAR(b->localEulerAngles().z, 180, 0.01f);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndComesBack) {
  RectTransform* t = Tr();
  t->set_localScale({1, 1, 1});
  // From swaps the roles: the given 0 becomes the start and is written during this call, and the
  // current scale of 1 becomes the end.
  DOScale(t, 0.0f, 0.5f).From();
  EXPECT_EQ(t->localScale(), Vec3::Zero()) << "applied at once";
  Seconds(0.6);
  EXPECT_EQ(t->localScale(), Vec3::One());
}

// ---- time

TEST_F(TweenTest, ScaledUnscaledAndPerTweenTimeScale) {
  float scaled = 0, real = 0, fast = 0;
  // The lambdas copy the pointer, not the variable behind it, so each float has to outlive its
  // tween.
  auto make = [](float* v) {
    return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  };
  make(&scaled);
  // SetUpdate(true) puts a tween on unscaled time. Its own time scale still applies: 0.2 s at
  // factor 4 gives 0.8.
  make(&real).SetUpdate(true);
  make(&fast).SetUpdate(true).SetTimeScale(4);
  Time::set_timeScale(0);
  Seconds(0.2);
  EXPECT_EQ(scaled, 0) << "time scale 0 freezes scaled tweens";
  EXPECT_NEAR(real, 0.2f, 1e-3f);
  EXPECT_NEAR(fast, 0.8f, 1e-3f);
  Time::set_timeScale(1);
  Seconds(0.5);
  EXPECT_NEAR(scaled, 0.5f, 1e-3f);
}

TEST_F(TweenTest, PauseAndPlay) {
  float v = 0;
  Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  Seconds(0.25);
  tw.Pause();
  EXPECT_FALSE(tw.IsPlaying());
  // Longer than the 0.75 s left, so a pause that did not hold would show as a finished tween.
  // After Play the value goes on from 0.25 without catching up.
  Seconds(1);
  EXPECT_NEAR(v, 0.25f, 1e-3f);
  tw.Play();
  Seconds(0.25);
  EXPECT_NEAR(v, 0.5f, 1e-3f);
}

// ---- kill semantics

TEST_F(TweenTest, KillLeavesTheValueAndSkipsCompletion) {
  float v = 0;
  std::vector<std::string> ev;
  Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { ev.push_back("complete"); })
                 .OnKill([&] { ev.push_back("kill"); });
  Tween copy = tw;
  Seconds(0.5);
  tw.Kill();
  EXPECT_NEAR(v, 5, 1e-3f);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(copy.IsActive()) << "copies share the tween";
  Seconds(1);
  EXPECT_NEAR(v, 5, 1e-3f);
  EXPECT_EQ(ev, (std::vector<std::string>{"kill"}));
  tw.Kill();  // a second kill of a dead handle is harmless
  // Setters on a dead handle do nothing, yet still return something that can be chained.
  tw.SetDelay(1).OnComplete([] {});
  EXPECT_EQ(ev.size(), 1u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  float v = 0;
  std::vector<std::string> ev;
  Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
                 .SetLoops(3, LoopType::Yoyo)
                 .OnComplete([&] { ev.push_back("complete"); })
                 .OnKill([&] { ev.push_back("kill"); });
  Seconds(0.2);
  // The jump crosses all remaining loops: out, back, out, which ends at 10. OnComplete runs before
  // OnKill.
  tw.Kill(true);
  EXPECT_EQ(v, 10) << "odd yoyo count ends at the end value";
  EXPECT_EQ(ev, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, KillByTargetAndById) {
  RectTransform* a = Tr("a");
  RectTransform* b = Tr("b");
  Tween ta1 = DOScale(a, 2, 1), ta2 = DOAnchorPosX(a, 100, 1), tb = DOScale(b, 2, 1);
  float v = 0;
  Tween byId = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetId("panel");
  Tween otherId = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetId(7);
  EXPECT_TRUE(Tweens::IsTweening(a));
  // The DO helpers register the transform as target, so one call finds both the scale and the
  // position tween of a. The return value is the number killed.
  EXPECT_EQ(DOKill(a), 2);
  EXPECT_FALSE(ta1.IsActive());
  EXPECT_FALSE(ta2.IsActive());
  EXPECT_TRUE(tb.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_EQ(Tweens::KillById("panel"), 1);
  EXPECT_FALSE(byId.IsActive());
  EXPECT_TRUE(otherId.IsActive());
  // Ids may be strings or integers. The second argument completes the tween before killing it,
  // which is why v reads 1 afterwards.
  EXPECT_EQ(Tweens::KillById(7, true), 1);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(Tweens::Complete(b), 1);
  EXPECT_EQ(b->localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CompleteOnEndlessLoopsEndsTheCurrentLoop) {
  float v = 0;
  bool done = false;
  Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
                 .SetLoops(-1, LoopType::Incremental)
                 .OnComplete([&] { done = true; });
  Seconds(2.5);
  // At 2.5 s the third loop is running from 20 to 30. With no last loop to jump to, Complete goes
  // to the end of this one and finishes the tween.
  tw.Complete();
  EXPECT_EQ(v, 30);
  EXPECT_TRUE(done);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, KillFromItsOwnCallbacksAndKeepAliveWithoutAutoKill) {
  float v = 0;
  // Declared before the tween so that the callback can capture it by reference; the callback runs
  // only while stepping, after the assignment has filled it in.
  Tween self;
  int updates = 0;
  self = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).OnUpdate([&] {
    if (++updates == 3) self.Kill();
  });
  Seconds(1);
  EXPECT_EQ(updates, 3);

  // Without auto-kill a finished tween stays active and reports IsComplete, so its handle can
  // still restart it. With auto-kill the handle would be dead by now.
  Tween kept = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 5.0f, 0.1f).SetAutoKill(false);
  Seconds(0.2);
  EXPECT_TRUE(kept.IsActive());
  EXPECT_TRUE(kept.IsComplete());
  kept.Restart();
  Step(1);
  EXPECT_LT(v, 5);
  Seconds(0.2);
  EXPECT_EQ(v, 5);
}

TEST_F(TweenTest, StaleHandleStaysDeadWhenItsSlotIsReused) {
  float v = 0;
  Tween old = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
  old.Kill();
  // Read after the kill and before the new tween, so an unchanged size means the free slot was
  // taken again. The old handle must then not match the new occupant, and killing it must leave
  // the new tween running.
  int pool = tween_debug::PoolSize();
  Tween fresh = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
  EXPECT_EQ(tween_debug::PoolSize(), pool) << "the killed slot is reused";
  EXPECT_FALSE(old.IsActive());
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

// ---- destroyed targets

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutCallbacks) {
  for (bool immediate : {false, true}) {
    GameObject* go = GameObject::Create("doomed");
    int sets = 0, callbacks = 0;
    // The getter and setter never touch the object, so SetTarget is the only link through which
    // its destruction can end this tween.
    Tween tw = Tweens::To([&] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1.0f)
                   .SetTarget(go)
                   .OnComplete([&] { ++callbacks; })
                   .OnKill([&] { ++callbacks; });
    Tween move = DOAnchorPosX(go->transform(), 100, 1);
    Step(5);
    int before = sets;
    if (immediate) Scene::DestroyImmediate(go);
    else Scene::Destroy(go);
    Step(1);  // a deferred destroy lands at the end of that frame
    Seconds(2);
    // A deferred destroy still lets the tween update once in that last frame, hence the allowance
    // of one more set.
    EXPECT_LE(sets, before + 1) << immediate;
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(move.IsActive());
    // Even OnKill stays silent here, unlike after an explicit Kill, so cleanup that must follow a
    // destroyed target cannot rely on it.
    EXPECT_EQ(callbacks, 0);
  }
}

TEST_F(TweenTest, SequenceSkipsAChildWhoseTargetDied) {
  GameObject* doomed = GameObject::Create("doomed");
  RectTransform* keep = Tr("keep");
  bool done = false;
  Sequence s = Tweens::Sequence();
  // Join starts the second tween together with the first. Three frames later one target dies; the
  // sequence must still run to its end, move the other child and report completion.
  s.Append(DOAnchorPosX(doomed->transform(), 50, 0.5f)).Join(DOAnchorPosX(keep, 50, 0.5f)).OnComplete([&] {
    done = true;
  });
  Step(3);
  Scene::DestroyImmediate(doomed);
  Seconds(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(keep->anchoredPosition().x, 50);
}

// ---- sequences

TEST_F(TweenTest, SequenceTimeline) {
  RectTransform* t = Tr();
  std::vector<std::string> ev;
  // Builds a callback that logs its label. It copies only the char pointer, which is enough for
  // string literals, and refers to ev, which must outlive the sequence.
  auto at = [&](const char* what) { return [&ev, what] { ev.push_back(what); }; };
  Sequence s = Tweens::Sequence();
  s.Append(DOAnchorPosX(t, 100, 0.5f).SetEase(Ease::Linear).OnComplete(at("x done")))  // 0 .. 0.5
      .Join(DOScale(t, 2, 0.25f).SetEase(Ease::Linear))                                // 0 .. 0.25
      .AppendInterval(0.25f)                                                           // .. 0.75
      .AppendCallback(at("callback"))                                                  // 0.75
      .Append(DOAnchorPosY(t, 40, 0.25f).SetEase(Ease::Linear).SetDelay(0.1f))         // 0.85 .. 1.1
      .Insert(0.2f, DOSizeDelta(t, {10, 10}, 0.1f))                                    // 0.2 .. 0.3
      .InsertCallback(0, at("start"))
      .OnComplete(at("seq done"));
  // 0.5 + 0.25 + 0.1 delay + 0.25 = 1.1. A child's delay counts towards the length, while joined
  // and inserted items that end earlier add nothing.
  EXPECT_NEAR(s.Duration(), 1.1f, 1e-5f);
  Step(1);
  EXPECT_EQ(ev, (std::vector<std::string>{"start"}));
  // Takes off the frame already stepped, so the clock stands at 0.25 s: x is halfway and the
  // joined scale has just ended.
  Seconds(0.25 - kDt);
  EXPECT_NEAR(t->anchoredPosition().x, 50, 0.01f);
  EXPECT_NEAR(t->localScale().x, 2, 1e-4f);
  // The callback sits exactly at 0.75 s, so this also checks that an event on the boundary of a
  // step fires in that step.
  Seconds(0.5);  // 0.75
  EXPECT_EQ(t->anchoredPosition().x, 100);
  EXPECT_EQ(t->sizeDelta(), Vec2(10, 10));
  EXPECT_EQ(ev, (std::vector<std::string>{"start", "x done", "callback"}));
  EXPECT_EQ(t->anchoredPosition().y, 0) << "the delayed step has not begun";
  Seconds(0.4);
  EXPECT_EQ(t->anchoredPosition().y, 40);
  EXPECT_EQ(ev.back(), "seq done");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceRestartLoopsReplayChildrenAndCallbacks) {
  RectTransform* t = Tr();
  int calls = 0, childDone = 0;
  Sequence s = Tweens::Sequence();
  s.AppendCallback([&] { ++calls; })
      .Append(DOAnchorPosX(t, 10, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++childDone; }))
      .SetLoops(3);
  Seconds(0.75);  // a quarter into the second loop
  // Loop two is halfway through the child's 0.5 s. A start read again at the loop's beginning
  // would be 10, and x would then stay at 10 instead of passing 5.
  EXPECT_NEAR(t->anchoredPosition().x, 5, 0.01f) << "restarted from the child's start";
  EXPECT_EQ(calls, 2);
  Seconds(1.0);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(childDone, 3);
  EXPECT_EQ(t->anchoredPosition().x, 10);
}

TEST_F(TweenTest, SequenceYoyoEaseAndNesting) {
  RectTransform* t = Tr();
  Sequence inner = Tweens::Sequence();
  // The second child takes its start value when its turn comes, so it continues from 10.
  inner.Append(DOAnchorPosX(t, 10, 0.5f).SetEase(Ease::Linear)).Append(DOAnchorPosX(t, 20, 0.5f).SetEase(Ease::Linear));
  Sequence outer = Tweens::Sequence();
  // The ease bends the time of the whole nested timeline: at 0.5 s InQuad gives 0.25, halfway
  // through the first inner child, so x is 5.
  outer.Append(inner).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Seconds(0.5);  // eased timeline: 0.25 s -> halfway through the first child
  EXPECT_NEAR(t->anchoredPosition().x, 5, 0.05f);
  Seconds(0.5);
  EXPECT_NEAR(t->anchoredPosition().x, 20, 1e-3f);
  Seconds(0.5);  // back half way in eased time: timeline at 0.25 again
  // The way back replays the same eased curve in reverse. Easing the return afresh would put the
  // timeline at 0.75 and x at 15.
  EXPECT_NEAR(t->anchoredPosition().x, 5, 0.05f);
  Seconds(0.6);
  EXPECT_EQ(t->anchoredPosition().x, 0);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive()) << "nested tweens die with their sequence";
}

TEST_F(TweenTest, SequenceKillStopsChildrenAndCallbacks) {
  RectTransform* t = Tr();
  int calls = 0;
  Sequence s = Tweens::Sequence();
  Tween child = DOAnchorPosX(t, 100, 1).SetEase(Ease::Linear);
  s.Append(child).AppendCallback([&] { ++calls; });
  Seconds(0.5);
  s.Kill();
  // Read after the kill, so the later comparison shows that neither the sequence nor the child
  // moves x any further.
  float x = t->anchoredPosition().x;
  Seconds(1);
  EXPECT_EQ(t->anchoredPosition().x, x);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(child.IsActive());
}

TEST_F(TweenTest, SequenceRefusesChangesOnceStartedAndBadChildren) {
  RectTransform* t = Tr();
  Sequence s = Tweens::Sequence();
  Tween a = DOScale(t, 2, 0.1f);
  s.Append(a);
  // Set up before the refused calls so that it covers all of them; the appends above it are valid.
  testsupport::ExpectErrors allow;
  Sequence other = Tweens::Sequence();
  other.Append(a);  // already in a sequence
  s.Append(s);      // itself
  Step(1);
  s.AppendInterval(5);  // started
  // Still the length of the one accepted child. Had the interval been taken after the start, the
  // duration would be 5.1.
  EXPECT_NEAR(s.Duration(), 0.1f, 1e-5f);
  Tween plain = DOScale(t, 1, 0.1f);
  plain.Append(DOScale(t, 1, 0.1f));  // not a sequence
}

// ---- shake, punch, jump

TEST_F(TweenTest, ShakesAndPunchesEndWhereTheyStarted) {
  // A fixed seed makes the shake the same on every run, so the lower bound on maxDy cannot fail by
  // chance.
  Tweens::SetRandomSeed(7);
  RectTransform* t = Tr();
  t->set_anchoredPosition({10, 20});
  t->set_localEulerAngles({0, 0, 30});
  float maxDy = 0, maxDx = 0;
  DOShakeAnchorPos(t, 0.5f, Vec2{0, 5}, 10, 90).OnUpdate([&] {
    maxDy = std::max(maxDy, std::fabs(t->anchoredPosition().y - 20));
    maxDx = std::max(maxDx, std::fabs(t->anchoredPosition().x - 10));
  });
  DOShakeRotation(t, 0.5f, Vec3{0, 0, 10}, 2, 5);
  Seconds(0.6);
  EXPECT_EQ(t->anchoredPosition(), Vec2(10, 20));
  EXPECT_EQ(t->localEulerAngles().z, 30);
  EXPECT_GT(maxDy, 1.0f);
  // The strength caps the offset on each axis: at most 5 on y, and exactly nothing on x where it
  // is 0.
  EXPECT_LE(maxDy, 5.0f + 1e-4f);
  EXPECT_EQ(maxDx, 0) << "no strength on x";

  float maxScale = 0;
  DOPunchScale(t, {0.2f, 0.2f, 0}, 0.5f).OnUpdate([&] { maxScale = std::max(maxScale, t->localScale().x); });
  Seconds(0.6);
  EXPECT_EQ(t->localScale(), Vec3::One());
  // The punch peaks near 1 + 0.2. Values are sampled once per frame, so the true peak can fall
  // between samples, hence the tolerance.
  EXPECT_NEAR(maxScale, 1.2f, 0.03f);
}

TEST_F(TweenTest, JumpArcsAndLands) {
  RectTransform* t = Tr();
  float peak = -1;
  // Height 50, one jump, 1 s: the top of the arc comes at half time, when x is halfway too. The
  // landing is compared exactly, so no trace of the arc may remain in y.
  DOLocalJump(t, {100, 0, 0}, 50, 1, 1.0f).OnUpdate([&] { peak = std::max(peak, t->localPosition().y); });
  Seconds(0.5);
  EXPECT_NEAR(t->localPosition().x, 50, 0.5f);
  EXPECT_NEAR(t->localPosition().y, 50, 0.5f);
  Seconds(0.6);
  EXPECT_EQ(t->localPosition(), Vec3(100, 0, 0));
  EXPECT_NEAR(peak, 50, 0.5f);
}

// ---- widgets and text

class FakeWidget : public Component {
 public:
  // The widget tweens find these accessors by name, as this type is unknown to the engine.
  // Renaming one breaks the calls below.
  Color color() const { return color_; }
  void set_color(Color c) {
    color_ = c;
    ++colorSets;
  }
  float fillAmount() const { return fill_; }
  // Stores the value unclamped, so the limit of 1 seen in the test must come from the tween
  // itself.
  void set_fillAmount(float f) { fill_ = f; }
  const std::string& text() const { return text_; }
  void set_text(std::string_view s) { text_ = std::string(s); }
  int colorSets = 0;

 private:
  Color color_ = Color(1, 0, 0, 1);
  float fill_ = 0;
  std::string text_;
};

// Has an alpha instead of a colour, which makes DOFade go through the other pair of accessors.
class FakeGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void set_alpha(float a) { alpha_ = a; }

 private:
  float alpha_ = 1;
};

TEST_F(TweenTest, WidgetTweensThroughTheirAccessors) {
  auto* go = GameObject::Create("w");
  auto* w = go->AddComponent<FakeWidget>();
  auto* g = go->AddComponent<FakeGroup>();
  DOFade(w, 0.25f, 0.5f);
  DOFade(g, 0, 0.5f);
  DOFillAmount(w, 1.7f, 0.5f);  // clamped to 1
  Step(5);
  // Passes only if the fade reads the current colour at each update and replaces just its alpha; a
  // colour remembered from the start would bring the red back.
  w->set_color(Color(0, 1, 0, w->color().a));  // rgb changed during an alpha tween survives
  Seconds(0.5);
  EXPECT_EQ(w->color(), Color(0, 1, 0, 0.25f));
  EXPECT_EQ(g->alpha(), 0);
  EXPECT_EQ(w->fillAmount(), 1);
  EXPECT_GT(w->colorSets, 1);
  // The three earlier tweens have finished and killed themselves, so nothing is left to count.
  EXPECT_EQ(DOKill(w), 0);
  DOColor(w, Color::White(), 0.2f);
  EXPECT_EQ(DOKill(w), 1);
}

TEST_F(TweenTest, TextTypesInVisibleCharacters) {
  auto* w = GameObject::Create("w")->AddComponent<FakeWidget>();
  // Four characters are visible, one per 0.25 s. Tags take no time and are closed even in partial
  // text, and a multi-byte character appears whole.
  DOText(w, "<color=#ff0000>战斗</color>开始", 1.0f).SetEase(Ease::Linear);
  Seconds(0.25);
  EXPECT_EQ(w->text(), "<color=#ff0000>战</color>");
  Seconds(0.5);
  EXPECT_EQ(w->text(), "<color=#ff0000>战斗</color>开");
  Seconds(0.3);
  EXPECT_EQ(w->text(), "<color=#ff0000>战斗</color>开始");

  w->set_text("abcdef");
  DOText(w, "XY", 1.0f, false).SetEase(Ease::Linear);
  // Half of "XY" is one character, which replaces the first of the old text. At the end the
  // remaining old text is dropped.
  Seconds(0.5);
  EXPECT_EQ(w->text(), "Xbcdef") << "the rest of the old text follows";
  Seconds(0.6);
  EXPECT_EQ(w->text(), "XY");
}

TEST_F(TweenTest, TextRestartLoopTypesAgain) {
  auto* w = GameObject::Create("w")->AddComponent<FakeWidget>();
  DOText(w, ". . .", 1.0f).SetEase(Ease::Linear).SetLoops(-1);
  // 0.2 s into the second loop, one of five characters is due. The loop starts from the original
  // empty text; otherwise the tail of the first pass would follow the dot.
  Seconds(1.2);
  EXPECT_EQ(w->text(), ".");
}

// ---- awaiting

Routine AwaitTween(Tween t, std::vector<std::string>* log) {
  // The tween handle is a by-value parameter, so the coroutine keeps its own copy while suspended.
  // The log is only pointed to and must outlive the routine.
  co_await t;
  log->push_back("resumed");
}

TEST_F(TweenTest, RoutineAwaitsCompletionOrKill) {
  class Host : public Component {};
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  RectTransform* t = Tr();
  std::vector<std::string> log;
  Tween done = DOScale(t, 2, 0.5f);
  Tween killed = DOAnchorPosX(t, 5, 10);
  StartRoutine(h, AwaitTween(done, &log));
  StartRoutine(h, AwaitTween(killed, &log));
  Seconds(0.45);
  EXPECT_TRUE(log.empty());
  Seconds(0.1);
  EXPECT_EQ(log.size(), 1u);
  // A kill wakes the waiting routine just as completion does, so code after co_await cannot assume
  // the tween reached its end.
  killed.Kill();
  Step(1);
  EXPECT_EQ(log.size(), 2u);
  // A dead tween is awaited without a wait.
  StartRoutine(h, AwaitTween(done, &log));
  // No frame is stepped in between: StartRoutine runs the body at once, and awaiting a finished
  // tween does not suspend it.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, ResetKillsEverything) {
  float v = 0;
  int calls = 0;
  Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).OnKill([&] { ++calls; });
  Tweens::SetCapacity(500, 125);
  App::Get().Reset();
  EXPECT_FALSE(tw.IsActive());
  // Reset ends tweens without OnKill. The fixture depends on this, because captured locals no
  // longer exist when TearDown resets the app.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
