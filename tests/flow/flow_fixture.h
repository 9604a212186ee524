#pragma once
// A booted game for the flow tests, with helpers to finish the launch and to
// reach the flow's managers and panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_flow.h"
#include "data/shell/guide_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "run/screen/ui_battle_scene.h"
#include "hub/gradient/ui_gradient_rewards.h"
#include "hub/home/ui_home.h"
#include "data/shell/ui_navigation_bar.h"
#include "flow/ui_new_system.h"
#include "shop/chests/ui_shop_draw.h"
#include "shop/chests/ui_shop_single_draw.h"
#include "flow/start/ui_comic.h"
#include "flow/start/ui_five_star.h"
#include "flow/start/ui_loading.h"
#include "flow/start/ui_opening.h"
#include "core/ui/ui_splash.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/core/clock.h"
#include "engine/store/store.h"
#include "engine/ui/event_system.h"
#include "support/game_fixture.h"

namespace flowtest {

using namespace Ostrel;

class FlowFixture : public testsupport::GameFixture {
 protected:
  static constexpr int kFps = 60;

  // A save that has been through its first launch already (no comic).
  static void SeedReturningPlayer() { engine::Store::Get().SetInt("FirstGame", 1); }

  GameManager* GM() const { return GameEntry::GM(); }
  UIManager* UI() const { return GameEntry::UI(); }
  GameDataManager* Store() const { return GameEntry::GameData(); }
  template <class T>
  T* Panel() const {
    return UI()->GetUI<T>();
  }

  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // Taps the middle of a shown control, then gives the game that many frames.
  bool Tap(const engine::Component* c, int frames = 1) {
    if (!Shown(c)) return false;
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(c->transform()));
    StepFrames(frames);
    return true;
  }
  // Closes the reward pop-ups on show, one a frame.
  void CloseRewards() {
    while (UIReward* r = Panel<UIReward>()) {
      UI()->CloseUI(r);
      StepFrames(1);
    }
  }

  // Quits and starts the game again on the same save (the clock stays where it is).
  void Restart() {
    RestartWith([this] { Boot(); });
  }

  // Runs the launch until the loading screen has closed.
  void FinishLoading() {
    StepFrames(1);
    ASSERT_TRUE(RunUntil([this] { return GM()->IsReady && !Panel<UILoading>(); }, 10 * kFps))
        << "the loading screen never closed";
  }
  // Launch done and the home screen on show (a returning player).
  void ReachHome() {
    FinishLoading();
    ASSERT_TRUE(RunUntil([] { return HomeShown(); }, kFps)) << "no home screen after the loading screen";
  }
  // Gives the open run up through its pause menu: pause, home, confirm (each
  // pop-up given the time to pop in).
  bool GiveUpRun() {
    if (!Click("UIRoot/PopUI/UIBattleScene/Day/btnPause")) return false;
    StepFrames(kFps);
    if (!Click("UIRoot/PopUI/UISkillsLearned/Background/HomeSwitch")) return false;
    StepFrames(kFps);
    return Click("UIRoot/PopUI/UISkillsLearnedTips/Background/ConfirmButton");
  }
};

}  // namespace flowtest
