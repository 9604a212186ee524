#pragma once
// The booted game at home for the developer tools' tests, in developer mode
// unless the test says otherwise (the mode is read when the game boots).
#include <gtest/gtest.h>

#include "../flow/flow_fixture.h"
#include "core/widgets/my_text.h"
#include "devtools/dev_mode.h"
#include "devtools/devtools.h"
#include "devtools/gm/ui_gm.h"
#include "devtools/gm/ui_gm_panel.h"
#include "devtools/ui_dev_console.h"
#include "engine/app/app.h"

namespace devtest {

using namespace Ostrel;

class DevtoolsFixture : public flowtest::FlowFixture {
 protected:
  virtual bool DevOn() const { return true; }
  void BeforeBoot() override {
    SeedReturningPlayer();
    DevMode::Set(DevOn());
  }
  void SetUp() override {
    FlowFixture::SetUp();
    if (HasFatalFailure()) return;
    ReachHome();
  }
  void TearDown() override {
    engine::Time::set_timeScale(1);
    DevMode::Set(false);
    FlowFixture::TearDown();
  }

  static UIGM* Tools() { return UIGM::Instance(); }
  // The GM panel as its button opens it.
  UIGMPanel* OpenGM() {
    if (!Tools()) return nullptr;
    Tools()->ShowGMPanel();
    StepFrames(1);
    return Panel<UIGMPanel>();
  }
  // Runs a line in the console, opened as its key opens it.
  void RunCommand(const std::string& line) {
    OnDevConsoleKey();
    StepFrames(2);
    UIDevConsole* console = Panel<UIDevConsole>();
    ASSERT_NE(console, nullptr);
    console->Submit(line);
    StepFrames(2);
  }
  std::string Tips() {
    UIGMPanel* p = Panel<UIGMPanel>();
    return p && p->txtTips ? p->txtTips->text() : std::string();
  }
};

}  // namespace devtest
