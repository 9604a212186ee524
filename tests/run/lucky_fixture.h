#pragma once
// The fixture of the lucky counter tests: the run fixture with the counter
// widget built from its own template, a click, and the pop-ups by class.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "counter_stub.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"
#include "engine/assets/templates.h"
#include "engine/core/random.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "run/lucky/draw_machine.h"
#include "run/lucky/lucky_counter.h"
#include "run/lucky/ui_big_lucky_count.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/merchant/ui_adv_wheel_roulette.h"
#include "run_fixture.h"
#include "support/event_log.h"

namespace runtest {
namespace {

// A case of any table of the lucky tests prints as its name.
template <class Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace

class LuckyTest : public RunFixture {
 protected:
  void TearDown() override {
    engine::Time::set_timeScale(1);
    if (widget_) engine::Scene::DestroyImmediate(widget_);
    RunFixture::TearDown();
  }

  // The counter widget alone, from its own template.
  UI::UILuckyCounter::LuckyCounterEnter* Widget() {
    widget_ = UI::UILuckyCounter::LuckyCounterEnter::BuildTemplate(nullptr);
    StepFixedFrames(1);
    return widget_->GetComponent<UI::UILuckyCounter::LuckyCounterEnter>();
  }

  static void Click(MyButton* button) {
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
  }

  template <class T>
  static T* Panel() {
    return GameEntry::UI()->GetUI<T>();
  }

  engine::GameObject* widget_ = nullptr;
};

}  // namespace runtest
