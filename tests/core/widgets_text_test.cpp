/*
 * Checks how MyText picks a font size between two bounds and how it reports the number of lines it
 * shows. The tests build a text element under a bare canvas and lay it out with approximate
 * metrics, so results do not depend on a font. The fitting cases ask for the layout directly,
 * while the others step a frame and then read the line count. The drawn-line cases and their
 * checks come from a shared helper header.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ui/ui_builder.h"
#include "core/widgets/my_text.h"
#include "engine/app/app.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"
#include "support/registry_fixture.h"
#include "tests/core/my_text_drawn_lines.h"

using namespace Ostrel;

namespace {

class TextTest : public testsupport::RegistryFixture {
 protected:
  // The framework alone, without the launch flow opening its own panels.
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    RegistryFixture::SetUp();
    // Headless layout uses the deterministic approximate metrics.
    engine::text::SetMetrics(nullptr);
    root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::ui::Canvas>();
  }
  // The upper bound doubles as the requested font size, so text that fits needs no shrinking. Bind
  // hands back the component the builder created.
  MyText* Make(const std::string& s, float w, float h, float minSize, float maxSize) {
    MyText* t = nullptr;
    Build(root, "Text")
        .Size(w, h)
        .Text(s, maxSize, engine::ui::TextAnchor::UpperLeft)
        .BestFit(minSize, maxSize)
        .Bind(t);
    return t;
  }
  engine::GameObject* root = nullptr;
};

struct FitCase {
  const char* name;
  const char* text;
  float width, height;
  float expectSize;  // < 0: strictly between the bounds
  int expectLines;   // < 0: not checked
};

class TextFitTest : public TextTest, public ::testing::WithParamInterface<FitCase> {};

// Tests the fit from both sides: the chosen size shows the whole text, and one point more would
// not.
TEST_P(TextFitTest, BestFitKeepsTheLargestSizeAtWhichEverythingShows) {
  const FitCase& c = GetParam();
  MyText* t = Make(c.text, c.width, c.height, 20, 60);
  // Runs the fit at once, without a frame step, and comes before the reads of the fitted size and
  // line count below.
  const auto& layout = t->UseFitSettings();
  if (c.expectSize > 0) {
    EXPECT_FLOAT_EQ(t->FittedFontSize(), c.expectSize);
  } else {
    EXPECT_GT(t->FittedFontSize(), 20);
    EXPECT_LT(t->FittedFontSize(), 60);
  }
  if (c.expectLines >= 0) {
    EXPECT_EQ(t->VisibleLines, c.expectLines);
  }
  EXPECT_EQ(t->VisibleLines, layout.lineCount);
  // A size that fits shows every character, and one point larger does not.
  const engine::Vec2 size{c.width, c.height};
  // At 20 the fit may have stopped at its lower bound with text still cut off, so visibility is
  // only required above it.
  if (t->FittedFontSize() > 20) {
    EXPECT_TRUE(MyText::AllVisible(layout, size));
  }
  // At 60 there is no larger permitted size to compare with.
  if (t->FittedFontSize() < 60) {
    EXPECT_FALSE(MyText::AllVisible(t->LayoutAt(t->FittedFontSize() + 1, size), size));
  }
}

// Empty text takes the largest size and reports 0 lines; text that cannot fit stays at 20.
INSTANTIATE_TEST_SUITE_P(Cases, TextFitTest,
                         ::testing::Values(FitCase{"FitsAtMaximum", "Gold", 600, 200, 60, 1},
                                           FitCase{"ShrinksToFit", "攻击力提升了百分之二十五", 600, 100, -1, -1},
                                           FitCase{"NothingFitsKeepsMinimum",
                                                   "这是一段非常非常长的说明文字，无论如何也放不进这个小小的框里面去",
                                                   100, 30, 20, -1},
                                           FitCase{"EmptyText", "", 300, 100, 60, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class TextDrawnLinesTest : public TextTest, public ::testing::WithParamInterface<mytexttest::DrawnCase> {};

TEST_P(TextDrawnLinesTest, ReportedLinesAreTheLinesDrawn) {
  MyText* t = mytexttest::MakeDrawnCase(root, GetParam());
  StepFrames(1);
  mytexttest::ExpectReportedLinesDrawn(t, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, TextDrawnLinesTest, ::testing::ValuesIn(mytexttest::kDrawnCases),
                         mytexttest::DrawnCaseName);

TEST_F(TextTest, VisibleLinesFollowTheTextOnceAFrame) {
  MyText* t = nullptr;
  Build(root, "Text").Size(400, 600).Text("一", 40, engine::ui::TextAnchor::UpperLeft).Bind(t);
  StepFrames(1);
  EXPECT_EQ(t->VisibleLines, 1);
  t->set_text("一\n二\n三");
  StepFrames(1);
  EXPECT_EQ(t->VisibleLines, 3);
  // Narrower: the wrapped lines count too.
  t->set_text("一二三四五六七八九十");
  t->transform()->set_sizeDelta({100, 600});
  StepFrames(1);
  // Ten characters at size 40 in a width of 100: two take 80 and a third would need 120, so they
  // wrap into five lines.
  EXPECT_EQ(t->VisibleLines, 5);
}

}  // namespace
