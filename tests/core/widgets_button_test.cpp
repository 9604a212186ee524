/*
 * Presses buttons through the event system and checks repeats, sounds and press animation in fixed
 * frames. Press and Release queue a pointer event and step one frame to have it handled; Hold then
 * lets time pass, and the long-press listener notes each repeat as game time since the press.
 * Sounds are counted on a recording audio backend. A test that changes the frame length or time
 * scale must do so before Press, which uses both to work out when the press is handled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/event_system.h"
#include "support/managers.h"
#include "support/registry_fixture.h"

using namespace Ostrel;

namespace {

class ButtonTest : public testsupport::RegistryFixture {
 protected:
  // The framework alone, without the launch flow opening its own panels.
  bool BootOnSetUp() const override { return false; }
  // The base set-up comes first, as the managers and the UI root are fetched after it. The backend
  // is handed over to Audio, so a plain pointer is kept beforehand to read the recorded calls.
  void SetUp() override {
    RegistryFixture::SetUp();
    engine::ui::Canvas::SetScreenSize({1080, 1920});
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    audio = backend.get();
    engine::Audio::Get().SetBackend(std::move(backend));
    testsupport::Manager<AudioManager>();
    parent = testsupport::Manager<UIManager>()->GetUIRoot()->Container(UILevel::PopUI)->gameObject();
  }
  void TearDown() override {
    engine::Time::set_timeScale(1);
    // Ends the recording backend's use, so the audio pointer must not be read after this.
    engine::Audio::Get().SetBackend(nullptr);
    RegistryFixture::TearDown();
  }
  // Bind fills in the pointer while the chain runs, which is why the listener can be added right
  // after it.
  MyButton* Make(bool longPress, int anim = 0) {
    MyButton* b = nullptr;
    Build(parent, "Button").Size(300, 120).Button({}, anim).LongPress(longPress).Bind(b);
    b->OnLongPrass().AddListener([this] { fires.push_back(engine::Time::time() - pressedAt); });
    return b;
  }
  void Press(MyButton* b) {
    // Game time of the frame that handles the press.
    pressedAt = engine::Time::time() + dt * engine::Time::timeScale();
    at = engine::ui::EventSystem::CanvasPositionOf(b->transform());
    engine::ui::EventSystem::Get().PointerDown(at);
    // The press is handled in the next frame's input phase.
    engine::App::Get().StepFrames(1, dt);
  }
  void Release() {
    engine::ui::EventSystem::Get().PointerUp(at);
    engine::App::Get().StepFrames(1, dt);
  }
  // Rounded, not cut off: a quotient that lands just under a whole number would otherwise lose a
  // frame.
  void Hold(double seconds) { engine::App::Get().StepFrames(static_cast<int>(std::lround(seconds / dt)), dt); }
  int Sounds() const { return audio->Count("PlaySound", "YX_button"); }

  float dt = 0.01f;
  engine::Vec2 at;
  double pressedAt = 0;
  std::vector<double> fires;
  engine::RecordingAudioBackend* audio = nullptr;
  engine::GameObject* parent = nullptr;
};

// Scale and frame length are paired so that a frame is 0.01 s of game time in each case: 1 x 0.01,
// 2 x 0.005 and 0.5 x 0.02.
struct HoldCase {
  const char* name;
  float timeScale;
  float dt;
};

class ButtonHoldTest : public ButtonTest, public ::testing::WithParamInterface<HoldCase> {};

// Game-time moments of the repeats: 0, 0.3, 0.5, 0.6, then every 0.05 s.
TEST_P(ButtonHoldTest, HeldButtonRepeatsFasterAndFasterInGameTime) {
  const HoldCase& c = GetParam();
  dt = c.dt;
  engine::Time::set_timeScale(c.timeScale);
  MyButton* b = Make(true);
  Press(b);
  Hold(1.0 / c.timeScale);  // one second of game time
  const std::vector<double> expected = {0, 0.3, 0.5, 0.6, 0.65, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95, 1.0};
  ASSERT_EQ(fires.size(), expected.size());
  // Repeats can only fall on frames, so half a frame of game time is the most one may be off.
  const double frame = c.dt * c.timeScale;
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(fires[i], expected[i], frame * 0.5 + 1e-6) << "repeat " << i;
  EXPECT_FLOAT_EQ(b->CurrentInterval(), MyButton::kFastInterval);
  // Release: no more repeats, none for the release itself.
  Release();
  const std::size_t n = fires.size();
  Hold(0.5 / c.timeScale);
  EXPECT_EQ(fires.size(), n);
  // One sound for each repeat and none for the release.
  EXPECT_EQ(Sounds(), static_cast<int>(n));
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonHoldTest,
                         ::testing::Values(HoldCase{"Normal", 1, 0.01f}, HoldCase{"DoubleSpeed", 2, 0.005f},
                                           HoldCase{"HalfSpeed", 0.5f, 0.02f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, DoubleTimeScaleRepeatsTwiceAsFastInRealTime) {
  engine::Time::set_timeScale(2);
  MyButton* b = Make(true);
  Press(b);
  // At normal speed 0.3 s would give only the repeats at 0 and 0.3.
  Hold(0.3);  // 0.6 s of game time: the repeats of 0, 0.3, 0.5 and 0.6
  EXPECT_EQ(fires.size(), 4u);
}

// The button acts on the press itself, so a quick tap gives one repeat and one sound. The second
// that follows shows that letting go ended the repeating.
TEST_F(ButtonTest, LongPressFiresOnPressEvenWhenReleasedAtOnceAndNotOnRelease) {
  MyButton* b = Make(true);
  int clicks = 0;
  b->onClick().AddListener([&clicks] { ++clicks; });
  engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(b->transform()));
  Hold(1.0);
  EXPECT_EQ(fires.size(), 1u);
  EXPECT_FALSE(b->IsLongPressing());
  EXPECT_EQ(Sounds(), 1);
}

TEST_F(ButtonTest, MovingOffAHeldButtonStopsTheRepeatsAtOnce) {
  MyButton* b = Make(true);
  Press(b);
  Hold(0.35);
  ASSERT_EQ(fires.size(), 2u);
  // The next repeat was due at 0.5 s, so one more would be recorded if only the release could stop
  // them.
  engine::ui::EventSystem::Get().PointerMove({5, 5});  // far from the button, still held
  Hold(1.0);
  EXPECT_EQ(fires.size(), 2u);
  EXPECT_FALSE(b->IsLongPressing());
}

TEST_F(ButtonTest, NonInteractableLongPressButtonDoesNotAct) {
  MyButton* b = Make(true);
  b->set_interactable(false);
  Press(b);
  Hold(1.0);
  EXPECT_TRUE(fires.empty());
  EXPECT_EQ(Sounds(), 0);
}

// Switches the buttons off and on three times. If each enable added another sound listener without
// removing the last, one click would play several sounds.
TEST_F(ButtonTest, ClickSoundPlaysOncePerClickOrStepAcrossDisableAndEnable) {
  MyButton* click = Make(false);
  MyButton* hold = Make(true);
  // Moved away so that the two buttons, built in the same place, do not cover each other.
  hold->transform()->set_anchoredPosition({0, 400});
  for (int i = 0; i < 3; ++i) {
    click->gameObject()->SetActive(false);
    click->gameObject()->SetActive(true);
    hold->set_enabled(false);
    hold->set_enabled(true);
  }
  engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(click->transform()));
  Hold(0.1);
  EXPECT_EQ(Sounds(), 1);
  ASSERT_EQ(audio->calls.back().op, "PlaySound");
  EXPECT_FALSE(audio->calls.back().loop);

  Press(hold);
  Hold(0.35);  // steps at 0 and 0.3
  // One from the click before plus two from the held button.
  EXPECT_EQ(Sounds(), 3);
}

TEST_F(ButtonTest, OwnClipNameIsPlayed) {
  MyButton* b = Make(false);
  // Set after the button was built, so the name has to be read when the press happens. The default
  // clip must not play beside it.
  b->ClipName = "YX_GetCommon";
  b->Press();
  EXPECT_EQ(audio->Count("PlaySound", "YX_GetCommon"), 1);
  EXPECT_EQ(Sounds(), 0);
}

// The pressed scale is a factor on the button's own scale; the unknown type 7 is expected to
// behave like no animation.
struct AnimCase {
  const char* name;
  int animType;
  float pressedScale;
};

class ButtonAnimTest : public ButtonTest, public ::testing::WithParamInterface<AnimCase> {};

// Uses an own scale of 2, so Shrink must reach 1.8 and come back to 2. With an own scale of 1 an
// animation to a fixed 0.9 would pass as well.
TEST_P(ButtonAnimTest, PressScalesFromTheButtonsOwnScaleAndBack) {
  const AnimCase& c = GetParam();
  MyButton* b = Make(false, c.animType);
  b->gameObject()->SetActive(false);
  b->transform()->set_localScale({2, 2, 2});
  b->gameObject()->SetActive(true);  // the enable takes the scale in
  Press(b);
  Hold(0.2);
  EXPECT_NEAR(b->transform()->localScale().x, 2 * c.pressedScale, 1e-4);
  Release();
  Hold(0.2);
  EXPECT_NEAR(b->transform()->localScale().x, 2, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonAnimTest,
                         ::testing::Values(AnimCase{"Shrink", 1, 0.9f}, AnimCase{"Grow", 2, 1.1f},
                                           AnimCase{"None", 0, 1.0f}, AnimCase{"Unknown", 7, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches the button near 0.95, between its own scale and the pressed one. If the enable took that
// in as the button's own scale, the checks for 1 and 0.9 would both fail.
TEST_F(ButtonTest, DisabledWhilePressedKeepsItsOwnScale) {
  MyButton* b = Make(false, 1);
  Press(b);
  Hold(0.05);  // half way down
  b->gameObject()->SetActive(false);
  b->gameObject()->SetActive(true);
  EXPECT_NEAR(b->transform()->localScale().x, 1, 1e-4);
  Release();
  Hold(0.2);
  EXPECT_NEAR(b->transform()->localScale().x, 1, 1e-4);
  Press(b);
  Hold(0.2);
  EXPECT_NEAR(b->transform()->localScale().x, 0.9f, 1e-4);
}

// A panel grows its button in and makes it live in the grow-in's
// completion; a tap on any frame of the grow-in must not cut that short.
TEST_P(ButtonAnimTest, ATapDuringAnotherTweenOfTheButtonLeavesItsCompletion) {
  const AnimCase& c = GetParam();
  constexpr float kGrow = 0.2f;
  // Comes to 20 frames of 0.01 s. The loop includes both ends, so it makes 21 taps, from the first
  // frame of the growth to the one where it completes.
  const int frames = static_cast<int>(std::lround(kGrow / dt));
  for (int tapAt = 0; tapAt <= frames; ++tapAt) {
    SCOPED_TRACE("tap at frame " + std::to_string(tapAt));
    MyButton* b = Make(false, c.animType);
    b->transform()->set_localScale({0.5f, 0.5f, 1});
    int completed = 0;
    engine::DOScale(b->transform(), 1.0f, kGrow).OnComplete([&completed] { ++completed; });
    Hold(tapAt * dt);
    Press(b);
    Release();
    // Outlasts whatever is left of the growth as well as the scaling back after the release.
    Hold(kGrow + 0.2f);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(b->transform()->localScale().x, 1, 1e-4);
    // The next pass builds its button in the same place, so this one has to be gone before then or
    // it could take the tap.
    engine::Scene::Destroy(b->gameObject());
    engine::App::Get().StepFrames(1, dt);
  }
}

}  // namespace
