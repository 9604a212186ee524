// Every kind of the run's pop-ups, tapped as an impatient player taps: on
// each frame of its opening, every button of it is pressed and released
// through the event system. However the tap cut into the panel's entrance
// (its cards growing in, its title dropping), the panel must still be
// played to its close by tapping on: a step hung on an entrance tween's
// completion that a tap kills would leave it dead, and the run with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/ui/ui_base.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "run/run_panels.h"
#include "run/settlement/ui_battle_tips.h"
#include "run_fixture.h"
#include "support/test_support.h"

namespace runtest {
namespace {

bool Live(const UIBase* p) { return p && !p->IsDestroying() && !p->IsClosed(); }

struct PanelCase {
  std::string name;
  const PanelEntry* entry;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

std::vector<PanelCase> RunPopUps() {
  std::vector<PanelCase> cases;
  for (const PanelEntry& e : RunPanels())
    if (e.name != UIBattleScene::Name) cases.push_back({std::string(e.name), &e});
  return cases;
}

class PanelTapTest : public RunFixture, public ::testing::WithParamInterface<PanelCase> {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    MakeLevel(1, {{LevelEventType::Story}, {LevelEventType::Story}});
  }

  // A fresh run under each try, so that a skill won in one is offered anew;
  // none under the prompt that resumes a run, which is asked at home.
  void FreshRun() {
    if (UIBattleScene* old = Scene()) GameEntry::UI()->CloseUI(old);
    StepFixedFrames(2);
    if (GetParam().name == UIBattleTips::Name) return;
    Open(1);
    StepFixedSeconds(0.5);
  }

  // Where a tap on a panel can do something, in the order of its tree: the
  // middle of each button, and the top of each surface that closes it when
  // tapped beside its card. The pause menu's give-up switch would end the
  // run instead of the panel.
  static std::vector<engine::Vec2> Targets(UIBase* panel) {
    std::vector<engine::Vec2> at;
    for (engine::ui::Button* b : panel->gameObject()->GetComponentsInChildren<engine::ui::Button>())
      if (b->gameObject()->activeInHierarchy() && b->IsInteractable() && b->gameObject()->name() != "HomeSwitch")
        at.push_back(engine::ui::EventSystem::CanvasPositionOf(Face(b)));
    for (UIFullScreenPanel* s : panel->gameObject()->GetComponentsInChildren<UIFullScreenPanel>())
      if (s->gameObject()->activeInHierarchy())
        at.push_back({engine::ui::EventSystem::CanvasPositionOf(s->transform()).x, kNearTheTop});
    return at;
  }
  static constexpr float kNearTheTop = 40;
  static constexpr float kMiddle = 540;

  // What a player sees of a button and taps: its own picture, else the
  // first picture under it that takes taps.
  static engine::RectTransform* Face(engine::ui::Button* b) {
    for (engine::ui::Graphic* g : b->gameObject()->GetComponentsInChildren<engine::ui::Graphic>())
      if (g->raycastTarget() && g->gameObject()->activeInHierarchy()) return g->gameObject()->transform();
    return b->transform();
  }

  // A press and release there, handled in the next frame.
  void Tap(engine::Vec2 at) {
    engine::ui::EventSystem::Get().Click(at);
    StepFixedFrames(1);
  }

  // The pop-up in front: the last opened and shown that is not the run screen.
  static UIBase* Front() {
    UIBase* front = nullptr;
    for (UIBase* p : GameEntry::UI()->OpenPanels())
      if (Live(p) && p->IsShow() && p->gameObject()->name() != UIBattleScene::Name) front = p;
    return front;
  }

  // Taps on, one of the targets of the panel in front at a time, drawn by a
  // seeded source of the test's own, until the panel under test has closed.
  bool PlayToClose(const engine::Weak<UIBase>& panel, unsigned seed) {
    std::mt19937 pick(seed);
    for (int round = 0; round < 400; ++round) {
      if (!Live(panel.Get())) return true;
      UIBase* front = Front();
      if (!front) return false;
      const std::vector<engine::Vec2> targets = Targets(front);
      // Nothing to press: a tap beside it, as on a tip that closes so.
      if (targets.empty()) Tap({kMiddle, kNearTheTop});
      else Tap(targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(pick)]);
      StepFixedSeconds(0.1);
    }
    return !Live(panel.Get());
  }
};

TEST_P(PanelTapTest, TappedOnEveryFrameOfItsOpeningItStillPlaysToItsClose) {
  const PanelEntry& entry = *GetParam().entry;
  const int opening = static_cast<int>(std::lround(entry.settle / kFrame));
  for (int frame = 0; frame <= opening; ++frame) {
    SCOPED_TRACE("tapped on frame " + std::to_string(frame) + " of the opening");
    FreshRun();
    engine::Weak<UIBase> panel(entry.open());
    if (!panel.Get()) continue;  // closed itself while opening
    StepFixedFrames(frame);
    for (engine::Vec2 at : Targets(panel.Get())) {
      if (!Live(panel.Get())) break;
      Tap(at);
    }
    ASSERT_TRUE(PlayToClose(panel, static_cast<unsigned>(frame)))
        << GetParam().name << " never closed after a tap on frame " << frame;
    // Whatever it opened on its way out (a prize, the learned skills) goes too.
    while (UIBase* left = Front()) GameEntry::UI()->CloseUI(left);
    StepFixedFrames(2);
  }
}

INSTANTIATE_TEST_SUITE_P(RunPopUps, PanelTapTest, ::testing::ValuesIn(RunPopUps()), testsupport::NameField{});

}  // namespace
}  // namespace runtest
