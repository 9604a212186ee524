// The console's command registry: a typed line runs its command with its
// arguments parsed by type, and a line with any error runs nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/dev_commands.h"
#include "ids/pet_ids.h"
#include "support/test_support.h"

namespace devtest {
namespace {

using namespace Ostrel;

// Commands that note each run: "sum <number> <number>", "scale <decimal>",
// "pet <number> <PetID>", "flag <true|false>", "say <text>", "ping".
class Registry {
 public:
  // The template arguments are the types the words are parsed into before the lambda is called.
  // The lambdas capture this, so a Registry has to stay where it was built; a copy's commands
  // would still note into the original.
  Registry() {
    commands.Add<int, int>("sum", "adds", [this](int a, int b) { return Note(std::to_string(a + b)); });
    // std::to_string prints a float with six decimals, which is why "scale 2.5" answers
    // "2.500000".
    commands.Add<float>("scale", "time scale", [this](float s) { return Note(std::to_string(s)); });
    commands.Add<int, PetID>("pet", "pet copies",
                             [this](int n, PetID p) { return Note(std::to_string(n) + " " + IdText(p)); });
    commands.Add<bool>("flag", "on or off", [this](bool on) { return Note(on ? "on" : "off"); });
    commands.Add<std::string>("say", "echo", [this](std::string s) { return Note(s); });
    commands.Add("ping", "answers", [this] { return Note("pong"); });
  }
  // Returns the text it records, so one expected string checks both the answer and the record of
  // the run.
  std::string Note(std::string s) {
    runs.push_back(s);
    return s;
  }
  DevCommands commands;
  std::vector<std::string> runs;
};

struct LineCase {
  const char* name;
  const char* line;
  // Decides how answer is compared: the whole text when the command ran, a fragment of the error
  // when it did not.
  bool ran;
  const char* answer;  // the answer, or a part of the error
};

class DevCommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DevCommandLine, RunsOnlyAWellTypedLine) {
  const LineCase& c = GetParam();
  // A fresh registry for each line, so runs holds only what this line caused.
  Registry r;
  DevCommandResult result = r.commands.Run(c.line);
  EXPECT_EQ(result.ran, c.ran) << result.text;
  if (c.ran) {
    EXPECT_EQ(result.text, c.answer);
    // A list of exactly one entry also shows that the command ran once and not twice.
    EXPECT_EQ(r.runs, std::vector<std::string>{c.answer});
  } else {
    EXPECT_NE(result.text.find(c.answer), std::string::npos) << result.text;
    // The message is evaluated only when the check fails, that is when runs has an entry, so
    // front() is valid there.
    EXPECT_TRUE(r.runs.empty()) << "a line with an error ran " << r.runs.front();
  }
}

// Arguments are counted from 1 after the command's name, so in "sum 2 4x" the bad word is argument
// 2. 99999999999 does not fit an int and is refused rather than cut. Enumerations take the exact
// name only, so neither a number nor None passes.
INSTANTIATE_TEST_SUITE_P(
    Lines, DevCommandLine,
    ::testing::Values(LineCase{"Numbers", "sum 2 40", true, "42"},
                      LineCase{"NegativeNumberAndExtraSpaces", "  sum\t-5   3 ", true, "-2"},
                      LineCase{"Decimal", "scale 2.5", true, "2.500000"},
                      LineCase{"EnumerationByExactName", "pet 3 小鹦鹉", true, "3 小鹦鹉"},
                      LineCase{"Boolean", "flag false", true, "off"}, LineCase{"Text", "say hello", true, "hello"},
                      LineCase{"NoArguments", "ping", true, "pong"},
                      LineCase{"NumberWithLetters", "sum 2 4x", false, "argument 2: \"4x\" is not a number"},
                      LineCase{"DecimalForANumber", "sum 2.5 1", false, "argument 1"},
                      LineCase{"NumberTooLarge", "sum 99999999999 1", false, "argument 1"},
                      LineCase{"NotADecimal", "scale fast", false, "not a decimal"},
                      LineCase{"InfiniteDecimal", "scale inf", false, "not a decimal"},
                      LineCase{"EnumerationNameCut", "pet 3 小鹦", false, "not a PetID"},
                      LineCase{"EnumerationNoneIsNoValue", "pet 3 None", false, "not a PetID"},
                      LineCase{"EnumerationByNumber", "pet 3 2", false, "not a PetID"},
                      LineCase{"SecondArgumentBadFirstGood", "pet 3 cat", false, "argument 2"},
                      LineCase{"NotABoolean", "flag maybe", false, "not a true|false"},
                      LineCase{"TooFewWords", "sum 2", false, "usage: sum <number> <number>"},
                      LineCase{"TooManyWords", "ping now", false, "usage: ping"},
                      LineCase{"UnknownCommand", "jump 3", false, "unknown command: jump"},
                      LineCase{"CaseMatters", "Sum 1 2", false, "unknown command"},
                      LineCase{"Empty", "   ", false, "help"}),
    testsupport::NameField());

TEST(DevCommands, AddingANameAgainReplacesItAndRemoveTakesItAway) {
  Registry r;
  // The second Add under the same name replaces both the handler and the help text; the new
  // handler does not call Note.
  r.commands.Add("ping", "answers again", [] { return std::string("pong 2"); });
  EXPECT_EQ(r.commands.Run("ping").text, "pong 2");
  EXPECT_EQ(r.commands.Find("ping")->help, "answers again");
  EXPECT_TRUE(r.commands.Remove("ping"));
  // The first Remove reports that something was taken away, the second that nothing was left.
  EXPECT_FALSE(r.commands.Remove("ping"));
  EXPECT_FALSE(r.commands.Run("ping").ran);
  std::vector<std::string> names;
  for (const DevCommands::Command& c : r.commands.All()) names.push_back(c.name);
  // The order differs from that of the Add calls, which began with sum and scale.
  EXPECT_EQ(names, (std::vector<std::string>{"flag", "pet", "say", "scale", "sum"})) << "listed by name";
}

TEST(DevCommands, ACommandMayRemoveItselfWhileItRuns) {
  DevCommands commands;
  commands.Add("once", "removes itself", [&commands] {
    // This destroys the registry's entry while its handler is still executing, so Run has to keep
    // the callable alive until the handler returns its text.
    commands.Remove("once");
    return std::string("gone");
  });
  EXPECT_EQ(commands.Run("once").text, "gone");
  EXPECT_EQ(commands.Find("once"), nullptr);
}

}  // namespace
}  // namespace devtest
