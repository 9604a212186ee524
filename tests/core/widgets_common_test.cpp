// The common widgets: the click catcher's one-click rule, the red dot's
// bob, the power toast for a rise and a fall (and its listener on the UI
// root), and the wobble that gives the rotation back.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>

#include "core/format/util_format.h"
#include "core/kernel/event_manager.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_drag_item.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "core/widgets/ui_naughty_ghost.h"
#include "core/widgets/ui_power_tip_bar.h"
#include "core/widgets/ui_power_toast.h"
#include "core/widgets/ui_red_point.h"
#include "engine/audio/audio.h"
#include "engine/ui/event_system.h"
#include "support/registry_fixture.h"
#include "support/managers.h"

using namespace Ostrel;

namespace {

// Shared ground for the widget tests: a fixed 1080 by 1920 screen, a recording audio backend and a
// pool, with widgets parented to the PopUI container. The managers are requested by hand because
// the launch flow does not run.
class CommonWidgetsTest : public testsupport::RegistryFixture {
 protected:
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    RegistryFixture::SetUp();
    // Pinned because the drag test turns canvas y into world y with 1920 - y.
    engine::ui::Canvas::SetScreenSize({1080, 1920});
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    // Borrowed pointer, taken before the move hands ownership to Audio; it may be used only until
    // TearDown replaces the backend.
    audio = backend.get();
    engine::Audio::Get().SetBackend(std::move(backend));
    testsupport::Manager<AudioManager>();
    pool = testsupport::Manager<PoolManager>();
    popUI = testsupport::Manager<UIManager>()->GetUIRoot()->Container(UILevel::PopUI);
  }
  void TearDown() override {
    engine::Audio::Get().SetBackend(nullptr);
    RegistryFixture::TearDown();
  }
  // Clicks at the element's own canvas position, then steps one frame so the effects of the tap
  // are in place before the caller checks them.
  void Tap(engine::RectTransform* r) {
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(r));
    StepFrames(1);
  }

  engine::RecordingAudioBackend* audio = nullptr;
  PoolManager* pool = nullptr;
  engine::RectTransform* popUI = nullptr;
};

struct CatcherCase {
  const char* name;
  bool oneClick;
  // With one-click on, the first tap uses up the catcher, so the new action does not run: 1. With
  // it off, each tap runs one action: 3. A second AddOnClickEvent that added to the first instead
  // of replacing it would give 4.
  int expectedRuns;  // of three taps, the third after a new action is set
};

void PrintTo(const CatcherCase& c, std::ostream* os) { *os << c.name; }

class ClickCatcherTest : public CommonWidgetsTest, public ::testing::WithParamInterface<CatcherCase> {};

