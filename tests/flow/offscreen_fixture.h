#pragma once
// A booted game drawn off-screen, as the window would draw it, for the tests
// that look at pictures.
#include <gtest/gtest.h>

#include "engine/render/platform.h"
#include "engine/ui/canvas.h"
#include "tests/flow/flow_fixture.h"

namespace flowtest {

class OffscreenFlowFixture : public FlowFixture {
 protected:
  bool BootOnSetUp() const override { return false; }
  // The output size; the default is the platform's.
  virtual engine::render::PlatformOptions Options() const {
    engine::render::PlatformOptions opt;
    opt.offscreen = true;
    return opt;
  }
  void SetUp() override {
    FlowFixture::SetUp();
    ASSERT_TRUE(platform_.Open(Options()));
    viewport_ = engine::render::LetterBox({1080, 1920}, platform_.OutputWidth(), platform_.OutputHeight());
    engine::ui::Canvas::SetScreenSize({1080 * viewport_.scale, 1920 * viewport_.scale});
    Boot();
  }
  void TearDown() override {
    platform_.Close();
    FlowFixture::TearDown();
  }

  engine::render::Platform platform_;
  engine::render::Viewport viewport_;
};

}  // namespace flowtest
