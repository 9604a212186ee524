// MyText with the renderer's own fonts: what it reports is what is drawn.
#include <gtest/gtest.h>

#include "engine/render/platform.h"
#include "engine/ui/canvas.h"
#include "support/registry_fixture.h"
#include "tests/core/my_text_drawn_lines.h"

namespace {

// Runs each drawn case against the platform's real fonts, so line breaks are measured with the
// same metrics that draw them.
class TextFontsTest : public testsupport::RegistryFixture, public ::testing::WithParamInterface<mytexttest::DrawnCase> {
 protected:
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    RegistryFixture::SetUp();
    engine::render::PlatformOptions opt;
    opt.offscreen = true;
    ASSERT_TRUE(platform_.Open(opt));  // installs the font chain's metrics
    // The canvas, and the text made under it later, come after Open so that they use the metrics
    // it installs.
    root_ = engine::GameObject::Create("Canvas");
    root_->AddComponent<engine::ui::Canvas>();
  }
  void TearDown() override {
    // Undone in reverse order of SetUp, while the base fixture still stands.
    platform_.Close();
    RegistryFixture::TearDown();
  }
  engine::render::Platform platform_;
  engine::GameObject* root_ = nullptr;
};

TEST_P(TextFontsTest, ReportedLinesAreTheLinesDrawn) {
  Ostrel::MyText* t = mytexttest::MakeDrawnCase(root_, GetParam());
  StepFrames(1);
  mytexttest::ExpectReportedLinesDrawn(t, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFontsTest, ::testing::ValuesIn(mytexttest::kDrawnCases), mytexttest::DrawnCaseName);

}  // namespace