TEST_P(ClickCatcherTest, OneClickModeActsOnceWhateverActionComesLater) {
  UIFullScreenPanel* catcher = nullptr;
  auto n = Build(popUI, "Catcher").Stretch().Image().Color(engine::Color::Clear());
  catcher = n.Add<UIFullScreenPanel>();
  catcher->oneClick = GetParam().oneClick;
  int runs = 0;
  catcher->AddOnClickEvent([&] { ++runs; });
  StepFrames(1);  // its first frame registers the click
  Tap(n.rect());
  Tap(n.rect());
  catcher->AddOnClickEvent([&] { ++runs; });
  Tap(n.rect());
  EXPECT_EQ(runs, GetParam().expectedRuns);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClickCatcherTest,
                         ::testing::Values(CatcherCase{"one_click", true, 1}, CatcherCase{"every_click", false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DotCase {
  const char* name;
  // The amplitude follows height times scale: 52 gives 10 and 104 gives 20. At scale 0.1 the same
  // proportion would give 1, which is raised to the minimum of 2.
  float scale, height, amplitude;
};

void PrintTo(const DotCase& c, std::ostream* os) { *os << c.name; }

class RedPointTest : public CommonWidgetsTest, public ::testing::WithParamInterface<DotCase> {};

TEST_P(RedPointTest, BobsByItsDrawnSizeAndNeverLessThanTwo) {
  const DotCase& c = GetParam();
  auto n = Build(popUI, "Dot").Size(c.height, c.height).At(0, 300).Scale(c.scale).Image();
  // Added while the object is inactive, so the bob starts at the activation below and its first
  // position can be read with no frame in between.
  n.Active(false);
  auto* dot = n.Add<UIRedPoint>();
  n.Active(true);
  EXPECT_FLOAT_EQ(dot->Amplitude(), c.amplitude);
  // For the reference dot the y goes 310 at once, 290 after one second and 310 after two.
  EXPECT_FLOAT_EQ(n.rect()->anchoredPosition().y, 300 + c.amplitude) << "jumps up at once";
  StepSeconds(1.0);
  EXPECT_NEAR(n.rect()->anchoredPosition().y, 300 - c.amplitude, 0.05f) << "down after a second";
  StepSeconds(1.0);
  EXPECT_NEAR(n.rect()->anchoredPosition().y, 300 + c.amplitude, 0.05f) << "and up again";
  n.Active(false);
  // Half a second passes before the check, so a bob that restarted itself after the disable would
  // show up too.
  StepSeconds(0.5);
  EXPECT_FALSE(engine::Tweens::IsTweening(n.rect())) << "no bob while disabled";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RedPointTest,
                         ::testing::Values(DotCase{"reference_dot", 1, 52, 10}, DotCase{"tiny_scale", 0.1f, 52, 2},
                                           DotCase{"twice_as_tall", 1, 104, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PowerCase {
  const char* name;
  double now, target;
  std::string_view sound;
  int arrow;  // index into arrowSprite
  engine::Color color;
};

void PrintTo(const PowerCase& c, std::ostream* os) { *os << c.name; }

class PowerToastTest : public CommonWidgetsTest, public ::testing::WithParamInterface<PowerCase> {};

// Follows one bar through its life, so the time steps add up: 0.25 s is mid-count, 0.55 s is after
// the count, 1.45 s is just before the return to the pool and 1.65 s just after it.
TEST_P(PowerToastTest, CountsFromTheOldPowerToTheNewAndGoesBackToItsPool) {
  const PowerCase& c = GetParam();
  UIPowerTipBar* bar = pool->CreateObj<UIPowerTipBar>(popUI);
  ASSERT_NE(bar, nullptr);
  bar->PlayAnimation(c.now, c.target);
  EXPECT_EQ(audio->Count("PlaySound", c.sound), 1);
  EXPECT_EQ(bar->arrowImage->sprite(), bar->arrowSprite[static_cast<std::size_t>(c.arrow)]);
  EXPECT_EQ(bar->changeText->color(), c.color);
  // Exact comparison works because .25 has an exact float form and nothing has moved yet; the end
  // position, 100 units higher, is reached by animation and gets a tolerance.
  EXPECT_EQ(bar->transform()->anchoredPosition().y, -720.25f);

  StepSeconds(0.25);
  const double total = std::stod(bar->totalText->text());
  const double change = std::stod(bar->changeText->text());
  // The change text carries no sign: a fall from 5000 that shows 4600 must read 400, just as a
  // rise from 1000 to 1400 does. The tolerance of 1 covers the rounding of the two texts.
  EXPECT_NEAR(std::abs(total - c.now), change, 1.0) << "the change is the distance counted so far";
  EXPECT_GE(total, std::min(c.now, c.target));
  EXPECT_LE(total, std::max(c.now, c.target));

  StepSeconds(0.3);
  EXPECT_EQ(bar->changeText->text(), "");
  EXPECT_EQ(bar->totalText->text(), UtilFormat::Num2String(c.target));
  EXPECT_NEAR(bar->transform()->anchoredPosition().y, -620.25f, 0.01f);
  // Pulse 0.5 s, pause 0.2 s, shrink 0.3 s: back in the pool one second later.
  StepSeconds(0.9);
  EXPECT_TRUE(bar->IsActive);
  StepSeconds(0.2);
  EXPECT_TRUE(bar->IsInPool());
}

// The bar itself treats equal values as a rise, with the up sound and the green text. Dropping a
// change of nothing is the listener's job, tested below.
INSTANTIATE_TEST_SUITE_P(
    Changes, PowerToastTest,
    ::testing::Values(PowerCase{"equal_counts_as_a_rise", 1000, 1000, UIPowerTipBar::kSoundUp, 0, {0, 1, 0, 1}},
                      PowerCase{"rise", 1000, 1800, UIPowerTipBar::kSoundUp, 0, {0, 1, 0, 1}},
                      PowerCase{"fall", 5000, 4200, UIPowerTipBar::kSoundDown, 1, {1, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes through the ChangePower event instead of creating a bar directly, so it covers the
// listener's filtering and its handling of overlapping changes. The event arguments are the old
// power, then the new.
TEST_F(CommonWidgetsTest, PowerChangeShowsOneToastOverThePanels) {
  auto* toast = GameEntry::UI()->GetUIRoot()->gameObject()->GetComponent<UIPowerToast>();
  ASSERT_NE(toast, nullptr);
  EventManager::Send(EventID::ChangePower, MakeEventArgs(1000.0f, 1000.0f));
  EXPECT_EQ(toast->Current(), nullptr) << "no change, no toast";
  EventManager::Send(EventID::ChangePower, MakeEventArgs(5000.0f, 4800.0f));
  UIPowerTipBar* first = toast->Current();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->parent(), popUI);
  // A second change while the first counts: one bar, from the first start.
  EventManager::Send(EventID::ChangePower, MakeEventArgs(4800.0f, 4200.0f));
  UIPowerTipBar* second = toast->Current();
  ASSERT_NE(second, nullptr);
  // Each fall plays its own sound, even though the two changes end up sharing one visible bar.
  EXPECT_EQ(audio->Count("PlaySound", UIPowerTipBar::kSoundDown), 2);
  StepSeconds(0.55);
  EXPECT_EQ(second->totalText->text(), "4200");
  // Counts active bars only, since an inactive bar may still be a child of the container.
  int shown = 0;
  for (int i = 0; i < popUI->childCount(); ++i)
    if (auto* bar = popUI->GetChild(i)->gameObject()->GetComponent<UIPowerTipBar>(); bar && bar->IsActive) ++shown;
  EXPECT_EQ(shown, 1);
}

// The 200-unit element starts at the screen centre, (540, 960). The move to (620, 900) starts the
// drag with the finger 80 right of and 60 above that centre, so the element stays put there; at
// (700, 700) its centre must be (620, 1160).
TEST_F(CommonWidgetsTest, ADraggedElementKeepsTheOffsetAtWhichItWasGrabbed) {
  auto n = Build(popUI, "Pet").Size(200, 200).At(0, 0).Image();
  auto* drag = n.Add<UIDragItem>();
  int begins = 0, moves = 0, ends = 0;
  drag->AddOnDragBeginListener([&](engine::ui::PointerEventData&) { ++begins; });
  drag->AddOnDragListener([&](engine::ui::PointerEventData&) { ++moves; });
  drag->AddOnDragEndListener([&](engine::ui::PointerEventData&) { ++ends; });
  StepFrames(1);
  auto& events = engine::ui::EventSystem::Get();
  // Canvas positions, y down. The drag starts once the finger has moved
  // past the threshold, 80 right of and 60 above the centre (y up); from
  // then on the element keeps that offset under the finger.
  events.PointerDown({600, 920});
  StepFrames(1);
  const engine::Vec2 path[] = {{620, 900}, {700, 700}, {300, 1300}};
  for (engine::Vec2 p : path) {
    events.PointerMove(p);
    StepFrames(1);
    const engine::Vec3 centre = n.rect()->position();
    EXPECT_NEAR(centre.x, p.x - 80, 0.5f);
    // Pointer positions count y downwards and element positions count it upwards, hence 1920 - p.y
    // before the offset is taken off.
    EXPECT_NEAR(centre.y, (1920 - p.y) - 60, 0.5f);
  }
  events.PointerUp(path[2]);
  StepFrames(1);
  EXPECT_EQ(begins, 1);
  // The move that starts the drag is also reported as a drag, so three moves give one begin and
  // three drags.
  EXPECT_EQ(moves, 3);
  EXPECT_EQ(ends, 1);
  // The offset is element centre minus finger: 540 - 620 = -80, and 960 - 1020 = -60 with y up.
  EXPECT_NEAR(drag->Offset().x, -80, 0.5f);
  EXPECT_NEAR(drag->Offset().y, -60, 0.5f);
}

TEST_F(CommonWidgetsTest, DisablingAWobbleMidShakeRestoresItsRotation) {
  auto n = Build(popUI, "Ghost").Size(100, 100).Image();
  // A start of 12 degrees rather than zero, so a widget that merely reset the rotation to identity
  // would fail.
  n.rect()->set_localEulerAngles({0, 0, 12});
  const engine::Quat start = n.rect()->localRotation();
  n.Active(false);
  n.Add<UINaughtyGhost>();
  n.Active(true);
  StepSeconds(0.4);
  EXPECT_NE(n.rect()->localRotation(), start) << "shaking";
  n.Active(false);
  // Checked with no frame stepped after the disable: the rotation must come back within the
  // deactivation itself.
  EXPECT_EQ(n.rect()->localRotation(), start);
  StepSeconds(1.0);
  EXPECT_EQ(n.rect()->localRotation(), start) << "nothing turns it afterwards";
}

}  // namespace
