/*
 * Runs small behaviour trees parsed from JSON and checks the order in which their tasks start,
 * count and abort. The test tasks append to one global log, which the fixture clears before each
 * test, so comparing it with an expected list checks a whole run. Trees are either ticked directly
 * with given time steps or handed to a TreeRunner that advances with the app's frames. Task types
 * are registered by name before a tree runs; a tree with an unknown name still parses, but the
 * runner refuses it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/bt/behaviour_tree.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "support/test_support.h"

using namespace engine;
using namespace engine::bt;

namespace {

std::vector<std::string> g_log;

// Logs "<tag>" on start; answers Success after `ticks` updates (Failure when "fail" is set).
class Step : public ActionTask {
 public:
  void OnStart() override {
    // Read again on each start, so a task restarted by a repeater gets its full number of updates.
    left_ = params().Int("ticks", 1);
    g_log.push_back(params().String("tag"));
  }
  Status OnUpdate() override {
    // The decrement comes first, so the finishing update is part of the count: ticks 3 answers
    // Running, Running, then the result. Zero or less finishes on the first update, just like 1.
    if (--left_ > 0) return Status::Running;
    return params().Bool("fail") ? Status::Failure : Status::Success;
  }
  // A normal finish logs nothing, so a "!abort" entry proves that the task was cut off while
  // running.
  void OnAbort() override { g_log.push_back(params().String("tag") + "!abort"); }

 private:
  int left_ = 0;
};

// Keeps its count on the blackboard and not in a member, so the number outlasts a restart of the
// task and the test can read or preset it. With upTo 3 it logs count1, count2, count3 and answers
// Success, Success, Failure, which is what ends a repeater set to untilFailure.
class Counter : public ActionTask {
 public:
  Status OnUpdate() override {
    // Get yields a null pointer while the variable is absent, so it is created before the next
    // line dereferences it.
    if (!blackboard().Get<int>("count")) blackboard().Set("count", 0);
    int& n = *blackboard().Get<int>("count");
    ++n;
    g_log.push_back("count" + std::to_string(n));
    return n >= params().Int("upTo", 1) ? Status::Failure : Status::Success;
  }
};

class BtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App::Get().Reset();
    g_log.clear();
    TaskRegistry::Register<Step>("Step");
    TaskRegistry::Register<Counter>("Counter");
  }
  void TearDown() override { App::Get().Reset(); }

  // Wraps one root node in a complete tree document. A parse error fails the test and yields null,
  // so callers should assert the result before using it. EXPECT is used because ASSERT cannot
  // return from a function with a return value.
  std::unique_ptr<Tree> Make(const std::string& root) {
    std::string error;
    auto asset = TreeAsset::Parse(R"({"name": "t", "root": )" + root + "}", "t", &error);
    EXPECT_TRUE(asset) << error;
    if (!asset) return nullptr;
    return Tree::Create(asset);
  }
  // Ticks until done (at most 50 ticks of 0.1 s); the ticks taken.
  int Run(Tree& tree) {
    int n = 0;
    while (tree.Tick(0.1f) == Status::Running && n < 50) ++n;
    // n counts only ticks that answered Running, so the finishing tick is added here: a lone Step
    // with ticks 3 leaves n at 2 and gives 3.
    return n + 1;
  }
};

// Builds the JSON for one Step node; the doubled braces are fmt's escape for literal ones. S("a",
// 2) gives tag "a", ticks 2, fail false. The tag goes in unescaped, so it must hold no quotes or
// backslashes.
std::string S(const char* tag, int ticks = 1, bool fail = false) {
  return fmt::format(R"({{"task": "Step", "params": {{"tag": "{}", "ticks": {}, "fail": {}}}}})", tag, ticks, fail);
}

// One row of the table below. order is the complete expected log, aborts included. label becomes
// part of the test name, so it must be unique and use only letters, digits and underscores.
struct TreeCase {
  const char* label;
  std::string root;
  Status result;
  std::vector<std::string> order;
};

class BtOrderTest : public BtTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(BtOrderTest, RunsTasksInOrderAndReports) {
  const TreeCase& c = GetParam();
  auto tree = Make(c.root);
  ASSERT_TRUE(tree);
  Run(*tree);
  EXPECT_EQ(tree->status(), c.result) << StatusName(tree->status());
  EXPECT_EQ(g_log, c.order);
}

// Each row pins down which child result ends the parent. In parallel_failure_aborts_the_rest both
// children start, b fails on its second update while a still needs three more, and so a is
// aborted. In repeater_until_failure the child's Failure ends the repeater with Success, otherwise
// the sequence would never reach "after".
INSTANTIATE_TEST_SUITE_P(
    Kinds, BtOrderTest,
    ::testing::ValuesIn(std::vector<TreeCase>{
        TreeCase{"sequence",
                 R"({"type": "sequence", "children": [)" + S("a", 2) + "," + S("b") + "," + S("c") + "]}",
                 Status::Success,
                 {"a", "b", "c"}},
        TreeCase{"sequence_stops_at_failure",
                 R"({"type": "sequence", "children": [)" + S("a") + "," + S("b", 1, true) + "," + S("c") + "]}",
                 Status::Failure,
                 {"a", "b"}},
        TreeCase{"selector_first_success",
                 R"({"type": "selector", "children": [)" + S("a", 1, true) + "," + S("b") + "," + S("c") + "]}",
                 Status::Success,
                 {"a", "b"}},
        TreeCase{"selector_all_fail",
                 R"({"type": "selector", "children": [)" + S("a", 1, true) + "," + S("b", 1, true) + "]}",
                 Status::Failure,
                 {"a", "b"}},
        TreeCase{"parallel_all",
                 R"({"type": "parallel", "children": [)" + S("a", 3) + "," + S("b", 1) + "]}",
                 Status::Success,
                 {"a", "b"}},
        TreeCase{"parallel_failure_aborts_the_rest",
                 R"({"type": "parallel", "children": [)" + S("a", 5) + "," + S("b", 2, true) + "]}",
                 Status::Failure,
                 {"a", "b", "a!abort"}},
        TreeCase{"parallel_one",
                 R"({"type": "parallel", "policy": "one", "children": [)" + S("a", 5) + "," + S("b", 2) + "]}",
                 Status::Success,
                 {"a", "b", "a!abort"}},
        TreeCase{"inverter", R"({"type": "inverter", "child": )" + S("a", 1, true) + "}", Status::Success, {"a"}},
        TreeCase{"repeater_count",
                 R"({"type": "repeater", "count": 3, "child": )" + S("a") + "}",
                 Status::Success,
                 {"a", "a", "a"}},
        TreeCase{
            "repeater_until_failure",
            R"({"type": "sequence", "children": [{"type": "repeater", "untilFailure": true, "child": {"task": "Counter", "params": {"upTo": 3}}}, )" +
                S("after") + "]}",
            Status::Success,
            {"count1", "count2", "count3", "after"}},
        TreeCase{"wait_between",
                 R"({"type": "sequence", "children": [)" + S("a") + R"(, {"type": "wait", "seconds": 0.35}, )" +
                     S("b") + "]}",
                 Status::Success,
                 {"a", "b"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BtTest, CounterSharesTheBlackboard) {
  // Registered here with a variable the tree declares.
  std::string error;
  auto asset = TreeAsset::Parse(
      R"({"variables": {"targetObj": null}, "root": {"type": "repeater", "count": 2, "child": {"task": "Counter", "params": {"upTo": 9}}}})",
      "bb", &error);
  ASSERT_TRUE(asset) << error;
  auto tree = Tree::Create(asset);
  ASSERT_TRUE(tree);
  EXPECT_TRUE(tree->blackboard().Has("targetObj"));
  // The tree does not declare "count", so it is preset from outside. Two repeats raise it from 0
  // to 2, well below upTo 9; the fallback -1 below would reveal a missing variable.
  tree->blackboard().Set("count", 0);
  Run(*tree);
  EXPECT_EQ(tree->blackboard().GetOr("count", -1), 2);
}

TEST_F(BtTest, WaitTakesItsTimeOnTheChosenClock) {
  for (bool unscaled : {false, true}) {
    auto tree = Make(fmt::format(R"({{"type": "wait", "seconds": 1.0, "unscaled": {}}})", unscaled));
    // Each tick passes 0 s of scaled and 0.1 s of unscaled time. The unscaled wait is over after
    // about ten ticks, while the scaled one never advances and the loop gives up at 30.
    int ticks = 0;
    while (tree->Tick(0.0f, 0.1f) == Status::Running && ticks < 30) ++ticks;
    EXPECT_EQ(tree->status() == Status::Success, unscaled);  // scaled time stood still
  }
}

TEST_F(BtTest, MalformedTreesSayWhereAndWhy) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // Fragments name the node path or the source position. The last document breaks off on its
  // second line, so its message must contain "t:2:", where "t" is the name given to Parse.
  const Case cases[] = {
      {R"({"root": {"type": "loop"}})", R"(root: unknown node type "loop")"},
      {R"({"root": {"type": "sequence", "children": []}})", "root: needs a non-empty"},
      {R"({"root": {"type": "sequence", "children": [{"type": "wait"}]}})", "root.children[0].seconds"},
      {R"({"root": {"type": "inverter", "children": [{"task": "Step"}, {"task": "Step"}]}})", "exactly one child"},
      {R"({"root": {"type": "repeater", "count": -1, "child": {"task": "Step"}}})", "root.count"},
      {R"({"root": {"type": "action"}})", "needs a \"task\""},
      {R"({"root": {"task": "Step", "params": {"x": {"a": 1}}}})", "root.params.x"},
      {R"({"root": {"task": "Step", "parms": {}}})", "unknown field \"parms\""},
      {R"({"tree": {}})", "unknown field \"tree\""},
      {"{\"root\": \n {", "t:2:"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(TreeAsset::Parse(c.json, "t", &error)) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST_F(BtTest, UnregisteredTaskRefusesToRun) {
  std::string error;
  auto asset = TreeAsset::Parse(R"({"root": {"type": "sequence", "children": [{"task": "Step"}, {"task": "Nope"}]}})",
                                "guide", &error);
  // An unknown task name is no parse error: the asset is valid and lists the name, and only
  // SetTree turns it down.
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->MissingTasks(), std::vector<std::string>{"Nope"});
  testsupport::ExpectErrors allow;
  log::Capture cap;
  auto* runner = GameObject::Create("Guide")->AddComponent<TreeRunner>();
  EXPECT_FALSE(runner->SetTree(asset));
  EXPECT_EQ(runner->status(), Status::Failure);
  EXPECT_EQ(cap.Count(log::Level::Error, "root.children[1]: task \"Nope\" is not registered"), 1);
}

// Replaces the runner's tree from inside its own task.
class SwapTree : public ActionTask {
 public:
  // Static because the tree creates the task by name, so the test has no object to hand the asset
  // to. It holds a share of the asset until the test resets it.
  static inline std::shared_ptr<const TreeAsset> next;
  Status OnUpdate() override {
    // This replaces the tree whose tick is still on the call stack, so the runner has to cope with
    // the task going on to log and return afterwards.
    owner()->GetComponent<TreeRunner>()->SetTree(next);
    g_log.push_back("swap");
    return Status::Success;
  }
};

TEST_F(BtTest, RunnerTicksEachFrameAndANewTreeReplacesTheOld) {
  TaskRegistry::Register<SwapTree>("SwapTree");
  std::string error;
  SwapTree::next = TreeAsset::Parse(R"({"root": )" + S("second") + "}", "second", &error);
  auto first = TreeAsset::Parse(R"({"root": {"type": "sequence", "children": [)" + S("first", 3) +
                                    R"(, {"task": "SwapTree"}, )" + S("never") + "]}}",
                                "first", &error);
  ASSERT_TRUE(first && SwapTree::next) << error;
  auto* runner = GameObject::Create("Guide")->AddComponent<TreeRunner>();
  ASSERT_TRUE(runner->SetTree(first));
  // "first" needs three updates, so it is still running after two frames. The next three leave
  // room for its last update, the swap and "second". "never" must not start, even though SwapTree
  // answers Success inside a sequence.
  App::Get().StepFrames(2);
  EXPECT_EQ(runner->status(), Status::Running);
  App::Get().StepFrames(3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"first", "swap", "second"}));
  EXPECT_EQ(runner->status(), Status::Success);
  EXPECT_EQ(runner->tree()->asset().name(), "second");
  SwapTree::next.reset();
}

TEST_F(BtTest, ReplacingARunningTreeAbortsItsTask) {
  std::string error;
  auto slow = TreeAsset::Parse(R"({"root": )" + S("slow", 100) + "}", "slow", &error);
  auto* runner = GameObject::Create("Guide")->AddComponent<TreeRunner>();
  runner->SetTree(slow);
  App::Get().StepFrames(2);
  // "slow" has had at most a few of its 100 updates, so it is replaced while running; its abort
  // must be logged before "next" starts.
  runner->SetTree(TreeAsset::Parse(R"({"root": )" + S("next") + "}", "next", &error));
  App::Get().StepFrames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"slow", "slow!abort", "next"}));
}

}  // namespace
