// The console in the booted game: F12 opens it in developer mode only, and a
// submitted line runs its command and shows the answer.
#include <gtest/gtest.h>

#include "../flow/flow_fixture.h"
#include "core/widgets/my_text.h"
#include "devtools/dev_commands.h"
#include "devtools/dev_mode.h"
#include "devtools/devtools.h"
#include "devtools/ui_dev_console.h"
#include "engine/ui/input_field.h"

namespace devtest {
namespace {

using namespace Ostrel;

// Boots the game as a returning player, walks to the home screen and works the developer console
// through its key handler and its run button. Each test sets the developer mode first, calls the
// handler and steps frames before looking for the panel. The mode is static and would outlast a
// test, so TearDown switches it off.
class DevConsoleTest : public flowtest::FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
  }
  void TearDown() override {
    DevMode::Set(false);
    FlowFixture::TearDown();
  }
};

TEST_F(DevConsoleTest, F12OpensNothingOutsideDeveloperMode) {
  DevMode::Set(false);
  OnDevConsoleKey();
  StepFrames(2);
  EXPECT_EQ(Panel<UIDevConsole>(), nullptr);
}

TEST_F(DevConsoleTest, F12OpensAndClosesTheConsoleInDeveloperMode) {
  DevMode::Set(true);
  OnDevConsoleKey();
  StepFrames(2);
  ASSERT_NE(Panel<UIDevConsole>(), nullptr);
  // The same handler closes the console when it is already open.
  OnDevConsoleKey();
  StepFrames(2);
  EXPECT_EQ(Panel<UIDevConsole>(), nullptr);
}

TEST_F(DevConsoleTest, ASubmittedLineShowsItsAnswerAndAnErrorKeepsTheLine) {
  DevMode::Set(true);
  int runs = 0;
  // The registry is shared and the lambda holds a reference to the local runs, so the command is
  // removed again at the end of the test.
  DevCommands::Get().Add<int>("probe", "counts", [&runs](int n) {
    runs += n;
    return std::string("probed ") + std::to_string(runs);
  });
  OnDevConsoleKey();
  StepFrames(2);
  UIDevConsole* console = Panel<UIDevConsole>();
  ASSERT_NE(console, nullptr);
  ASSERT_NE(console->Input, nullptr);
  console->Input->SetTextWithoutNotify("probe x");
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UIDevConsole/Bg/RunButton"));
  StepFrames(1);
  // "x" is not an int, so the handler was not called and the counter stands at 0.
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(console->Input->text(), "probe x") << "a line with an error stays to be mended";
  console->Input->SetTextWithoutNotify("probe 4");
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UIDevConsole/Bg/RunButton"));
  StepFrames(1);
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(console->Input->text(), "");
  ASSERT_FALSE(console->Lines().empty());
  EXPECT_EQ(console->Lines().back(), "probed 4");
  // The earlier error stays in the output after the later answer.
  EXPECT_NE(console->Output->text().find("error: argument 1: \"x\" is not a number"), std::string::npos);
  DevCommands::Get().Remove("probe");
}

}  // namespace
}  // namespace devtest
